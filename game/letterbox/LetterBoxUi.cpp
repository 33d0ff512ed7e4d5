/*
 * Builds one board cell as a stack of separately sorted images with spark and trail effects, then
 * switches its pictures, marks and tweens as it is selected, refused, hinted, revealed, moved or
 * exploded. Create wires the parts, and later methods use several of them without a null check.
 * Temporary looks change sprites and raise the draw order; SetDefaultSprites brings back the
 * resting look from selectedTheme, hintApplied and baseSortOrder, which the looks share. Board
 * position is kept as an index first, and the node follows only through SnapToBoardIndex or Move.
 */
#include "game/letterbox/LetterBoxUi.h"

#include <cstdlib>

#include "core/enums/PointSystemType.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Trail.h"
#include "game/board/BoardServices.h"
#include "game/letterbox/LetterBoxAnimator.h"
#include "game/letterbox/LetterGlyphScale.h"
#include "game/letterbox/LetterSpriteService.h"

namespace GameSystem::UI::LetterBox {

namespace {

using Board::BoardServices;
using Engine::Node;
using Engine::Vec2;

constexpr Engine::DrawLayer kLayer = Engine::DrawLayer::LetterBox;

// With a zero sizeDelta the part is exactly as big as its anchor span, so it grows with the cell.
// Equal anchors give a point without size, as used for the spark emitters.
Node* Part(Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, int order) {
    Node* n = parent->CreateChild(name);
    n->SetAnchors(anchorMin, anchorMax);
    n->sizeDelta = {0, 0};
    n->anchoredPosition = {0, 0};
    n->SetSortingOverride(kLayer, order);
    return n;
}

Engine::Image* PartImage(Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, int order,
                         const std::string& sprite) {
    auto* image = Part(parent, name, anchorMin, anchorMax, order)->AddComponent<Engine::Image>(sprite);
    return image;
}

void SetOrder(Engine::Image* image, int order) {
    if (image) image->GetNode()->SetSortingOverride(kLayer, order);
}

// Moves a part of the cell under another parent where it stays exactly where and as big as it
// was: first a fixed size (the parts stretch with the cell), then the move keeping its place.
void MoveKeepingLook(Node* part, Node* parent) {
    // Size and position are read before the anchors change, since sizeDelta is measured against
    // the anchor span. Once both anchors sit at 0.5 the span is zero and sizeDelta is the full
    // size.
    Vec2 size = part->Size();
    Vec2 local = part->LocalPosition();
    part->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    part->sizeDelta = size;
    part->SetLocalPosition(local);
    part->SetParent(parent, true);
}

constexpr const char* kMarkSelected = "Sprites/LetterBox/MarkSelected";
constexpr const char* kMarkHint = "Sprites/LetterBox/MarkHint";
constexpr const char* kMarkExtra = "Sprites/LetterBox/MarkExtra";

bool IsCombo() {
    return BoardServices::Current().getPointSystemType() == Core::Enums::PointSystemType::Combo;
}

}  // namespace

LetterBoxUi* LetterBoxUi::Create(Node* parent, float size) {
    Node* node = parent->CreateChild("LetterBox");
    // Anchored to the parent's bottom left with a centred pivot, so anchoredPosition is the cell's
    // centre; TargetLocalPosition relies on this.
    node->SetAnchors({0, 0}, {0, 0});
    node->pivot = {0.5f, 0.5f};
    node->sizeDelta = {size, size};

    auto* fade = node->AddComponent<Engine::FadeGroup>();
    auto* collider = node->AddComponent<Engine::Collider2D>();
    collider->useNodeRect = true;
    auto* animator = node->AddComponent<LetterBoxAnimator>();
    auto* box = node->AddComponent<LetterBoxUi>();
    box->group = fade;
    box->touchArea = collider;
    box->letterBoxAnimator = animator;
    box->boxSize = size;

    const LetterBoxTheme theme = BoardServices::Current().currentLetterBoxTheme();
    Node* visual = node->CreateChild("Visual");
    visual->Stretch();
    box->visual = visual;
    // Wider than the cell and reaching below it: the soft pool of shade the bottom row stands on.
    box->shadowImage =
        PartImage(visual, "Shadow", {-0.22f, -0.26f}, {1.22f, 0.36f}, ShadowOrder, "Sprites/LetterBox/Shadow");
    box->topBackgroundImage =
        PartImage(visual, "Top", {0, 0}, {1, 1}, DefaultBaseOrder + TopOffset, theme.topBackgroundSprite);
    box->backgroundImage =
        PartImage(visual, "Main", {0, 0}, {1, 1}, DefaultBaseOrder + MainOffset, theme.mainBackgroundSprite);
    {
        // The hint shine sweeps across the face, clipped to the face's own shape.
        auto* mask = box->backgroundImage->GetNode()->AddComponent<Engine::Mask>();
        // The mask and the shine stay off until PlayShine needs them, and its last step turns them
        // off again.
        mask->SetEnabled(false);
        Node* shine = box->backgroundImage->GetNode()->CreateChild("Shine");
        // SetBoxSize repeats this 0.6 ratio, and the 0.55 of the trail width below, so each pair
        // must be changed together.
        shine->sizeDelta = {size * 0.6f, size};
        box->backgroundImageShine = shine->AddComponent<Engine::Image>("Sprites/LetterBox/Shine");
        shine->SetActive(false);
    }
    box->touchImage = PartImage(visual, "Touch", {0, 0}, {1, 1}, DefaultBaseOrder + TouchOffset, "");
    box->touchImage->GetNode()->SetActive(false);
    box->markImage = PartImage(visual, "Mark", {0, 0}, {1, 1}, DefaultBaseOrder + TouchOffset, "");
    box->markImage->GetNode()->SetActive(false);
    // A frame of the reveal colour around the cell, drawn behind the revealed cell's face.
    box->revealImage =
        PartImage(visual, "Reveal", {-0.09f, -0.05f}, {1.09f, 1.11f}, RevealOverlayOrder, "Sprites/LetterBox/Reveal");
    box->revealImage->GetNode()->SetActive(false);
    // The letter sits in the middle of the face, which ends a little above the cell's bottom edge.
    box->letterImage = PartImage(visual, "Letter", {0.07f, 0.12f}, {0.93f, 0.98f}, DefaultBaseOrder + LetterOffset, "");
    box->letterImage->SetEnabled(false);  // no picture until it is given a letter

    {
        // One order above the letter of a highlighted cell, so the sparks are drawn over the
        // raised face and letter.
        Node* sparks = Part(node, "RevealSparks", {0.5f, 0.5f}, {0.5f, 0.5f}, HighlightBaseOrder + LetterOffset + 1);
        auto* emitter = sparks->AddComponent<Engine::ParticleEmitter>();
        emitter->bursts = {{0.0f, 16, 1, 0.1f}};
        emitter->duration = 0.8f;
        emitter->startLifetime = {0.45f, 0.8f};
        emitter->startSpeed = {size * 1.2f, size * 2.4f};
        emitter->startSize = {size * 0.09f, size * 0.16f};
        emitter->endSize = {0.0f, 0.0f};
        emitter->startColor = Engine::Color::Hex(0xFFFFFF);
        emitter->startColor2 = Engine::Color::Hex(0xFFE27A);
        emitter->endColor = Engine::Color::Hex(0xFFC83D, 0.0f);
        emitter->drag = 1.5f;
        emitter->look = Engine::ParticleLook::Circle;
        box->revealParticleEmitter = emitter;
    }
    {
        // This order is a starting value; SetLetterBoxCanvasOrders replaces it, and the trail's,
        // when the cell is lifted for its explosion.
        Node* sparks = Part(node, "ExplosionSparks", {0.5f, 0.5f}, {0.5f, 0.5f}, 8);
        auto* emitter = sparks->AddComponent<Engine::ParticleEmitter>();
        emitter->bursts = {{0.0f, 12, 1, 0.1f}};
        emitter->duration = 0.6f;
        emitter->simulationSpace = Engine::ParticleSpace::World;
        emitter->startLifetime = {0.3f, 0.55f};
        emitter->startSpeed = {size * 1.5f, size * 3.0f};
        emitter->startSize = {size * 0.08f, size * 0.15f};
        emitter->endSize = {0.0f, 0.0f};
        emitter->startColor = Engine::Color::Hex(0xFFF3B0);
        emitter->startColor2 = Engine::Color::Hex(0xFF9A3D);
        emitter->endColor = Engine::Color::Hex(0xFF5A5F, 0.0f);
        emitter->gravity = {0.0f, -900.0f};
        emitter->look = Engine::ParticleLook::RoundedSquare;
        box->explosionParticleEmitter = emitter;
    }
    {
        Node* trail = Part(node, "Trail", {0.5f, 0.5f}, {0.5f, 0.5f}, 8);
        trail->sizeDelta = {0, 0};
        auto* ribbon = trail->AddComponent<Engine::Trail>();
        ribbon->time = 0.3f;
        ribbon->startWidth = size * 0.55f;
        ribbon->endWidth = 0.0f;
        ribbon->startColor = Engine::Color::Hex(0xFFE27A, 0.85f);
        ribbon->endColor = Engine::Color::Hex(0xFF7A45, 0.0f);
        // Stays off until ShowTrailRenderer, so ordinary moves of the cell leave no ribbon.
        ribbon->SetEnabled(false);
        box->trailRenderer = ribbon;
    }

    // Must come after the images are wired, because SetTheme uses both backgrounds and the letter
    // unchecked. It also records the first baseSortOrder.
    box->SetTheme(theme);
    return box;
}

void LetterBoxUi::Start() {
    HideTouchImage();
    // The flag prevents a second subscription and stays false when there is no publisher, so
    // OnDestroy unsubscribes only what was really subscribed.
    if (!subscribed)
        if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
            hub->NotifyOnLetterBoxThemeChangedObservers.Subscribe(this, &LetterBoxUi::ThemeChanged);
            subscribed = true;
        }
}

