#include <string>

#include <gtest/gtest.h>

#include "ai_engine/ai_engine.h"
#include "ai_engine/result_texts.h"
#include "engine_fixture.h"

namespace {

using fake_gemini::ScriptedResponse;

const std::string invalid_key = "Chiave API non valida. Verifica la chiave inserita.";
const std::string quota = "Errore 429: Limite di quota API superato (RESOURCE_EXHAUSTED). Riprova tra un minuto.";
// A prefix to which the cause is added directly, so the space at its end matters. An empty cause
// leaves the prefix standing alone.
const std::string connection = "Errore di connessione o validazione: ";

struct ValidationCase {
    std::string name;
    ScriptedResponse response;
    bool is_valid;
    // Empty for a valid key, since there is nothing to tell the user then.
    std::string message;
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

// EngineTest is already a fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in testing::Test a second time.
class KeyValidation : public EngineTest, public testing::WithParamInterface<ValidationCase> {};

TEST_P(KeyValidation, MapsTheOutcomeToAFlagAndASentence)
{
    server.enqueue(GetParam().response);

    const auto result = ai_engine::validate_api_key("chiave");

    EXPECT_EQ(result.is_valid, GetParam().is_valid);
    EXPECT_EQ(result.message, GetParam().message);
}

// An error report sent with status 200, as a broken proxy or gateway may do.
ScriptedResponse under_status_200(ScriptedResponse response)
{
    // The body keeps its own code, such as 429, and the result must follow that code and not the
    // status set here.
    response.status = 200;
    return response;
}

// The model reached its token limit before it wrote any text. Such a reply still shows that the
// service accepted the key, so it has to count as valid.
ScriptedResponse max_tokens_without_text()
{
    return fake_gemini::json_answer(
        {{"candidates", {{{"finishReason", "MAX_TOKENS"}, {"content", {{"role", "model"}}}}}}});
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, KeyValidation,
    testing::Values(
        ValidationCase{"answer_with_text", fake_gemini::text_answer("Hi"), true, ""},
        ValidationCase{"answer_without_text", max_tokens_without_text(), true, ""},
        ValidationCase{"status_400",
                       fake_gemini::error_answer(400, "API key not valid.", "INVALID_ARGUMENT", "API_KEY_INVALID"),
                       false, invalid_key},
        ValidationCase{"status_401", fake_gemini::error_answer(401, "Unauthenticated.", "UNAUTHENTICATED"), false,
                       invalid_key},
        ValidationCase{"status_403", fake_gemini::error_answer(403, "Permission denied.", "PERMISSION_DENIED"), false,
                       invalid_key},
        ValidationCase{"status_429", fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED"), false,
                       quota},
        ValidationCase{"status_429_wins_over_invalid_key",
                       fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED", "API_KEY_INVALID"),
                       false, quota},
        ValidationCase{"status_500_naming_an_invalid_key",
                       fake_gemini::error_answer(500, "Internal error.", "INTERNAL", "API_KEY_INVALID"), false,
                       invalid_key},
        ValidationCase{
            "status_404",
            fake_gemini::error_answer(404, "models/gemini-2.5-flash is not found for API version v1beta.", "NOT_FOUND"),
            false, "Errore API (404): models/gemini-2.5-flash is not found for API version v1beta."},
        ValidationCase{
            "status_503",
            fake_gemini::error_answer(503, "The model is overloaded. Please try again later.", "UNAVAILABLE"), false,
            "Errore API (503): The model is overloaded. Please try again later."},
        ValidationCase{"error_body_not_json", fake_gemini::raw_answer(502, "<html>Bad Gateway</html>", "text/html"),
                       false, "Errore API (502): <html>Bad Gateway</html>"},
        ValidationCase{"error_without_message", fake_gemini::raw_answer(500, ""), false,
                       "Errore API (500): nessun messaggio dal servizio"},
        ValidationCase{"unreadable_answer", fake_gemini::raw_answer(200, "OK"), false,
                       connection + "la risposta del servizio non è l'oggetto JSON atteso"},
        ValidationCase{"invalid_key_reported_with_status_200",
                       under_status_200(fake_gemini::error_answer(400, "API key not valid.", "INVALID_ARGUMENT",
                                                                  "API_KEY_INVALID")),
                       false, invalid_key},
        ValidationCase{"quota_reported_with_status_200",
                       under_status_200(fake_gemini::error_answer(429, "Quota exceeded.", "RESOURCE_EXHAUSTED")), false,
                       quota},
        ValidationCase{"error_without_code_reported_with_status_200",
                       fake_gemini::json_answer({{"error", {{"message", "Backend unavailable."}}}}), false,
                       connection + "il servizio ha segnalato un errore: Backend unavailable."}),
    [](const auto& case_info) { return case_info.param.name; });

using KeyProbe = EngineTest;

// The refusal is made locally and has its own sentence without the connection prefix; the request
// count shows that the server was not asked.
TEST_F(KeyProbe, EmptyKeyIsRefusedWithoutARequest)
{
    const auto result = ai_engine::validate_api_key("");

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message, "La chiave API non può essere vuota.");
    EXPECT_EQ(server.request_count(), 0u);
}

// Only an empty key is refused, and spaces are not trimmed first. Nothing is queued here, so the
// server's default response makes the key valid.
TEST_F(KeyProbe, BlankKeyIsSent)
{
    const auto result = ai_engine::validate_api_key("   ");

    EXPECT_TRUE(result.is_valid);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(KeyProbe, TimeOutIsAConnectionFailure)
{
    // Set before the call, or the test would sit through the normal wait for a reply that does not
    // come.
    use_short_timeouts();
    server.enqueue(fake_gemini::never_answer());

    const auto result = ai_engine::validate_api_key("chiave");

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message,
              connection + "tempo di attesa scaduto (timeout) prima della risposta completa del servizio");
}

TEST_F(KeyProbe, RefusedConnectionIsAConnectionFailure)
{
    auto settings = this->settings();
    // The failure has to happen while connecting, so the address is changed and no response is
    // queued.
    settings.base_url = closed_base_url();
    ai_engine::set_service_settings(settings);

    const auto result = ai_engine::validate_api_key("chiave");

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message, connection + "impossibile connettersi al servizio");
}

