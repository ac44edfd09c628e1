#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using fake_gemini::RecordedRequest;
using fake_gemini::ScriptedResponse;

using FakeServer = EngineTest;

TEST_F(FakeServer, AnswersFromTheQueueInOrderThenFromTheHandler)
{
    server.enqueue(fake_gemini::text_answer("primo"));
    server.enqueue(fake_gemini::text_answer("secondo"));
    server.set_handler([](const RecordedRequest& request) {
        return fake_gemini::text_answer("gestore "
                                        + request.json_body()["contents"][0]["parts"][0]["text"].get<std::string>());
    });

    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "uno", false), "primo");
    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "due", false), "secondo");
    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "tre", false),
              "gestore Domanda dell'utente: tre\n\nBasati sul seguente testo dei documenti per rispondere:\n\nc");
    EXPECT_EQ(server.request_count(), 3u);
}

TEST_F(FakeServer, DefaultResponseAnswersEveryRequest)
{
    server.set_default_response(fake_gemini::error_answer(503, "Sovraccarico", "UNAVAILABLE"));

    EXPECT_EQ(ai_engine::generate_trials_summary("k", "m", "c", false), "Errore API (503): Sovraccarico");
    EXPECT_EQ(ai_engine::generate_trials_summary("k", "m", "c", false), "Errore API (503): Sovraccarico");
}

TEST_F(FakeServer, StoppingReleasesAHeldRequest)
{
    server.set_default_response(fake_gemini::never_answer());
    ai_engine::KeyCheckResult result{true, ""};
    std::thread caller([&result] { result = ai_engine::validate_api_key("k"); });
    ASSERT_TRUE(server.wait_for_requests(1, 10s));

    server.stop();
    caller.join();

    EXPECT_FALSE(result.is_valid);
}

TEST_F(FakeServer, StoppingCutsADelayShort)
{
    ScriptedResponse slow = fake_gemini::text_answer("tardi");
    slow.delay = 1h;
    server.set_default_response(slow);
    std::string result;
    std::thread caller([&result] { result = ai_engine::ask_custom_question("k", "m", "c", "q", false); });
    ASSERT_TRUE(server.wait_for_requests(1, 10s));

    server.stop();
    caller.join();

    EXPECT_NE(result, "tardi");
}

}  // namespace
