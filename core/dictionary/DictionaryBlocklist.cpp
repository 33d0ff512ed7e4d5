#include "core/dictionary/DictionaryBlocklist.h"

namespace Core::Logic {

DictionaryBlocklist DictionaryBlocklist::Parse(std::string_view text) {
    DictionaryBlocklist list;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        const std::size_t last = line.find_last_not_of(" \t\r");
        list.words.emplace(line.substr(first, last - first + 1));
    }
    return list;
}

std::vector<std::string> DictionaryBlocklist::EnglishInflections(std::string_view word) {
    const std::string w(word);
    std::vector<std::string> forms = {w + "s", w + "es", w + "ed", w + "ing", w + "er", w + "ers"};
    if (w.ends_with('e')) {
        const std::string stem = w.substr(0, w.size() - 1);
        for (const char* ending : {"d", "r", "rs"}) forms.push_back(w + ending);
        forms.push_back(stem + "ing");
    }
    if (w.ends_with('y')) {
        const std::string stem = w.substr(0, w.size() - 1);
        forms.push_back(stem + "ies");
        forms.push_back(stem + "ied");
    }
    return forms;
}

}  // namespace Core::Logic
