#pragma once

#include <optional>

#include "ai_engine/gemini_response.h"

namespace ai_engine {

// What a free key may send in a minute on the flash and pro models, when a refusal names the
// per-minute input-token quota without its value.
inline constexpr long long default_per_minute_input_tokens = 250'000;

// The input tokens per minute that a refusal of the service says the key may send, when the refusal
// is for that quota (a 429 whose details or message name the per-minute input-token count); nothing
// for any other refusal, requests per minute or per day among them.
std::optional<long long> per_minute_input_token_limit(const ServiceError& error);

}  // namespace ai_engine
