#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "engine_fixture.h"

namespace {

using namespace std::chrono_literals;

using GeminiClient = EngineTest;

TEST_F(GeminiClient, ModelNameIsSentAsOneEncodedPathSegment)
{
    // Unencoded, the slashes, question mark and hash would start new path segments, a query or a
    // fragment; the dots need no encoding.
    ai_engine::ask_custom_question("k", "../../v1/files?key=x#f", "c", "q", false);
    ai_engine::ask_custom_question("k", "mod\xC3\xA8llo 2:pro", "c", "q", false);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/v1beta/models/..%2F..%2Fv1%2Ffiles%3Fkey%3Dx%23f:streamGenerateContent?alt=sse");
    EXPECT_EQ(requests[1].target, "/v1beta/models/mod%C3%A8llo%202%3Apro:streamGenerateContent?alt=sse");
}

TEST_F(GeminiClient, MalformedUtf8InTheCorpusIsSentAsReplacementCharacters)
{
    server.enqueue(fake_gemini::text_answer("ricevuto"));

    EXPECT_EQ(ai_engine::generate_trials_summary("k", "m",
                                                 "a\xFF"
                                                 "b\xC3",
                                                 false),
              "ricevuto");

    const std::string prompt = server.requests().at(0).json_body()["contents"][0]["parts"][0]["text"];
    EXPECT_TRUE(prompt.ends_with("a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD"))
        << prompt;
}

TEST_F(GeminiClient, AnswerUpToTheSizeLimitIsAccepted)
{
    const std::string stream = fake_gemini::sse_event(fake_gemini::last_answer_piece(std::string(4000, 'x')));
    const auto answer = fake_gemini::event_stream(stream, 1000);
    auto settings = this->settings();
    // The limit counts the bytes of the whole event stream, not the 4000 characters of text, and
    // includes the limit itself.
    settings.max_answer_bytes = stream.size();
    ai_engine::set_service_settings(settings);
    server.enqueue(answer);

    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "q", false), std::string(4000, 'x'));
}

TEST_F(GeminiClient, AnswerOverTheSizeLimitIsRefused)
{
    const std::string stream = fake_gemini::sse_event(fake_gemini::last_answer_piece(std::string(4000, 'x')));
    const auto answer = fake_gemini::event_stream(stream, 1000);
    auto settings = this->settings();
    settings.max_answer_bytes = stream.size() - 1;
    ai_engine::set_service_settings(settings);
    server.enqueue(answer);

    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "q", false),
              "Errore durante la risposta alla domanda: la risposta del servizio supera la dimensione massima "
              "accettata");
}

TEST_F(GeminiClient, KeyProbeHasItsOwnShorterTimeOut)
{
    auto settings = this->settings();
    settings.probe_timeout = 300ms;
    ai_engine::set_service_settings(settings);
    auto slow = fake_gemini::text_answer("tardi");
    slow.delay = 1s;
    // A default response, unlike a queued one, serves both calls below: the question waits out the
    // second, the probe stops at 300 ms.
    server.set_default_response(slow);

    EXPECT_EQ(ai_engine::ask_custom_question("k", "m", "c", "q", false), "tardi");
    EXPECT_EQ(ai_engine::validate_api_key("k").message,
              "Errore di connessione o validazione: tempo di attesa scaduto (timeout) prima della risposta completa "
              "del servizio");
}

TEST_F(GeminiClient, ProxyVariablesDoNotRerouteLoopback)
{
    // Port 9 is the discard service, closed here: a proxied request would fail.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
    server.enqueue(fake_gemini::text_answer("diretto"));

    const std::string answer = ai_engine::ask_custom_question("k", "m", "c", "q", false);
    // The environment is shared by the whole process, so the variables are removed before later
    // tests can see them.
    unsetenv("http_proxy");
    unsetenv("ALL_PROXY");

    EXPECT_EQ(answer, "diretto");
}

}  // namespace
