#pragma once

#include <span>
#include <string_view>

#include "core/localization/StringKeys.h"

namespace Core::Localization {

// One row of the interface texts: the key and its Turkish and English text. "{0}" in a text marks
// where the key's parameter is inserted.
struct StringEntry {
    Enums::StringKeys key;
    std::string_view turkish;
    std::string_view english;
};

// Every row, in the order of the keys.
std::span<const StringEntry> StringTable();

}  // namespace Core::Localization
