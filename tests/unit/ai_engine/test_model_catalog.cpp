#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/model_catalog.h"
#include "engine_fixture.h"

namespace {

using Names = std::vector<std::string>;
using fake_gemini::RecordedRequest;
using fake_gemini::ScriptedResponse;

TEST(ModelPage, KeepsOnlyModelsThatGenerateContentWithoutThePrefix)
{
    // Two of the six entries survive. generateContent may stand anywhere in the method list; an
    // entry without that list, with a number for a name, or that is no object is dropped without
    // failing the page.
    const auto page = ai_engine::parse_model_page(R"({"models": [
        {"name": "models/gemini-2.5-flash", "supportedGenerationMethods": ["generateContent", "countTokens"]},
        {"name": "models/text-embedding-004", "supportedGenerationMethods": ["embedContent"]},
        {"name": "models/gemini-3-flash", "supportedGenerationMethods": ["countTokens", "generateContent"]},
        {"name": "models/aqa"},
        {"name": 7, "supportedGenerationMethods": ["generateContent"]},
        "models/gemini-x"
    ], "nextPageToken": "p2"})");

    ASSERT_TRUE(page);
    EXPECT_EQ(page->generation_models, (Names{"gemini-2.5-flash", "gemini-3-flash"}));
    EXPECT_EQ(page->next_page_token, "p2");
}

TEST(ModelPage, BodiesThatAreNotAPageGiveNothing)
{
    for (const char* body : {"", "not json", "[]", "{}", R"({"models": {}})", R"({"candidates": []})"}) {
        EXPECT_FALSE(ai_engine::parse_model_page(body)) << body;
    }
    // An empty models array is still a page, unlike a body without such an array. The missing
    // token comes back as an empty string.
    const auto empty = ai_engine::parse_model_page(R"({"models": []})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->generation_models.empty());
    EXPECT_TRUE(empty->next_page_token.empty());
}

struct MenuCase {
    std::string name;
    // The names in the order in which the service lists them, which decides between models of the
    // same version.
    Names served;
    Names menu;
    std::string replacement;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class ModelMenu : public testing::TestWithParam<MenuCase> {};

TEST_P(ModelMenu, OffersServedTextModelsAndChoosesAReplacement)
{
    EXPECT_EQ(ai_engine::menu_models(GetParam().served), GetParam().menu);
    // The replacement is not simply the first menu entry. A full flash model is preferred to a
    // lite one and a lite one to a pro, so gemini-3-flash beats gemini-10-pro; among full flash
    // models the newest wins, so gemini-3.1-flash beats gemini-2.5-flash. If nothing is usable,
    // the result is empty.
    EXPECT_EQ(ai_engine::replacement_model(GetParam().served), GetParam().replacement);
}

INSTANTIATE_TEST_SUITE_P(
    Served, ModelMenu,
    testing::Values(MenuCase{"classic_names_first_in_their_order",
                             {"gemini-2.5-pro", "gemini-2.5-flash", "text-embedding-004"},
                             {"gemini-2.5-flash", "gemini-2.5-pro"},
                             "gemini-2.5-flash"},
                    MenuCase{"non_text_models_left_out",
                             {"gemini-2.5-flash", "gemini-2.5-pro", "gemini-embedding-001", "gemini-2.5-flash-image",
                              "gemini-2.5-flash-preview-tts", "gemini-live-2.5-flash", "gemini-2.5-flash-native-audio",
                              "imagen-4.0-generate-001", "gemma-3-27b-it"},
                             {"gemini-2.5-flash", "gemini-2.5-pro"},
                             "gemini-2.5-flash"},
                    MenuCase{"others_newest_version_first",
                             {"gemini-2.5-flash", "gemini-2.0-flash", "gemini-3-pro-preview", "gemini-2.5-pro",
                              "gemini-3.1-flash", "gemini-flash-latest", "gemini-2.5-flash-lite"},
                             {"gemini-2.5-flash", "gemini-2.5-pro", "gemini-3.1-flash", "gemini-3-pro-preview",
                              "gemini-2.5-flash-lite", "gemini-2.0-flash", "gemini-flash-latest"},
                             "gemini-3.1-flash"},
                    MenuCase{"neither_classic_name_served",
                             {"gemini-3-flash-lite", "gemini-3-pro", "gemini-3-flash", "gemini-10-pro"},
                             {"gemini-10-pro", "gemini-3-flash-lite", "gemini-3-pro", "gemini-3-flash"},
                             "gemini-3-flash"},
                    MenuCase{"only_lite_and_pro_models",
                             {"gemini-3-flash-lite", "gemini-3-pro"},
                             {"gemini-3-flash-lite", "gemini-3-pro"},
                             "gemini-3-flash-lite"},
                    MenuCase{"nothing_usable", {"text-embedding-004", "gemini-embedding-001"}, {}, ""},
                    MenuCase{
                        "duplicates_listed_once", {"gemini-3-pro", "gemini-3-pro"}, {"gemini-3-pro"}, "gemini-3-pro"}),
    [](const auto& case_info) { return case_info.param.name; });

TEST(OtherFlashModel, PrefersAFullFlashModelToALiteOne)
{
    const Names served = {"gemini-2.5-flash", "gemini-3-flash-lite", "gemini-3-pro", "gemini-2.6-flash"};
    // The second argument is the model to avoid. gemini-2.6-flash wins although
    // gemini-3-flash-lite has a higher version, because a lite model is taken only when no other
    // full one is left.
    EXPECT_EQ(ai_engine::other_flash_model(served, "gemini-2.5-flash"), "gemini-2.6-flash");
    EXPECT_EQ(ai_engine::other_flash_model(served, "gemini-2.6-flash"), "gemini-2.5-flash");
    EXPECT_EQ(ai_engine::other_flash_model({"gemini-2.5-flash", "gemini-3-flash-lite"}, "gemini-2.5-flash"),
              "gemini-3-flash-lite");
    // Unlike replacement_model, this one does not fall back to a pro model.
    EXPECT_EQ(ai_engine::other_flash_model({"gemini-2.5-flash", "gemini-3-pro"}, "gemini-2.5-flash"), "");
}

using ServedModels = EngineTest;

TEST_F(ServedModels, FollowsEveryPageWithTheKeyInItsHeader)
{
    server.set_info_handler([](const RecordedRequest& request) {
        // The handler keeps no state and tells the pages apart by the token alone, so a client
        // that failed to send the token would get the first page again.
        if (request.target.find("pageToken=") == std::string::npos) {
            // The space and the slash in the token show in the second target whether it was
            // encoded, as %20 and %2F.
            return fake_gemini::model_list_page({"gemini-2.5-flash", "gemini-2.5-pro"}, "seconda pagina/2");
        }
        return fake_gemini::model_list_page({"gemini-3-flash"});
    });

    const auto served = ai_engine::list_models("chiave");

    ASSERT_TRUE(served);
    EXPECT_EQ(*served, (Names{"gemini-2.5-flash", "gemini-2.5-pro", "gemini-3-flash"}));
    const auto requests = server.info_requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/v1beta/models?pageSize=1000");
    EXPECT_EQ(requests[1].target, "/v1beta/models?pageSize=1000&pageToken=seconda%20pagina%2F2");
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.header("x-goog-api-key"), "chiave");
    }
    EXPECT_EQ(server.request_count(), 0u) << "listing generates nothing";
}