void LetterBoxUi::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnLetterBoxThemeChangedObservers.Unsubscribe(this, &LetterBoxUi::ThemeChanged);
    subscribed = false;
}

// ---------------------------------------------------------------- set-up and position

void LetterBoxUi::Initialize(const Core::Models::Letter& letter) {
    // Stored before ApplyName, which builds the node's name from it.
    letterData = letter;
    std::string sprite = LetterSpriteService::Instance().GetSpriteByLetter(letter.letter);
    letterImage->SetSprite(sprite);
    // An empty sprite name means there is no picture for the letter, so the image is switched off.
    letterImage->SetEnabled(!sprite.empty());
    const float glyph = LetterGlyphScale();
    letterImage->GetNode()->localScale = {glyph, glyph};
    SetTheme(BoardServices::Current().currentLetterBoxTheme());
    ApplyName();
}

// Changes the data and the node's name only; the picture on the face stays, unlike in Initialize.
void LetterBoxUi::SetLetterData(const Core::Models::Letter& letter) {
    letterData = letter;
    ApplyName();
}

// Records the place without moving the node, so SnapToBoardIndex or Move has to follow for the
// cell to appear there. Row 0 is the bottom row, the one with a shadow.
void LetterBoxUi::SetBoardIndex(Core::Models::BoardIndex index) {
    boardIndex = index;
    row = index.row;
    col = index.column;
    SetShadowVisible(index.row == 0);
    ApplyName();
}

