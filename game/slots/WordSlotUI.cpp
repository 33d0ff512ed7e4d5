#include "game/slots/WordSlotUI.h"

#include <algorithm>
#include <string>

#include "core/logic/GameEventPublisher.h"
#include "core/utils/VokarinUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Trail.h"
#include "engine/text/Utf8.h"
#include "game/letterbox/LetterBoxUi.h"
#include "game/letterbox/LetterGlyphScale.h"
#include "game/slots/LetterSlotUI.h"
#include "game/slots/SlotServices.h"

namespace GameSystem::Slot::UI {

namespace {

using Engine::Node;
using Engine::Vec2;

// The bar's lip: the word-slot colour in shade, like the darker edge under every cell.
constexpr Engine::Color kLipShade{0.84f, 0.70f, 0.52f, 1.0f};
constexpr float kLipShare = 0.14f;

// Keeps a letter picture exactly where and as big as it is on screen while giving it a fixed
// size, centred anchors and a centred pivot, then moves it under place.
void MoveUnderPlace(Node* image, Node* place) {
    const Vec2 size = image->Size();
    const Vec2 centre = image->LocalMatrix().Apply(image->LocalRect().Center());
    image->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    image->pivot = {0.5f, 0.5f};
    image->sizeDelta = size;
    image->SetLocalPosition(centre);
    image->SetParent(place, true);
}

Node* Stretched(Node* parent, const char* name, Vec2 min, Vec2 max) {
    Node* n = parent->CreateChild(name);
    n->SetAnchors(min, max);
    n->sizeDelta = {0, 0};
    n->anchoredPosition = {0, 0};
    return n;
}

}  // namespace

WordSlotUI* WordSlotUI::Create(Node* parent) {
    Node* node = parent->CreateChild("SlotWord");
    auto* group = node->AddComponent<Engine::FadeGroup>();
    auto* slot = node->AddComponent<WordSlotUI>();
    slot->fadeGroup = group;

    Node* bar = node->CreateChild("SlotBackground");
    slot->slotBackground = bar;
    slot->slotBackgroundGroup = bar->AddComponent<Engine::FadeGroup>();
    slot->slotBackgroundGroup->alpha = 0.0f;  // shows once the word is found
    auto* lip = Stretched(bar, "Lip", {0, 0}, {1, 1})->AddComponent<Engine::Image>();
    // Round ends: half the bar's height.
    const float radius = BarUnitsHigh * SlotBackgroundScaleModifier * 0.5f;
    lip->cornerRadius = radius;
    slot->slotBackgroundImage = Stretched(bar, "Face", {0, kLipShare}, {1, 1})->AddComponent<Engine::Image>();
    slot->slotBackgroundImage->cornerRadius = radius * (1.0f - kLipShare);
    slot->BuildEffects();
    return slot;
}

void WordSlotUI::BuildEffects() {
    Node* node = GetNode();
    {
        Node* glow = node->CreateChild("GlowParticles");
        glow->SetSortingOverride(Engine::DrawLayer::Default, EffectsOrder);
        auto* emitter = glow->AddComponent<Engine::ParticleEmitter>();
        emitter->bursts = {{0.0f, 14, 1, 0.1f}};
        emitter->duration = 1.0f;
        emitter->shape = Engine::EmitterShape::Circle;
        emitter->shapeRadius = 18.0f;
        emitter->startLifetime = {0.5f, 0.9f};
        emitter->startSpeed = {30.0f, 110.0f};
        emitter->startSize = {22.0f, 44.0f};
        emitter->endSize = {0.0f, 0.0f};
        emitter->startColor = Engine::Color::Hex(0xFFFFFF, 0.9f);
        emitter->startColor2 = Engine::Color::Hex(0xFFE27A, 0.9f);
        emitter->endColor = Engine::Color::Hex(0xFFC83D, 0.0f);
        emitter->drag = 1.2f;
        glowParticleEmitter = emitter;
    }
    {
        Node* ring = node->CreateChild("CircleParticles");
        ring->SetSortingOverride(Engine::DrawLayer::Default, EffectsOrder);
        auto* emitter = ring->AddComponent<Engine::ParticleEmitter>();
        emitter->bursts = {{0.0f, 16, 1, 0.1f}};
        emitter->duration = 0.8f;
        emitter->simulationSpace = Engine::ParticleSpace::World;
        emitter->startLifetime = {0.35f, 0.7f};
        emitter->startSpeed = {140.0f, 300.0f};
        emitter->startSize = {12.0f, 22.0f};
        emitter->endSize = {0.0f, 0.0f};
        emitter->startColor = Engine::Color::Hex(0xFFF7E8);
        emitter->startColor2 = Engine::Color::Hex(0xFFC83D);
        emitter->endColor = Engine::Color::Hex(0xFFC83D, 0.0f);
        emitter->drag = 2.0f;
        circleSlotParticleEmitter = emitter;
    }
    {
        // No order of its own: it draws just before the bar, so the ball leads its tail.
        trailObject = node->CreateChild("Trail");
        trailObject->sizeDelta = {0, 0};
        auto* trail = trailObject->AddComponent<Engine::Trail>();
        trail->time = 0.25f;
        trail->startWidth = 40.0f;
        trail->endWidth = 0.0f;
        trail->startColor = Engine::Color::Hex(0xFFE27A, 0.9f);
        trail->endColor = Engine::Color::Hex(0xFF9A3D, 0.0f);
        trailObject->SetActive(false);
    }
}

void WordSlotUI::Awake() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnbackButtonTappedObservers.Subscribe(this, &WordSlotUI::DisableAllEffects);
        subscribed = true;
    }
}

