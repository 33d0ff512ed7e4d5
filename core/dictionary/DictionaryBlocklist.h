#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Core::Logic {

// The reviewed list of offensive words (slurs, swear words, sexual terms) that must never count as
// a word: assets/Data/TDK/blocklist-tr.txt and blocklist-en.txt, one lower-case word per line,
// blank lines and "#" comments (whole-line or trailing) ignored. The dictionary tool drops these
// words and their inflected forms from the word list; the level checker keeps them out of levels.
class DictionaryBlocklist {
public:
    static constexpr std::string_view TurkishPath = "Data/TDK/blocklist-tr.txt";
    static constexpr std::string_view EnglishPath = "Data/TDK/blocklist-en.txt";

    DictionaryBlocklist() = default;
    static DictionaryBlocklist Parse(std::string_view text);

    bool Contains(std::string_view word) const { return words.contains(std::string(word)); }
    const std::unordered_set<std::string>& Words() const { return words; }
    bool Empty() const { return words.empty(); }

    // The regular English inflections of a listed word that are refused with it: -s, -es, -ed,
    // -ing, -er, -ers (for a final e: -d, -r, -rs and e -> -ing; for a final y: -ies, -ied). No
    // consonant doubling and no -y: those would catch unrelated words ("titter", "spicy"), so
    // such forms are listed themselves.
    static std::vector<std::string> EnglishInflections(std::string_view word);

private:
    std::unordered_set<std::string> words;
};

}  // namespace Core::Logic
