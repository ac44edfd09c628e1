#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/overviews.h"
#include "engine_fixture.h"
#include "expected_texts.h"

namespace {

using document_processor::DocumentStats;
using fake_gemini::ScriptedResponse;
using nlohmann::ordered_json;

// Counts in pieces, not bytes: a two-byte piece taken 15000 times gives 30000 bytes.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Reads the first recorded request, so the engine call has to come before it. When nothing
// arrived, at(0) throws and the test fails instead of reading past the end.
std::string sent_prompt(const fake_gemini::FakeGeminiServer& server)
{
    const auto requests = server.requests();
    return requests.at(0).json_body()["contents"][0]["parts"][0]["text"];
}

// The block already ends with a line break, so the "\n\n" that the tests put between two blocks
// leaves two blank lines in the prompt. The text goes in as given; the caller passes it already
// cut to the limit.
std::string guideline_block(const std::string& filename, const std::string& text)
{
    return "--- INIZIO LINEA GUIDA: " + filename + " ---\n" + text + "\n--- FINE LINEA GUIDA: " + filename + " ---\n";
}

std::string other_block(const std::string& filename, const std::string& text)
{
    return "--- INIZIO DOCUMENTO AGGIUNTIVO: " + filename + " ---\n" + text
           + "\n--- FINE DOCUMENTO AGGIUNTIVO: " + filename + " ---\n";
}

using OverviewPrompt = EngineTest;

// The limit counts characters, not bytes. exact has 15000 characters in 30000 bytes and must
// arrive whole. cut has 14999 * 2 + 3 = 30001 bytes but also 15000 characters, so it is what must
// remain of long_text. A limit of 15000 bytes would stop after 7500 characters of exact.
TEST_F(OverviewPrompt, SendsTheFirst15000CharactersOfEachDocument)
{
    const std::string exact = repeated("\xC3\xA9", 15000);                 // two bytes each
    const std::string cut = repeated("\xC3\xA8", 14999) + "\xE2\x82\xAC";  // 15000th is three bytes
    // Six characters past the limit: the four-byte one and the five of " coda". Not even the first
    // byte of the four may reach the prompt.
    const std::string long_text = cut + "\xF0\x9F\x98\x80 coda";           // a four-byte one follows
    const std::vector<DocumentStats> records{document("esatto.pdf", exact), document("lungo.pdf", long_text),
                                             document("corto.docx", "Breve.")};

    ai_engine::generate_guidelines_summary_and_title("k", "m", records);

    // A cut text carries no mark: the closing marker of lungo.pdf follows its last kept character
    // just as it does for the short file.
    EXPECT_EQ(sent_prompt(server),
              std::string(expected::guidelines_overview_prompt_before_names) + "esatto.pdf, lungo.pdf, corto.docx"
                  + std::string(expected::guidelines_overview_prompt_before_blocks)
                  + guideline_block("esatto.pdf", exact) + "\n\n" + guideline_block("lungo.pdf", cut) + "\n\n"
                  + guideline_block("corto.docx", "Breve."));
}

TEST_F(OverviewPrompt, NoRecordsSaysSo)
{
    // An empty list still sends a request, with filler words where the names and the blocks would
    // stand.
    ai_engine::generate_guidelines_summary_and_title("k", "m", {});

    EXPECT_EQ(sent_prompt(server), std::string(expected::guidelines_overview_prompt_before_names) + "Nessuno"
                                       + std::string(expected::guidelines_overview_prompt_before_blocks)
                                       + "Nessun file");
}

// A repeated name is neither merged nor dropped, and both texts keep their own block, in the order
// of the records.
TEST_F(OverviewPrompt, SameFileNameTwiceGivesTwoBlocks)
{
    ai_engine::generate_other_docs_summary("k", "m", {document("a.pdf", "uno"), document("a.pdf", "due")});

    EXPECT_EQ(sent_prompt(server), std::string(expected::other_overview_prompt_before_names) + "a.pdf, a.pdf"
                                       + std::string(expected::other_overview_prompt_before_blocks)
                                       + other_block("a.pdf", "uno") + "\n\n" + other_block("a.pdf", "due"));
}

TEST_F(OverviewPrompt, EmptyFileNameKeepsItsPlace)
{
    ai_engine::generate_other_docs_summary("k", "m", {document("", "uno"), document("b.pdf", "due")});

    EXPECT_EQ(sent_prompt(server), std::string(expected::other_overview_prompt_before_names) + ", b.pdf"
                                       + std::string(expected::other_overview_prompt_before_blocks)
                                       + other_block("", "uno") + "\n\n" + other_block("b.pdf", "due"));
}

struct OverviewCase {
    std::string name;
    ScriptedResponse response;
    // Compared with the whole return value. std::nullopt stands for all failures alike, so the
    // caller can't tell from it what went wrong.
    std::optional<ordered_json> expected;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it a case would be shown as raw bytes.
void PrintTo(const OverviewCase& c, std::ostream* os) { *os << c.name; }

class OverviewAnswer : public EngineTest, public testing::WithParamInterface<OverviewCase> {};

TEST_P(OverviewAnswer, IsTheWholeTextParsedAsJsonOrNothing)
{
    // A default response rather than a queued one, because two calls follow and both need the same
    // reply.
    server.set_default_response(GetParam().response);

    EXPECT_EQ(ai_engine::generate_guidelines_summary_and_title("k", "m", {document("a.pdf", "x")}),
              GetParam().expected);
    EXPECT_EQ(ai_engine::generate_other_docs_summary("k", "m", {document("a.pdf", "x")}), GetParam().expected);
}

// Serves as a good answer, as the expected value and, damaged in several ways, as failing input.
const std::string overview_text = R"({"topic_title": "Scompenso cardiaco", "lg_details": "• Titolo del Documento: A"})";

INSTANTIATE_TEST_SUITE_P(
    Answers, OverviewAnswer,
    testing::Values(
        OverviewCase{"object", fake_gemini::text_answer(overview_text), ordered_json::parse(overview_text)},
        OverviewCase{"member_order_kept", fake_gemini::text_answer(R"({"z": 1, "a": 2})"),
                     ordered_json::parse(R"({"z": 1, "a": 2})")},
        OverviewCase{"object_without_the_asked_keys", fake_gemini::text_answer(R"({"altro": [1, "due"]})"),
                     ordered_json::parse(R"({"altro": [1, "due"]})")},
        OverviewCase{"array", fake_gemini::text_answer("[1, 2]"), ordered_json::parse("[1, 2]")},
        OverviewCase{"surrounded_by_white_space", fake_gemini::text_answer("\n  {\"topic_title\": \"T\"}\n"),
                     ordered_json::parse(R"({"topic_title": "T"})")},
        OverviewCase{"null", fake_gemini::text_answer("null"), std::nullopt},
        OverviewCase{"fenced", fake_gemini::text_answer("```json\n" + overview_text + "\n```"), std::nullopt},
        OverviewCase{"text_after_the_value", fake_gemini::text_answer(overview_text + " Fine."), std::nullopt},
        OverviewCase{"byte_order_mark", fake_gemini::text_answer("\xEF\xBB\xBF" + overview_text), std::nullopt},
        OverviewCase{"empty_text", fake_gemini::text_answer(""), std::nullopt},
        OverviewCase{"no_text", fake_gemini::json_answer({{"candidates", {{{"finishReason", "MAX_TOKENS"}}}}}),
                     std::nullopt},
        OverviewCase{"status_429", fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"),
                     std::nullopt},
        OverviewCase{"status_500", fake_gemini::error_answer(500, "Internal error.", "INTERNAL"), std::nullopt},
        OverviewCase{"unreadable_answer", fake_gemini::raw_answer(200, overview_text.substr(1)), std::nullopt},
        OverviewCase{"dropped_connection", fake_gemini::dropped_connection(), std::nullopt}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(OverviewPrompt, TimeOutGivesNothing)
{
    // Has to come before the call: the reply never arrives, so the test lasts as long as the time
    // limits in force.
    use_short_timeouts();
    server.enqueue(fake_gemini::never_answer());

    EXPECT_EQ(ai_engine::generate_guidelines_summary_and_title("k", "m", {document("a.pdf", "x")}), std::nullopt);
}

}  // namespace