void WordSlotUI::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnbackButtonTappedObservers.Unsubscribe(this, &WordSlotUI::DisableAllEffects);
}

void WordSlotUI::Initialize(int wordIdIn, const std::string& wordIn, float edgeSize, bool wordIsSolved) {
    wordId = wordIdIn;
    word = wordIn;
    const std::vector<std::string> letters = Engine::Utf8::SplitCharacters(word);
    const int length = static_cast<int>(letters.size());
    const auto& services = SlotServices::Current();
    const bool brain = services.isBrainSystemAvailable();
    const bool showSolved = wordIsSolved && SlotServices::IsCombo();
    found = showSolved;

    slotBackground->sizeDelta =
        Vec2{static_cast<float>(length) * BarUnitsPerLetter, BarUnitsHigh} * slotBackgroundScaleModifier;
    const auto theme = services.currentLetterBoxTheme();
    const std::string barSprite = services.getSlotBackgroundSprite();
    slotBackgroundImage->SetSprite(barSprite);
    slotBackgroundImage->SetColor(barSprite.empty() ? theme.wordSlotColor : Engine::Color::White());
    if (auto* lip = slotBackground->Find("Lip")) {
        lip->SetActive(barSprite.empty());
        if (auto* image = lip->GetComponent<Engine::Image>()) image->SetColor(theme.wordSlotColor * kLipShade);
    }

    const float width = edgeSize * static_cast<float>(length);
    for (int i = 0; i < length; ++i) {
        LetterSlotUI* place = LetterSlotUI::Create(GetNode(), edgeSize);
        place->Initialize(wordId, i, letters[i], edgeSize);
        place->GetNode()->anchoredPosition = {-width * 0.5f + edgeSize * static_cast<float>(i) + edgeSize * 0.5f, 0.0f};
        letterSlotList.push_back(place);
        if (showSolved) place->ShowLetter(brain ? LetterOffset(i, length) : 0.0f);
    }
    // The bar under the letters, and the trail under the bar.
    slotBackground->SetAsFirstSibling();
    trailObject->SetAsFirstSibling();
    GetNode()->sizeDelta = {letterSlotList.empty() ? 0.0f : letterSlotList.front()->GetNode()->Size().x * length,
                            edgeSize};
    GetNode()->SetName("SlotWord (W:" + std::to_string(wordId) + " - " + word + ")");
}

LetterSlotUI* WordSlotUI::GetLetterSlot(int letterId) const {
    if (letterId < 0 || letterId >= GetLength()) return nullptr;
    return letterSlotList[letterId];
}

float WordSlotUI::LetterOffset(int letterIndex) const {
    return LetterOffset(letterIndex, GetLength());
}