void LetterBoxUi::SetBoxSize(float size, float animateSeconds) {
    boxSize = size;
    // An older resize still running would keep writing its own size over the new one.
    sizeTween.Kill();
    if (animateSeconds > 0.0f)
        sizeTween = Engine::TweenSize(GetNode(), {size, size}, animateSeconds).SetEase(Engine::Ease::InOutQuad);
    else
        GetNode()->sizeDelta = {size, size};
    // The shine and the trail take the new size at once, even when the cell itself grows over
    // time. The cell's position is not touched, although TargetLocalPosition now gives another
    // result.
    if (backgroundImageShine) backgroundImageShine->GetNode()->sizeDelta = {size * 0.6f, size};
    if (trailRenderer) trailRenderer->startWidth = size * 0.55f;
}

Node* LetterBoxUi::GetLetterImage() const {
    return letterImage ? letterImage->GetNode() : nullptr;
}

Vec2 LetterBoxUi::GetCenterPosition() const {
    return GetNode()->WorldPosition();
}

// Row and column distances are added, so only cells sharing a side count. From row 2, column 3,
// the cell at row 2, column 4 gives 1 and is a neighbour; row 3, column 4 gives 2, and the cell
// itself gives 0.
bool LetterBoxUi::IsNeighbor(Core::Models::BoardIndex target) const {
    return std::abs(target.row - boardIndex.row) + std::abs(target.column - boardIndex.column) == 1;
}

