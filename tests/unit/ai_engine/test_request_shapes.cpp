#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/overviews.h"
#include "engine_fixture.h"
#include "expected_texts.h"

namespace {

using document_processor::DocumentStats;
using nlohmann::json;

const std::string key = "k3y-Abc_xyz";
const std::string model = "gemini-2.5-pro";
const std::string model_path = "/v1beta/models/gemini-2.5-pro:generateContent";
// The text requests stream their answers; their bodies are those of the unstreamed requests.
const std::string stream_path = "/v1beta/models/gemini-2.5-pro:streamGenerateContent?alt=sse";
// The quotes, the line break and the two-byte letter have to survive JSON escaping. The literal
// {corpus} must arrive unchanged too: filling a template by repeated search and replace could find
// it in the inserted text and expand it again.
const std::string corpus = "--- INIZIO PAGINA 1 DI a.pdf ---\nTerapia con \xC3\xA8 e \"virgolette\" {corpus}";
const std::string topic = "Linee guida \"ESC\" **2024** {topic_title}";
// Holds the placeholder of another value. If the question were inserted first and {corpus}
// replaced afterwards, the whole corpus would land inside the question.
const std::string question = "Qual \xC3\xA8 la dose? {corpus}";

// Takes views, so literals, strings and the expected texts can be mixed in one call. Temporaries
// are fine as arguments, because they live until the call is over and the result is a copy.
std::string join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

// Passing nullptr makes instruction a JSON null, which leaves systemInstruction out altogether, as
// the key probe needs. An empty string would still produce the member. The prompt becomes the one
// part of the one user message.
json body_with(const std::string& prompt, const json& instruction, const json& generation_config)
{
    json body;
    // json::array states the type outright, because nlohmann otherwise decides between array and
    // object from the shape of the braces.
    body["contents"] = json::array({{{"role", "user"}, {"parts", json::array({{{"text", prompt}}})}}});
    if (!instruction.is_null()) {
        body["systemInstruction"] = {{"parts", json::array({{{"text", instruction}}})}};
    }
    body["generationConfig"] = generation_config;
    return body;
}

// Sets the temperature and nothing else, so a text request that also sent a responseMimeType would
// not match.
json text_request(const std::string& prompt, const std::string& instruction, double temperature)
{
    return body_with(prompt, instruction, {{"temperature", temperature}});
}

// Both overviews share these settings. The JSON response type is what sets them apart from the
// question request, which has the same temperature of 0.2.
json overview_request(const std::string& prompt, std::string_view instruction)
{
    return body_with(prompt, std::string(instruction),
                     {{"temperature", 0.2}, {"responseMimeType", "application/json"}});
}

// send takes no arguments and drops the result, so functions with different parameters and return
// types fit in one table. target is the path together with its query string.
struct RequestCase {
    std::string name;
    std::function<void()> send;
    std::string target;
    json body;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// The line break inside the second text must come through as it is, within the block.
const std::vector<DocumentStats> two_records{document("a.pdf", "Primo testo."), document("b.docx", "Secondo\ntesto.")};

std::vector<RequestCase> request_cases()
{
    const std::string trials_prompt = join({expected::trials_prompt_before_corpus, corpus});
    const std::string recommendations_prompt = join({expected::recommendations_prompt_before_corpus, corpus});
    const std::string cross_prompt = join({expected::cross_document_prompt_before_corpus, corpus});
    const std::string references_prompt = join({expected::other_references_prompt_before_title, topic,
                                                expected::other_references_prompt_between_titles, topic,
                                                expected::other_references_prompt_before_corpus, corpus});
    const std::string question_prompt = join(
        {expected::question_prompt_before_question, question, expected::question_prompt_before_corpus, corpus});
    return {
        {"key_probe", [] { ai_engine::validate_api_key(key); }, "/v1beta/models/gemini-2.5-flash:generateContent",
         body_with("Test", nullptr, {{"maxOutputTokens", 5}})},
        {"trials", [] { ai_engine::generate_trials_summary(key, model, corpus, false); }, stream_path,
         text_request(trials_prompt, std::string(expected::analysis_instruction), 0.1)},
        {"trials_drugs_only", [] { ai_engine::generate_trials_summary(key, model, corpus, true); }, stream_path,
         text_request(trials_prompt, join({expected::analysis_instruction, " ", expected::analysis_drugs_only}), 0.1)},
        {"recommendations", [] { ai_engine::generate_recommendations_summary(key, model, corpus, false); }, stream_path,
         text_request(recommendations_prompt, std::string(expected::analysis_instruction), 0.1)},
        {"recommendations_drugs_only", [] { ai_engine::generate_recommendations_summary(key, model, corpus, true); },
         stream_path,
         text_request(recommendations_prompt,
                      join({expected::analysis_instruction, " ", expected::analysis_drugs_only}), 0.1)},
        {"cross_document", [] { ai_engine::generate_cross_document_summary(key, model, corpus, false); }, stream_path,
         text_request(cross_prompt, std::string(expected::cross_document_instruction), 0.1)},
        {"cross_document_drugs_only", [] { ai_engine::generate_cross_document_summary(key, model, corpus, true); },
         stream_path,
         text_request(cross_prompt,
                      join({expected::cross_document_instruction, " ", expected::cross_document_drugs_only}), 0.1)},
        {"other_references", [] { ai_engine::generate_other_docs_references(key, model, corpus, topic, false); },
         stream_path, text_request(references_prompt, std::string(expected::other_references_instruction), 0.1)},
        {"other_references_drugs_only",
         [] { ai_engine::generate_other_docs_references(key, model, corpus, topic, true); }, stream_path,
         text_request(references_prompt,
                      join({expected::other_references_instruction, " ", expected::other_references_drugs_only}), 0.1)},
        {"question", [] { ai_engine::ask_custom_question(key, model, corpus, question, false); }, stream_path,
         text_request(question_prompt, std::string(expected::question_instruction), 0.2)},
        {"question_drugs_only", [] { ai_engine::ask_custom_question(key, model, corpus, question, true); }, stream_path,
         text_request(question_prompt, join({expected::question_instruction, "\n", expected::question_drugs_only}),
                      0.2)},
        {"guidelines_overview", [] { ai_engine::generate_guidelines_summary_and_title(key, model, two_records); },
         model_path,
         overview_request(
             join({expected::guidelines_overview_prompt_before_names, "a.pdf, b.docx",
                   expected::guidelines_overview_prompt_before_blocks,
                   "--- INIZIO LINEA GUIDA: a.pdf ---\nPrimo testo.\n--- FINE LINEA GUIDA: a.pdf ---\n"
                   "\n\n"
                   "--- INIZIO LINEA GUIDA: b.docx ---\nSecondo\ntesto.\n--- FINE LINEA GUIDA: b.docx ---\n"}),
             expected::guidelines_overview_instruction)},
        {"other_overview", [] { ai_engine::generate_other_docs_summary(key, model, two_records); }, model_path,
         overview_request(
             join(
                 {expected::other_overview_prompt_before_names, "a.pdf, b.docx",
                  expected::other_overview_prompt_before_blocks,
                  "--- INIZIO DOCUMENTO AGGIUNTIVO: a.pdf ---\nPrimo testo.\n--- FINE DOCUMENTO AGGIUNTIVO: a.pdf ---\n"
                  "\n\n"
                  "--- INIZIO DOCUMENTO AGGIUNTIVO: b.docx ---\nSecondo\ntesto.\n"
                  "--- FINE DOCUMENTO AGGIUNTIVO: b.docx ---\n"}),
             expected::other_overview_instruction)},
    };
}

class RequestShape : public EngineTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(RequestShape, SendsExactlyTheExpectedRequest)
{
    // No reply is scripted, so the server's default answer serves; the checks below look at the
    // request alone.
    GetParam().send();

    const auto requests = server.requests();
    // ASSERT rather than EXPECT, because front() on an empty list is undefined. Exactly one
    // request also means that a call may neither retry nor probe the key first.
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, GetParam().target);
    // Counted as well as compared, so that a key header sent twice fails.
    EXPECT_EQ(request.header_count("x-goog-api-key"), 1u);
    EXPECT_EQ(request.header("x-goog-api-key"), key);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Compared as parsed JSON: spacing does not matter, but an extra, missing or different member
    // does.
    EXPECT_EQ(request.json_body(), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(EveryEngineFunction, RequestShape, testing::ValuesIn(request_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
