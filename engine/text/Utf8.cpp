/*
 * Converts between UTF-8 bytes and code points. DecodeOne is the one reader: Decode, IsValid,
 * CodePointCount and SplitCharacters loop over it, so they agree on where each character starts
 * and what is ill-formed. AppendCodePoint is the one writer, and Reverse is a full decode followed
 * by a full encode.
 */
#include "engine/text/Utf8.h"

#include <algorithm>
#include <utility>

namespace Engine::Utf8 {

namespace {

constexpr bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// Reads one code point at `pos` and moves `pos` past it. On ill-formed input it consumes the
// longest prefix that could still have begun a well-formed sequence (at least one byte), and
// reports it as `valid = false`.
char32_t DecodeOne(std::string_view text, std::size_t& pos, bool& valid) {
    // Where char is signed, a byte such as 0x9F would compare as negative and fail the range
    // checks below.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(pos);
    valid = true;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }

    std::size_t length = 0;
    char32_t value = 0;
    // The allowed range of the second byte is narrower after some leads: that is what rules out
    // overlong forms, surrogates and values above U+10FFFF.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. They fall
    // to the last branch with stray continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 9F BF would give U+07FF, which fits in two bytes.
        if (lead == 0xE0) secondMin = 0xA0;
        // ED A0 80 would give U+D800, the first surrogate.
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        ++pos;
        valid = false;
        return ReplacementCharacter;
    }

    std::size_t next = pos + 1;
    for (std::size_t i = 1; i < length; ++i, ++next) {
        const bool inRange = next < text.size() &&
                             (i == 1 ? (at(next) >= secondMin && at(next) <= secondMax) : IsContinuation(at(next)));
        if (!inRange) {
            // Stops at the offending byte, not past it, so that byte is read again as a lead: E2
            // 82 41 gives one replacement and then "A".
            pos = next;
            valid = false;
            return ReplacementCharacter;
        }
        // Each further byte adds six bits: for C4 9F the lead leaves 4, and (4 << 6) | 0x1F is
        // 0x11F, "ğ".
        value = (value << 6) | (at(next) & 0x3F);
    }
    pos = next;
    return value;
}

}  // namespace

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(utf8.size());
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeOne(utf8, pos, valid));
    return out;
}

void AppendCodePoint(std::string& out, char32_t codePoint) {
    if (codePoint > MaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = ReplacementCharacter;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // U+011F becomes 0xC0 | 4 = C4, then 0x80 | 0x1F = 9F.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    // Only a lower bound: code points from 0x80 up take two to four bytes.
    out.reserve(codePoints.size());
    for (const char32_t codePoint : codePoints) AppendCodePoint(out, codePoint);
    return out;
}

bool IsValid(std::string_view utf8) {
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Each call sets valid afresh, so it has to be tested before the next one.
        DecodeOne(utf8, pos, valid);
        if (!valid) return false;
    }
    return true;
}

std::size_t CodePointCount(std::string_view utf8) {
    std::size_t count = 0;
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) DecodeOne(utf8, pos, valid);
    return count;
}

std::string Reverse(std::string_view utf8) {
    std::u32string codePoints = Decode(utf8);
    std::reverse(codePoints.begin(), codePoints.end());
    return Encode(codePoints);
}

std::vector<std::string> SplitCharacters(std::string_view utf8) {
    std::vector<std::string> out;
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::string piece;
        // Encoding the decoded value, not copying the source bytes, turns an ill-formed run into
        // the three bytes of ReplacementCharacter.
        AppendCodePoint(piece, DecodeOne(utf8, pos, valid));
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace Engine::Utf8
