#include "common/utf8.h"

#include <cstdint>
#include <cstring>

namespace utf8 {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t decode(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = 0;
    char32_t code_point = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII, and leads
    // above 0xF4 because they would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code_point = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code_point = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code_point = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return replacement_character;
    }
    // The last byte needed is at pos + extra. A sequence cut off by the end consumes its lead
    // alone, and the bytes after it are decoded on their own.
    if (pos + extra >= text.size()) {
        ++pos;
        return replacement_character;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(byte)) {
            // Stepping over the lead only keeps the byte that broke the sequence: E2 41 42 gives
            // U+FFFD, then 'A', then 'B'.
            ++pos;
            return replacement_character;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    // Well-formed bits can still spell a forbidden value: E0 80 80 is an overlong zero, ED A0 80 a
    // surrogate, F4 90 80 80 is 0x110000.
    if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        ++pos;
        return replacement_character;
    }
    pos += extra + 1;
    return code_point;
}

void append(std::string& out, char32_t code_point)
{
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

std::size_t length(std::string_view text)
{
    // Texts are mostly ASCII: eight bytes below 0x80 are eight code points.
    constexpr std::uint64_t high_bits = 0x8080808080808080;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint64_t eight = 0;
        if (text.size() - pos >= sizeof eight) {
            // Copying avoids an unaligned read. Byte order does not matter, since the mask tests
            // the same bit in each byte.
            std::memcpy(&eight, text.data() + pos, sizeof eight);
            if ((eight & high_bits) == 0) {
                pos += sizeof eight;
                count += sizeof eight;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
        } else {
            decode(text, pos);
        }
        ++count;
    }
    return count;
}

std::string_view prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        decode(text, pos);
    }
    return text.substr(0, pos);
}

bool is_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        // Decoding moves a copy, so begin stays on the first character that is not white space.
        if (!is_space(decode(text, next))) {
            break;
        }
        begin = next;
    }
    // The end is found by scanning forward, as decode() cannot step back. Text of white space only
    // leaves end equal to begin and gives an empty view.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        if (!is_space(decode(text, pos))) {
            end = pos;
        }
    }
    return text.substr(begin, end - begin);
}

std::string make_valid(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t code_point = decode(text, pos);
        // A genuine U+FFFD in the input takes three bytes, so an advance of one marks a malformed
        // byte.
        if (code_point == replacement_character && pos - start == 1) {
            append(out, replacement_character);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string from_utf16(const std::uint16_t* units, std::size_t count)
{
    const auto is_high = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto is_low = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string text;
    text.reserve(count + count / 2);
    for (std::size_t index = 0; index < count; ++index) {
        char32_t unit = units[index];
        if (is_high(unit) && index + 1 < count && is_low(units[index + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // low half is then skipped.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[index + 1] - 0xDC00);
            ++index;
        } else if (is_high(unit) || is_low(unit)) {
            unit = replacement_character;
        }
        append(text, unit);
    }
    return text;
}

}  // namespace utf8
