/*
 * Fills `{name}` marks in a template by copying it from left to right and never searching what was
 * inserted.
 */
#include "ai_engine/placeholders.h"

namespace ai_engine {

namespace {

const Placeholder* placeholder_at(std::string_view text, std::size_t pos,
                                  std::initializer_list<Placeholder> placeholders)
{
    for (const auto& placeholder : placeholders) {
        // The character at pos is a brace, so pos + 1 is at most the text's length and substr
        // cannot throw.
        const std::string_view rest = text.substr(pos + 1);
        if (rest.starts_with(placeholder.name) && rest.substr(placeholder.name.size()).starts_with('}')) {
            return &placeholder;
        }
    }
    return nullptr;
}

}  // namespace

std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> placeholders)
{
    std::string filled;
    filled.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brace = text.find('{', pos);
        if (brace == std::string_view::npos) {
            filled.append(text.substr(pos));
            break;
        }
        filled.append(text.substr(pos, brace - pos));
        if (const Placeholder* placeholder = placeholder_at(text, brace, placeholders)) {
            filled.append(placeholder->value);
            // The 2 counts both braces: "{code}" at position 4 resumes at 10.
            pos = brace + placeholder->name.size() + 2;
        } else {
            // Only the brace is copied, so a mark starting right after it, as in "{{code}", is
            // still found.
            filled.push_back('{');
            pos = brace + 1;
        }
    }
    return filled;
}

}  // namespace ai_engine
