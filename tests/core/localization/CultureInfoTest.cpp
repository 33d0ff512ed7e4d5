#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "engine/text/Utf8.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Localization::CultureInfo;

struct CaseMapping {
    bool turkish;
    std::string input;
    std::string expected;
};

CultureInfo Culture(bool turkish) {
    return turkish ? CultureInfo::Turkish() : CultureInfo::English();
}

TEST(CultureInfoTest, ForLanguagePicksTurkishOnlyForTurkish) {
    EXPECT_EQ(CultureInfo::ForLanguage(GameLanguage::Turkish).Name(), "TR");
    EXPECT_TRUE(CultureInfo::ForLanguage(GameLanguage::Turkish).IsTurkish());
    EXPECT_EQ(CultureInfo::ForLanguage(GameLanguage::English).Name(), "EN");
    // A language that was never set (0) or is unknown falls back to English rules.
    EXPECT_EQ(CultureInfo::ForLanguage(static_cast<GameLanguage>(0)), CultureInfo::English());
    EXPECT_EQ(CultureInfo::ForLanguage(static_cast<GameLanguage>(7)), CultureInfo::English());
}

TEST(CultureInfoTest, ToUpperFollowsTheLanguagesIRules) {
    const std::vector<CaseMapping> cases = {
        {true, "kedi", "KEDİ"},
        {true, "ışık", "IŞIK"},
        {true, "ılık", "ILIK"},
        {true, "iğne", "İĞNE"},
        {true, "çiçek", "ÇİÇEK"},
        {true, "güneş öğün", "GÜNEŞ ÖĞÜN"},
        {true, "kâğıt hâlâ îmân ûlûhiyet", "KÂĞIT HÂLÂ ÎMÂN ÛLÛHİYET"},
        {true, "KEDİ 12!", "KEDİ 12!"},
        {false, "kedi", "KEDI"},
        {false, "ışık", "IŞIK"},
        {false, "house", "HOUSE"},
        {false, "café naïve", "CAFÉ NAÏVE"},
        {false, "straße", "STRAßE"},  // no single capital ß
        {true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.turkish ? "TR " : "EN ") + c.input);
        EXPECT_EQ(Culture(c.turkish).ToUpper(c.input), c.expected);
    }
}

TEST(CultureInfoTest, ToLowerFollowsTheLanguagesIRules) {
    const std::vector<CaseMapping> cases = {
        {true, "KEDİ", "kedi"},          {true, "IŞIK", "ışık"},
        {true, "İĞNE", "iğne"},          {true, "ÇİÇEK ŞİŞE", "çiçek şişe"},
        {true, "ISPARTA", "ısparta"},    {true, "ÂÎÛ", "âîû"},
        {false, "KEDI", "kedi"},         {false, "HOUSE", "house"},
        {false, "İSTANBUL", "istanbul"},  // plain i, no combining dot
        {false, "IŞIK", "işik"},         {false, "CAFÉ", "café"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.turkish ? "TR " : "EN ") + c.input);
        EXPECT_EQ(Culture(c.turkish).ToLower(c.input), c.expected);
    }
}

TEST(CultureInfoTest, TurkishAlphabetRoundTripsOnlyUnderTurkishRules) {
    const std::string lower = "abcçdefgğhıijklmnoöpqrsştuüvwxyz";
    const std::string upper = "ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
    const CultureInfo turkish = CultureInfo::Turkish();
    EXPECT_EQ(turkish.ToUpper(lower), upper);
    EXPECT_EQ(turkish.ToLower(upper), lower);

    const CultureInfo english = CultureInfo::English();
    EXPECT_EQ(english.ToUpper(lower), "ABCÇDEFGĞHIIJKLMNOÖPQRSŞTUÜVWXYZ");
    EXPECT_EQ(english.ToLower(upper), "abcçdefgğhiijklmnoöpqrsştuüvwxyz");
}

// The Latin-1 and Extended-A pairs are laid out with changing parity; one pair from each stretch
// plus the letters that have no partner.
TEST(CultureInfoTest, LatinLettersMapToTheirPartner) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"À", "à"}, {"Ø", "ø"}, {"Þ", "þ"}, {"Ÿ", "ÿ"}, {"Ā", "ā"}, {"Į", "į"}, {"Ĳ", "ĳ"}, {"Ķ", "ķ"}, {"Ĺ", "ĺ"},
        {"Ň", "ň"}, {"Ŋ", "ŋ"}, {"Ő", "ő"}, {"Ŷ", "ŷ"}, {"Ź", "ź"}, {"Ž", "ž"}, {"Ł", "ł"}, {"Ğ", "ğ"}, {"Ş", "ş"},
    };
    for (const bool turkish : {true, false}) {
        const CultureInfo culture = Culture(turkish);
        for (const auto& [upper, lower] : pairs) {
            SCOPED_TRACE(upper);
            EXPECT_EQ(culture.ToLower(upper), lower);
            EXPECT_EQ(culture.ToUpper(lower), upper);
        }
        for (const std::string unchanged : {"×", "÷", "ß", "ĸ", "ŉ", "µ", "Ω", "ω", "-", "€"}) {
            SCOPED_TRACE(unchanged);
            EXPECT_EQ(culture.ToLower(unchanged), unchanged);
            EXPECT_EQ(culture.ToUpper(unchanged), unchanged);
        }
    }
    EXPECT_EQ(CultureInfo::English().ToUpper("ſ"), "S");
}

// Any mistake in the pair ranges shows up as a letter whose partner does not lead back to it.
// Only the one-way mappings are exempt: English İ -> i and ı -> I, and the long s.
TEST(CultureInfoTest, EveryMappedLatinLetterRoundTrips) {
    for (const bool turkish : {true, false}) {
        const CultureInfo culture = Culture(turkish);
        for (char32_t c = 0x41; c <= 0x17F; ++c) {
            const char32_t lower = culture.ToLower(c);
            if (lower != c && !(!turkish && c == U'İ')) {
                EXPECT_EQ(culture.ToUpper(lower), c) << std::hex << static_cast<unsigned>(c);
            }
            const char32_t upper = culture.ToUpper(c);
            if (upper != c && !(!turkish && c == U'ı') && c != U'ſ') {
                EXPECT_EQ(culture.ToLower(upper), c) << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

TEST(CultureInfoTest, IllFormedBytesComeOutAsReplacement) {
    EXPECT_EQ(CultureInfo::Turkish().ToUpper("ki\xFFş"), "Kİ\uFFFDŞ");
    EXPECT_EQ(CultureInfo::English().ToLower("A\xC3"), "a\uFFFD");
    EXPECT_TRUE(Engine::Utf8::IsValid(CultureInfo::Turkish().ToLower("\xED\xA0\x80I")));
}

}  // namespace