// Applies the gathered move counts to the index: row 5 with a rowMoveCount of 2 becomes row 3. The
// counts are then zeroed so that a second call does not shift the cell again. The node stays put
// until Move or SnapToBoardIndex.
void LetterBoxUi::ShiftBoardIndex() {
    boardIndex.row -= rowMoveCount;
    boardIndex.column -= columnMoveCount;
    rowMoveCount = 0;
    columnMoveCount = 0;
    ApplyName();
}

// The half added to each index gives the centre of the cell rather than its corner. With a boxSize
// of 100, column 2 in row 0 gives (250, 50).
Vec2 LetterBoxUi::TargetLocalPosition() const {
    return {boxSize * (static_cast<float>(boardIndex.column) + 0.5f),
            boxSize * (static_cast<float>(boardIndex.row) + 0.5f)};
}

void LetterBoxUi::SnapToBoardIndex() {
    // A move still running would pull the cell away from the place set below.
    moveTween.Kill();
    GetNode()->anchoredPosition = TargetLocalPosition();
    SetShadowVisible(boardIndex.row == 0);
}

Engine::Tween LetterBoxUi::Move(float duration) {
    // The shake and the move both write the anchored position, so the shake ends first, which also
    // returns the cell to its resting x.
    if (letterBoxAnimator) letterBoxAnimator->StopShake();
    moveTween.Kill();
    // Leaving the bottom row: the shadow goes at once; arriving there, it shows on landing.
    if (boardIndex.row != 0) SetShadowVisible(false);
    const bool fallingWords = BoardServices::Current().isFallingWordsMechanics();
    // With falling words each row starts 0.04 s after the one below it: row 0 at once, row 3 after
    // 0.12 s.
    const float delay = fallingWords ? static_cast<float>(boardIndex.row) * 0.04f : 0.0f;
    // The landing step reads boardIndex when the move ends, so the shadow fits the row the cell
    // has by then.
    moveTween = Engine::TweenAnchorPos(GetNode(), TargetLocalPosition(), duration)
                    .SetEase(Engine::Ease::InOutQuad)
                    .SetDelay(delay)
                    .OnComplete([this] { SetShadowVisible(boardIndex.row == 0); });
    return moveTween;
}

// ---------------------------------------------------------------- looks

void LetterBoxUi::SetCanvasSortOrders(int base) {
    // An exploding cell in Combo keeps the orders from SetLetterBoxCanvasOrders. Without this
    // check a theme change or a return to the default look would drop it back among the other
    // cells.
    if (isExploding && IsCombo()) return;
    SetOrder(topBackgroundImage, base + TopOffset);
    SetOrder(backgroundImage, base + MainOffset);
    SetOrder(touchImage, base + TouchOffset);
    SetOrder(markImage, base + TouchOffset);
    SetOrder(letterImage, base + LetterOffset);
}

