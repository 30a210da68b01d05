/*
 * These tests fix how UTF-8 text is decoded, validated, counted, encoded and shortened. Ill-formed
 * bytes are dropped and decoding carries on with what follows, while validation reports that
 * something was wrong. Decoding, validating and counting run over one shared table, so the three
 * cannot drift apart.
 */
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

TEST(Utf8, DecodeRejectsEveryIllFormedSequence) {
    struct Case {
        const char* reason;
        std::string_view bytes;
        std::u32string expected;  // code points kept
        bool valid;
    };
    // The NUL case needs the sv suffix, since a view made from a plain literal would stop at the
    // zero byte and be empty. Some literals are split because a hex escape takes in every hex
    // digit after it: "\x82A" would be read as one escape.
    const std::vector<Case> cases = {
        {"empty", "", U"", true},
        {"NUL is a well-formed code point", "\0"sv, {U'\0'}, true},
        {"two-byte", "\xC3\xA9", U"\u00E9", true},
        {"three-byte", "\xE2\x82\xAC", U"\u20AC", true},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"last code point U+10FFFF", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        {"just below the surrogates", "\xED\x9F\xBF", U"\uD7FF", true},
        {"overlong two-byte slash", "\xC0\xAF", U"", false},
        {"overlong two-byte NUL", "\xC0\x80", U"", false},
        {"overlong C1 lead", "\xC1\xBF", U"", false},
        {"overlong three-byte", "\xE0\x80\xAF", U"", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", U"", false},
        {"high surrogate", "\xED\xA0\x80", U"", false},
        {"low surrogate", "\xED\xBF\xBF", U"", false},
        {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB8\x80", U"", false},
        {"U+110000", "\xF4\x90\x80\x80", U"", false},
        {"lead byte past F4", "\xF5\x80\x80\x80", U"", false},
        {"old five-byte form", "\xF8\x88\x80\x80\x80", U"", false},
        {"FE and FF", "\xFE\xFF", U"", false},
        {"stray continuation", "\x80", U"", false},
        {"truncated three-byte at the end", "\xE2\x82", U"", false},
        {"truncated four-byte at the end", "\xF0\x9F\x98", U"", false},
        {"truncated sequence resyncs on the next byte",
         "\xE2\x82"
         "A",
         U"A", false},
        {"lead byte where a continuation should be", "\xC3\xC3\xA9", U"\u00E9", false},
        {"valid text around junk",
         "a\xFF"
         "b\xC0\xAF"
         "c",
         U"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(engine::utf8::Decode(c.bytes), c.expected);
        EXPECT_EQ(engine::utf8::IsValid(c.bytes), c.valid);
        // Counting must agree with decoding on broken input too: "a", a stray FF and "b" count as
        // two, not three.
        EXPECT_EQ(engine::utf8::CountCodePoints(c.bytes), c.expected.size());
    }
}

TEST(Utf8, EncodeRoundTripsAtEveryLengthBoundary) {
    struct Case {
        char32_t c;
        std::size_t bytes;
    };
    // The pairs sit on either side of each change of length, such as 0x7FF with two bytes and
    // 0x800 with three. 0xD7FF and 0xE000 are the neighbours of the surrogate range, which has no
    // valid encoding.
    const std::vector<Case> cases = {
        {0x0, 1},    {0x7F, 1},   {0x80, 2},   {0x7FF, 2},   {0x800, 3},
        {0xD7FF, 3}, {0xE000, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        const std::string encoded = engine::utf8::Encode(c.c);
        EXPECT_EQ(encoded.size(), c.bytes);
        EXPECT_EQ(engine::utf8::Decode(encoded), std::u32string(1, c.c));
    }
}

TEST(Utf8, PopBackRemovesOneWholeCodePoint) {
    std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The text holds code points of one, two, three and four bytes, so the pops take off 4, 3, 2
    // and then 1 byte.
    const std::vector<std::string> after = {"a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9", "a", ""};
    for (const std::string& expected : after) {
        ASSERT_TRUE(engine::utf8::PopBack(text));
        EXPECT_EQ(text, expected);
    }
    // On empty text it reports false, which lets a caller tell that there was nothing to remove.
    EXPECT_FALSE(engine::utf8::PopBack(text));
}

}  // namespace
