#pragma once

#include <string_view>

namespace ai_engine {

// Whether a text request's result is one of the engine's own failure sentences rather than the
// model's answer: the window shows those as they are, without reading them as Markdown.
bool is_failure_text(std::string_view result);

}  // namespace ai_engine
