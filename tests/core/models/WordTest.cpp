/*
 * Checks how Word prepares a level's word: upper-casing by language, reversing, splitting into
 * letters, numbering and its text form. Each test builds words straight from literals, so no
 * fixture is needed. The samples mix in letters that take more than one byte, which would break
 * byte-wise handling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Word.h"

namespace {

using Core::Localization::CultureInfo;
using Core::Models::Word;

TEST(WordTest, WordsAreUpperCasedWithTheLanguageRules) {
    struct Case {
        CultureInfo culture;
        const char* text;
        const char* word;
        const char* reversed;
    };
    // The dotted and dotless i show the language rule: Turkish turns "i" into "İ" and "ı" into
    // "I", while English turns "i" into "I". Reversal works on the upper-cased text.
    const std::vector<Case> cases = {
        {CultureInfo::Turkish(), "çiçek", "ÇİÇEK", "KEÇİÇ"},
        {CultureInfo::Turkish(), "Kılıç", "KILIÇ", "ÇILIK"},
        {CultureInfo::English(), "pickle", "PICKLE", "ELKCIP"},
        {CultureInfo::Turkish(), "ağaç", "AĞAÇ", "ÇAĞA"},
    };
    for (const Case& c : cases) {
        const Word word(0, c.text, c.culture);
        EXPECT_EQ(word.word, c.word) << c.text;
        EXPECT_EQ(word.reversedWord, c.reversed) << c.text;
        EXPECT_FALSE(word.isSolved);
        EXPECT_FALSE(word.isRevealed);
        EXPECT_EQ(word.hintsUsed, 0);
    }
}

TEST(WordTest, LettersAreWholeCharacters) {
    const Word word(0, "soğuk", CultureInfo::Turkish());
    // "ğ" takes two bytes in UTF-8, so a byte count would give 6.
    EXPECT_EQ(word.Length(), 5);
    EXPECT_EQ(word.Letters(), (std::vector<std::string>{"S", "O", "Ğ", "U", "K"}));
}

TEST(WordTest, IdsFollowListOrderEvenForRepeatedWords) {
    // The repeated word keeps two entries, with ids 0 and 2, so an id identifies a word where its
    // text cannot.
    const auto words = Word::FromLevelWords({"kar", "buz", "kar"}, CultureInfo::Turkish());
    ASSERT_EQ(words.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(words[i].id, i);
    EXPECT_EQ(words[0].word, words[2].word);
    // The format is compared exactly, including the two spaces after the id and the capital in
    // "False".
    EXPECT_EQ(words[2].ToString(), "W:2  KAR - solved:False");
    Word solved = words[1];
    solved.isSolved = true;
    EXPECT_EQ(solved.ToString(), "W:1  BUZ - solved:True");
}

}  // namespace
