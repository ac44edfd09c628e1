#pragma once

#include <string_view>

#include "ai_engine/answer_stream.h"
#include "ai_engine/gemini_client.h"

namespace ai_engine {

// The result text of a streamed text request. A complete answer reads as its unstreamed twin would;
// an answer ended early keeps what arrived, then a blank line and why it ended.
TextOutcome streamed_result_text(const StreamResult& result, std::string_view failure_prefix, std::string_view model);

}  // namespace ai_engine
