#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers the level checkers share: the game's alphabet and the wording of findings.
namespace GameSystem::LevelCheck {

// The letters a board can show: the 29 Turkish letters and Q, W, X for English.
bool IsAlphabetLetter(char32_t c);
bool IsEnglishOnlyLetter(char32_t c);
bool IsCombiningMark(char32_t c);

std::string Trim(std::string_view text);
// "U+00E7"
std::string CodePointName(char32_t c);
// "A, B, C"
std::string JoinWords(const std::vector<std::string>& words);
// 0.0123 -> "1.23%"
std::string Percent(double rate);
// The whole file, or none with `error` (when given) saying why.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace GameSystem::LevelCheck
