/*
 * Changes letter case by asking LanguageManager for the casing rules on each call, so a language
 * change applies from the next call on.
 */
#include "core/localization/TextCasing.h"

#include "core/localization/LanguageManager.h"

namespace Core::Localization {

std::string TextCasing::UpperCaseTopic(std::string_view topic) {
    return LanguageManager::GetCultureInfo().ToUpper(topic);
}

std::string TextCasing::UpperCaseWord(std::string_view word) {
    return LanguageManager::GetCultureInfo().ToUpper(word);
}

std::string TextCasing::UpperCaseLetter(std::string_view letter) {
    return LanguageManager::GetCultureInfo().ToUpper(letter);
}

char32_t TextCasing::UpperCaseLetter(char32_t letter) {
    return LanguageManager::GetCultureInfo().ToUpper(letter);
}

std::string TextCasing::LowerCaseForDictionary(std::string_view word) {
    return LanguageManager::GetCultureInfo().ToLower(word);
}

}  // namespace Core::Localization
