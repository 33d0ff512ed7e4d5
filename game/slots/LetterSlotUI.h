#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace GameSystem::Slot::UI {

// One letter place of a word slot: a small rounded tile. Empty it is a soft translucent tile in
// the theme's word-slot colour; filled (the word was found, or a hint showed the letter) it takes
// the board cells' own face and lip, so a found letter looks like the cell it came from.
//
// The place is edge x edge with its pivot in the middle; the flying letter picture of a found
// word becomes its child and comes to rest in the middle.
class LetterSlotUI : public Engine::Component {
public:
    // Drawing orders on the "Default" layer: the tile under the hint text under the letter picture.
    static constexpr int BackgroundOrder = 3;
    static constexpr int TextOrder = 4;
    static constexpr int LetterOrder = 6;
    // Share of the theme's word-slot colour an empty tile shows: the background glows through, but
    // the tile keeps a contrast of 3:1 or more against it.
    static constexpr float EmptyTileAlpha = 0.72f;
    // The tile is a little smaller than its place, so neighbouring tiles stand apart.
    static constexpr float TileInset = 0.06f;

    Engine::FadeGroup* fadeGroup = nullptr;
    Engine::Image* backgroundImage = nullptr;  // the tile: empty look, then the cell face
    Engine::Image* lipImage = nullptr;         // the cell lip under the face, shown once filled
    Engine::Image* letterImage = nullptr;      // the place's own letter picture (restored words)
    Engine::Text* letterText = nullptr;        // a hinted letter
    int wordId = -1;
    int letterId = -1;
    std::string letter;

    // A new empty place of edge x edge under parent.
    static LetterSlotUI* Create(Engine::Node* parent, float edgeSize);

    void Start() override;
    void OnDestroy() override;

    void Initialize(int wordIdIn, int letterIdIn, std::string letterIn, float edgeSize);
    // The empty look in the given colour, with dark text.
    void SetTheme(Engine::Color emptyPlaceColor);
    // The filled look: the tile takes the theme's cell picture. With the brain system the
    // word's bar carries its letters instead, so the tile is switched off (unless keepTile).
    void ChangeSprite(bool keepTile = false);
    // The place's own picture of its letter, shown at once at local x offset (a restored word).
    void ShowLetter(float offsetX);
    // A hint: the letter as text on a filled tile.
    void ShowHintedLetter();
    void HideText();
    // The landing pop: up to 1.2 and back, the tile filling on the way.
    void Pop();
    // The empty tile fades away (the word's bar takes over).
    void FadeOutBackground(float duration);
    // On a theme change: each place keeps its state and takes the new theme's look for it.
    void ThemeChanged();

    int GetWordId() const { return wordId; }
    int GetLetterId() const { return letterId; }
    const std::string& GetLetter() const { return letter; }
    bool IsFilled() const { return filled; }
    bool IsTextShown() const;
    bool IsTileShown() const;

private:
    void ApplyFilledLook();

    bool filled = false;
    bool tileKept = false;
    bool subscribed = false;
    Engine::Sequence popSequence;
};

}  // namespace GameSystem::Slot::UI