void LetterBoxUi::RestoreSortOrders() {
    // A value of -1 means that no base has been recorded, so the present orders are left alone.
    if (baseSortOrder != -1) SetCanvasSortOrders(baseSortOrder);
}

void LetterBoxUi::ShowSprites(const std::string& main, const std::string& top) {
    backgroundImage->SetSprite(main);
    topBackgroundImage->SetSprite(top);
}

void LetterBoxUi::SetTheme(const LetterBoxTheme& theme) {
    // The whole theme is kept because the later looks take their hint, selected and wrong pictures
    // from it.
    selectedTheme = theme;
    ShowSprites(theme.mainBackgroundSprite, theme.topBackgroundSprite);
    backgroundImage->SetColor(theme.backgroundDefaultColor);
    topBackgroundImage->SetColor(theme.backgroundTopDefaultColor);
    // The letter's present alpha is carried over, so a theme change does not make a faded letter
    // visible again.
    letterImage->SetColor(theme.textColor.WithAlpha(letterImage->GetAlpha()));
    // A revealed cell keeps drawing above its neighbours, or its reveal frame would cover it.
    SetCanvasSortOrders(revealed ? HighlightBaseOrder : DefaultBaseOrder);
    // The base is read back from the top background, which was just given base + TopOffset. During
    // a Combo explosion those orders were not applied, and reading them would record the
    // explosion's order as the base.
    if (!(isExploding && IsCombo())) baseSortOrder = topBackgroundImage->GetNode()->SortingOrder() - TopOffset;
}

void LetterBoxUi::ThemeChanged() {
    SetTheme(BoardServices::Current().currentLetterBoxTheme());
}

// A hinted cell rests in its hint pictures and mark, not the plain ones, until ResetHint clears
// hintApplied.
void LetterBoxUi::SetDefaultSprites() {
    RestoreSortOrders();
    HideTouchImage();
    if (hintApplied)
        ShowSprites(selectedTheme.hintBackgroundSprite, selectedTheme.hintTopSprite);
    else
        ShowSprites(selectedTheme.mainBackgroundSprite, selectedTheme.topBackgroundSprite);
    ShowMark(hintApplied ? kMarkHint : "");
}

// An empty name hides the mark, so callers use ShowMark("") to clear it.
void LetterBoxUi::ShowMark(const std::string& sprite) {
    if (!markImage) return;
    markImage->SetSprite(sprite);
    markImage->GetNode()->SetActive(!sprite.empty());
}

// A hidden mark reads as an empty string, whatever sprite it last had.
std::string LetterBoxUi::CurrentMark() const {
    return markImage && markImage->GetNode()->ActiveSelf() ? markImage->GetSprite() : std::string();
}

void LetterBoxUi::StartExtraWordAnimation() {
    RestoreSortOrders();
    HideTouchImage();
    ShowMark(kMarkExtra);
    // The base is recorded before the cell is raised, so that RestoreSortOrders has an order to
    // return to. It is not changed by the raise, so repeated calls do not climb higher.
    if (baseSortOrder == -1) baseSortOrder = topBackgroundImage->GetNode()->SortingOrder() - TopOffset;
    SetCanvasSortOrders(baseSortOrder + 1);
    popTween.Kill();
    Node* node = visual;
    // The last step may come after the cell is gone, so it checks this reference before using the
    // cell.
    Engine::Ref<LetterBoxUi> self(this);
    auto hop = Engine::MakeSequence(node);
    // The two scalings take 0.12 + 0.22 = 0.34 s. The pause is shortened by that much, so the
    // default look returns after ExtraWordLookSeconds in all.
    hop.Append(Engine::TweenScale(node, {1.18f, 1.18f}, 0.12f).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::TweenScale(node, {1.0f, 1.0f}, 0.22f).SetEase(Engine::Ease::OutBack))
        .AppendInterval(ExtraWordLookSeconds - 0.34f)
        .AppendCallback([self] {
            if (self) self->SetDefaultSprites();
        });
    popTween = hop;
}

