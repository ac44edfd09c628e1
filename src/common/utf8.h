#pragma once

// Lengths, cuts and trims of UTF-8 text in Unicode code points.
// A byte that does not start a well-formed sequence counts as one code point,
// so malformed input never stops a count or a cut.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

// Decodes the code point that starts at text[pos] and advances pos past it.
// A malformed sequence yields U+FFFD and advances by one byte.
char32_t decode(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t code_point);

std::size_t length(std::string_view text);

// The first `count` code points (the whole text when it is shorter).
std::string_view prefix(std::string_view text, std::size_t count);

// Unicode White_Space, as str.isspace() in common scripting languages sees it.
bool is_space(char32_t code_point);

// The text without white space at either end.
std::string_view trim(std::string_view text);

// The text with every malformed byte replaced by U+FFFD.
std::string make_valid(std::string_view text);

// UTF-16 code units as UTF-8; a surrogate without its pair becomes U+FFFD.
std::string from_utf16(const std::uint16_t* units, std::size_t count);

}  // namespace utf8
