#include <gtest/gtest.h>

#include "ai_engine/quota_refusal.h"

namespace {

using ai_engine::ServiceError;

std::string refusal_body(const std::string& violations)
{
    return R"(HTTP 429: {"error": {"code": 429, "message": "You exceeded your current quota.", "status": "RESOURCE_EXHAUSTED", "details": [{"@type": "type.googleapis.com/google.rpc.QuotaFailure", "violations": [)"
           + violations + R"(]}, {"@type": "type.googleapis.com/google.rpc.RetryInfo", "retryDelay": "33s"}]}})";
}

const std::string input_per_minute =
    R"({"quotaMetric": "generativelanguage.googleapis.com/generate_content_free_tier_input_token_count", "quotaId": "GenerateContentInputTokensPerModelPerMinute-FreeTier", "quotaDimensions": {"model": "gemini-2.5-flash"}, "quotaValue": "125000"})";
const std::string requests_per_minute =
    R"({"quotaMetric": "generativelanguage.googleapis.com/generate_content_free_tier_requests", "quotaId": "GenerateRequestsPerMinutePerProjectPerModel-FreeTier", "quotaValue": "10"})";
const std::string requests_per_day =
    R"({"quotaMetric": "generativelanguage.googleapis.com/generate_content_free_tier_requests", "quotaId": "GenerateRequestsPerDayPerProjectPerModel-FreeTier", "quotaValue": "250"})";

struct RefusalCase {
    const char* name;
    ServiceError error;
    std::optional<long long> limit;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PerMinuteInputLimit : public testing::TestWithParam<RefusalCase> {};

TEST_P(PerMinuteInputLimit, ReadsTheInputTokenQuotaOnlyFromItsRefusal)
{
    EXPECT_EQ(ai_engine::per_minute_input_token_limit(GetParam().error), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PerMinuteInputLimit,
    testing::Values(
        RefusalCase{"ValueOfTheDetails", {429, "quota", refusal_body(input_per_minute)}, 125'000},
        RefusalCase{"AmongOtherViolations",
                    {429, "quota", refusal_body(requests_per_minute + ", " + input_per_minute)},
                    125'000},
        RefusalCase{
            "WithoutValue",
            {429, "quota", refusal_body(R"({"quotaId": "GenerateContentInputTokensPerModelPerMinute-FreeTier"})")},
            250'000},
        RefusalCase{"RequestsPerMinute", {429, "quota", refusal_body(requests_per_minute)}, std::nullopt},
        RefusalCase{"RequestsPerDay", {429, "quota", refusal_body(requests_per_day)}, std::nullopt},
        RefusalCase{"OtherStatus", {400, "bad", refusal_body(input_per_minute)}, std::nullopt},
        RefusalCase{"MessageOnly",
                    {429,
                     "Quota exceeded for metric: generativelanguage.googleapis.com/"
                     "generate_content_free_tier_input_token_count, limit: 250000, model: gemini-2.5-pro",
                     "HTTP 429: not json"},
                    250'000},
        RefusalCase{"MessageWithoutLimit", {429, "metric input_token_count exhausted", "HTTP 429: "}, 250'000},
        RefusalCase{
            "BrokenBody", {429, "quota", "HTTP 429: {\"error\": {\"details\": [{\"violations\": 5}"}, std::nullopt}),
    [](const testing::TestParamInfo<RefusalCase>& case_info) { return std::string(case_info.param.name); });

}  // namespace
