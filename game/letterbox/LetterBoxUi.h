#pragma once

#include <string>

#include "core/models/BoardIndex.h"
#include "core/models/Letter.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "game/letterbox/LetterBoxTheme.h"

namespace Engine {
class Collider2D;
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Trail;
}  // namespace Engine

namespace GameSystem::UI::LetterBox {

class LetterBoxAnimator;

// One cell of the live board: a chunky rounded square (a bright face over a darker lip, with a
// soft shadow under the bottom row) showing one letter picture. It knows its cell on the board,
// the identity of the letter it carries and how to show the states of play.
//
// Units: the board lays its cells out in canvas units. A cell's node is boxSize x boxSize with its
// pivot in the middle and its anchors at the board's lower-left corner, so its anchored position
// is the cell centre measured from the board's corner. Its world position (for the swipe and the
// autoplay bot) is GetCenterPosition(), the node's WorldPosition().
class LetterBoxUi : public Engine::Component {
public:
    // Drawing orders, relative to the base order, of the parts of a cell (all on the "LetterBox"
    // layer). A selected cell draws from base + 1, above its neighbours.
    static constexpr int TopOffset = 0;
    static constexpr int MainOffset = 2;
    static constexpr int TouchOffset = 3;
    static constexpr int LetterOffset = 7;
    static constexpr int ShadowOrder = 0;
    static constexpr int DefaultBaseOrder = 1;
    static constexpr int HighlightBaseOrder = 12;
    static constexpr int RevealOverlayOrder = 11;
    static constexpr float CreationScale = 0.01f;

    // ---- the cell's parts (built by Create) ----
    // Holds every picture. Pops and pulses scale it, not the cell, so the touch area on the
    // cell stays exactly one cell and never reaches over a neighbour.
    Engine::Node* visual = nullptr;
    Engine::Image* letterImage = nullptr;
    Engine::Image* backgroundImage = nullptr;     // the face
    Engine::Image* topBackgroundImage = nullptr;  // the lip under it
    Engine::Image* shadowImage = nullptr;
    Engine::Image* revealImage = nullptr;
    Engine::Image* touchImage = nullptr;
    // A shape over the face that tells its state without colour: the selection's outline, the
    // hint's dashed frame and star, the extra word's tick.
    Engine::Image* markImage = nullptr;
    Engine::Image* backgroundImageShine = nullptr;
    Engine::ParticleEmitter* revealParticleEmitter = nullptr;
    Engine::ParticleEmitter* explosionParticleEmitter = nullptr;
    Engine::Trail* trailRenderer = nullptr;
    LetterBoxAnimator* letterBoxAnimator = nullptr;
    Engine::FadeGroup* group = nullptr;
    Engine::Collider2D* touchArea = nullptr;

    // ---- state ----
    Core::Models::BoardIndex boardIndex;
    int row = 0;  // copies taken when the position is set; moves do not update them
    int col = 0;
    Core::Models::Letter letterData;
    bool isTouchable = true;
    bool isExploding = false;
    LetterBoxTheme selectedTheme;
    bool hintApplied = false;
    int baseSortOrder = -1;
    int rowMoveCount = 0;
    int columnMoveCount = 0;

    // The cell template: a new cell of boxSize x boxSize under parent (the board), at full scale
    // and with the current theme, not yet carrying a letter.
    static LetterBoxUi* Create(Engine::Node* parent, float boxSize);

    void Start() override;
    void OnDestroy() override;

