#include "ai_engine/gemini_response.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"
#include "common/utf8.h"

namespace ai_engine {

namespace {

using nlohmann::json;

// How much of a non-JSON error body becomes the message; the full text keeps all of it.
constexpr std::size_t error_message_length = 500;

class UnexpectedField : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A member that may be absent or null. Present with another type, the answer cannot be trusted.
const json* optional_member(const json& object, const char* key, bool (json::*has_expected_type)() const noexcept)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    if (!((*found).*has_expected_type)()) {
        throw UnexpectedField(key);
    }
    return &*found;
}

std::string string_member(const json& object, const char* key)
{
    const json* member = optional_member(object, key, &json::is_string);
    return member ? member->get<std::string>() : std::string();
}

std::string block_reason(const json& root)
{
    const json* feedback = optional_member(root, "promptFeedback", &json::is_object);
    return feedback ? string_member(*feedback, "blockReason") : std::string();
}

// Only informs the usage monitor: a missing or odd count must not turn an answer into a failure.
std::optional<long long> total_token_count(const json& root)
{
    const auto usage = root.find("usageMetadata");
    if (usage == root.end() || !usage->is_object()) {
        return std::nullopt;
    }
    const auto total = usage->find("totalTokenCount");
    if (total == usage->end() || !total->is_number_integer()) {
        return std::nullopt;
    }
    return total->get<long long>();
}

// The first candidate's text parts joined, thoughts left out; no text when there is no text part.
Answer answer_of(const json& root)
{
    Answer answer;
    answer.total_tokens = total_token_count(root);
    const json* candidates = optional_member(root, "candidates", &json::is_array);
    if (!candidates || candidates->empty()) {
        answer.reason = block_reason(root);
        return answer;
    }
    const json& candidate = candidates->front();
    if (!candidate.is_object()) {
        throw UnexpectedField("candidates");
    }
    answer.reason = string_member(candidate, "finishReason");
    const json* content = optional_member(candidate, "content", &json::is_object);
    const json* parts = content ? optional_member(*content, "parts", &json::is_array) : nullptr;
    if (!parts) {
        return answer;
    }
    std::string joined;
    bool has_text = false;
    for (const json& part : *parts) {
        if (!part.is_object()) {
            throw UnexpectedField("parts");
        }
        const json* thought = optional_member(part, "thought", &json::is_boolean);
        const json* text = optional_member(part, "text", &json::is_string);
        if (text && !(thought && thought->get<bool>())) {
            joined += text->get_ref<const std::string&>();
            has_text = true;
        }
    }
    if (has_text) {
        answer.text = std::move(joined);
    }
    return answer;
}

bool is_well_formed_utf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (utf8::decode(text, pos) == U'\uFFFD' && pos - start == 1) {
            return false;
        }
    }
    return true;
}

// The body's `error` object, if it is an error report; some servers wrap it in a one-element array.
const json* error_object(const json& root)
{
    const json& report = root.is_array() && root.size() == 1 ? root.front() : root;
    if (!report.is_object()) {
        return nullptr;
    }
    const auto error = report.find("error");
    return error != report.end() && error->is_object() ? &*error : nullptr;
}

// The service's `error.message`, else the body itself, trimmed and cut.
std::string service_message(const json* error, std::string_view body)
{
    if (error) {
        const auto message = error->find("message");
        if (message != error->end() && message->is_string() && !message->get_ref<const std::string&>().empty()) {
            return message->get<std::string>();
        }
    }
    const std::string readable = utf8::make_valid(body);
    const std::string_view excerpt = utf8::prefix(utf8::trim(readable), error_message_length);
    return excerpt.empty() ? std::string(prompts::no_service_message) : std::string(excerpt);
}

std::string full_error_text(long http_status, std::string_view body)
{
    return "HTTP " + std::to_string(http_status) + ": " + std::string(body);
}

// An error report under a success status is still an error: it must neither pass the key probe
// nor read as an answer without text. Its own code counts when it is an error status.
GenerateResult error_reported_as_success(const json& error, long http_status, std::string_view body)
{
    const auto code = error.find("code");
    if (code != error.end() && code->is_number_integer()) {
        const auto value = code->get<long long>();
        if (value >= 400 && value <= 599) {
            return ServiceError{static_cast<int>(value), service_message(&error, body),
                                full_error_text(http_status, body)};
        }
    }
    return OtherFailure{fill_placeholders(prompts::error_in_answer, {{"message", service_message(&error, body)}})};
}

GenerateResult answer_from_body(long http_status, std::string_view body)
{
    const json root = json::parse(body, nullptr, false);
    if (root.is_discarded()) {
        return OtherFailure{
            std::string(is_well_formed_utf8(body) ? prompts::answer_not_an_object : prompts::answer_not_utf8)};
    }
    // A body with candidates is an answer, whatever else it holds.
    const json* error = error_object(root);
    if (error && !(root.is_object() && root.contains("candidates"))) {
        return error_reported_as_success(*error, http_status, body);
    }
    if (!root.is_object()) {
        return OtherFailure{std::string(prompts::answer_not_an_object)};
    }
    try {
        return answer_of(root);
    } catch (const UnexpectedField& field) {
        return OtherFailure{fill_placeholders(prompts::answer_unexpected_field, {{"field", field.what()}})};
    }
}

}  // namespace

GenerateResult interpret_response(long http_status, std::string_view body)
{
    if (http_status >= 400) {
        const json root = json::parse(body, nullptr, false);
        return ServiceError{static_cast<int>(http_status), service_message(error_object(root), body),
                            full_error_text(http_status, body)};
    }
    if (http_status < 200 || http_status >= 300) {
        return OtherFailure{fill_placeholders(prompts::unexpected_status, {{"status", std::to_string(http_status)}})};
    }
    return answer_from_body(http_status, body);
}

GenerateResult interpret_stream_event(std::string_view data) { return answer_from_body(200, data); }

}  // namespace ai_engine
