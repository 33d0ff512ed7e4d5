#pragma once

#include <string>
#include <vector>

namespace Core::Data {

// The extra dictionary words the player has found, kept in "/dictionaryExtraWords.save".
struct DictionaryExtraWords {
    std::vector<std::string> wordList;

    bool operator==(const DictionaryExtraWords&) const = default;
};

}  // namespace Core::Data
