#include "core/localization/StringService.h"

#include <stdexcept>

#include "core/localization/LanguageManager.h"
#include "core/localization/StringTable.h"

namespace Core::Localization {

namespace {

const StringEntry& EntryFor(Enums::StringKeys key) {
    const auto table = StringTable();
    const auto index = static_cast<size_t>(key);
    // The table is kept in key order; the search is only for a table that was not.
    if (index < table.size() && table[index].key == key) return table[index];
    for (const StringEntry& entry : table)
        if (entry.key == key) return entry;
    throw std::out_of_range("key");
}

std::string_view TextIn(const StringEntry& entry, Enums::GameLanguage language) {
    switch (language) {
        case Enums::GameLanguage::Turkish:
            return entry.turkish;
        case Enums::GameLanguage::English:
            return entry.english;
    }
    throw std::out_of_range("language");
}

}  // namespace

std::string StringService::Get(Enums::StringKeys key, Enums::GameLanguage language, std::string_view parameter) {
    const std::string_view text = TextIn(EntryFor(key), language);
    const size_t marker = text.find(kParameterMarker);
    if (marker == std::string_view::npos) return std::string(text);
    // One insertion into the text itself, so a parameter that happens to contain the marker stays as it is.
    std::string result;
    result.reserve(text.size() + parameter.size());
    result.append(text.substr(0, marker));
    result.append(parameter);
    result.append(text.substr(marker + kParameterMarker.size()));
    return result;
}

std::string StringService::Get(Enums::StringKeys key, std::string_view parameter) {
    return Get(key, LanguageManager::GetLanguage(), parameter);
}

std::string StringService::Get(Enums::StringKeys key, int parameter) {
    return Get(key, std::to_string(parameter));
}

bool StringService::HasParameter(Enums::StringKeys key) {
    const StringEntry& entry = EntryFor(key);
    return entry.turkish.find(kParameterMarker) != std::string_view::npos;
}

}  // namespace Core::Localization
