#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/localization/CultureInfo.h"

namespace Core::Models {

// A word of the level being played. `word` is upper-cased with the game language's rules and
// `reversedWord` is it backwards by character (not by byte), so a word laid out right to left or
// top to bottom is still recognised.
struct Word {
    int id = 0;
    std::string word;
    bool isSolved = false;
    int hintsUsed = 0;
    std::string reversedWord;
    bool isRevealed = false;

    Word() = default;
    // `text` as it stands in the level file; it is upper-cased with `culture`.
    Word(int idIn, std::string_view text, const Localization::CultureInfo& culture);

    // One record per entry, id = position in the list (so repeated texts still get their own ids).
    static std::vector<Word> FromLevelWords(const std::vector<std::string>& words,
                                            const Localization::CultureInfo& culture);

    // The letters of `word`, one whole UTF-8 character each.
    std::vector<std::string> Letters() const;
    // Number of letters (characters, not bytes).
    int Length() const;

    // "W:<id>  <word> - solved:True"
    std::string ToString() const;
};

}  // namespace Core::Models