void LetterBoxUi::PopForSelection() {
    // With falling words the cell keeps its pictures and mark, and selection shows only as the
    // raised order and the pop.
    if (!BoardServices::Current().isFallingWordsMechanics()) {
        ShowSprites(selectedTheme.selectedBackgroundSprite, selectedTheme.selectedTopSprite);
        ShowMark(kMarkSelected);
    }
    if (baseSortOrder == -1) baseSortOrder = topBackgroundImage->GetNode()->SortingOrder() - TopOffset;
    SetCanvasSortOrders(baseSortOrder + 1);
    // Ending the earlier pop also drops its remaining steps, among them the extra-word hop's
    // return to the default look, which would otherwise wipe out the selection.
    popTween.Kill();
    Node* node = visual;
    auto pop = Engine::MakeSequence(node);
    pop.Append(Engine::TweenScale(node, {1.15f, 1.15f}, 0.1f).SetEase(Engine::Ease::InSine))
        .Append(Engine::TweenScale(node, {1.0f, 1.0f}, 0.08f).SetEase(Engine::Ease::InSine));
    popTween = pop;
}

void LetterBoxUi::Deselect() {
    SetDefaultSprites();
}

void LetterBoxUi::StartIncorrectAnimation() {
    RestoreSortOrders();
    HideTouchImage();
    ShowSprites(selectedTheme.wrongBackgroundSprite, selectedTheme.wrongTopSprite);
    ShowMark("");
    // The wrong look lasts until the shake has finished and called back. With the animator
    // switched off no shake is started, and the cell goes straight to its default look.
    if (letterBoxAnimator && letterBoxAnimator->IsActiveAndEnabled())
        letterBoxAnimator->Shake([this] { SetDefaultSprites(); });
    else
        SetDefaultSprites();
}

void LetterBoxUi::FlashForHint() {
    // A cell already hinted does not flash again until ResetHint.
    if (hintApplied) return;
    ShowSprites(selectedTheme.hintBackgroundSprite, selectedTheme.hintTopSprite);
    hintApplied = true;
    ShowMark(kMarkHint);
    PlayShine();
    popTween.Kill();
    Node* node = visual;
    auto pulse = Engine::MakeSequence(node);
    pulse.Append(Engine::TweenScale(node, {1.1f, 1.1f}, 0.1f)).Append(Engine::TweenScale(node, {1.0f, 1.0f}, 0.1f));
    popTween = pulse;
}

void LetterBoxUi::PlayShine() {
    if (!backgroundImageShine) return;
    Node* main = backgroundImage->GetNode();
    Node* shine = backgroundImageShine->GetNode();
    auto* mask = main->GetComponent<Engine::Mask>();
    // The old sweep is ended before the mask goes on, or its last step could hide the shine in the
    // middle of the new sweep.
    shineTween.Kill();
    if (mask) mask->SetEnabled(true);
    shine->SetActive(true);
    // The sweep runs from 0.9 of a cell on one side to 0.9 on the other: with a boxSize of 100,
    // from -90 to 90 in 0.45 s.
    shine->anchoredPosition = {-boxSize * 0.9f, 0.0f};
    // The mask and the shine are separate objects, so the last step checks each for itself before
    // switching it off.
    Engine::Ref<Engine::Mask> maskRef(mask);
    Engine::Ref<Node> shineRef(shine);
    shineTween = Engine::MakeSequence(shine);
    shineTween.Append(Engine::TweenAnchorPos(shine, {boxSize * 0.9f, 0.0f}, 0.45f).SetEase(Engine::Ease::InOutSine))
        .AppendCallback([maskRef, shineRef] {
            if (shineRef) shineRef->SetActive(false);
            if (maskRef) maskRef->SetEnabled(false);
        });
}

