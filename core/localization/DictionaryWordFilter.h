#pragma once

#include <string>
#include <string_view>

#include "core/enums/GameLanguage.h"
#include "core/localization/CultureInfo.h"

namespace Core::Localization {

// Why a source entry did or did not make it into the game's word list.
enum class DictionaryWordVerdict {
    Accepted,
    InvalidUtf8,
    HasCapital,      // proper nouns ("Ankara", "Boston") and abbreviations ("CNRS", "dB")
    HasPunctuation,  // apostrophes, dots, hyphens, spaces ("e'siz", "can't")
    HasDigit,
    ForeignLetter,  // a letter the boards cannot show ("café", "jalapeño")
    Abbreviation,   // English abbreviations written in lower case ("mph", "etc") and Roman numerals ("xiv")
    TooShort,       // fewer than DictionaryWordFilter::MinLetters letters
};

struct DictionaryWordResult {
    DictionaryWordVerdict verdict = DictionaryWordVerdict::Accepted;
    std::string word;  // the word as it goes into the list; empty unless accepted
};

// Turns entries of the source dictionaries (hunspell-tr stems, wamerican lines) into words of the
// game's word list: lower case under the language's casing rules, only letters the boards can
// show, nothing a player would not call a word.
//
// An entry is kept only if it is already all lower case in the source: the sources spell proper
// nouns with a capital and abbreviations in capitals, and no common word has a capital in it.
//
// The boards have no circumflex letters, so â, î and û become a, i and u: Turkish writes both
// kâğıt and kağıt, hâlâ and hala, and the plain spelling is the everyday one (English château and
// croûton become chateau and crouton the same way). Every other accented letter outside the
// alphabet (é, è, ê, ñ, å, ä, ...) drops the entry, since removing those accents does not reliably
// give a real spelling.
//
// wamerican also lists abbreviations in lower case. English entries are dropped when they have no
// vowel (a e i o u y; "mph", "tbsp"; the interjections "brr", "hmm", "shh", ... stay), when they
// are a Roman numeral ("xiv", "clii"; "mix", "mi" and "xi" stay) or when they are one of the
// few other abbreviations listed with the filter ("etc", "approx", ...). Turkish entries
// need none of this: hunspell-tr writes its abbreviations in capitals.
class DictionaryWordFilter {
public:
    static constexpr std::size_t MinLetters = 3;
    // The lower-case letters the boards can show, in alphabet order.
    static constexpr std::string_view Alphabet = "abcçdefgğhıijklmnoöpqrsştuüvwxyz";

    explicit DictionaryWordFilter(Enums::GameLanguage language);

    DictionaryWordResult Filter(std::string_view entry) const;

    // The stem of one line of a hunspell .dic file: the text before the first unescaped '/' (the
    // affix flags) or the first space or tab (morphological fields), with "\/" read as '/'.
    static std::string HunspellStem(std::string_view line);

private:
    CultureInfo culture;
};

}  // namespace Core::Localization