TEST_F(ServedModels, AnyFailureGivesNothing)
{
    const std::vector<ScriptedResponse> failures = {
        fake_gemini::error_answer(403, "Permission denied.", "PERMISSION_DENIED"),
        fake_gemini::raw_answer(200, "<html></html>", "text/html"),
        fake_gemini::text_answer("OK"),
        fake_gemini::dropped_connection(),
        // A server that hands out the same token again would be asked for ever.
        fake_gemini::model_list_page({"gemini-3-flash"}, "sempre"),
    };
    for (const ScriptedResponse& failure : failures) {
        // The response is captured by value, since the handler may outlive the loop variable and
        // the vector. In the last round each page is good in itself, but the repeated token must
        // end the listing, and the names already read are dropped with it.
        server.set_info_handler([failure](const RecordedRequest&) { return failure; });
        EXPECT_FALSE(ai_engine::list_models("chiave")) << failure.body;
    }
    EXPECT_FALSE(ai_engine::list_models(""));
}

// The model each probe of a key check named, in order.
Names probed_models(const fake_gemini::FakeGeminiServer& server)
{
    Names models;
    for (const RecordedRequest& request : server.requests()) {
        models.push_back(request.path);
    }
    return models;
}

// Probes use generateContent, while questions go to streamGenerateContent, so the path also shows
// which kind of call was made.
std::string probe_path(const std::string& model) { return "/v1beta/models/" + model + ":generateContent"; }