float WordSlotUI::LetterOffset(int letterIndex, int length) {
    if (!SlotServices::Current().isBrainSystemAvailable()) return 0.0f;
    // Each letter moves a step closer to the middle letter than its neighbour: the word closes up
    // around the middle of the bar.
    return (static_cast<float>(length - 1) * 0.5f - static_cast<float>(letterIndex)) * LetterOffsetStep;
}

void WordSlotUI::TakeLetterTextsAndAnimate(std::vector<Node*> letterImageList, std::function<void()> finishAction) {
    const bool combo = SlotServices::IsCombo();
    const int length = GetLength();
    found = true;
    const int count = std::min(static_cast<int>(letterImageList.size()), length);
    // More pictures than letters cannot land anywhere: they leave.
    for (size_t i = static_cast<size_t>(std::max(count, 0)); i < letterImageList.size(); ++i)
        if (Node* extra = letterImageList[i]) extra->Destroy();

    if (count == 0) {
        // Nothing to fly: the board still waits for its finish action, so it comes in the tween pass.
        Engine::MakeSequence(GetNode()).AppendCallback(std::move(finishAction));
        return;
    }
    for (int i = 0; i < count; ++i) {
        Node* image = letterImageList[i];
        LetterSlotUI* place = letterSlotList[i];
        if (image) {
            if (combo) {
                // The exploding cell keeps showing its letter: a copy takes the picture's place.
                if (auto* box = image->GetComponentInParent<GameSystem::UI::LetterBox::LetterBoxUi>())
                    box->SetLetterImageObject(box->CreateLetterImageCopy(nullptr));
            }
            MoveUnderPlace(image, place->GetNode());
            Core::Utils::VokarinUtils::SetCanvasSortOrder(image, FlyingLetterOrder, "LetterBox");
            if (!combo) GiveFlyingTile(image, static_cast<float>(i) * FlyInStagger + FlyInFlightTime);
        }
        SlideImageAnimation(image, i, i == count - 1 ? std::move(finishAction) : std::function<void()>());
        place->HideText();
    }
    if (SlotServices::Current().isBrainSystemAvailable()) {
        Engine::TweenFade(slotBackgroundGroup, 1.0f, 0.2f);
        for (LetterSlotUI* place : letterSlotList) place->FadeOutBackground(0.25f);
    }
}

void WordSlotUI::GiveFlyingTile(Node* image, float seconds) {
    // The letter travels on its tile, so it reads as the cell it was, over whatever it crosses; the
    // tile melts away as the letter settles into its place.
    Node* tile = Node::Create("FlyingTile", image);
    tile->SetAnchors({-0.08f, -0.16f}, {1.08f, 1.04f});
    tile->sizeDelta = {0, 0};
    tile->anchoredPosition = {0, 0};
    Core::Utils::VokarinUtils::SetCanvasSortOrder(tile, FlyingLetterOrder - 1, "LetterBox");
    auto* face = tile->AddComponent<Engine::Image>("Sprites/LetterBox/FaceSelected");
    const float fade = std::min(0.2f, seconds * 0.5f);
    Engine::TweenFade(face, 0.0f, fade).SetDelay(std::max(0.0f, seconds - fade));
    Engine::Ref<Node> tileRef(tile);
    Engine::MakeSequence(tile).AppendInterval(seconds + 0.05f).AppendCallback([tileRef] {
        if (tileRef) tileRef->Destroy();
    });
}

