#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Level.h"

namespace GameSystem::UI::LetterBox {

// The letter pictures of the board: one per letter of the Turkish and English alphabets (32 in
// all), drawn from the game's rounded typeface by tools/assetgen/letterbox_art.py. The pictures
// are files, so the service needs no scene object; Instance() is there for callers that like one.
class LetterSpriteService {
public:
    static constexpr std::string_view LettersFolder = "Sprites/LetterBox/Letters/";

    static LetterSpriteService& Instance();

    // The picture for a letter, upper-cased with the game language's rules first; empty when the
    // alphabets have no picture for it.
    std::string GetSpriteByLetter(std::string_view letter) const;
    static std::string SpriteForLetter(std::string_view letter, const Core::Localization::CultureInfo& culture);

    // The picture's name for an upper-case letter: "a" for A, "ç" for Ç, "ı" for the dotless
    // capital I, "i" for the dotted capital İ; empty for anything else.
    static std::string PictureName(std::string_view upperCaseLetter);
    // Resource path of a named picture; empty for an unknown name.
    static std::string PicturePath(std::string_view pictureName);
    // The 32 picture names in alphabet order.
    static const std::vector<std::string>& PictureNames();

    // Debug check: every character of every level word has a picture. Writes a line per failing
    // word and a verdict to the debug log; true when all pass.
    static bool TestAllPuzzleCharacters(const std::vector<Core::Models::Level>& levels,
                                        const Core::Localization::CultureInfo& culture);
};

}  // namespace GameSystem::UI::LetterBox
