#include "ai_engine/quota_refusal.h"

#include <cctype>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ai_engine {

namespace {

using json = nlohmann::json;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool names_input_tokens(std::string_view metric_or_id)
{
    return contains(metric_or_id, "input_token_count") || contains(metric_or_id, "InputTokens");
}

// A quota value arrives as a text of digits ("250000") or as a number.
std::optional<long long> quota_value(const json& violation)
{
    const auto found = violation.find("quotaValue");
    if (found == violation.end()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned() || (found->is_number_integer() && found->get<long long>() > 0)) {
        return found->get<long long>();
    }
    if (found->is_string()) {
        const std::string digits = found->get<std::string>();
        if (!digits.empty() && digits.size() <= 15 && digits.find_first_not_of("0123456789") == std::string::npos
            && std::stoll(digits) > 0) {
            return std::stoll(digits);
        }
    }
    return std::nullopt;
}

std::string text_member(const json& object, const char* name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<long long> per_minute_input_token_limit(const ServiceError& error)
{
    if (error.code != 429) {
        return std::nullopt;
    }
    const std::string_view full = error.full_text;
    const std::size_t body_start = full.find('{');
    const json root = body_start == std::string_view::npos ? json()
                                                           : json::parse(full.substr(body_start), nullptr, false);
    if (root.is_object() && root.contains("error") && root["error"].is_object()) {
        const json& details = root["error"].value("details", json::array());
        for (const json& detail : details.is_array() ? details : json::array()) {
            if (!detail.is_object() || !text_member(detail, "@type").ends_with("google.rpc.QuotaFailure")) {
                continue;
            }
            const json& violations = detail.value("violations", json::array());
            for (const json& violation : violations.is_array() ? violations : json::array()) {
                if (!violation.is_object()) {
                    continue;
                }
                const std::string id = text_member(violation, "quotaId");
                const std::string metric = text_member(violation, "quotaMetric");
                if ((names_input_tokens(id) || names_input_tokens(metric)) && contains(id, "PerMinute")) {
                    return quota_value(violation).value_or(default_per_minute_input_tokens);
                }
            }
        }
    }
    // Without readable details, the message names the metric and, after it, the limit.
    const std::string_view message = error.message;
    const std::size_t metric = message.find("input_token_count");
    if (metric == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t limit = message.find("limit: ", metric);
    long long value = 0;
    for (std::size_t at = limit == std::string_view::npos ? message.size() : limit + 7;
         at < message.size() && std::isdigit(static_cast<unsigned char>(message[at])) != 0 && value < 1'000'000'000'000;
         ++at) {
        value = value * 10 + (message[at] - '0');
    }
    return value > 0 ? value : default_per_minute_input_tokens;
}

}  // namespace ai_engine
