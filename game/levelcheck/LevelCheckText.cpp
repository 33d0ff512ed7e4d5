/*
 * Tests single code points against the board alphabet and formats or reads plain text; the
 * functions work on their arguments alone and share nothing but a constant letter table.
 */
#include "game/levelcheck/LevelCheckText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace GameSystem::LevelCheck {

namespace {

constexpr char32_t AlphabetLetters[] = {U'A', U'B', U'C', U'Ç', U'D', U'E', U'F', U'G', U'Ğ', U'H', U'I',
                                        U'İ', U'J', U'K', U'L', U'M', U'N', U'O', U'Ö', U'P', U'Q', U'R',
                                        U'S', U'Ş', U'T', U'U', U'Ü', U'V', U'W', U'X', U'Y', U'Z'};

}  // namespace

bool IsAlphabetLetter(char32_t c) {
    return std::find(std::begin(AlphabetLetters), std::end(AlphabetLetters), c) != std::end(AlphabetLetters);
}

bool IsEnglishOnlyLetter(char32_t c) {
    return c == U'Q' || c == U'W' || c == U'X';
}

// Catches an accent stored as its own code point, such as C followed by U+0327, which looks like Ç
// but is two code points.
bool IsCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string CodePointName(char32_t c) {
    // Holds U+, up to eight hex digits and the terminator, 11 characters at most.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ", ";
        text += word;
    }
    return text;
}

std::string Percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", rate * 100.0);
    return text;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, not nullopt, so callers can tell it from a file that
    // would not open.
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text.str();
}

}  // namespace GameSystem::LevelCheck