void WordSlotUI::SlideImageAnimation(Node* image, int index, std::function<void()> finishAction) {
    const bool combo = SlotServices::IsCombo();
    const float wait = combo ? 0.0f : static_cast<float>(index) * FlyInStagger;
    const float flight = combo ? 0.0f : FlyInFlightTime;
    const Vec2 rest{LetterOffset(index), 0.0f};
    LetterSlotUI* place = letterSlotList[index];
    const Vec2 placeSize = place->GetNode()->Size();
    // Letters keep the player's text size in the slot, as they had it on the board.
    const float glyph = GameSystem::UI::LetterBox::LetterGlyphScale();
    const Vec2 restScale{glyph, glyph};

    Engine::Ref<Node> imageRef(image);
    if (image) {
        if (flight > 0.0f) {
            // The picture shrinks to the place's size over its whole trip, so even the first letter,
            // which leaves at once, does not jump in size.
            Engine::TweenSize(image, placeSize, wait + flight).SetEase(Engine::Ease::OutQuad);
            Engine::TweenScale(image, restScale, wait + flight).SetEase(Engine::Ease::OutQuad);
            Engine::TweenLocalMove(image, rest, flight).SetDelay(wait).SetEase(Engine::Ease::OutQuart);
        } else {
            image->sizeDelta = placeSize;
            image->localScale = restScale;
            image->SetLocalPosition(rest);
        }
    }
    // The landing is timed on the slot, not on the picture: the board's finish action must come
    // even if a picture went missing on the way.
    Engine::Ref<LetterSlotUI> placeRef(place);
    auto landing = Engine::MakeSequence(GetNode());
    if (wait + flight > 0.0f) landing.AppendInterval(wait + flight);
    landing.AppendCallback([imageRef, placeRef, rest, placeSize, restScale, finish = std::move(finishAction)] {
        if (Node* landed = imageRef.Get()) {
            Engine::KillTweens(landed);
            landed->sizeDelta = placeSize;
            landed->localScale = restScale;
            landed->SetLocalPosition(rest);
            Core::Utils::VokarinUtils::SetCanvasSortOrder(landed, LetterSlotUI::LetterOrder, "Default");
        }
        if (LetterSlotUI* landedPlace = placeRef.Get()) landedPlace->Pop();
        if (finish) finish();
    });
}

void WordSlotUI::FlashSlotForHint(int letterId) {
    // A found word already shows every letter.
    if (found) return;
    LetterSlotUI* place = GetLetterSlot(letterId);
    if (!place) {
        Engine::Log::Error("word slot " + std::to_string(wordId) + " has no letter " + std::to_string(letterId));
        return;
    }
    place->ShowHintedLetter();
}

void WordSlotUI::ShowSlotBackground() {
    Engine::KillTweens(slotBackgroundGroup);
    slotBackgroundGroup->alpha = 1.0f;
}

void WordSlotUI::TurnIntoCircle() {
    for (LetterSlotUI* place : letterSlotList) Engine::TweenFade(place->fadeGroup, 0.0f, 0.25f);
    Engine::TweenSize(slotBackground, Vec2{BarUnitsHigh, BarUnitsHigh} * slotBackgroundScaleModifier, 1.0f);
}

void WordSlotUI::FlyToBrain(int wordCount, float delay) {
    if (glowParticleEmitter && !effectsShouldBeDisabled) glowParticleEmitter->Play();
    Node* node = GetNode();
    // Every ball meets in the middle of its row's line, at the height of the brain picture.
    const float targetX = node->Parent() ? node->Parent()->WorldPosition().x : 0.0f;
    Engine::Ref<WordSlotUI> self(this);
    auto flight = Engine::MakeSequence(node);
    flight.Insert(delay, Engine::TweenMove(node, {targetX, 0.0f}, 0.5f).SetEase(Engine::Ease::InBack))
        .InsertCallback(delay + 0.33f,
                        [self] {
                            if (!self || self->effectsShouldBeDisabled) return;
                            self->trailObject->SetActive(true);
                            if (auto* trail = self->trailObject->GetComponent<Engine::Trail>()) trail->Clear();
                            self->circleSlotParticleEmitter->Play();
                        })
        .InsertCallback(delay + 0.5f, [self, wordCount] {
            if (!self) return;
            self->slotBackground->SetActive(false);
            if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->WordSlotReached(wordCount);
        });
}

void WordSlotUI::Disappear() {
    Engine::TweenFade(fadeGroup, 0.0f, 0.2f);
}

void WordSlotUI::DisableAllEffects() {
    effectsShouldBeDisabled = true;
    if (glowParticleEmitter) glowParticleEmitter->Stop(true);
    if (circleSlotParticleEmitter) circleSlotParticleEmitter->Stop(true);
    if (trailObject) trailObject->SetActive(false);
}

}  // namespace GameSystem::Slot::UI