void LetterBoxUi::ResetHint() {
    // Cleared first, so that SetDefaultSprites below picks the plain pictures. The mark goes only
    // if it is the hint's own; a selected or extra-word mark stays.
    hintApplied = false;
    if (CurrentMark() == kMarkHint) ShowMark("");
    if (BoardServices::Current().getPointSystemType() == Core::Enums::PointSystemType::None) SetDefaultSprites();
}

void LetterBoxUi::EnableRevealPowerUp() {
    if (revealParticleEmitter) revealParticleEmitter->Play();
    Node* overlay = revealImage->GetNode();
    // The frame is hidden and fully transparent at first, which also resets one left over from an
    // earlier reveal. It is switched on after 0.5 s and is opaque at 0.7 s.
    overlay->SetActive(false);
    revealImage->SetColor(BoardServices::Current().getRevealPowerUpColor().WithAlpha(0.0f));
    overlay->SetSortingOverride(kLayer, RevealOverlayOrder);
    // SetTheme reads this flag to keep the highlighted base, while baseSortOrder makes
    // RestoreSortOrders return to it after a selection or a refusal.
    revealed = true;
    baseSortOrder = HighlightBaseOrder;
    SetCanvasSortOrders(HighlightBaseOrder);
    revealTween.Kill();
    Engine::Image* image = revealImage;
    revealTween = Engine::MakeSequence(overlay);
    revealTween.AppendInterval(0.5f)
        .AppendCallback([overlay] { overlay->SetActive(true); })
        .Append(Engine::TweenFade(image, 1.0f, 0.2f));
}

// The revealed flag is not set here, so the next SetTheme puts an unrevealed cell back on the
// default base.
void LetterBoxUi::SetCanvasSortingOrdersForTutorialHighlight() {
    baseSortOrder = HighlightBaseOrder;
    SetCanvasSortOrders(HighlightBaseOrder);
}

void LetterBoxUi::SetLetterBoxCanvasOrders(int offset) {
    // From here on SetCanvasSortOrders leaves a Combo cell alone. The orders below are set through
    // SetOrder directly, which that check does not stop.
    if (IsCombo()) isExploding = true;
    SetShadowVisible(false);
    SetOrder(topBackgroundImage, offset + 9);
    SetOrder(backgroundImage, offset + 9);
    SetOrder(letterImage, offset + 9);
    // The trail and sparks go one order below the face and letter, so they appear behind the
    // flying cell.
    if (trailRenderer) trailRenderer->GetNode()->SetSortingOverride(kLayer, offset + 8);
    if (explosionParticleEmitter) explosionParticleEmitter->GetNode()->SetSortingOverride(kLayer, offset + 8);
}

void LetterBoxUi::ShowTrailRenderer() {
    if (!trailRenderer) return;
    // Old points are dropped before the ribbon is switched on, so it does not start with a streak
    // from an earlier place.
    trailRenderer->Clear();
    trailRenderer->SetEnabled(true);
}

void LetterBoxUi::PlayExplosionSparks() {
    if (explosionParticleEmitter) explosionParticleEmitter->Play();
}

// A null node, or one without an Image, leaves the present letter in place. After a swap, the
// letter's alpha, colour, copy and detach methods all work on the new image.
void LetterBoxUi::SetLetterImageObject(Node* letterImageNode) {
    if (!letterImageNode) return;
    if (auto* image = letterImageNode->GetComponent<Engine::Image>()) letterImage = image;
}

