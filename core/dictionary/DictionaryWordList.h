#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/dictionary/DictionaryIndex.h"
#include "engine/storage/MappedFile.h"

namespace Core::Logic {

// The word list as the game holds it: the resource's text read in place (only the pages lookups
// touch become resident) and the small DictionaryIndex over it. Exact, byte-for-byte lookups of
// whole lines; empty lines are no words. Move-only.
class DictionaryWords {
public:
    DictionaryWords() = default;
    // A list kept in memory (tests, tools); the index is built from the text.
    static DictionaryWords FromText(std::string text);
    // A mapped resource with the index made for it, or an index built from its text.
    DictionaryWords(Engine::MappedFile file, std::size_t skip, DictionaryIndex index);

    bool Contains(std::string_view word) const { return index.Contains(Text(), word); }
    std::size_t Size() const { return static_cast<std::size_t>(index.WordCount()); }
    bool Empty() const { return Size() == 0; }
    std::size_t IndexBytes() const { return index.MemoryBytes(); }

private:
    std::string_view Text() const { return (mapped ? file.View() : std::string_view(owned)).substr(skip); }

    bool mapped = false;
    Engine::MappedFile file;
    std::string owned;
    std::size_t skip = 0;  // a leading byte order mark
    DictionaryIndex index;
};

// The outcome of reading the word list: the words, or why there are none.
struct DictionaryWordListResult {
    enum class Status { Loaded, NotFound, Failed };
    Status status = Status::Loaded;
    DictionaryWords words;
    std::string error;      // empty when loaded
    std::string indexNote;  // why the index beside the list was not used (empty when it was)
    double seconds = 0;     // how long the read took
};

// Reading the dictionary resource, kept free of any scene object so it can run on a worker thread.
class DictionaryWordList {
public:
    static constexpr std::string_view ResourcePath = "Data/TDK/tdk";
    // The index file beside the list (the list's file name plus this).
    static constexpr std::string_view IndexSuffix = ".index";

    // One word per "\n"-separated line, empty lines dropped. Lines are kept byte for byte: a line
    // with a trailing carriage return keeps it, so a list saved with Windows line ends never matches.
    static DictionaryWords Parse(std::string text) { return DictionaryWords::FromText(std::move(text)); }

    // Reads ResourcePath under the asset root with the index beside it, or builds the index when
    // that file is missing, damaged or made for another text. Touches nothing the main thread owns.
    static DictionaryWordListResult Load(const std::filesystem::path& assetRoot);
};

}  // namespace Core::Logic
