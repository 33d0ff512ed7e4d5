#pragma once

#include <string>
#include <string_view>

#include "core/enums/GameLanguage.h"
#include "core/localization/StringKeys.h"

namespace Core::Localization {

// The interface texts in both game languages. Nothing is cached: every Get reads the current language.
class StringService {
public:
    static constexpr std::string_view kParameterMarker = "{0}";

    // The key's text in the current language with parameter put in where the text takes one; keys
    // without a parameter ignore it. Throws std::out_of_range for a key outside the table.
    static std::string Get(Enums::StringKeys key, std::string_view parameter = {});
    static std::string Get(Enums::StringKeys key, int parameter);
    // The same in a given language; std::out_of_range for a language other than Turkish and English.
    static std::string Get(Enums::StringKeys key, Enums::GameLanguage language, std::string_view parameter);

    // The key's text takes a parameter.
    static bool HasParameter(Enums::StringKeys key);
};

}  // namespace Core::Localization
