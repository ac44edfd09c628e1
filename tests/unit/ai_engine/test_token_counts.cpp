#include <string>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "engine_fixture.h"

namespace {

using TokenCount = EngineTest;

TEST_F(TokenCount, CountsTheTextAloneWithTheModel)
{
    server.set_info_handler([](const fake_gemini::RecordedRequest&) {
        return fake_gemini::json_answer({{"totalTokens", 31337}});
    });

    EXPECT_EQ(ai_engine::count_tokens("chiave", "gemini-2.5-pro", "Testo \xC3\xA8"), 31337);

    const auto requests = server.info_requests();
    // The fatal check stops the test here, since requests[0] below needs an entry.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/v1beta/models/gemini-2.5-pro:countTokens");
    EXPECT_EQ(requests[0].header("x-goog-api-key"), "chiave");
    EXPECT_EQ(requests[0].json_body(),
              nlohmann::json::parse(R"({"contents":[{"role":"user","parts":[{"text":"Testo \u00e8"}]}]})"));
    // Info requests are counted apart from the others: one was recorded above, and this counter
    // stays at zero.
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(TokenCount, AsksTheModelForItsInputLimit)
{
    server.set_info_handler([](const fake_gemini::RecordedRequest&) {
        // The answer names another model than the one asked for, and its limit is accepted all the
        // same.
        return fake_gemini::json_answer({{"name", "models/m"}, {"inputTokenLimit", 2097152}});
    });

    EXPECT_EQ(ai_engine::get_input_token_limit("chiave", "gemini-2.5-flash"), 2097152);

    const auto requests = server.info_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v1beta/models/gemini-2.5-flash");
    EXPECT_EQ(requests[0].header("x-goog-api-key"), "chiave");
}

struct UnusableAnswer {
    std::string name;
    fake_gemini::ScriptedResponse response;
};

void PrintTo(const UnusableAnswer& c, std::ostream* os) { *os << c.name; }

class UnusableCount : public EngineTest, public testing::WithParamInterface<UnusableAnswer> {};

TEST_P(UnusableCount, GivesNothing)
{
    // Both queries get this one response, so the cases with a bad number carry it under
    // totalTokens and inputTokenLimit alike.
    server.set_info_handler([](const fake_gemini::RecordedRequest&) { return GetParam().response; });

    EXPECT_EQ(ai_engine::count_tokens("chiave", "m", "testo"), std::nullopt);
    EXPECT_EQ(ai_engine::get_input_token_limit("chiave", "m"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnusableCount,
    testing::Values(
        UnusableAnswer{"error_status", fake_gemini::error_answer(404, "not found", "NOT_FOUND")},
        UnusableAnswer{"not_json", fake_gemini::raw_answer(200, "ok")},
        UnusableAnswer{"no_count", fake_gemini::json_answer(nlohmann::json::object())},
        UnusableAnswer{"count_as_text", fake_gemini::json_answer({{"totalTokens", "12"}, {"inputTokenLimit", "12"}})},
        UnusableAnswer{"negative_count", fake_gemini::json_answer({{"totalTokens", -1}, {"inputTokenLimit", -1}})},
        UnusableAnswer{"dropped", fake_gemini::dropped_connection()}),
    [](const auto& case_info) { return case_info.param.name; });

TEST(TokenCountFailure, NoServiceGivesNothing)
{
    ai_engine::initialize();
    ai_engine::ServiceSettings settings;
    settings.base_url = closed_base_url();
    ai_engine::set_service_settings(settings);

    EXPECT_EQ(ai_engine::count_tokens("chiave", "m", "testo"), std::nullopt);
    EXPECT_EQ(ai_engine::get_input_token_limit("chiave", "m"), std::nullopt);
    // The settings outlive the test, so the defaults go back in for whatever runs next in this
    // process.
    ai_engine::set_service_settings({});
}

}  // namespace
