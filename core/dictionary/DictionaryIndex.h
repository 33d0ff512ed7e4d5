#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Logic {

// The lookup index of the word list: the list's text stays as it is (read in place), and the index
// points at every Stride-th word with the word's first eight bytes beside it. A lookup searches
// those keys, then reads at most Stride lines of the text: 12 bytes per 16 words.
//
// The dictionary tool writes the index beside the list ("tdk.index"), recording the list's size
// and a checksum of its text; the game uses it only when both still match, and otherwise builds
// the same index from the text (a list edited by hand, a missing or damaged index file). A text
// that is not sorted by bytes gets an index of every line instead, sorted by text, so a list in
// any order still answers right.
class DictionaryIndex {
public:
    static constexpr std::uint32_t Stride = 16;

    // Scans the text: counts the words (non-empty lines) and indexes them.
    static DictionaryIndex Build(std::string_view text);

    // The index file for this text (the index must be the one built from it).
    std::string Serialize(std::string_view text) const;
    // The index a file holds, if it was written for exactly this text and is whole; else nullopt
    // with the reason in *why.
    static std::optional<DictionaryIndex> Parse(std::string_view file, std::string_view text, std::string* why);

    bool Contains(std::string_view text, std::string_view word) const;
    std::uint64_t WordCount() const { return wordCount; }
    // False when the text was not sorted and every line is indexed.
    bool IsSparse() const { return stride > 1; }
    std::size_t MemoryBytes() const { return offsets.size() * 4 + keys.size() * 8; }

    // A fast 64-bit checksum of a text (to tell whether the list changed since the index was made).
    static std::uint64_t TextHash(std::string_view text);

private:
    static std::uint64_t Key(std::string_view word);
    bool EntryNotAfter(std::string_view text, std::size_t entry, std::uint64_t key, std::string_view word) const;

    std::uint32_t stride = Stride;
    std::uint64_t wordCount = 0;
    std::vector<std::uint32_t> offsets;  // where each indexed word's line starts in the text
    std::vector<std::uint64_t> keys;     // its first eight bytes, big-endian, zero-padded
};

}  // namespace Core::Logic
