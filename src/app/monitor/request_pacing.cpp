#include "app/monitor/request_pacing.h"

#include <algorithm>

namespace request_pacing {

namespace {

constexpr double minute = 60.0;

}  // namespace

ModelLimits limits_of(std::string_view model)
{
    if (model.find("pro") != std::string_view::npos) {
        return {2, 32'000, "32.000", "50"};
    }
    return {15, 1'000'000, "1.000.000", "1.500"};
}

double seconds_until_fits(const std::vector<double>& call_times, const std::vector<TokenUse>& token_uses, double now,
                          long long tokens, int max_rpm, long long tpm)
{
    double wait = 0.0;

    std::vector<double> calls;
    for (const double time : call_times) {
        if (now - time < minute) {
            calls.push_back(time);
        }
    }
    std::sort(calls.begin(), calls.end());
    const auto over = static_cast<long long>(calls.size()) + 1 - std::max(max_rpm, 1);
    if (over > 0) {
        // The request may go once the `over` oldest calls have left the minute.
        wait = std::max(wait, calls[static_cast<std::size_t>(over - 1)] + minute - now);
    }

    std::vector<TokenUse> uses;
    long long in_minute = 0;
    for (const TokenUse& use : token_uses) {
        if (now - use.time < minute) {
            uses.push_back(use);
            in_minute += use.tokens;
        }
    }
    std::sort(uses.begin(), uses.end(), [](const TokenUse& a, const TokenUse& b) { return a.time < b.time; });
    for (const TokenUse& use : uses) {
        if (in_minute == 0 || in_minute + tokens <= tpm) {
            break;
        }
        in_minute -= use.tokens;
        wait = std::max(wait, use.time + minute - now);
    }
    return wait;
}

}  // namespace request_pacing
