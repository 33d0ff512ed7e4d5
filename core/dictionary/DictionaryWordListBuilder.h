#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/DictionaryBlocklist.h"
#include "core/dictionary/HunspellAffixes.h"
#include "core/localization/DictionaryWordFilter.h"

namespace Core::Logic {

// What one source dictionary gave, and what was dropped on the way.
struct DictionarySourceWords {
    std::vector<std::string> words;  // sorted by bytes, no duplicates
    std::size_t entries = 0;         // lines of the source
    std::size_t forms = 0;           // candidate words (Turkish: every affixed form of every entry)
    std::map<Localization::DictionaryWordVerdict, std::size_t> verdicts;  // of the candidates
    std::size_t verbStems = 0;  // bare verb stems that are not words of their own
    std::size_t blocked = 0;    // distinct words refused by the block list
};

// Turns the system dictionaries into the words of the game's list (the dictionary tool's core).
//
// Turkish: every hunspell-tr entry with all the forms its affix flags give (ev -> evde, evlerimizde,
// ...; gel -> geldi, geliyorum, ...), each passed through DictionaryWordFilter. Dropped besides
// what the filter drops:
// - the bare text of a derived verb stem that no one says on its own: potential stems ending in
//   -abil/-ebil ("gelebil", "dayanmayabil") and negative potential stems ("geleme" of gelemez),
//   recognised by the verb forms their flags give (one that also takes a plural is a noun too,
//   "deneme", and stays); the forms built on them (gelebilir) stay, and
//   the text stays if another entry gives it as a real word;
// - blocked words: each listed word, every form of a listed entry unless an unlisted entry gives
//   the same text too (the forms of "göt" go, "götür" stays), and every word that begins with a
//   listed word of TurkishRootLetters letters or more (orospuluğu, pornografik): such a root
//   begins no ordinary Turkish word, while the short ones do (göt- götür, sik- sikke, am- amaç).
// English: the wamerican lines through the filter; blocked are the listed words and their regular
// inflections (DictionaryBlocklist::EnglishInflections).
class DictionaryWordListBuilder {
public:
    static constexpr std::size_t TurkishRootLetters = 5;

    static DictionarySourceWords Turkish(const HunspellAffixes& affixes, std::string_view dicText,
                                         const DictionaryBlocklist& blocklist);
    static DictionarySourceWords English(std::string_view text, const DictionaryBlocklist& blocklist);

    // The two lists merged: sorted by bytes, each word once.
    static std::vector<std::string> Merge(const std::vector<std::string>& a, const std::vector<std::string>& b);
};

}  // namespace Core::Logic
