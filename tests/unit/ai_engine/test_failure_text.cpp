#include <string>

#include <gtest/gtest.h>

#include "ai_engine/failure_text.h"
#include "ai_engine/prompts.h"
#include "ai_engine/result_texts.h"

namespace {

using ai_engine::analysis_result_text;
using ai_engine::is_failure_text;

struct FailureCase {
    std::string name;
    ai_engine::GenerateResult outcome;
    bool failure;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureText : public testing::TestWithParam<FailureCase> {};

// Every sentence the engine writes for a failure is told from the model's answers, whatever the request.
TEST_P(FailureText, TellsTheEnginesSentencesFromAnswers)
{
    for (const std::string_view prefix :
         {ai_engine::prompts::summary_failure_prefix, ai_engine::prompts::cross_document_failure_prefix,
          ai_engine::prompts::other_references_failure_prefix, ai_engine::prompts::question_failure_prefix}) {
        const std::string result = analysis_result_text(GetParam().outcome, prefix, "gemini-2.5-flash");
        EXPECT_EQ(is_failure_text(result), GetParam().failure) << result;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, FailureText,
    testing::Values(
        FailureCase{"quota", ai_engine::ServiceError{429, "Quota exceeded", ""}, true},
        FailureCase{"service_error", ai_engine::ServiceError{503, "**Sovraccarico**", ""}, true},
        FailureCase{"retired_model", ai_engine::ServiceError{404, "models/x is not found", ""}, true},
        FailureCase{"service_error_without_message", ai_engine::ServiceError{500, "", ""}, true},
        FailureCase{"network_failure", ai_engine::OtherFailure{"Timeout was reached"}, true},
        FailureCase{"no_text", ai_engine::Answer{std::nullopt, "", std::nullopt}, true},
        FailureCase{"no_text_with_reason", ai_engine::Answer{std::nullopt, "SAFETY", std::nullopt}, true},
        FailureCase{"answer", ai_engine::Answer{"## Riassunto\n| a | b |", "", std::nullopt}, false},
        FailureCase{"answer_about_an_error", ai_engine::Answer{"Errore API (nota): nessuno", "", std::nullopt}, false},
        FailureCase{"answer_quoting_an_error_later", ai_engine::Answer{"Vedi: Errore API (500): x", "", std::nullopt}, false},
        FailureCase{"empty_answer", ai_engine::Answer{"", "", std::nullopt}, false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
