#pragma once

#include <string>
#include <string_view>

#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_response.h"

namespace ai_engine {

// What the key probe reports for the outcome of its request.
KeyCheckResult key_check_result(const GenerateResult& outcome);

// What the outcome of a text request is; a service error naming an exhausted quota is a quota refusal
// whatever its status.
ResultKind result_kind(const GenerateResult& outcome);

// The HTTP status of a service error; 0 for any other outcome.
int service_code(const GenerateResult& outcome);

// What a text request to `model` returns for the outcome of its request: the answer, or an Italian sentence.
std::string analysis_result_text(const GenerateResult& outcome, std::string_view failure_prefix,
                                 std::string_view model);

}  // namespace ai_engine
