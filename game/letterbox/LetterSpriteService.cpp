/*
 * Turns a letter into the resource path of its picture in three steps: upper-case it by a
 * culture's rules, find the picture name for that capital, then find the file for that name. One
 * constant table serves both lookups. An empty string means "no picture" and passes through the
 * remaining steps unchanged, so callers need to test just the final path. The level check runs the
 * same steps, so it accepts exactly the characters for which a path can be built.
 */
#include "game/letterbox/LetterSpriteService.h"

#include <array>
#include <utility>

#include "core/localization/LanguageManager.h"
#include "engine/core/Printer.h"
#include "engine/text/Utf8.h"

namespace GameSystem::UI::LetterBox {

namespace {

// One row of the table. PictureName searches by upper and PicturePath by name, so both must stay
// unique; "Ç" gives "ç", which gives the file "c-cedilla". The views point at string literals,
// which live as long as the program.
struct Picture {
    std::string_view upper;
    std::string_view name;
    std::string_view file;
};

// File names stay ASCII so the asset tree survives any archive tool.
constexpr std::array<Picture, 32> kPictures = {{
    {"A", "a", "a"},         {"B", "b", "b"},        {"C", "c", "c"},         {"Ç", "ç", "c-cedilla"}, {"D", "d", "d"},
    {"E", "e", "e"},         {"F", "f", "f"},        {"G", "g", "g"},         {"Ğ", "ğ", "g-breve"},   {"H", "h", "h"},
    {"I", "ı", "i-dotless"}, {"İ", "i", "i-dotted"}, {"J", "j", "j"},         {"K", "k", "k"},         {"L", "l", "l"},
    {"M", "m", "m"},         {"N", "n", "n"},        {"O", "o", "o"},         {"Ö", "ö", "o-umlaut"},  {"P", "p", "p"},
    {"R", "r", "r"},         {"S", "s", "s"},        {"Ş", "ş", "s-cedilla"}, {"T", "t", "t"},         {"U", "u", "u"},
    {"Ü", "ü", "u-umlaut"},  {"V", "v", "v"},        {"Y", "y", "y"},         {"Z", "z", "z"},         {"Q", "q", "q"},
    {"X", "x", "x"},         {"W", "w", "w"},
}};

}  // namespace

LetterSpriteService& LetterSpriteService::Instance() {
    static LetterSpriteService service;
    return service;
}

std::string LetterSpriteService::GetSpriteByLetter(std::string_view letter) const {
    return SpriteForLetter(letter, Core::Localization::LanguageManager::GetCultureInfo());
}

std::string LetterSpriteService::SpriteForLetter(std::string_view letter,
                                                 const Core::Localization::CultureInfo& culture) {
    // The culture decides between the two i pictures: with Turkish casing "i" becomes "İ" and ends
    // at i-dotted, while a culture that maps "i" to "I" ends at i-dotless.
    return PicturePath(PictureName(culture.ToUpper(letter)));
}

std::string LetterSpriteService::PictureName(std::string_view upperCaseLetter) {
    // The comparison is exact, so a lower-case letter finds nothing here; upper-casing is the
    // caller's job.
    for (const Picture& p : kPictures)
        if (p.upper == upperCaseLetter) return std::string(p.name);
    return {};
}

std::string LetterSpriteService::PicturePath(std::string_view pictureName) {
    if (pictureName.empty()) return {};
    for (const Picture& p : kPictures)
        if (p.name == pictureName) return std::string(LettersFolder) + std::string(p.file);
    return {};
}

const std::vector<std::string>& LetterSpriteService::PictureNames() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Picture& p : kPictures) out.emplace_back(p.name);
        return out;
    }();
    return names;
}

bool LetterSpriteService::TestAllPuzzleCharacters(const std::vector<Core::Models::Level>& levels,
                                                  const Core::Localization::CultureInfo& culture) {
    bool passed = true;
    for (const Core::Models::Level& level : levels) {
        for (const std::string& word : level.words) {
            for (const std::string& character : Engine::Utf8::SplitCharacters(word)) {
                if (!SpriteForLetter(character, culture).empty()) continue;
                Engine::Printer::Print("ERROR ON WORD: " + word + " FOR LEVEL: " + std::to_string(level.levelId),
                                       Engine::Color::Hex(0xFF5A5F));
                passed = false;
                // Leaves this word at its first character without a picture, so a word gives at
                // most one line; the remaining words are still checked.
                break;
            }
        }
    }
    Engine::Printer::Print(passed ? "TEST PASSED FOR ALL LEVEL WORDS!" : "TEST FAILED FOR LEVEL WORDS!!!",
                           passed ? Engine::Color::Hex(0x3DD68C) : Engine::Color::Hex(0xFF5A5F));
    return passed;
}

}  // namespace GameSystem::UI::LetterBox
