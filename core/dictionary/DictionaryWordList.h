#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Core::Logic {

using DictionaryWordSet = std::unordered_set<std::string>;

// The outcome of reading the word list: the words, or why there are none.
struct DictionaryWordListResult {
    enum class Status { Loaded, NotFound, Failed };
    Status status = Status::Loaded;
    DictionaryWordSet words;
    std::string error;  // empty when loaded
    double seconds = 0;  // how long the read and the split took
};

// Reading the dictionary resource, kept free of any scene object so it can run on a worker thread.
class DictionaryWordList {
public:
    static constexpr std::string_view ResourcePath = "Data/TDK/tdk";

    // One word per "\n"-separated line, empty lines dropped. Lines are kept byte for byte: a line
    // with a trailing carriage return keeps it, so a list saved with Windows line ends never matches.
    static DictionaryWordSet Parse(std::string_view text);

    // Reads ResourcePath under the asset root. Uses its own resource loader, so nothing the main
    // thread owns is touched while it runs.
    static DictionaryWordListResult Load(const std::filesystem::path& assetRoot);
};

}  // namespace Core::Logic
