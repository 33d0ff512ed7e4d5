/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time through a
 * 24-bit group. The decode table is derived from the encode alphabet, so the two directions cannot
 * disagree. Decoding first strips whitespace, then checks the length and padding, and gives up at
 * the first bad character.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace Engine::Crypto {
namespace {

// A character's index is its 6-bit value, so the order is part of the format.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Runs at compile time. Entries left at -1 mark characters outside the alphabet, '=' included,
// which is how the decoder notices misplaced padding.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

std::string Base64Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // For example 4D 61 6E splits into 19, 22, 5, 46 and becomes "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // One leftover byte fills two characters, the second padded with zero bits: 4D gives 19 and
    // 16, so "TQ==".
    if (rest == 1) {
        const uint32_t v = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text, std::string* error) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) compact += c;

    // Measured without whitespace. Empty text passes and decodes to an empty buffer.
    if (compact.size() % 4 != 0) {
        SetError(error, "Base64 text length " + std::to_string(compact.size()) + " is not a multiple of 4");
        return std::nullopt;
    }
    size_t padding = 0;
    // The length check guarantees at least four characters here, so size() - 2 is valid. At most
    // two '=' count as padding; a third reaches the table lookup and is rejected.
    if (!compact.empty() && compact.back() == '=') padding = compact[compact.size() - 2] == '=' ? 2 : 1;

    Bytes out;
    out.reserve(compact.size() / 4 * 3);
    for (size_t block = 0; block < compact.size(); block += 4) {
        const bool last = block + 4 == compact.size();
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = compact[block + k];
            // With padding 2, positions 2 and 3 of the last block are skipped; '=' anywhere else
            // is an error.
            const bool isPad = last && k >= 4 - padding;
            if (isPad) {
                // Shifts in zeros so the real bits still end up at the top of the 24-bit group.
                v <<= 6;
                continue;
            }
            // The cast matters where char is signed: a byte above 127 would otherwise index below
            // the table.
            const int8_t d = kDecode[static_cast<uint8_t>(c)];
            if (d < 0) {
                // The reported position counts characters after whitespace removal, not in the
                // caller's text.
                SetError(error, c == '=' ? "Base64 padding '=' in the middle of the text"
                                         : "Base64 text holds a character outside the alphabet at position " +
                                               std::to_string(block + k));
                return std::nullopt;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // Each '=' drops one output byte: "TQ==" gives v = 0x4D0000 and just the byte 4D.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (!last || padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (!last || padding < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace Engine::Crypto
