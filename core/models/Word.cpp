/*
 * Turns level texts into word records and answers questions about their letters. FromLevelWords
 * passes each text with its position to the constructor, which fixes the upper-cased form that
 * Letters and Length later read.
 */
#include "core/models/Word.h"

#include "engine/text/Utf8.h"

namespace Core::Models {

// The header declares word before reversedWord, so word is initialised first; the other order
// would reverse an empty string.
Word::Word(int idIn, std::string_view text, const Localization::CultureInfo& culture)
    : id(idIn), word(culture.ToUpper(text)), reversedWord(Engine::Utf8::Reverse(word)) {}

std::vector<Word> Word::FromLevelWords(const std::vector<std::string>& words,
                                       const Localization::CultureInfo& culture) {
    std::vector<Word> result;
    result.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) result.emplace_back(static_cast<int>(i), words[i], culture);
    return result;
}

std::vector<std::string> Word::Letters() const {
    return Engine::Utf8::SplitCharacters(word);
}

int Word::Length() const {
    return static_cast<int>(Engine::Utf8::CodePointCount(word));
}

std::string Word::ToString() const {
    return "W:" + std::to_string(id) + "  " + word + " - solved:" + (isSolved ? "True" : "False");
}

}  // namespace Core::Models
