#include "core/dictionary/DictionaryIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Core::Logic {

namespace {

// "VKDICTIX", a byte-order probe, then the fields below, little-endian as written by this machine:
// a file from a machine of the other byte order fails the probe and is rebuilt.
constexpr char Magic[8] = {'V', 'K', 'D', 'I', 'C', 'T', 'I', 'X'};
constexpr std::uint32_t ByteOrderProbe = 0x01020304;
constexpr std::uint32_t FormatVersion = 1;

struct Header {
    char magic[8];
    std::uint32_t probe;
    std::uint32_t version;
    std::uint64_t textSize;
    std::uint64_t textHash;
    std::uint64_t wordCount;
    std::uint32_t stride;
    std::uint32_t entries;
    std::uint64_t payloadHash;  // of the offsets and keys that follow
};
static_assert(sizeof(Header) == 56);

std::uint64_t Rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t P3 = 0x165667B19E3779F9ull;

std::uint64_t Round(std::uint64_t acc, std::uint64_t lane) {
    return Rotl(acc + lane * P2, 31) * P1;
}

std::uint64_t Read64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::string_view LineAt(std::string_view text, std::size_t offset) {
    const char* start = text.data() + offset;
    const void* newline = std::memchr(start, '\n', text.size() - offset);
    const std::size_t length = newline ? static_cast<const char*>(newline) - start : text.size() - offset;
    return {start, length};
}

}  // namespace

std::uint64_t DictionaryIndex::TextHash(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    std::uint64_t a = P1 + P2, b = P2, c = 0, d = 0 - P1;
    // Four independent lanes keep the multiplier busy: a few milliseconds for the whole list.
    while (end - p >= 32) {
        a = Round(a, Read64(p));
        b = Round(b, Read64(p + 8));
        c = Round(c, Read64(p + 16));
        d = Round(d, Read64(p + 24));
        p += 32;
    }
    std::uint64_t h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18) + text.size();
    for (; end - p >= 8; p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * P1 + P3;
    for (; p < end; ++p) h = Rotl(h ^ (static_cast<unsigned char>(*p) * P3), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

std::uint64_t DictionaryIndex::Key(std::string_view word) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) key = (key << 8) | (i < word.size() ? static_cast<unsigned char>(word[i]) : 0u);
    return key;
}

DictionaryIndex DictionaryIndex::Build(std::string_view text) {
    DictionaryIndex index;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) return index;  // not a word list
    // One pass for the usual sorted list: every Stride-th word goes into the index as it passes.
    bool sorted = true;
    std::string_view previous;
    std::uint64_t words = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view line = LineAt(text, pos);
        if (!line.empty()) {
            if (line < previous) {
                sorted = false;
                break;
            }
            if (words % index.stride == 0) {
                index.offsets.push_back(static_cast<std::uint32_t>(pos));
                index.keys.push_back(Key(line));
            }
            previous = line;
            ++words;
        }
        pos += line.size() + 1;
    }
    if (sorted) {
        index.wordCount = words;
        return index;
    }
    // Out of order: every line, sorted by text.
    std::vector<std::uint32_t> all;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view line = LineAt(text, pos);
        if (!line.empty()) all.push_back(static_cast<std::uint32_t>(pos));
        pos += line.size() + 1;
    }
    std::sort(all.begin(), all.end(),
              [&](std::uint32_t x, std::uint32_t y) { return LineAt(text, x) < LineAt(text, y); });
    index.stride = 1;
    index.wordCount = all.size();
    index.offsets = std::move(all);
    index.keys.clear();
    for (const std::uint32_t offset : index.offsets) index.keys.push_back(Key(LineAt(text, offset)));
    return index;
}

std::string DictionaryIndex::Serialize(std::string_view text) const {
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.probe = ByteOrderProbe;
    header.version = FormatVersion;
    header.textSize = text.size();
    header.textHash = TextHash(text);
    header.wordCount = wordCount;
    header.stride = stride;
    header.entries = static_cast<std::uint32_t>(offsets.size());
    std::string payload(offsets.size() * 4 + keys.size() * 8, '\0');
    std::memcpy(payload.data(), offsets.data(), offsets.size() * 4);
    std::memcpy(payload.data() + offsets.size() * 4, keys.data(), keys.size() * 8);
    header.payloadHash = TextHash(payload);
    std::string file(sizeof header, '\0');
    std::memcpy(file.data(), &header, sizeof header);
    return file + payload;
}

std::optional<DictionaryIndex> DictionaryIndex::Parse(std::string_view file, std::string_view text, std::string* why) {
    const auto fail = [&](const char* reason) -> std::optional<DictionaryIndex> {
        if (why) *why = reason;
        return std::nullopt;
    };
    Header header;
    if (file.size() < sizeof header) return fail("the index file is too short");
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0) return fail("not an index file");
    if (header.probe != ByteOrderProbe || header.version != FormatVersion) return fail("an index of another format");
    if (header.textSize != text.size()) return fail("the word list changed since the index was made (size)");
    const std::uint64_t entries = header.entries;
    if (header.stride < 2 || file.size() != sizeof header + entries * 12 ||
        entries != (header.wordCount + header.stride - 1) / header.stride)
        return fail("the index file is damaged");
    const std::string_view payload = file.substr(sizeof header);
    if (TextHash(payload) != header.payloadHash) return fail("the index file is damaged");
    if (TextHash(text) != header.textHash) return fail("the word list changed since the index was made");

    DictionaryIndex index;
    index.stride = header.stride;
    index.wordCount = header.wordCount;
    index.offsets.resize(entries);
    index.keys.resize(entries);
    std::memcpy(index.offsets.data(), payload.data(), entries * 4);
    std::memcpy(index.keys.data(), payload.data() + entries * 4, entries * 8);
    // The checksums tie the index to this text; this only keeps a lookup inside it whatever happens.
    for (std::size_t i = 0; i < entries; ++i)
        if (index.offsets[i] >= text.size() || (i > 0 && index.offsets[i] <= index.offsets[i - 1]))
            return fail("the index file is damaged");
    return index;
}

bool DictionaryIndex::EntryNotAfter(std::string_view text, std::size_t entry, std::uint64_t key,
                                    std::string_view word) const {
    if (keys[entry] != key) return keys[entry] < key;
    return LineAt(text, offsets[entry]) <= word;
}

bool DictionaryIndex::Contains(std::string_view text, std::string_view word) const {
    if (offsets.empty() || word.empty()) return false;
    const std::uint64_t key = Key(word);
    // The last indexed word not after the word: its block is the only place the word can be.
    std::size_t low = 0, high = offsets.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (EntryNotAfter(text, mid, key, word))
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0) return false;
    std::size_t pos = offsets[low - 1];
    for (std::uint32_t seen = 0; seen < stride && pos < text.size();) {
        const std::string_view line = LineAt(text, pos);
        pos += line.size() + 1;
        if (line.empty()) continue;
        if (line == word) return true;
        if (line > word) return false;
        ++seen;
    }
    return false;
}

}  // namespace Core::Logic
