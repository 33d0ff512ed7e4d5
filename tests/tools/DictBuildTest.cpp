#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dictionary/DictionaryBlocklist.h"
#include "core/dictionary/DictionaryWordListBuilder.h"
#include "core/dictionary/HunspellAffixes.h"
#include "core/localization/DictionaryWordFilter.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Localization::DictionaryWordFilter;
using Core::Localization::DictionaryWordVerdict;
using Verdict = DictionaryWordVerdict;

struct FilterCase {
    GameLanguage language;
    std::string entry;
    Verdict verdict;
    std::string word;  // expected word when accepted
};

TEST(DictBuildTest, FilterKeepsOnlyPlainLowerCaseWordsOfTheAlphabet) {
    constexpr auto TR = GameLanguage::Turkish;
    constexpr auto EN = GameLanguage::English;
    const std::vector<FilterCase> cases = {
        {TR, "kedi", Verdict::Accepted, "kedi"},
        {TR, "ışık", Verdict::Accepted, "ışık"},
        {TR, "ağaççık", Verdict::Accepted, "ağaççık"},
        {EN, "apple", Verdict::Accepted, "apple"},
        {EN, "quiz", Verdict::Accepted, "quiz"},
        {EN, "soupçon", Verdict::Accepted, "soupçon"},  // ç is a board letter
        // Circumflexes are folded, in both languages.
        {TR, "kâğıt", Verdict::Accepted, "kağıt"},
        {TR, "hâlâ", Verdict::Accepted, "hala"},
        {TR, "îman", Verdict::Accepted, "iman"},
        {TR, "ûlûhiyet", Verdict::Accepted, "uluhiyet"},
        {EN, "château", Verdict::Accepted, "chateau"},
        {EN, "croûton", Verdict::Accepted, "crouton"},
        // Proper nouns and abbreviations: any capital, whatever the language's I rules.
        {TR, "Ankara", Verdict::HasCapital, ""},
        {TR, "İzmir", Verdict::HasCapital, ""},
        {TR, "Ilgaz", Verdict::HasCapital, ""},
        {TR, "ÇŞ", Verdict::HasCapital, ""},
        {TR, "CNRS", Verdict::HasCapital, ""},
        {EN, "Boston", Verdict::HasCapital, ""},
        {EN, "dB", Verdict::HasCapital, ""},
        {EN, "eBay", Verdict::HasCapital, ""},
        {EN, "Âme", Verdict::HasCapital, ""},
        {TR, "Abdal'la", Verdict::HasCapital, ""},
        // Punctuation and digits.
        {TR, "e'siz", Verdict::HasPunctuation, ""},
        {EN, "apple's", Verdict::HasPunctuation, ""},
        {EN, "don’t", Verdict::HasPunctuation, ""},
        {EN, "e.g.", Verdict::HasPunctuation, ""},
        {EN, "well-known", Verdict::HasPunctuation, ""},
        {EN, "ice cream", Verdict::HasPunctuation, ""},
        {TR, "kedi\r", Verdict::HasPunctuation, ""},
        {EN, "mp3", Verdict::HasDigit, ""},
        // Letters the boards cannot show.
        {EN, "café", Verdict::ForeignLetter, ""},
        {EN, "fête", Verdict::ForeignLetter, ""},
        {EN, "jalapeño", Verdict::ForeignLetter, ""},
        {EN, "smörgåsbord", Verdict::ForeignLetter, ""},
        {TR, "straße", Verdict::ForeignLetter, ""},
        // Lower-case English abbreviations and Roman numerals; Turkish words that look alike stay.
        {EN, "mph", Verdict::Abbreviation, ""},
        {EN, "tbsp", Verdict::Abbreviation, ""},
        {EN, "etc", Verdict::Abbreviation, ""},
        {EN, "approx", Verdict::Abbreviation, ""},
        {EN, "xiv", Verdict::Abbreviation, ""},
        {EN, "mcmxcix", Verdict::Abbreviation, ""},
        {EN, "hmm", Verdict::Accepted, "hmm"},
        {EN, "rhythm", Verdict::Accepted, "rhythm"},
        {EN, "mix", Verdict::Accepted, "mix"},
        {EN, "civic", Verdict::Accepted, "civic"},
        {EN, "vivid", Verdict::Accepted, "vivid"},
        {TR, "mim", Verdict::Accepted, "mim"},
        {TR, "dil", Verdict::Accepted, "dil"},
        {TR, "ivi", Verdict::Accepted, "ivi"},
        // Length counts letters, not bytes, and after folding.
        {TR, "el", Verdict::TooShort, ""},
        {EN, "ox", Verdict::TooShort, ""},
        {TR, "şu", Verdict::TooShort, ""},
        {TR, "a", Verdict::TooShort, ""},
        {TR, "ş", Verdict::TooShort, ""},
        {TR, "â", Verdict::TooShort, ""},
        {TR, "", Verdict::TooShort, ""},
        {TR, "ke\xFF", Verdict::InvalidUtf8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto result = DictionaryWordFilter(c.language).Filter(c.entry);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.word, c.word);
    }
}

TEST(DictBuildTest, HunspellStemDropsFlagsAndMorphology) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kedi", "kedi"},
        {"ağaç/3,4,14,15", "ağaç"},
        {"abaküs/25,26\r", "abaküs"},
        {"ev/1 po:noun", "ev"},
        {"göz\tst:göz", "göz"},
        {"a\\/b/12", "a/b"},
        {"/12", ""},
        {"", ""},
    };
    for (const auto& [line, stem] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(DictionaryWordFilter::HunspellStem(line), stem);
    }
}