    // ---- set-up and position ----
    void Initialize(const Core::Models::Letter& letter);
    void SetBoardIndex(Core::Models::BoardIndex index);
    // Square size; with animateSeconds > 0 the node grows or shrinks to it over that time.
    void SetBoxSize(float boxSize, float animateSeconds = 0.0f);
    float GetBoxSize() const { return boxSize; }
    // Takes another identity (the letter shown stays: identities only move between equal letters).
    void SetLetterData(const Core::Models::Letter& letter);
    const Core::Models::Letter& GetLetterData() const { return letterData; }
    int GetWordId() const { return letterData.wordId; }
    int GetLetterId() const { return letterData.letterId; }
    const std::string& GetLetter() const { return letterData.letter; }
    Engine::Node* GetLetterImage() const;
    // World position of the cell's centre.
    Engine::Vec2 GetCenterPosition() const;
    Core::Models::BoardIndex GetBoardIndex() const { return boardIndex; }
    int GetRow() const { return boardIndex.row; }
    int GetColumn() const { return boardIndex.column; }
    bool IsNeighbor(Core::Models::BoardIndex target) const;
    void DecreaseBoardIndexRow() { ++rowMoveCount; }
    void DecreaseBoardIndexColumn() { ++columnMoveCount; }
    // Applies the pending fall and column shift and renames the cell.
    void ShiftBoardIndex();
    // The cell's local position for its board index and size.
    Engine::Vec2 TargetLocalPosition() const;
    // Puts the cell at its place at once.
    void SnapToBoardIndex();
    // Slides the cell to its place.
    Engine::Tween Move(float duration);

    // ---- looks and animations ----
    void PopForSelection();
    void Deselect();
    void SetDefaultSprites();
    void StartIncorrectAnimation();
    // An extra word: the cell turns the extra-word colour with its tick and hops, then returns to
    // its normal look; no shake, since the word was a find.
    void StartExtraWordAnimation();
    static constexpr float ExtraWordLookSeconds = 0.7f;
    // The mark now shown ("" when none).
    std::string CurrentMark() const;
    void FlashForHint();
    void ResetHint();
    void EnableRevealPowerUp();
    bool IsRevealed() const { return revealed; }
    void SetCanvasSortingOrdersForTutorialHighlight();
    void SetLetterBoxCanvasOrders(int offset);
    void SetCanvasSortOrders(int base);
    void ShowTrailRenderer();
    // The burst of sparks an exploding cell leaves where it stood.
    void PlayExplosionSparks();
    // The cell's letter picture becomes the given node (a copy made when the original flies off).
    void SetLetterImageObject(Engine::Node* letterImageNode);
    // A copy of the letter picture (same look and size) under parent, at the picture's place on screen.
    Engine::Node* CreateLetterImageCopy(Engine::Node* parent) const;
    // Moves the letter picture under parent, keeping its place and size on screen, so that it
    // outlives the cell (a found word's letters fly on to their slot). Returns the picture.
    Engine::Node* DetachLetterImage(Engine::Node* parent);
    // Grows in from its creation scale after row x 0.1 s.
    void ShowUpAnimated();
    // At full size at once.
    void ShowUp();
    void SetTouchImage(const std::string& sprite);
    void HideTouchImage();
    void SetAsTouchable() { isTouchable = true; }
    void SetAsUntouchable() { isTouchable = false; }
    bool IsTouchable() const { return isTouchable; }
    void SetShadowVisible(bool visible);
    bool IsShadowVisible() const;
    // Whole-cell opacity (the shuffle dims the board) and the letter's own opacity (tutorials).
    void SetGroupAlpha(float alpha);
    float GetGroupAlpha() const;
    void SetLetterAlpha(float alpha);
    void SetLetterColor(Engine::Color color);
    // Names of the sprites on show, for tests and the debug dump.
    const std::string& CurrentMainSprite() const;
    const std::string& CurrentTopSprite() const;

    void SetTheme(const LetterBoxTheme& theme);
    void ThemeChanged();

private:
    void RestoreSortOrders();
    void ShowSprites(const std::string& main, const std::string& top);
    void ApplyName();
    void PlayShine();
    void ShowMark(const std::string& sprite);

    float boxSize = 150.0f;
    bool subscribed = false;
    bool revealed = false;
    Engine::Tween scaleTween;
    Engine::Tween popTween;
    Engine::Tween moveTween;
    Engine::Tween sizeTween;
    Engine::Sequence shineTween;
    Engine::Sequence revealTween;
};

}  // namespace GameSystem::UI::LetterBox
