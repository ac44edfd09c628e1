#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/result_texts.h"
#include "engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using fake_gemini::ScriptedResponse;

// Quota errors give this text whole, without a function's own prefix, whichever listed function
// was called.
const std::string quota =
    "Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Attendere il ripristino o passare a un piano "
    "con fatturazione abilitata.";
// Ends with a space, because the reason is appended to it directly.
const std::string summary_prefix = "Errore durante la generazione del riassunto: ";

struct TextCase {
    std::string name;
    ScriptedResponse response;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRequest : public EngineTest, public testing::WithParamInterface<TextCase> {};

// White space at both ends belongs to the answer, so a good reply is not trimmed. A reply whose
// text is empty gives "", whereas one without any text gives a sentence with the finish or block
// reason; the two have to stay distinct.
TEST_P(TextRequest, ReturnsTheAnswerOrAnItalianSentence)
{
    server.enqueue(GetParam().response);

    EXPECT_EQ(ai_engine::generate_trials_summary("chiave", "gemini-2.5-pro", "corpus", false), GetParam().expected);
}

ScriptedResponse answer_with(const nlohmann::json& body) { return fake_gemini::json_answer(body); }

INSTANTIATE_TEST_SUITE_P(
    Outcomes, TextRequest,
    testing::Values(
        TextCase{"answer_unchanged",
                 fake_gemini::text_answer("  ## Esito\n\n- vedi pagina 429, RESOURCE_EXHAUSTED  \n"),
                 "  ## Esito\n\n- vedi pagina 429, RESOURCE_EXHAUSTED  \n"},
        TextCase{
            "thoughts_left_out_and_parts_joined",
            answer_with(
                {{"candidates",
                  {{{"content",
                     {{"parts", {{{"text", "piano"}, {"thought", true}}, {{"text", "Uno, "}}, {{"text", "due."}}}}}},
                    {"finishReason", "STOP"}}}}}),
            "Uno, due."},
        TextCase{"empty_text", fake_gemini::text_answer(""), ""},
        TextCase{"no_text_after_max_tokens",
                 answer_with({{"candidates", {{{"finishReason", "MAX_TOKENS"}, {"content", {{"role", "model"}}}}}}}),
                 "Il modello non ha restituito alcun testo (motivo: MAX_TOKENS)."},
        TextCase{"blocked_prompt", answer_with({{"promptFeedback", {{"blockReason", "SAFETY"}}}}),
                 "Il modello non ha restituito alcun testo (motivo: SAFETY)."},
        TextCase{"no_finish_reason_means_cut_short", answer_with({{"candidates", {{{"finishReason", ""}}}}}),
                 summary_prefix + "connessione interrotta prima della risposta completa del servizio"},
        TextCase{"status_429", fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"), quota},
        TextCase{"status_429_naming_an_invalid_key",
                 fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED", "API_KEY_INVALID"), quota},
        TextCase{"status_400_invalid_key",
                 fake_gemini::error_answer(400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT",
                                           "API_KEY_INVALID"),
                 "Errore API (400): API key not valid. Please pass a valid API key."},
        TextCase{"status_401", fake_gemini::error_answer(401, "Unauthenticated.", "UNAUTHENTICATED"),
                 "Errore API (401): Unauthenticated."},
        TextCase{"status_403", fake_gemini::error_answer(403, "Permission denied.", "PERMISSION_DENIED"),
                 "Errore API (403): Permission denied."},
        TextCase{"status_404", fake_gemini::error_answer(404, "models/x is not found.", "NOT_FOUND"),
                 "Errore API (404): models/x is not found.\n\nIl modello gemini-2.5-pro non è più disponibile: "
                 "scegline un altro nel menu e salva."},
        TextCase{"status_500_naming_an_invalid_key",
                 fake_gemini::error_answer(500, "Internal error.", "INTERNAL", "API_KEY_INVALID"),
                 "Errore API (500): Internal error."},
        TextCase{"status_503", fake_gemini::error_answer(503, "The model is overloaded.", "UNAVAILABLE"),
                 "Errore API (503): The model is overloaded."},
        TextCase{"error_body_not_json", fake_gemini::raw_answer(502, "\n<html>Bad Gateway</html>\n", "text/html"),
                 "Errore API (502): <html>Bad Gateway</html>"},
        TextCase{"message_with_braces_unchanged", fake_gemini::error_answer(400, "Bad {code} {message}", "X"),
                 "Errore API (400): Bad {code} {message}"},
        TextCase{"unreadable_answer", fake_gemini::raw_answer(200, "```json\n{}\n```"),
                 summary_prefix + "la risposta del servizio non è l'oggetto JSON atteso"},
        TextCase{"error_reported_with_status_200",
                 answer_with({{"error", {{"code", 503}, {"message", "The model is overloaded."}}}}),
                 "Errore API (503): The model is overloaded."},
        TextCase{"quota_reported_with_status_200",
                 answer_with({{"error", {{"code", 429}, {"message", "Quota exceeded."}}}}), quota}),
    [](const auto& case_info) { return case_info.param.name; });

using TextRequestFault = EngineTest;

TEST_F(TextRequestFault, TimeOutGivesThePrefixAndSaysItTimedOut)
{
    use_short_timeouts();
    ScriptedResponse slow = fake_gemini::text_answer("tardi");
    // An hour is far beyond the short limits set above, so the answer "tardi" cannot arrive first
    // and the client has to give up by itself.
    slow.delay = 1h;
    server.enqueue(slow);

    EXPECT_EQ(ai_engine::generate_trials_summary("chiave", "m", "corpus", false),
              summary_prefix + "tempo di attesa scaduto (timeout) prima della risposta completa del servizio");
}

TEST_F(TextRequestFault, RefusedConnectionGivesThePrefixAndSaysSo)
{
    // this-> is needed: the new variable already hides the fixture's method of the same name
    // within its own initialiser.
    auto settings = this->settings();
    // Changes the address alone and keeps the fixture's other settings. The fake server needs no
    // scripted reply, since the request must not reach it.
    settings.base_url = closed_base_url();
    // Has to come before the call, which takes no settings as an argument and works with those set
    // here.
    ai_engine::set_service_settings(settings);

    EXPECT_EQ(ai_engine::generate_trials_summary("chiave", "m", "corpus", false),
              summary_prefix + "impossibile connettersi al servizio");
}

// Gives the same sentence as a reply with an empty finish reason, because in both cases the answer
// broke off before it was complete.
TEST_F(TextRequestFault, DroppedConnectionGivesThePrefixAndSaysSo)
{
    server.enqueue(fake_gemini::dropped_connection());

    EXPECT_EQ(ai_engine::generate_trials_summary("chiave", "m", "corpus", false),
              summary_prefix + "connessione interrotta prima della risposta completa del servizio");
}

TEST(TextRequestFailure, EmptyMessageLeavesThePrefixAlone)
{
    EXPECT_EQ(ai_engine::analysis_result_text(ai_engine::OtherFailure{""}, summary_prefix, "gemini-2.5-flash"),
              summary_prefix);
}

struct TextFunction {
    std::string name;
    // The engine's result converts to std::string here, so the tests compare plain text. The calls
    // pass true as their last argument, where the table above used false, so the failure texts are
    // checked with that flag set as well.
    std::function<std::string()> call;
    // Used by the test for other failures; the quota and no-text sentences carry no prefix.
    std::string failure_prefix;
};

void PrintTo(const TextFunction& f, std::ostream* os) { *os << f.name; }

class EachTextRequest : public EngineTest, public testing::WithParamInterface<TextFunction> {};

// A reply with status 200 that is not JSON is neither an answer nor an error reported by the
// service, so it leads to the text that begins with the function's prefix.
TEST_P(EachTextRequest, OtherFailureGivesItsOwnPrefix)
{
    server.enqueue(fake_gemini::raw_answer(200, "non JSON"));

    EXPECT_EQ(GetParam().call(), GetParam().failure_prefix + "la risposta del servizio non è l'oggetto JSON atteso");
}

TEST_P(EachTextRequest, QuotaErrorGivesTheSameQuotaText)
{
    server.enqueue(fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"));

    EXPECT_EQ(GetParam().call(), quota);
}

// The finish reason is quoted as the service sent it, without translation, and no prefix precedes
// the sentence.
TEST_P(EachTextRequest, NoTextGivesTheNoTextSentence)
{
    server.enqueue(fake_gemini::json_answer({{"candidates", {{{"finishReason", "RECITATION"}}}}}));

    EXPECT_EQ(GetParam().call(), "Il modello non ha restituito alcun testo (motivo: RECITATION).");
}

INSTANTIATE_TEST_SUITE_P(
    Functions, EachTextRequest,
    testing::Values(TextFunction{"trials", [] { return ai_engine::generate_trials_summary("k", "m", "c", true); },
                                 "Errore durante la generazione del riassunto: "},
                    TextFunction{"recommendations",
                                 [] { return ai_engine::generate_recommendations_summary("k", "m", "c", true); },
                                 "Errore durante la generazione del riassunto: "},
                    TextFunction{"cross_document",
                                 [] { return ai_engine::generate_cross_document_summary("k", "m", "c", true); },
                                 "Errore durante la generazione della sintesi delle corrispondenze: "},
                    TextFunction{"other_references",
                                 [] { return ai_engine::generate_other_docs_references("k", "m", "c", "t", true); },
                                 "Errore durante la ricerca di riferimenti negli altri documenti: "},
                    TextFunction{"question", [] { return ai_engine::ask_custom_question("k", "m", "c", "q", true); },
                                 "Errore durante la risposta alla domanda: "}),
    [](const auto& case_info) { return case_info.param.name; });

using ConcurrentRequests = EngineTest;

TEST_F(ConcurrentRequests, EachCallGetsItsOwnAnswer)
{
    server.set_handler([](const fake_gemini::RecordedRequest& request) {
        const std::string prompt = request.json_body()["contents"][0]["parts"][0]["text"];
        return fake_gemini::text_answer("risposta a " + prompt.substr(0, prompt.find('\n')));
    });
    constexpr int callers = 8;
    std::vector<std::string> answers(callers);
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i) {
        threads.emplace_back([i, &answers] {
            answers[static_cast<std::size_t>(i)] = ai_engine::ask_custom_question(
                "chiave", "m", "corpus", "domanda " + std::to_string(i), false);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    for (int i = 0; i < callers; ++i) {
        EXPECT_EQ(answers[static_cast<std::size_t>(i)], "risposta a Domanda dell'utente: domanda " + std::to_string(i));
    }
    EXPECT_EQ(server.request_count(), static_cast<std::size_t>(callers));
}

}  // namespace