using Core::Logic::DictionaryBlocklist;
using Core::Logic::DictionaryWordListBuilder;
using Core::Logic::HunspellAffixes;

bool Has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// hunspell-tr's shape: FLAG num, one ending per class, no conditions.
constexpr const char* kTurkishAffixes =
    "SET UTF-8\nFLAG num\n"
    "SFX 1 N 1\nSFX 1 0 de .\n"
    "SFX 2 N 1\nSFX 2 0 lerimizde .\n"
    "SFX 3 N 1\nSFX 3 0 iyor .\n"
    "SFX 4 N 1\nSFX 4 0 ir .\n"
    "SFX 5 N 1\nSFX 5 0 z .\n"
    "SFX 6 N 1\nSFX 6 0 ler .\n"
    "SFX 7 N 1\nSFX 7 0 ü .\n"
    "SFX 8 N 1\nSFX 8 0 dü .\n";

TEST(DictBuildTest, AffixRulesExpandStemsTheWayHunspellReadsThem) {
    HunspellAffixes turkish;
    ASSERT_TRUE(turkish.Parse(kTurkishAffixes));
    EXPECT_EQ(turkish.SplitFlags("1,2,12"), (std::vector<std::string>{"1", "2", "12"}));
    EXPECT_EQ(turkish.Expand("ev", {"1", "2", "99"}), (std::vector<std::string>{"ev", "evde", "evlerimizde"}));

    // The general rule shape: strip, conditions, a prefix crossed with suffixes, continuation
    // classes, and a stem that is no word without an affix.
    HunspellAffixes english;
    ASSERT_TRUE(
        english.Parse("FLAG long\nNEEDAFFIX Xx\n"
                      "SFX Aa Y 3\nSFX Aa y ies [^aeiou]y\nSFX Aa 0 s [aeiou]y\nSFX Aa 0 s [^y]\n"
                      "SFX Bb N 1\nSFX Bb 0 ing/Cc .\n"
                      "SFX Cc N 1\nSFX Cc 0 s .\n"
                      "PFX Dd Y 1\nPFX Dd 0 un .\n"));
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(english.Expand("city", {"Aa"})), (std::vector<std::string>{"cities", "city"}));
    EXPECT_EQ(sorted(english.Expand("key", {"Aa"})), (std::vector<std::string>{"key", "keys"}));
    EXPECT_EQ(sorted(english.Expand("do", {"Aa", "Dd"})), (std::vector<std::string>{"do", "dos", "undo", "undos"}));
    EXPECT_EQ(sorted(english.Expand("build", {"Bb"})), (std::vector<std::string>{"build", "building", "buildings"}));
    EXPECT_EQ(sorted(english.Expand("kind", {"Xx", "Dd"})), (std::vector<std::string>{"unkind"}));

    std::string error;
    EXPECT_FALSE(HunspellAffixes().Parse("SET UTF-8\nTRY abc\n", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DictBuildTest, TurkishFormsDropBareVerbStemsAndBlockedWords) {
    HunspellAffixes affixes;
    ASSERT_TRUE(affixes.Parse(kTurkishAffixes));
    const auto blocklist = DictionaryBlocklist::Parse("göt\norospuluk\n");
    const std::string dic =
        "13\n"
        "kedi/1,2\n"
        "gel/3,4\n"      // a verb: gel is its imperative, a word
        "gelebil/3,4\n"  // potential stem: gelebilir is a word, gelebil is not
        "geleme/5\n"     // negative potential stem: gelemez is a word, geleme is not
        "den/3\n"        // a verb stem too (deniyor)
        "deneme/5,6\n"   // also a noun (denemeler), so a word
        "Ankara/1\n"     // proper noun: neither it nor Ankarade
        "göt/6,7\n"      // blocked, with its forms
        "götür/8\n"      // begins like it, but a word of its own
        "orospuluğu\n"   // a softened form of a blocked word of five letters or more
        "ab/1\n";        // two letters: gone, its longer form stays
    const auto turkish = DictionaryWordListBuilder::Turkish(affixes, dic, blocklist);
    for (const char* word : {"kedi", "kedide", "kedilerimizde", "abde", "gel", "geliyor", "gelir", "gelebilir",
                             "gelebiliyor", "gelemez", "deneme", "denemez", "denemeler", "götür", "götürdü"})
        EXPECT_TRUE(Has(turkish.words, word)) << word;
    for (const char* word :
         {"gelebil", "geleme", "ankara", "Ankara", "Ankarade", "göt", "götler", "götü", "orospuluğu", "ab"})
        EXPECT_FALSE(Has(turkish.words, word)) << word;
    EXPECT_EQ(turkish.verbStems, 2u);
    EXPECT_EQ(turkish.blocked, 4u);  // göt, götler, götü, orospuluğu
    EXPECT_TRUE(std::is_sorted(turkish.words.begin(), turkish.words.end()));
}

TEST(DictBuildTest, EnglishBlockedWordsGoWithTheirRegularInflections) {
    const auto blocklist = DictionaryBlocklist::Parse(
        "# swear words\n"
        "  shit  \n"
        "whore # with a comment\n"
        "\n"
        "pussy\n");
    EXPECT_EQ(blocklist.Words().size(), 3u);
    const auto english = DictionaryWordListBuilder::English(
        "shit\nshits\nshitting\nwhore\nwhored\nwhoring\npussies\nshitake\nwhorl\nswitch\nhello\n", blocklist);
    // A doubled consonant is not among the rules (it would catch "titter" for "tit"): the shipped
    // list names such forms itself.
    EXPECT_EQ(english.words, (std::vector<std::string>{"hello", "shitake", "shitting", "switch", "whorl"}));
    EXPECT_EQ(english.blocked, 6u);
}

}  // namespace
