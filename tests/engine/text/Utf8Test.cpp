#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace {

using namespace Engine::Utf8;

constexpr char32_t R = ReplacementCharacter;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
};

TEST(Utf8Test, DecodesWellFormedTextAtEveryLengthBoundary) {
    const std::vector<DecodeCase> cases = {
        {"empty", "", U""},
        {"ascii", "kedi", U"kedi"},
        {"two-byte Turkish letters", "ağaç", U"a\u011Fa\u00E7"},
        {"dotted and dotless i", "İı", U"\u0130\u0131"},
        {"last one-byte", "\x7F", U"\x7F"},
        {"first two-byte", "\xC2\x80", U"\u0080"},
        {"last two-byte", "\xDF\xBF", U"\u07FF"},
        {"first three-byte", "\xE0\xA0\x80", U"\u0800"},
        {"just below surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"last three-byte", "\xEF\xBF\xBF", U"\uFFFF"},
        {"first four-byte", "\xF0\x90\x80\x80", U"\U00010000"},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.codePoints);
        EXPECT_TRUE(IsValid(c.bytes));
        EXPECT_EQ(CodePointCount(c.bytes), c.codePoints.size());
        EXPECT_EQ(Encode(c.codePoints), c.bytes);
    }
}

// One replacement per maximal ill-formed subpart: a truncated sequence is one U+FFFD, a byte that
// can never start or continue one is one U+FFFD each, and decoding resumes at the offending byte.
TEST(Utf8Test, ReplacesIllFormedBytesWithoutSwallowingGoodOnes) {
    const std::vector<DecodeCase> cases = {
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"truncated two-byte at end", "ab\xC3", {U'a', U'b', R}},
        {"truncated two-byte before ascii", "\xC3z", {R, U'z'}},
        {"truncated three-byte", "\xE2\x82z", {R, U'z'}},
        {"truncated four-byte at end", "\xF0\x9F\x98", {R}},
        {"lead followed by lead", "\xC3\xC3\xA7", {R, U'\u00E7'}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"never a lead", "\xF5\xFE\xFF", {R, R, R}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.codePoints);
        EXPECT_FALSE(IsValid(c.bytes));
        EXPECT_EQ(CodePointCount(c.bytes), c.codePoints.size());
        // Whatever went in, what comes out is clean UTF-8.
        EXPECT_TRUE(IsValid(Reverse(c.bytes)));
        for (const std::string& piece : SplitCharacters(c.bytes)) EXPECT_TRUE(IsValid(piece));
    }
}

TEST(Utf8Test, EncodeWritesUnencodableValuesAsReplacement) {
    EXPECT_EQ(Encode(std::u32string{U'a', char32_t{0xD800}, U'b'}), "a\uFFFDb");
    EXPECT_EQ(Encode(std::u32string{char32_t{0xDFFF}}), "\uFFFD");
    EXPECT_EQ(Encode(std::u32string{char32_t{0x110000}}), "\uFFFD");
    EXPECT_EQ(Encode(std::u32string{char32_t{0xFFFFFFFF}}), "\uFFFD");
}

TEST(Utf8Test, ReverseKeepsMultiByteLettersWhole) {
    struct Case {
        std::string text;
        std::string reversed;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"a", "a"},
        {"kedi", "idek"},
        {"ağaç", "çağa"},
        {"ışık", "kışı"},
        {"İĞNE", "ENĞİ"},
        {"ŞİŞE", "EŞİŞ"},
        {"a€😀b", "b😀€a"},
        {"ab\xC3",
         "\uFFFD"
         "ba"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Reverse(c.text), c.reversed);
    }
}

TEST(Utf8Test, SplitCharactersGivesOneStringPerCodePoint) {
    EXPECT_TRUE(SplitCharacters("").empty());
    EXPECT_EQ(SplitCharacters("kış"), (std::vector<std::string>{"k", "ı", "ş"}));
    EXPECT_EQ(SplitCharacters("ÇİÇEK"), (std::vector<std::string>{"Ç", "İ", "Ç", "E", "K"}));
    EXPECT_EQ(SplitCharacters("a\xFF😀"), (std::vector<std::string>{"a", "\uFFFD", "😀"}));
}

TEST(Utf8Test, CodePointCountCountsLettersNotBytes) {
    EXPECT_EQ(CodePointCount("güneş"), 5u);
    EXPECT_EQ(std::string("güneş").size(), 7u);
    EXPECT_EQ(CodePointCount("😀😀"), 2u);
}

}  // namespace
