#pragma once

#include <string>

#include "core/enums/GameLanguage.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The look every dialog shares: a dim layer, a white rounded card on a soft shadow, a coloured
// title band and a round close button on the card's corner.
namespace DialogKit {

inline constexpr float kCardRadius = 56.0f;
inline constexpr float kBandHeight = 150.0f;

struct Frame {
    Engine::Node* root = nullptr;   // full screen; carries the fade handler
    Engine::Node* panel = nullptr;  // the card
    Engine::Node* body = nullptr;   // the card below the band
    Engine::Node* band = nullptr;
    Engine::Text* title = nullptr;
    Engine::Button* closeButton = nullptr;  // null without one
    DialogFadeInOutHandler* fader = nullptr;
};

// A dialog root named name with its card of cardSize in the middle of the screen.
Frame MakeDialog(Engine::Node* parent, const std::string& name, Engine::Vec2 cardSize, const std::string& title,
                 bool withCloseButton = true);

// Fades the dialog out and then closes it as the current dialog.
void CloseDialog(DialogFadeInOutHandler* fader);

// A round coral button with a white cross.
Engine::Button* MakeCloseButton(Engine::Node* parent, Engine::Vec2 position, float size = 112.0f);

// A rounded coloured tile with a white glyph on it; returns the glyph.
Engine::Image* MakeIconTile(Engine::Node* parent, const std::string& name, const std::string& sprite,
                            Engine::Vec2 position, float size, Engine::Color color);

// The language's flag in a rounded frame.
Engine::Node* MakeFlag(Engine::Node* parent, const std::string& name, Enums::GameLanguage language,
                       Engine::Vec2 position, float size);
// "Sprites/Ui/FlagTurkish" or "Sprites/Ui/FlagEnglish".
std::string FlagSprite(Enums::GameLanguage language);
// "Türkçe" or "English": each language is named in its own words.
std::string LanguageName(Enums::GameLanguage language);

// A wide rounded option row (the language choices): a pale fill that darkens a little when pressed.
Engine::Button* MakeOptionRow(Engine::Node* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size);

}  // namespace DialogKit
}  // namespace Core::Ui
