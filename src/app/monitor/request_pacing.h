#pragma once

#include <string_view>
#include <vector>

// How many requests and tokens the service takes in a minute, and how long a request must wait to
// stay within that; free of widgets so that it builds and tests without a window.
namespace request_pacing {

// Estimated free-tier limits of a model, as the usage monitor shows them.
struct ModelLimits {
    int max_rpm;
    long long tpm;
    const char* max_tpm;
    const char* max_rpd;
};

ModelLimits limits_of(std::string_view model);

struct TokenUse {
    double time;  // wall-clock seconds when the answer ended
    long long tokens;
};

// Seconds from `now` until one more request carrying `tokens` keeps the last minute within
// `max_rpm` requests and `tpm` tokens; 0 when it may go now. A request larger than `tpm` alone goes
// once the last minute holds no tokens, since waiting longer could not make it fit.
double seconds_until_fits(const std::vector<double>& call_times, const std::vector<TokenUse>& token_uses, double now,
                          long long tokens, int max_rpm, long long tpm);

}  // namespace request_pacing
