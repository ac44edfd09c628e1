/*
 * Turns the outcome of a request into what the user reads, with std::visit choosing one branch for
 * an Answer, a ServiceError or an OtherFailure. key_check_result reduces the outcome to a flag and
 * a message, while analysis_result_text gives the answer's text or a sentence in its place.
 * is_failure_text goes the other way and recognises such sentences by their wording alone, so it
 * depends on the same prompts constants and has to follow when their form changes.
 */
#include "ai_engine/result_texts.h"

#include <cctype>

#include "ai_engine/failure_text.h"

#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"

namespace ai_engine {

namespace {

// Joins the call operators of several lambdas in one object for std::visit; an alternative that no
// lambda accepts fails to compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without deduction for aggregates (the fuzzing build uses clang 14).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string service_error_text(const ServiceError& error)
{
    return fill_placeholders(prompts::service_error,
                             {{"code", std::to_string(error.code)}, {"message", error.message}});
}

std::string no_text_sentence(const std::string& reason)
{
    return reason.empty() ? std::string(prompts::no_text)
                          : fill_placeholders(prompts::no_text_with_reason, {{"reason", reason}});
}

bool names_invalid_key(std::string_view text) { return text.find("API_KEY_INVALID") != std::string_view::npos; }

}  // namespace

KeyCheckResult key_check_result(const GenerateResult& outcome)
{
    return std::visit(
        Overloaded{
            [](const Answer&) {
                return KeyCheckResult{true, ""};
            },
            [](const ServiceError& error) {
                if (error.code == 429) {
                    return KeyCheckResult{false, std::string(prompts::key_quota_exhausted)};
                }
                // Tested after 429, so an exhausted quota keeps its own message. The text search
                // catches a rejected key under another code: a 500 whose full text holds
                // API_KEY_INVALID reads as an invalid key, a 500 without it as a general service
                // error.
                if (error.code == 400 || error.code == 401 || error.code == 403 || names_invalid_key(error.full_text)) {
                    return KeyCheckResult{false, std::string(prompts::invalid_key)};
                }
                return KeyCheckResult{false, service_error_text(error)};
            },
            [](const OtherFailure& failure) {
                // A plain substring test: any "400" in the text counts, whatever it stands for.
                if (names_invalid_key(failure.message) || failure.message.find("400") != std::string::npos) {
                    return KeyCheckResult{false, std::string(prompts::invalid_key)};
                }
                return KeyCheckResult{
                    false, fill_placeholders(prompts::connection_or_validation_error, {{"message", failure.message}})};
            },
        },
        outcome);
}

std::string analysis_result_text(const GenerateResult& outcome, std::string_view failure_prefix,
                                 std::string_view model)
{
    // An Answer without text becomes a sentence; a text that is present but empty is returned as
    // it is.
    return std::visit(
        Overloaded{
            [](const Answer& answer) { return answer.text ? *answer.text : no_text_sentence(answer.reason); },
            [model](const ServiceError& error) {
                if (error.code == 429) {
                    return std::string(prompts::analysis_quota_exhausted);
                }
                // The user can only mend a retired model by choosing another one: say so.
                if (error.code == 404) {
                    // The advice is appended, so the result still begins as a service error, which
                    // is what is_failure_text looks for.
                    return service_error_text(error)
                           + fill_placeholders(prompts::model_retired, {{"model", std::string(model)}});
                }
                return service_error_text(error);
            },
            [failure_prefix](const OtherFailure& failure) { return std::string(failure_prefix) + failure.message; },
        },
        outcome);
}

bool is_failure_text(std::string_view result)
{
    if (result == prompts::analysis_quota_exhausted || result == prompts::no_text) {
        return true;
    }
    for (const std::string_view prefix :
         {prompts::summary_failure_prefix, prompts::cross_document_failure_prefix,
          prompts::other_references_failure_prefix, prompts::question_failure_prefix}) {
        if (result.starts_with(prefix)) {
            return true;
        }
    }
    // Keeps the fixed words before the first placeholder: "Errore API ({code}): {message}" gives
    // "Errore API (". A pattern without a brace is kept whole, as npos then serves as the length.
    const auto before = [](std::string_view pattern) { return pattern.substr(0, pattern.find('{')); };
    if (const std::string_view start = before(prompts::no_text_with_reason); result.starts_with(start)) {
        return result.ends_with(").");
    }
    // "Errore API ({code}): {message}", the code being digits.
    const std::string_view start = before(prompts::service_error);
    if (!result.starts_with(start)) {
        return false;
    }
    std::size_t at = start.size();
    const std::size_t digits = at;
    // The cast is needed because std::isdigit is undefined for negative values, which the bytes of
    // accented letters can be where char is signed.
    while (at < result.size() && std::isdigit(static_cast<unsigned char>(result[at])) != 0) {
        ++at;
    }
    // At least one digit is required: "Errore API (404): x" passes, "Errore API (): x" does not.
    return at > digits && result.substr(at).starts_with("): ");
}

}  // namespace ai_engine