Node* LetterBoxUi::CreateLetterImageCopy(Node* parent) const {
    Node* original = GetLetterImage();
    // The copy is first made beside the original, where the same anchors and offsets give the same
    // place and size. Only then is it moved to the new parent; with a null parent it stays there.
    // The cell must have a letterImage.
    Node* copy = original->Parent()->CreateChild("LetterCopy");
    copy->anchorMin = original->anchorMin;
    copy->anchorMax = original->anchorMax;
    copy->pivot = original->pivot;
    copy->sizeDelta = original->sizeDelta;
    copy->anchoredPosition = original->anchoredPosition;
    copy->localScale = original->localScale;
    if (original->HasSortingOverride()) copy->SetSortingOverride(original->SortingLayer(), original->SortingOrder());
    auto* image = copy->AddComponent<Engine::Image>(letterImage->GetSprite());
    image->SetColor(letterImage->GetColor());
    image->SetEnabled(letterImage->Enabled());
    if (parent && parent != copy->Parent()) MoveKeepingLook(copy, parent);
    return copy;
}

// Moves the real letter, not a copy, and letterImage still points to it, so SetLetterAlpha and
// SetLetterColor go on working. Returns null if the cell has no letter image.
Node* LetterBoxUi::DetachLetterImage(Node* parent) {
    Node* image = GetLetterImage();
    if (image && parent && image->Parent() != parent) MoveKeepingLook(image, parent);
    return image;
}

// Grows from whatever scale the cell has now, so it must have been shrunk beforehand for anything
// to be seen. Rows start 0.1 s apart from the bottom: row 4 waits 0.4 s.
void LetterBoxUi::ShowUpAnimated() {
    scaleTween.Kill();
    scaleTween = Engine::TweenScale(GetNode(), {1.0f, 1.0f}, 0.25f)
                     .SetDelay(static_cast<float>(boardIndex.row) * 0.1f)
                     .SetEase(Engine::Ease::OutBack);
}

void LetterBoxUi::ShowUp() {
    // A delayed ShowUpAnimated may still be waiting and would go on writing the scale after this.
    scaleTween.Kill();
    GetNode()->localScale = {1.0f, 1.0f};
}

void LetterBoxUi::SetTouchImage(const std::string& sprite) {
    touchImage->SetSprite(sprite);
    touchImage->GetNode()->SetActive(true);
}

void LetterBoxUi::HideTouchImage() {
    if (touchImage) touchImage->GetNode()->SetActive(false);
}

void LetterBoxUi::SetShadowVisible(bool visible) {
    if (shadowImage) shadowImage->GetNode()->SetActive(visible);
}

bool LetterBoxUi::IsShadowVisible() const {
    return shadowImage && shadowImage->GetNode()->ActiveSelf();
}

void LetterBoxUi::SetGroupAlpha(float alpha) {
    if (group) group->alpha = alpha;
}

float LetterBoxUi::GetGroupAlpha() const {
    // A cell without a fade group counts as fully opaque.
    return group ? group->alpha : 1.0f;
}

void LetterBoxUi::SetLetterAlpha(float alpha) {
    letterImage->SetAlpha(alpha);
}

// Lasts until the next SetTheme, which puts the theme's text colour back.
void LetterBoxUi::SetLetterColor(Engine::Color color) {
    letterImage->SetColor(color);
}

const std::string& LetterBoxUi::CurrentMainSprite() const {
    return backgroundImage->GetSprite();
}
const std::string& LetterBoxUi::CurrentTopSprite() const {
    return topBackgroundImage->GetSprite();
}

// Called after each change to letterData or boardIndex here, so the node's name matches them, for
// example "W3,  L1 | A | row:0, col:2".
void LetterBoxUi::ApplyName() {
    GetNode()->SetName(std::string("W") + std::to_string(letterData.wordId) + ",  L" +
                       std::to_string(letterData.letterId) + " | " + letterData.letter +
                       " | row:" + std::to_string(boardIndex.row) + ", col:" + std::to_string(boardIndex.column));
}

}  // namespace GameSystem::UI::LetterBox
