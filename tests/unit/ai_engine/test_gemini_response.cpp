#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ai_engine/gemini_response.h"

namespace {

using ai_engine::Answer;
using ai_engine::interpret_response;
using ai_engine::OtherFailure;
using ai_engine::ServiceError;

// An absent text means that the response held no answer text, which is not the same as an empty
// string. The reason is the finish reason or, for a blocked prompt, the block reason; it is empty
// when the body gives neither.
struct AnswerCase {
    std::string name;
    std::string body;
    std::optional<std::string> text;
    std::string reason;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerText : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerText, FollowsTheFirstCandidatesTextParts)
{
    const auto result = interpret_response(200, GetParam().body);

    // get_if gives null when the variant holds another alternative, so the assertion has to stop
    // the test before the pointer is used.
    const auto* answer = std::get_if<Answer>(&result);
    ASSERT_NE(answer, nullptr) << "not an answer";
    EXPECT_EQ(answer->text, GetParam().text);
    EXPECT_EQ(answer->reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerText,
    testing::Values(
        AnswerCase{
            "parts_joined_without_separator",
            R"({"candidates":[{"finishReason":"STOP","content":{"role":"model","parts":[{"text":"Part one. "},{"text":"Part two."}]}}]})",
            "Part one. Part two.", "STOP"},
        AnswerCase{
            "thought_parts_skipped",
            R"({"candidates":[{"content":{"parts":[{"text":"x","thought":true},{"text":"A"},{"text":"B","thought":false}]}}]})",
            "AB", ""},
        AnswerCase{
            "only_thoughts_is_no_text",
            R"({"candidates":[{"finishReason":"MAX_TOKENS","content":{"parts":[{"text":"x","thought":true},{"text":"y","thought":true}]}}]})",
            std::nullopt, "MAX_TOKENS"},
        AnswerCase{"empty_text_part_is_empty_text", R"({"candidates":[{"content":{"parts":[{"text":""}]}}]})", "", ""},
        AnswerCase{"parts_without_text_are_skipped",
                   R"({"candidates":[{"content":{"parts":[{"functionCall":{"name":"f"}},{"text":"T"}]}}]})", "T", ""},
        AnswerCase{
            "only_the_first_candidate_counts",
            R"({"candidates":[{"content":{"parts":[{"text":"first"}]}},{"content":{"parts":[{"text":"second"}]}}]})",
            "first", ""},
        AnswerCase{
            "max_tokens_without_parts",
            R"({"candidates":[{"finishReason":"MAX_TOKENS","content":{"role":"model"}}],"usageMetadata":{"thoughtsTokenCount":4}})",
            std::nullopt, "MAX_TOKENS"},
        AnswerCase{"candidate_without_content", R"({"candidates":[{"finishReason":"SAFETY"}]})", std::nullopt,
                   "SAFETY"},
        AnswerCase{"blocked_prompt", R"({"promptFeedback":{"blockReason":"PROHIBITED_CONTENT"}})", std::nullopt,
                   "PROHIBITED_CONTENT"},
        AnswerCase{"empty_candidates_list", R"({"candidates":[]})", std::nullopt, ""},
        AnswerCase{"null_members", R"({"candidates":[{"content":{"parts":null},"finishReason":null}]})", std::nullopt,
                   ""},
        AnswerCase{"empty_object", "{}", std::nullopt, ""},
        AnswerCase{"candidates_beside_an_error_win",
                   R"({"error":{"code":500},"candidates":[{"content":{"parts":[{"text":"T"}]}}]})", "T", ""}),
    [](const auto& case_info) { return case_info.param.name; });

struct UnreadableCase {
    std::string name;
    std::string body;
    std::string message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableAnswer : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableAnswer, IsAnOtherFailureThatSaysWhy)
{
    const auto result = interpret_response(200, GetParam().body);

    const auto* failure = std::get_if<OtherFailure>(&result);
    ASSERT_NE(failure, nullptr) << "not an other failure";
    EXPECT_EQ(failure->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, UnreadableAnswer,
    testing::Values(
        UnreadableCase{"not_json", "<html>OK</html>", "la risposta del servizio non è l'oggetto JSON atteso"},
        UnreadableCase{"empty", "", "la risposta del servizio non è l'oggetto JSON atteso"},
        UnreadableCase{"truncated", R"({"candidates":[{"content":)",
                       "la risposta del servizio non è l'oggetto JSON atteso"},
        UnreadableCase{"array", R"([{"candidates":[]}])", "la risposta del servizio non è l'oggetto JSON atteso"},
        UnreadableCase{"invalid_utf8", "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"\xFF\"}]}}]}",
                       "la risposta del servizio non è testo UTF-8 valido"},
        UnreadableCase{"latin1", "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"caff\xE8\"}]}}]}",
                       "la risposta del servizio non è testo UTF-8 valido"},
        UnreadableCase{"lone_surrogate_escape", R"({"candidates":[{"content":{"parts":[{"text":"\ud800"}]}}]})",
                       "la risposta del servizio non è l'oggetto JSON atteso"},
        UnreadableCase{"error_without_code", R"({"error":{"message":"Backend unavailable."}})",
                       "il servizio ha segnalato un errore: Backend unavailable."},
        UnreadableCase{"error_with_a_success_code", R"({"error":{"code":200,"message":"Fine."}})",
                       "il servizio ha segnalato un errore: Fine."},
        UnreadableCase{"error_with_a_textual_code", R"({"error":{"code":"400","status":"INVALID_ARGUMENT"}})",
                       R"(il servizio ha segnalato un errore: {"error":{"code":"400","status":"INVALID_ARGUMENT"}})"},
        UnreadableCase{"candidates_not_a_list", R"({"candidates":"x"})",
                       "la risposta del servizio ha un formato inatteso (campo 'candidates')"},
        UnreadableCase{"candidate_not_an_object", R"({"candidates":[7]})",
                       "la risposta del servizio ha un formato inatteso (campo 'candidates')"},
        UnreadableCase{"parts_not_a_list", R"({"candidates":[{"content":{"parts":{"text":"x"}}}]})",
                       "la risposta del servizio ha un formato inatteso (campo 'parts')"},
        UnreadableCase{"text_not_a_string", R"({"candidates":[{"content":{"parts":[{"text":5}]}}]})",
                       "la risposta del servizio ha un formato inatteso (campo 'text')"},
        UnreadableCase{"thought_not_a_flag", R"({"candidates":[{"content":{"parts":[{"text":"a","thought":"yes"}]}}]})",
                       "la risposta del servizio ha un formato inatteso (campo 'thought')"}),
    [](const auto& case_info) { return case_info.param.name; });

struct SuccessStatusErrorCase {
    std::string name;
    std::string body;
    // The number inside the error body, which takes the place of the HTTP 200 that the response
    // came with.
    int code;
    std::string message;
};

void PrintTo(const SuccessStatusErrorCase& c, std::ostream* os) { *os << c.name; }

class ErrorUnderSuccessStatus : public testing::TestWithParam<SuccessStatusErrorCase> {};

TEST_P(ErrorUnderSuccessStatus, IsAServiceErrorWithItsOwnCode)
{
    const auto result = interpret_response(200, GetParam().body);

    const auto* error = std::get_if<ServiceError>(&result);
    ASSERT_NE(error, nullptr) << "not a service error";
    EXPECT_EQ(error->code, GetParam().code);
    EXPECT_EQ(error->message, GetParam().message);
    // The full text keeps the status that was really received: a body with code 429 still gives a
    // text that begins with HTTP 200, followed by the unchanged body.
    EXPECT_EQ(error->full_text, "HTTP 200: " + GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorUnderSuccessStatus,
    testing::Values(
        SuccessStatusErrorCase{
            "invalid_key",
            R"({"error":{"code":400,"message":"API key not valid.","details":[{"reason":"API_KEY_INVALID"}]}})", 400,
            "API key not valid."},
        SuccessStatusErrorCase{"wrapped_in_an_array", R"([{"error":{"code":429,"message":"Quota exceeded."}}])", 429,
                               "Quota exceeded."},
        SuccessStatusErrorCase{"without_a_message", R"({"error":{"code":503}})", 503, R"({"error":{"code":503}})"}),
    [](const auto& case_info) { return case_info.param.name; });

// A 302 is neither a success nor an error status, so it does not become a ServiceError; the number
// survives only in the message.
TEST(UnexpectedStatus, IsAnOtherFailureNamingTheStatus)
{
    const auto result = interpret_response(302, "");

    ASSERT_TRUE(std::holds_alternative<OtherFailure>(result));
    EXPECT_EQ(std::get<OtherFailure>(result).message, "risposta inattesa del servizio (stato HTTP 302)");
}

struct ErrorCase {
    std::string name;
    // Doubles as the expected code. Where a body carries a code of its own, it equals this status,
    // so one number is enough.
    long status;
    std::string body;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ErrorBody : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorBody, GivesTheStatusTheMessageAndTheWholeBody)
{
    const auto result = interpret_response(GetParam().status, GetParam().body);

    const auto* error = std::get_if<ServiceError>(&result);
    ASSERT_NE(error, nullptr) << "not a service error";
    EXPECT_EQ(error->code, GetParam().status);
    EXPECT_EQ(error->message, GetParam().message);
    // The full text may hold more than the body, so only containment is checked. The body is
    // looked for byte for byte, which means that the invalid FF byte must still be there although
    // the message has it replaced.
    EXPECT_NE(error->full_text.find(GetParam().body), std::string::npos) << error->full_text;
}

// The compiler joins the two raw literals into one JSON object with no line break between them.
const std::string invalid_key_body =
    R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT",)"
    R"("details":[{"@type":"type.googleapis.com/google.rpc.ErrorInfo","reason":"API_KEY_INVALID"}]}})";

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorBody,
    testing::Values(
        ErrorCase{"service_error", 400, invalid_key_body, "API key not valid. Please pass a valid API key."},
        ErrorCase{"wrapped_in_an_array", 503,
                  R"([{"error":{"code":503,"message":"The model is overloaded. Please try again later."}}])",
                  "The model is overloaded. Please try again later."},
        ErrorCase{"not_json_is_trimmed", 502, "  <html>Bad Gateway</html>\n", "<html>Bad Gateway</html>"},
        ErrorCase{"empty_message_gives_the_body", 500, R"({"error":{"code":500,"message":"","status":"INTERNAL"}})",
                  R"({"error":{"code":500,"message":"","status":"INTERNAL"}})"},
        ErrorCase{"no_message_gives_the_body", 404, R"({"error":{"status":"NOT_FOUND"}})",
                  R"({"error":{"status":"NOT_FOUND"}})"},
        ErrorCase{"empty_body", 500, "", "nessun messaggio dal servizio"},
        ErrorCase{"blank_body", 504, " \r\n", "nessun messaggio dal servizio"},
        ErrorCase{"invalid_utf8_is_made_readable", 500, "errore \xFF", "errore \xEF\xBF\xBD"}),
    [](const auto& case_info) { return case_info.param.name; });

// The table above is registered as Errors/ErrorBody, so this plain test can use the same suite
// name without a clash.
TEST(ErrorBody, LongNonJsonBodyIsCutToFiveHundredCharacters)
{
    std::string body;
    for (int i = 0; i < 600; ++i) {
        body += "\xC3\xA8";  // two bytes each
    }

    const auto result = interpret_response(500, body);

    ASSERT_TRUE(std::holds_alternative<ServiceError>(result));
    const auto& error = std::get<ServiceError>(result);
    // The cut counts characters, not bytes: 600 characters of two bytes make 1200 bytes, and the
    // first 500 end at byte 1000. A cut at 500 bytes would keep only 250 of them. The full text
    // below stays uncut.
    EXPECT_EQ(error.message, body.substr(0, 1000));
    EXPECT_NE(error.full_text.find(body), std::string::npos);
}

}  // namespace
