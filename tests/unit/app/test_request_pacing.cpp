#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/monitor/request_pacing.h"

namespace {

using request_pacing::TokenUse;

struct PacingCase {
    std::string name;
    std::vector<double> calls;
    std::vector<TokenUse> uses;
    long long tokens;
    double expected_wait;
};

// The clock stands at 1000 s; limits of 3 requests and 10,000 tokens a minute.
constexpr double now = 1000.0;
constexpr int max_rpm = 3;
constexpr long long tpm = 10'000;

class PacingTest : public testing::TestWithParam<PacingCase> {};

TEST_P(PacingTest, WaitsUntilTheRequestFitsTheLastMinute)
{
    const PacingCase& c = GetParam();
    EXPECT_DOUBLE_EQ(request_pacing::seconds_until_fits(c.calls, c.uses, now, c.tokens, max_rpm, tpm), c.expected_wait);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    testing::Values(
        PacingCase{"nothing_sent_yet", {}, {}, 5'000, 0.0},
        PacingCase{"room_for_one_more_request", {990, 995}, {{995, 4'000}}, 6'000, 0.0},
        // Three calls in the minute, listed out of order: the oldest one leaving makes room.
        PacingCase{"requests_full_until_the_oldest_leaves", {990, 950, 970}, {}, 100, 10.0},
        PacingCase{"calls_older_than_a_minute_do_not_count", {900, 930, 940, 990}, {}, 100, 0.0},
        // 9,000 tokens in the minute: 2,000 more fit once the 5,000 of 960 s have left.
        PacingCase{"tokens_full_until_enough_leave", {}, {{970, 4'000}, {960, 5'000}}, 2'000, 20.0},
        PacingCase{"tokens_need_both_uses_gone", {}, {{960, 5'000}, {970, 4'000}}, 8'000, 30.0},
        PacingCase{
            "a_request_larger_than_the_limit_waits_for_an_empty_minute", {}, {{950, 100}, {980, 100}}, 20'000, 40.0},
        PacingCase{"a_request_larger_than_the_limit_goes_into_an_empty_minute", {930}, {{930, 9'000}}, 20'000, 0.0},
        // Both limits hold: the longer wait wins.
        PacingCase{"the_longer_of_the_two_waits", {945, 990, 995}, {{990, 9'000}}, 2'000, 50.0}),
    [](const testing::TestParamInfo<PacingCase>& case_info) { return case_info.param.name; });

TEST(ModelLimits, ProModelsHaveTheSmallerLimits)
{
    EXPECT_EQ(request_pacing::limits_of("gemini-2.5-pro").max_rpm, 2);
    EXPECT_EQ(request_pacing::limits_of("gemini-2.5-pro").tpm, 32'000);
    EXPECT_EQ(request_pacing::limits_of("gemini-2.5-flash").max_rpm, 15);
    EXPECT_EQ(request_pacing::limits_of("gemini-2.5-flash").tpm, 1'000'000);
}

}  // namespace
