#pragma once

#include <string>
#include <string_view>

namespace Core::Localization {

// The casings the game applies, each under the current language's rules (so Turkish gets İ for i and
// I for ı): a level's words and topic are shown in capitals, the letter pictures are looked up by
// capital letter, and a swiped word is lower-cased before the dictionary looks it up.
class TextCasing {
public:
    static std::string UpperCaseTopic(std::string_view topic);
    static std::string UpperCaseWord(std::string_view word);
    // One letter (a UTF-8 string of one character, as the board cells hold it).
    static std::string UpperCaseLetter(std::string_view letter);
    static char32_t UpperCaseLetter(char32_t letter);
    static std::string LowerCaseForDictionary(std::string_view word);
};

}  // namespace Core::Localization
