#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Utf8 {

// Words travel through the game as UTF-8 std::string; anything that needs "characters" (letter
// boxes, reversed words, letter counts) goes through these helpers so that ğ or ş is one letter,
// not two bytes.
//
// Broken input never stops the game: every ill-formed byte sequence reads as one
// ReplacementCharacter per maximal ill-formed subpart (the usual Unicode practice), so the same
// bytes always give the same code points. Overlong forms, UTF-16 surrogates and values above
// U+10FFFF count as ill-formed.

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';
inline constexpr char32_t MaxCodePoint = U'\U0010FFFF';

// Code points of `utf8`, with ReplacementCharacter for ill-formed bytes.
std::u32string Decode(std::string_view utf8);

// UTF-8 of `codePoints`; a surrogate or a value above MaxCodePoint is written as ReplacementCharacter.
std::string Encode(std::u32string_view codePoints);

// Appends the UTF-8 of one code point (same replacement rule as Encode).
void AppendCodePoint(std::string& out, char32_t codePoint);

// True when `utf8` holds no ill-formed byte sequence.
bool IsValid(std::string_view utf8);

// Number of code points Decode would return.
std::size_t CodePointCount(std::string_view utf8);

// The text with its code points in reverse order ("ağaç" -> "çağa"); ill-formed bytes come out as
// ReplacementCharacter.
std::string Reverse(std::string_view utf8);

// One string per code point, in order ("kış" -> {"k", "ı", "ş"}).
std::vector<std::string> SplitCharacters(std::string_view utf8);

}  // namespace Engine::Utf8