TEST_F(KeyProbe, DroppedConnectionIsAConnectionFailure)
{
    // Here the connection is made and then lost, which must give a different sentence from a
    // connection that was refused.
    server.enqueue(fake_gemini::dropped_connection());

    const auto result = ai_engine::validate_api_key("chiave");

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message, connection + "connessione interrotta prima della risposta completa del servizio");
}

// The key travels in a request header, where a line break would end that header and turn the rest
// of the key into another one. It is therefore refused before a request is made.
TEST_F(KeyProbe, KeyWithALineBreakIsNotSent)
{
    const auto result = ai_engine::validate_api_key("chiave\r\nX-Injected: 1");

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message, connection + "la chiave API contiene caratteri di controllo, che non si possono inviare");
    EXPECT_EQ(server.request_count(), 0u);
}

struct OtherFailureCase {
    std::string message;
    std::string expected;
};

// These cases have no name field and are numbered by GoogleTest, so the quoted message is what
// identifies a failing one.
void PrintTo(const OtherFailureCase& c, std::ostream* os) { *os << testing::PrintToString(c.message); }

class KeyProbeOtherFailure : public testing::TestWithParam<OtherFailureCase> {};

// "400" anywhere in the text counts, whatever it stands for.
TEST_P(KeyProbeOtherFailure, ReadsAnInvalidKeyInTheMessage)
{
    // Called directly, without a server, so that the message can be any text and not only one that
    // a real connection produces.
    const auto result = ai_engine::key_check_result(ai_engine::OtherFailure{GetParam().message});

    EXPECT_FALSE(result.is_valid);
    EXPECT_EQ(result.message, GetParam().expected);
}

// Port 4000 contains the digits 400, so the first message counts as an invalid key although it
// tells of a refused connection. The third has neither those digits nor API_KEY_INVALID and is
// kept behind the prefix.
INSTANTIATE_TEST_SUITE_P(
    Messages, KeyProbeOtherFailure,
    testing::Values(
        OtherFailureCase{"Failed to connect to example.org port 4000 after 3 ms: Connection refused", invalid_key},
        OtherFailureCase{"proxy said: reason API_KEY_INVALID", invalid_key},
        OtherFailureCase{"Could not resolve host: example.org", connection + "Could not resolve host: example.org"},
        OtherFailureCase{"", connection}));

}  // namespace
