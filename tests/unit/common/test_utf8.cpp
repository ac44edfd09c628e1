#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/utf8.h"

namespace {

struct LengthCase {
    std::string text;
    std::size_t length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class Utf8Length : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf8Length, CountsCodePoints) { EXPECT_EQ(utf8::length(GetParam().text), GetParam().length); }

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Length,
                         testing::Values(LengthCase{"", 0}, LengthCase{"abc", 3}, LengthCase{"caff\xC3\xA8", 5},
                                         LengthCase{"\xF0\x9F\x98\x80x", 2},  // emoji beyond the BMP
                                         LengthCase{"a\xFF"
                                                    "b",
                                                    3},                  // stray byte
                                         LengthCase{"\xE2\x82", 2},      // truncated sequence
                                         LengthCase{"\xC0\xAF", 2},      // overlong form
                                         LengthCase{"\xED\xA0\x80", 3},  // encoded surrogate
                                         // Long enough to be counted eight bytes at a time.
                                         LengthCase{"0123456789abcdefgh", 18},
                                         LengthCase{"abcdefg\xC3\xA8xyz0123456", 18},  // a character across eight bytes
                                         LengthCase{"abcdefgh\xFFijklmnop", 17},
                                         LengthCase{"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 4}));

TEST(Utf8, PrefixNeverSplitsACharacter)
{
    const std::string text = "\xC3\xA8\xC3\xA9\xF0\x9F\x98\x80z";
    EXPECT_EQ(utf8::prefix(text, 0), "");
    EXPECT_EQ(utf8::prefix(text, 1), "\xC3\xA8");
    EXPECT_EQ(utf8::prefix(text, 3), "\xC3\xA8\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8::prefix(text, 99), text);
}

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnly)
{
    EXPECT_EQ(utf8::trim(" \t\n\xC2\xA0"
                         "a b\xE3\x80\x80\r"),
              "a b");
    EXPECT_EQ(utf8::trim("\xE2\x80\x8B"
                         "x"),
              "\xE2\x80\x8B"
              "x");  // zero-width space is not white space
    EXPECT_EQ(utf8::trim("   "), "");
    EXPECT_EQ(utf8::trim(""), "");
}

TEST(Utf8, MakeValidReplacesOnlyMalformedBytes)
{
    EXPECT_EQ(utf8::make_valid("ok \xC3\xA8"), "ok \xC3\xA8");
    EXPECT_EQ(utf8::make_valid("a\xFF"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf8::make_valid("\xEF\xBF\xBD"), "\xEF\xBF\xBD");
}

TEST(Utf8, FromUtf16)
{
    const struct {
        std::vector<std::uint16_t> units;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{'o', 'k'}, "ok"},
        {{0x00E8, 0x20AC}, "\xC3\xA8\xE2\x82\xAC"},
        {{0xD83D, 0xDE00, 'x'}, "\xF0\x9F\x98\x80x"},  // a pair: one character beyond the BMP
        {{'a', 0xD83D}, "a\xEF\xBF\xBD"},              // a high surrogate at the end
        {{0xD83D, 'b'},
         "\xEF\xBF\xBD"
         "b"},                                                       // a high surrogate before no low one
        {{0xDE00, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a low one alone, then a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::from_utf16(c.units.data(), c.units.size()), c.text) << testing::PrintToString(c.text);
    }
}

}  // namespace
