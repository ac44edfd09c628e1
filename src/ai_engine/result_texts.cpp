#include "ai_engine/result_texts.h"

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

bool is_quota_refusal(const ServiceError& error)
{
    return error.code == 429 || error.message.find("RESOURCE_EXHAUSTED") != std::string::npos;
}

}  // namespace

KeyCheckResult key_check_result(const GenerateResult& outcome)
{
    return std::visit(
        Overloaded{
            [](const Answer&) {
                return KeyCheckResult{true, "", ResultKind::answer};
            },
            [](const ServiceError& error) {
                if (error.code == 429) {
                    return KeyCheckResult{false, std::string(prompts::key_quota_exhausted), ResultKind::quota_refusal};
                }
                // The key is what the service refused, whatever it said of its quota.
                if (error.code == 400 || error.code == 401 || error.code == 403 || names_invalid_key(error.full_text)) {
                    return KeyCheckResult{false, std::string(prompts::invalid_key), ResultKind::service_error};
                }
                return KeyCheckResult{false, service_error_text(error), result_kind(error)};
            },
            [](const OtherFailure& failure) {
                // A plain substring test: any "400" in the text counts, whatever it stands for.
                if (names_invalid_key(failure.message) || failure.message.find("400") != std::string::npos) {
                    return KeyCheckResult{false, std::string(prompts::invalid_key), ResultKind::transport_failure};
                }
                return KeyCheckResult{
                    false, fill_placeholders(prompts::connection_or_validation_error, {{"message", failure.message}}),
                    ResultKind::transport_failure};
            },
        },
        outcome);
}

ResultKind result_kind(const GenerateResult& outcome)
{
    return std::visit(Overloaded{
                          [](const Answer& answer) { return answer.text ? ResultKind::answer : ResultKind::no_text; },
                          [](const ServiceError& error) {
                              return is_quota_refusal(error) ? ResultKind::quota_refusal : ResultKind::service_error;
                          },
                          [](const OtherFailure&) { return ResultKind::transport_failure; },
                      },
                      outcome);
}

int service_code(const GenerateResult& outcome)
{
    const auto* error = std::get_if<ServiceError>(&outcome);
    return error ? error->code : 0;
}

std::string analysis_result_text(const GenerateResult& outcome, std::string_view failure_prefix, std::string_view model)
{
    return std::visit(
        Overloaded{
            [](const Answer& answer) { return answer.text ? *answer.text : no_text_sentence(answer.reason); },
            [model](const ServiceError& error) {
                if (error.code == 429) {
                    return std::string(prompts::analysis_quota_exhausted);
                }
                // The user can only mend a retired model by choosing another one: say so.
                if (error.code == 404) {
                    return service_error_text(error)
                           + fill_placeholders(prompts::model_retired, {{"model", std::string(model)}});
                }
                return service_error_text(error);
            },
            [failure_prefix](const OtherFailure& failure) { return std::string(failure_prefix) + failure.message; },
        },
        outcome);
}

}  // namespace ai_engine
