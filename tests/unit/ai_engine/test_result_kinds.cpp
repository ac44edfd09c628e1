#include <string>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "engine_fixture.h"

namespace {

using ai_engine::ResultKind;
using fake_gemini::answer_piece;
using fake_gemini::ScriptedResponse;
using fake_gemini::sse_event;

struct KindCase {
    std::string name;
    ScriptedResponse response;
    ResultKind kind;
    int service_code;
    bool answer_arrived;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ResultKinds : public EngineTest, public testing::WithParamInterface<KindCase> {};

ScriptedResponse streamed(const std::string& events)
{
    ScriptedResponse response;
    response.content_type = "text/event-stream";
    response.chunks = {events};
    return response;
}

// The kind comes from what the service did, never from the words of the text: the text is the
// one the pane shows, whatever its kind.
TEST_P(ResultKinds, TellWhatTheServiceDid)
{
    server.enqueue(GetParam().response);

    const ai_engine::TextOutcome outcome = ai_engine::ask_custom_question("chiave", "gemini-2.5-flash", "corpus",
                                                                          "Dose?", false, {});

    EXPECT_EQ(outcome.kind, GetParam().kind) << outcome.text;
    EXPECT_EQ(outcome.service_code, GetParam().service_code);
    EXPECT_EQ(outcome.answer_arrived, GetParam().answer_arrived);
    EXPECT_EQ(outcome.holds_answer(), GetParam().kind == ResultKind::answer || GetParam().answer_arrived);
}

const nlohmann::json quota_event = {{"error", {{"code", 429}, {"message", "Quota exceeded."}}}};
const nlohmann::json overloaded_event = {{"error", {{"code", 503}, {"message", "The model is overloaded."}}}};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultKinds,
    testing::Values(
        KindCase{"answer", fake_gemini::text_answer("## Riassunto\n| a | b |"), ResultKind::answer, 0, false},
        KindCase{"answer_opening_like_a_service_error",
                 fake_gemini::text_answer("Errore API (500): nota a piè di pagina"), ResultKind::answer, 0, false},
        KindCase{"answer_opening_like_the_quota_sentence",
                 fake_gemini::text_answer("Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Citato."),
                 ResultKind::answer, 0, false},
        KindCase{"answer_opening_like_a_failure_prefix",
                 fake_gemini::text_answer("Errore durante la risposta alla domanda: il caso clinico"),
                 ResultKind::answer, 0, false},
        KindCase{"empty_answer", fake_gemini::text_answer(""), ResultKind::answer, 0, false},
        KindCase{"no_text_after_max_tokens",
                 fake_gemini::json_answer({{"candidates",
                                            {{{"finishReason", "MAX_TOKENS"}, {"content", {{"role", "model"}}}}}}}),
                 ResultKind::no_text, 0, false},
        KindCase{"blocked_prompt", fake_gemini::json_answer({{"promptFeedback", {{"blockReason", "SAFETY"}}}}),
                 ResultKind::no_text, 0, false},
        KindCase{"status_429", fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"),
                 ResultKind::quota_refusal, 429, false},
        KindCase{"status_403_naming_the_exhausted_quota",
                 fake_gemini::error_answer(403, "RESOURCE_EXHAUSTED for project", "PERMISSION_DENIED"),
                 ResultKind::quota_refusal, 403, false},
        KindCase{"status_500_whose_message_holds_429", fake_gemini::error_answer(500, "Internal error 429", "INTERNAL"),
                 ResultKind::service_error, 500, false},
        KindCase{"status_404", fake_gemini::error_answer(404, "models/x is not found.", "NOT_FOUND"),
                 ResultKind::service_error, 404, false},
        KindCase{"status_503", fake_gemini::error_answer(503, "The model is overloaded.", "UNAVAILABLE"),
                 ResultKind::service_error, 503, false},
        KindCase{"quota_error_body_under_status_200",
                 fake_gemini::json_answer({{"error", {{"code", 429}, {"message", "Quota exceeded."}}}}),
                 ResultKind::quota_refusal, 429, false},
        KindCase{"error_body_without_code_under_status_200",
                 fake_gemini::json_answer({{"error", {{"message", "Backend unavailable."}}}}),
                 ResultKind::transport_failure, 0, false},
        KindCase{"cut_short_without_finish_reason",
                 fake_gemini::json_answer({{"candidates", {{{"finishReason", ""}}}}}), ResultKind::transport_failure, 0,
                 false},
        KindCase{"quota_event_after_some_text",
                 streamed(sse_event(answer_piece("Pagina 429.")) + sse_event(quota_event)), ResultKind::quota_refusal,
                 429, true},
        KindCase{"quota_event_first", streamed(sse_event(quota_event)), ResultKind::quota_refusal, 429, false},
        KindCase{"error_event_mid_stream", streamed(sse_event(answer_piece("Uno, ")) + sse_event(overloaded_event)),
                 ResultKind::service_error, 503, true},
        KindCase{"stream_cut_after_a_piece", streamed(sse_event(answer_piece("Uno, "))), ResultKind::transport_failure,
                 0, true},
        KindCase{"unreadable_event", streamed(sse_event(answer_piece("Uno, ")) + "data: non JSON\n\n"),
                 ResultKind::transport_failure, 0, true}),
    [](const testing::TestParamInfo<KindCase>& case_info) { return case_info.param.name; });

TEST_F(EngineTest, NoServiceIsATransportFailure)
{
    ai_engine::ServiceSettings nowhere = settings();
    nowhere.base_url = closed_base_url();
    ai_engine::set_service_settings(nowhere);

    const ai_engine::TextOutcome outcome = ai_engine::generate_trials_summary("chiave", "gemini-2.5-flash", "corpus",
                                                                              false, {});

    EXPECT_EQ(outcome.kind, ResultKind::transport_failure);
    EXPECT_FALSE(outcome.holds_answer());
}

struct KeyKindCase {
    std::string name;
    ScriptedResponse response;
    ResultKind kind;
};

void PrintTo(const KeyKindCase& c, std::ostream* os) { *os << c.name; }

class KeyCheckKinds : public EngineTest, public testing::WithParamInterface<KeyKindCase> {};

// The save flow starts the cooldown by the kind: a key the service refused is no exhausted quota.
TEST_P(KeyCheckKinds, TellWhatTheServiceDid)
{
    server.enqueue(GetParam().response);

    EXPECT_EQ(ai_engine::validate_api_key("chiave").kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, KeyCheckKinds,
    testing::Values(
        KeyKindCase{"key_works", fake_gemini::text_answer("Hi"), ResultKind::answer},
        KeyKindCase{"status_429", fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"),
                    ResultKind::quota_refusal},
        KeyKindCase{"status_403_refuses_the_key_whatever_it_says",
                    fake_gemini::error_answer(403, "RESOURCE_EXHAUSTED for project", "PERMISSION_DENIED"),
                    ResultKind::service_error},
        KeyKindCase{"status_500_naming_the_exhausted_quota",
                    fake_gemini::error_answer(500, "RESOURCE_EXHAUSTED", "INTERNAL"), ResultKind::quota_refusal},
        KeyKindCase{"status_503", fake_gemini::error_answer(503, "The model is overloaded.", "UNAVAILABLE"),
                    ResultKind::service_error},
        KeyKindCase{"unreadable_answer", fake_gemini::raw_answer(200, "non JSON"), ResultKind::transport_failure}),
    [](const testing::TestParamInfo<KeyKindCase>& case_info) { return case_info.param.name; });

}  // namespace
