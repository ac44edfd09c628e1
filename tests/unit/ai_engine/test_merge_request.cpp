#include <string>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "engine_fixture.h"
#include "expected_texts.h"

namespace {

class MergeRequest : public EngineTest {};

TEST_F(MergeRequest, JoinsThePartialAnswersUnderTheAnalysisInstructionAndFormat)
{
    server.enqueue(fake_gemini::text_answer("Unita"));
    const auto outcome = ai_engine::merge_partial_answers(
        "AIzaTest", "gemini-2.5-flash", ai_engine::PartedAnalysis::trials,
        {"### A\n- **Riferimento alla Fonte**: 'a.pdf, Pagina 3'", "Nessun caso."}, true, {});
    EXPECT_EQ(outcome.text, "Unita");

    ASSERT_EQ(server.request_count(), 1U);
    const auto body = server.requests()[0].json_body();
    EXPECT_EQ(body["systemInstruction"]["parts"][0]["text"],
              std::string(expected::analysis_instruction) + " " + std::string(expected::analysis_drugs_only));
    const std::string prompt = body["contents"][0]["parts"][0]["text"];
    EXPECT_EQ(prompt,
              "Le risposte parziali che seguono sono state ottenute applicando la stessa richiesta, una parte alla "
              "volta, a parti diverse degli stessi documenti. Uniscile in un'unica risposta, nel formato chiesto dalla "
              "richiesta originale riportata sotto:\n"
              "- mantieni ogni citazione delle fonti (nome del file e pagina o sezione) esattamente come compare nelle "
              "risposte parziali;\n"
              "- quando lo stesso punto compare in più risposte parziali, riportalo una sola volta, con tutte le sue "
              "citazioni;\n"
              "- non aggiungere informazioni che non compaiano nelle risposte parziali;\n"
              "- ignora le risposte parziali che dicono soltanto di non aver trovato nulla; se lo dicono tutte, "
              "rispondi come la richiesta originale prevede in quel caso.\n\n"
              "RICHIESTA ORIGINALE:\n"
                  + std::string(expected::trials_prompt_before_corpus)
                  + "[testo dei documenti, analizzato per parti]\n\n"
                    "RISPOSTE PARZIALI:\n"
                    "--- RISPOSTA PARZIALE 1 DI 2 ---\n"
                    "### A\n- **Riferimento alla Fonte**: 'a.pdf, Pagina 3'\n\n"
                    "--- RISPOSTA PARZIALE 2 DI 2 ---\n"
                    "Nessun caso.\n");
}

TEST_F(MergeRequest, EachAnalysisKeepsItsOwnInstructionAndFormat)
{
    server.set_default_response(fake_gemini::text_answer("ok"));
    ai_engine::merge_partial_answers("AIzaTest", "gemini-2.5-flash", ai_engine::PartedAnalysis::recommendations, {"x"},
                                     false, {});
    ai_engine::merge_partial_answers("AIzaTest", "gemini-2.5-flash", ai_engine::PartedAnalysis::cross_document, {"x"},
                                     false, {});
    ai_engine::analyse_part("AIzaTest", "gemini-2.5-flash", ai_engine::PartedAnalysis::cross_document, "PARTE", false,
                            {});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3U);
    const auto instruction = [&](std::size_t at) {
        return requests[at].json_body()["systemInstruction"]["parts"][0]["text"].get<std::string>();
    };
    const auto prompt = [&](std::size_t at) {
        return requests[at].json_body()["contents"][0]["parts"][0]["text"].get<std::string>();
    };
    EXPECT_EQ(instruction(0), expected::analysis_instruction);
    EXPECT_NE(prompt(0).find(std::string(expected::recommendations_prompt_before_corpus)
                             + "[testo dei documenti, analizzato per parti]"),
              std::string::npos);
    EXPECT_EQ(instruction(1), expected::cross_document_instruction);
    EXPECT_NE(prompt(1).find(expected::cross_document_prompt_before_corpus), std::string::npos);
    EXPECT_EQ(instruction(2), expected::cross_document_instruction);
    EXPECT_EQ(prompt(2), std::string(expected::cross_document_prompt_before_corpus) + "PARTE");
}

}  // namespace