// The 404 is what makes check_api_key ask for the model list; the model's name in the text lets a
// test recognise which probe the final message is about.
ScriptedResponse retired(const std::string& model)
{
    return fake_gemini::error_answer(404, "models/" + model + " is not found for API version v1beta.", "NOT_FOUND");
}

using KeyCheck = EngineTest;

TEST_F(KeyCheck, ProbesTheUsualModelWhileItIsServedOrTheListIsUnknown)
{
    for (const auto& served :
         {std::optional<Names>(), std::optional<Names>(Names{"gemini-3-flash", "gemini-2.5-flash"})}) {
        const auto check = ai_engine::check_api_key("chiave", served);
        EXPECT_TRUE(check.result.is_valid);
        EXPECT_EQ(check.probes_sent, 1);
        EXPECT_FALSE(check.served_models);
    }
    EXPECT_EQ(probed_models(server), (Names{probe_path("gemini-2.5-flash"), probe_path("gemini-2.5-flash")}));
    EXPECT_TRUE(server.info_requests().empty());
}

TEST_F(KeyCheck, ProbesTheReplacementWhenTheListLacksTheUsualModel)
{
    const auto check = ai_engine::check_api_key("chiave", Names{"gemini-3-pro", "gemini-3-flash"});

    EXPECT_TRUE(check.result.is_valid);
    // gemini-3-pro comes first in the list, but the replacement prefers a flash model.
    EXPECT_EQ(probed_models(server), Names{probe_path("gemini-3-flash")});
    // With a limit of five output tokens a probe can end before any text is written, which is why
    // validate_api_key accepts an answer without text.
    EXPECT_EQ(server.requests()[0].json_body(),
              nlohmann::json::parse(R"({"contents":[{"role":"user","parts":[{"text":"Test"}]}],)"
                                    R"("generationConfig":{"maxOutputTokens":5}})"));
}

TEST_F(KeyCheck, ARetiredProbeModelIsTriedAgainWithAServedFlashModel)
{
    // Only the first probe gets this response. The second finds the queue empty and receives the
    // default one, so the check succeeds.
    server.enqueue(retired("gemini-2.5-flash"));
    server.set_info_handler([](const RecordedRequest&) {
        return fake_gemini::model_list_page({"gemini-3-pro", "gemini-3-flash"});
    });

    const auto check = ai_engine::check_api_key("chiave", std::nullopt);

    EXPECT_TRUE(check.result.is_valid);
    EXPECT_EQ(check.result.message, "");
    EXPECT_EQ(check.probes_sent, 2);
    // The list fetched along the way is returned, so the caller can use it without asking again.
    EXPECT_EQ(check.served_models, (Names{"gemini-3-pro", "gemini-3-flash"}));
    EXPECT_EQ(probed_models(server), (Names{probe_path("gemini-2.5-flash"), probe_path("gemini-3-flash")}));
}

TEST_F(KeyCheck, ARetiredProbeModelWithoutAnotherFlashModelIsReported)
{
    const std::string not_found = "Errore API (404): models/gemini-2.5-flash is not found for API version v1beta.";
    for (const bool list_answers : {false, true}) {
        server.enqueue(retired("gemini-2.5-flash"));
        if (list_answers) {
            server.set_info_handler([](const RecordedRequest&) {
                return fake_gemini::model_list_page({"gemini-2.5-flash", "gemini-3-pro"});
            });
        }

        const auto check = ai_engine::check_api_key("chiave", std::nullopt);

        EXPECT_FALSE(check.result.is_valid);
        EXPECT_EQ(check.result.message, not_found);
        EXPECT_EQ(check.probes_sent, 1);
        EXPECT_EQ(check.served_models.has_value(), list_answers);
    }
}

TEST_F(KeyCheck, AnInvalidKeyIsStillAnInvalidKey)
{
    server.enqueue(fake_gemini::error_answer(400, "API key not valid.", "INVALID_ARGUMENT", "API_KEY_INVALID"));

    const auto check = ai_engine::check_api_key("chiave", std::nullopt);

    EXPECT_FALSE(check.result.is_valid);
    EXPECT_EQ(check.result.message, "Chiave API non valida. Verifica la chiave inserita.");
    // A refused key is no reason to look for another model, so the list must not be requested.
    EXPECT_TRUE(server.info_requests().empty());
}

}  // namespace
