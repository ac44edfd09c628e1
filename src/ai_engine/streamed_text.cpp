#include "ai_engine/streamed_text.h"

#include "ai_engine/prompts.h"
#include "ai_engine/quota_refusal.h"
#include "ai_engine/result_texts.h"

namespace ai_engine {

namespace {

// The blank line appears only between two parts: with nothing arrived, the ending stands alone.
std::string after_what_arrived(const std::string& arrived, std::string_view ending)
{
    return arrived.empty() ? std::string(ending) : arrived + "\n\n" + std::string(ending);
}

}  // namespace

TextOutcome streamed_result_text(const StreamResult& result, std::string_view failure_prefix, std::string_view model)
{
    TextOutcome outcome;
    outcome.total_tokens = result.answer.total_tokens;
    const std::string arrived = result.answer.text.value_or(std::string());
    if (result.stopped) {
        outcome.kind = ResultKind::stopped;
        outcome.answer_arrived = !arrived.empty();
        outcome.text = arrived.empty() ? std::string(prompts::stopped_before_answer)
                                       : after_what_arrived(arrived, prompts::stopped_after_part);
        return outcome;
    }
    if (result.failure) {
        const GenerateResult failure = std::visit([](const auto& reason) { return GenerateResult(reason); },
                                                  *result.failure);
        if (const auto* refusal = std::get_if<ServiceError>(&*result.failure)) {
            outcome.per_minute_input_limit = per_minute_input_token_limit(*refusal);
        }
        outcome.kind = result_kind(failure);
        outcome.service_code = service_code(failure);
        outcome.answer_arrived = !arrived.empty();
        outcome.text = after_what_arrived(arrived, analysis_result_text(failure, failure_prefix, model));
        return outcome;
    }
    outcome.text = analysis_result_text(result.answer, failure_prefix, model);
    outcome.kind = result_kind(result.answer);
    return outcome;
}

}  // namespace ai_engine
