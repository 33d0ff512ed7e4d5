/*
 * Judges one source entry at a time and gives back either its cleaned word or the first reason
 * found to drop it. Filter checks the entry as a whole, then walks its letters, folding
 * circumflexes and looking for characters outside the alphabet, then checks the length and, for
 * English, tests the folded word for abbreviations. HunspellStem stands apart: it cuts the stem
 * out of a dictionary line and judges nothing.
 */
#include "core/localization/DictionaryWordFilter.h"

#include <algorithm>
#include <array>
#include <regex>
#include <utility>

#include "engine/text/Utf8.h"

namespace Core::Localization {

namespace {

bool IsInAlphabet(char32_t c) {
    static const std::u32string letters = Engine::Utf8::Decode(DictionaryWordFilter::Alphabet);
    return letters.find(c) != std::u32string::npos;
}

char32_t FoldCircumflex(char32_t c) {
    switch (c) {
        case U'â':
            return U'a';
        case U'î':
            return U'i';
        case U'û':
            return U'u';
        default:
            return c;
    }
}

// Every ASCII character that is not a letter counts here, digits too, so Filter has to test for
// digits first or "mp3" would be reported as punctuation.
bool IsPunctuationOrSpace(char32_t c) {
    if (c < 0x80) return !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
    return (c >= 0x0080 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 ||  // Latin-1 signs, × ÷
           (c >= 0x2000 && c <= 0x206F);                                  // general punctuation: ’ ‘ – — …
}

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& sorted, std::string_view word) {
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

// Real English words that the two rules below would otherwise take for abbreviations.
constexpr std::array<std::string_view, 7> VowellessWords = {"brr", "hmm", "nth", "pfft", "psst", "shh", "tsk"};
constexpr std::array<std::string_view, 3> RomanLookingWords = {"mi", "mix", "xi"};
// Lower-case abbreviations in wamerican that have a vowel and no sense as a word of their own.
constexpr std::array<std::string_view, 37> EnglishAbbreviations = {
    "abbr", "acct", "adj", "adv",  "advt", "amt",  "approx", "assn", "asst", "avg",   "cont", "corp", "dept",
    "doz",  "eds",  "esp", "est",  "etc",  "gov",  "govt",   "hwy",  "ibid", "illus", "inc",  "ind",  "masc",
    "misc", "natl", "obj", "pron", "rte",  "subj", "tel",    "ttys", "viz",  "wkly",  "yrs",
};

// The binary search in IsOneOf can miss words in an unsorted table, so a word added out of order
// stops the build here.
static_assert(std::is_sorted(VowellessWords.begin(), VowellessWords.end()));
static_assert(std::is_sorted(RomanLookingWords.begin(), RomanLookingWords.end()));
static_assert(std::is_sorted(EnglishAbbreviations.begin(), EnglishAbbreviations.end()));

// The whole word must match, with thousands, hundreds, tens and units in that order: "xiv" reads
// as x then iv, while "civil" fails because its l comes after the units.
bool IsRomanNumeral(std::string_view word) {
    if (word.find_first_not_of("ivxlcdm") != std::string_view::npos) return false;
    static const std::regex roman("m{0,3}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})");
    return std::regex_match(word.begin(), word.end(), roman);
}

bool IsEnglishAbbreviation(std::string_view word) {
    if (IsOneOf(EnglishAbbreviations, word)) return true;
    if (IsRomanNumeral(word) && !IsOneOf(RomanLookingWords, word)) return true;
    return word.find_first_of("aeiouy") == std::string_view::npos && !IsOneOf(VowellessWords, word);
}

}  // namespace

DictionaryWordFilter::DictionaryWordFilter(Enums::GameLanguage language)
    : culture(CultureInfo::ForLanguage(language)) {}

DictionaryWordResult DictionaryWordFilter::Filter(std::string_view entry) const {
    // Validity comes first because ill-formed bytes come out of ToLower as U+FFFD, and the
    // comparison below would then report a capital.
    if (!Engine::Utf8::IsValid(entry)) return {DictionaryWordVerdict::InvalidUtf8, {}};
    if (culture.ToLower(entry) != entry) return {DictionaryWordVerdict::HasCapital, {}};

    std::u32string letters = Engine::Utf8::Decode(entry);
    for (char32_t& c : letters) {
        c = FoldCircumflex(c);
        if (IsInAlphabet(c)) continue;
        if (c >= U'0' && c <= U'9') return {DictionaryWordVerdict::HasDigit, {}};
        if (IsPunctuationOrSpace(c)) return {DictionaryWordVerdict::HasPunctuation, {}};
        return {DictionaryWordVerdict::ForeignLetter, {}};
    }
    // Letters are counted as code points, not bytes: "şık" takes five bytes and passes with three
    // letters. An empty entry ends here too.
    if (letters.size() < MinLetters) return {DictionaryWordVerdict::TooShort, {}};
    std::string word = Engine::Utf8::Encode(letters);
    if (!culture.IsTurkish() && IsEnglishAbbreviation(word)) return {DictionaryWordVerdict::Abbreviation, {}};
    return {DictionaryWordVerdict::Accepted, std::move(word)};
}

std::string DictionaryWordFilter::HunspellStem(std::string_view line) {
    std::string stem;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Without this step an escaped slash would end the stem: "km\/sa/12" gives "km/sa". A
        // backslash before anything else is kept as it is.
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
            stem.push_back('/');
            ++i;
            continue;
        }
        if (c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
        stem.push_back(c);
    }
    return stem;
}

}  // namespace Core::Localization
