#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ai_engine {

struct Placeholder {
    std::string_view name;  // without braces
    std::string_view value;
};

// The text with every `{name}` of the given placeholders replaced by its value, in one pass:
// a value that itself holds `{name}` is inserted unchanged. Other braces stay as they are.
std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> placeholders);

}  // namespace ai_engine
