#include "core/localization/DictionaryWordFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
