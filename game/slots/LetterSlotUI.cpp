/*
 * Builds one letter tile and moves it between an empty and a filled look. Create makes the parts,
 * and Initialize gives the place its word, letter and size and ends in the empty look. ShowLetter,
 * ShowHintedLetter and Pop all reach the filled look through ChangeSprite. The filled flag
 * remembers which look applies, and ThemeChanged reads it to repaint the place in its current
 * state.
 */
#include "game/slots/LetterSlotUI.h"

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "game/letterbox/LetterGlyphScale.h"
#include "game/letterbox/LetterSpriteService.h"
#include "game/slots/SlotServices.h"

namespace GameSystem::Slot::UI {

namespace {

using Engine::Node;
using Engine::Vec2;

// The inset is a share of the parent's edge, not a length, so parts follow when Initialize resizes
// the place: 0.06 of a 50-unit edge leaves 3 units on each side and a 44-unit tile.
Node* Part(Node* parent, const char* name, float inset, int order) {
    Node* n = parent->CreateChild(name);
    n->SetAnchors({inset, inset}, {1.0f - inset, 1.0f - inset});
    n->sizeDelta = {0, 0};
    n->anchoredPosition = {0, 0};
    n->SetSortingOverride(Engine::DrawLayer::Default, order);
    return n;
}

}  // namespace

LetterSlotUI* LetterSlotUI::Create(Node* parent, float edgeSize) {
    Node* node = parent->CreateChild("SlotLetter");
    node->sizeDelta = {edgeSize, edgeSize};
    auto* group = node->AddComponent<Engine::FadeGroup>();
    auto* place = node->AddComponent<LetterSlotUI>();
    place->fadeGroup = group;

    // The lip sits just under the face, like the board's cells; it shows only once filled.
    place->lipImage = Part(node, "Lip", TileInset, BackgroundOrder)->AddComponent<Engine::Image>();
    place->lipImage->GetNode()->SetActive(false);
    place->backgroundImage = Part(node, "Background", TileInset, BackgroundOrder)->AddComponent<Engine::Image>();
    place->backgroundImage->cornerRadius = edgeSize * 0.22f;

    Node* letterNode = Part(node, "Letter", 0.0f, LetterOrder);
    place->letterImage = letterNode->AddComponent<Engine::Image>();
    // The picture is hidden by disabling the component, the text below by switching off its node.
    // ThemeChanged and IsTextShown test exactly these states, so keep the two ways apart.
    place->letterImage->SetEnabled(false);

    Node* textNode = Part(node, "Text", 0.0f, TextOrder);
    place->letterText = textNode->AddComponent<Engine::Text>();
    place->letterText->font = Engine::FontStyle::Bold;
    place->letterText->fontSize = edgeSize * 0.6f;
    textNode->SetActive(false);
    return place;
}

// Without a hub the flag stays false, so a later call can still subscribe; once it is set, a
// second call does nothing.
void LetterSlotUI::Start() {
    if (subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLetterBoxThemeChangedObservers.Subscribe(this, &LetterSlotUI::ThemeChanged);
        subscribed = true;
    }
}

// The pop is stopped and the subscription removed so that neither the sequence nor the hub calls
// into a destroyed place.
void LetterSlotUI::OnDestroy() {
    popSequence.Kill();
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnLetterBoxThemeChangedObservers.Unsubscribe(this, &LetterSlotUI::ThemeChanged);
}

void LetterSlotUI::Initialize(int wordIdIn, int letterIdIn, std::string letterIn, float edgeSize) {
    wordId = wordIdIn;
    letterId = letterIdIn;
    letter = std::move(letterIn);
    Node* node = GetNode();
    // Create's size-dependent values are set again because the edge may differ now: an edge of 50
    // gives a radius of 11 and a font size of 30.
    node->sizeDelta = {edgeSize, edgeSize};
    backgroundImage->cornerRadius = edgeSize * 0.22f;
    letterText->fontSize = edgeSize * 0.6f;
    node->SetName("SlotLetter (W:" + std::to_string(wordId) + ", L:" + std::to_string(letterId) + ")");
    SetTheme(SlotServices::Current().currentLetterBoxTheme().wordSlotColor);
}

void LetterSlotUI::SetTheme(Engine::Color emptyPlaceColor) {
    filled = false;
    backgroundImage->SetSprite("");
    // Only the alpha is scaled: an opaque theme colour ends up at 0.72.
    backgroundImage->SetColor(emptyPlaceColor * Engine::Color(1, 1, 1, EmptyTileAlpha));
    // ChangeSprite may have switched the tile off, so going back to empty has to switch it on.
    backgroundImage->GetNode()->SetActive(true);
    lipImage->GetNode()->SetActive(false);
    letterText->SetColor(Engine::Color::Black());
}

// Paints only: the filled flag and the background node's active state are left to the callers, but
// the lip is always switched on.
void LetterSlotUI::ApplyFilledLook() {
    const auto theme = SlotServices::Current().currentLetterBoxTheme();
    // A fade started by FadeOutBackground would otherwise go on pulling the new colours towards
    // transparent.
    Engine::KillTweens(backgroundImage);
    Engine::KillTweens(lipImage);
    backgroundImage->GetNode()->SetSortingOverride(Engine::DrawLayer::Default, BackgroundOrder);
    backgroundImage->SetSprite(theme.mainBackgroundSprite);
    backgroundImage->SetColor(Engine::Color::White());
    lipImage->SetSprite(theme.topBackgroundSprite);
    lipImage->SetColor(theme.backgroundTopDefaultColor);
    lipImage->GetNode()->SetActive(true);
    // Hint text sits on the cell face, so it takes the colour letters have on the board.
    letterText->SetColor(theme.textColor);
}

void LetterSlotUI::ChangeSprite(bool keepTile) {
    filled = true;
    if (!backgroundImage) return;
    ApplyFilledLook();
    // The tile is hidden but filled stays true, so IsFilled and IsTileShown can give different
    // answers for one place.
    if (!keepTile && SlotServices::Current().isBrainSystemAvailable()) {
        backgroundImage->GetNode()->SetActive(false);
        lipImage->GetNode()->SetActive(false);
    }
}

void LetterSlotUI::ShowLetter(float offsetX) {
    letterImage->SetSprite(GameSystem::UI::LetterBox::LetterSpriteService::Instance().GetSpriteByLetter(letter));
    letterImage->SetColor(SlotServices::Current().currentLetterBoxTheme().textColor);
    letterImage->SetEnabled(true);
    letterImage->GetNode()->anchoredPosition = {offsetX, 0.0f};
    const float glyph = GameSystem::UI::LetterBox::LetterGlyphScale();
    letterImage->GetNode()->localScale = {glyph, glyph};
    // The picture replaces a hint's text, so the letter is not drawn twice. It is a child of the
    // place and not of the tile, so it stays visible when ChangeSprite switches the tile off.
    HideText();
    ChangeSprite();
}

void LetterSlotUI::ShowHintedLetter() {
    letterText->SetText(letter);
    letterText->GetNode()->SetActive(true);
    // A hinted letter keeps its tile even with the brain system: on its own it would float in a
    // gap between the empty tiles of its word.
    ChangeSprite(true);
}

void LetterSlotUI::HideText() {
    letterText->GetNode()->SetActive(false);
}

bool LetterSlotUI::IsTextShown() const {
    return letterText->GetNode()->ActiveSelf();
}

// A faded tile keeps its node active with an alpha of 0, so both have to be checked.
bool LetterSlotUI::IsTileShown() const {
    return backgroundImage->GetNode()->ActiveSelf() && backgroundImage->GetAlpha() > 0.0f;
}

// Grows for 0.25 s and shrinks for 0.25 s, with the look changing at 0.1 s, while the tile is
// still growing. A new pop replaces a running one, and its own callback still fills the tile.
void LetterSlotUI::Pop() {
    popSequence.Kill();
    Node* node = GetNode();
    Engine::Ref<LetterSlotUI> self(this);
    popSequence = Engine::MakeSequence(node);
    popSequence.Append(Engine::TweenScale(node, 1.2f, 0.25f))
        .InsertCallback(0.1f,
                        [self] {
                            if (!self) return;
                            self->HideText();
                            self->ChangeSprite();
                        })
        .Append(Engine::TweenScale(node, 1.0f, 0.25f));
}

void LetterSlotUI::FadeOutBackground(float duration) {
    Engine::TweenFade(backgroundImage, 0.0f, duration);
    if (lipImage->GetNode()->ActiveSelf()) Engine::TweenFade(lipImage, 0.0f, duration);
}

void LetterSlotUI::ThemeChanged() {
    if (!filled) {
        SetTheme(SlotServices::Current().currentLetterBoxTheme().wordSlotColor);
        return;
    }
    // A hidden tile is skipped because ApplyFilledLook would switch its lip back on.
    if (backgroundImage->GetNode()->ActiveSelf()) ApplyFilledLook();
    if (letterImage->Enabled()) letterImage->SetColor(SlotServices::Current().currentLetterBoxTheme().textColor);
}

}  // namespace GameSystem::Slot::UI
