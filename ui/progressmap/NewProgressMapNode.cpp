/*
 * Draws one level's node on the progress map and plays its two animations, solved and reached.
 * Create builds the pictures once, and Initialize picks the ones that show for the level's state.
 * Both animations run through one routine handle, so starting one stops the other. Each reports
 * its end through a callback: a solved node calls the one for gold, chest or nothing, a reached
 * node calls reachedAnimated. The current-level marker is handed in from outside and moved under
 * the node.
 */
#include "ui/progressmap/NewProgressMapNode.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace {

constexpr const char* kArt = "Sprites/ProgressMap/";
constexpr float kGoldY = -78.0f;
constexpr float kChestY = -92.0f;
// The number's size of 40 is made for the large circle; on the medium one it is drawn at 30.
constexpr float kMediumNumberScale = 0.75f;
constexpr int kCoinBurst = 18;
constexpr int kShineBurst = 14;

Image* Picture(Node* parent, const char* name, const std::string& sprite, Vec2 position, Vec2 size) {
    Image* image = UiKit::MakeSprite(parent, name, std::string(kArt) + sprite, position, size);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// The particles shrink to 30 percent of their size while they fade out and fall: a coin spark that
// starts at 26 to 42 ends at about 8 to 13.
ParticleEmitter* Burst(Node* parent, const char* name, const char* sprite, Vec2 position, FloatRange speed,
                       FloatRange size) {
    Node* node = UiKit::MakeNode(parent, name, position, {0, 0});
    auto* emitter = node->AddComponent<ParticleEmitter>();
    emitter->sprite = std::string(kArt) + sprite;
    emitter->startLifetime = {0.5f, 0.9f};
    emitter->startSpeed = speed;
    emitter->startSize = size;
    emitter->endSize = {size.min * 0.3f, size.max * 0.3f};
    emitter->angularVelocity = {-240.0f, 240.0f};
    emitter->gravity = {0.0f, -700.0f};
    emitter->drag = 1.2f;
    emitter->endColor = Color::White().WithAlpha(0.0f);
    return emitter;
}

void SetSide(Image* image, float side) {
    image->GetNode()->sizeDelta = {side, side};
}

}  // namespace

NewProgressMapNode* NewProgressMapNode::Create(Node* parent, float x, float y) {
    Node* root = UiKit::MakeNode(parent, "ProgressMapNode", {x, y}, {kLargeCircle, kLargeCircle});
    auto* node = root->AddComponent<NewProgressMapNode>();
    // Later children are drawn over earlier ones, so the large circle covers the medium and small
    // ones, and the tick and number lie on top.
    node->small = Picture(root, "SmallCircle", "NodeSmall", {0, 0}, {kSmallCircle, kSmallCircle});
    node->medium = Picture(root, "MediumCircle", "NodeMedium", {0, 0}, {kMediumCircle, kMediumCircle});
    node->large = Picture(root, "LargeCircle", "NodeLarge", {0, 0}, {kLargeCircle, kLargeCircle});
    node->tick = Picture(root, "Tick", "Tick", {0, 0}, {40, 40});
    node->number = UiKit::MakeLabel(root, "Number", "", 40, Color::White());
    node->number->GetNode()->sizeDelta = {kLargeCircle, kLargeCircle};
    node->number->raycastTarget = false;
    node->gold = Picture(root, "GoldIndicator", "Gold", {0, kGoldY}, {104, 78});
    node->goldAmount = UiKit::MakeLabel(node->gold->GetNode(), "GoldAmount", "", 30, Palette::Night);
    node->goldAmount->GetNode()->anchoredPosition = {18, 2};
    node->goldAmount->GetNode()->sizeDelta = {56, 44};
    node->goldAmount->bestFit = true;
    node->goldAmount->minFontSize = 16;
    node->chest = Picture(root, "ChestPicture", "ChestClosed", {0, kChestY}, {112, 102});
    node->coinParticles = Burst(root, "CoinParticles", "CoinSpark", {0, kGoldY}, {380, 720}, {26, 42});
    node->shine = Burst(root, "Shine", "Spark", {0, kGoldY}, {120, 360}, {18, 34});
    // Sparks spread evenly from their centre, while the coins keep the pull downwards set in
    // Burst.
    node->shine->gravity = {0, 0};
    return node;
}

// The current level shows the large circle with a full-size number. A level not yet passed at a
// section's start or the game's end shows the medium circle with a smaller number, over the small
// one. Other nodes show the small circle alone, and a passed level adds the tick. Colours and
// scales are set back too, because the animations leave them changed.
void NewProgressMapNode::Initialize(int index, bool isCurrentLevel, bool levelIsPassed, bool firstOfSection,
                                    bool lastOfGame, bool chestLevel, bool givesGold, int goldAmountToGive,
                                    bool showChest) {
    levelIndex = index;
    isFirstLevelOfSection = firstOfSection;
    isANodeOfTheLastSection = lastOfGame;
    isChestLevel = chestLevel;
    goldWillBeGiven = givesGold;
    // Remembered so that ShowChest cannot bring up a chest that was held back here.
    chestVisible = chestLevel && showChest;
    const bool edge = firstOfSection || lastOfGame;

    tick->GetNode()->SetActive(levelIsPassed);
    gold->GetNode()->SetActive(givesGold);
    // After a payout the gold is still active but faded to nothing, so its colour must be
    // restored, not only its active state.
    gold->color = Color::White();
    gold->GetNode()->localScale = {1, 1};
    goldAmount->text = std::to_string(goldAmountToGive);
    large->GetNode()->SetActive(isCurrentLevel);
    SetSide(large, kLargeCircle);
    large->color = Color::White();
    medium->GetNode()->SetActive(!isCurrentLevel && !levelIsPassed && edge);
    small->GetNode()->SetActive(!isCurrentLevel);
    const bool numberShown = isCurrentLevel || (!levelIsPassed && edge);
    number->GetNode()->SetActive(numberShown);
    number->text = std::to_string(index);
    number->color = isCurrentLevel ? Color::White() : Color::White();
    const float numberScale = isCurrentLevel ? 1.0f : kMediumNumberScale;
    number->GetNode()->localScale = {numberScale, numberScale};
    chest->GetNode()->SetActive(chestVisible);
    chest->color = Color::White();
    chest->GetNode()->localScale = {1, 1};
}

Node* NewProgressMapNode::ChestPicture() const {
    return chest->GetNode();
}
Node* NewProgressMapNode::GoldIndicator() const {
    return gold->GetNode();
}
Node* NewProgressMapNode::Tick() const {
    return tick->GetNode();
}
Node* NewProgressMapNode::LargeCircle() const {
    return large->GetNode();
}
Node* NewProgressMapNode::MediumCircle() const {
    return medium->GetNode();
}
Node* NewProgressMapNode::SmallCircle() const {
    return small->GetNode();
}

void NewProgressMapNode::ShowChest() {
    if (chestVisible) chest->GetNode()->SetActive(true);
}

void NewProgressMapNode::HideChest() {
    chest->GetNode()->SetActive(false);
}

void NewProgressMapNode::CallCurrentLevelIndicatorToSelf(Node* marker) {
    if (!marker) return;
    // Moved under this node before the tween starts, since the target position is measured from
    // the parent. As last sibling the marker is drawn over the circles.
    marker->SetParent(GetNode(), true);
    marker->SetAsLastSibling();
    marker->SetActive(true);
    TweenAnchorPos(marker, {0, kMarkerY}, kMarkerMove).SetEase(Ease::OutQuart);
}

void NewProgressMapNode::CallCurrentLevelIndicatorToSelfInstantly(Node* marker) {
    if (!marker) return;
    marker->SetParent(GetNode());
    marker->SetAsLastSibling();
    marker->SetActive(true);
    // Set after the change of parent, because the position is relative to this node.
    marker->anchoredPosition = {0, kMarkerY};
}

void NewProgressMapNode::AnimateLevelSolved() {
    running.Stop();
    running = StartRoutine(Solved());
}

Routine NewProgressMapNode::Solved() {
    // The small circle is put in place at once, so it is already there as the large one shrinks to
    // its size and fades away above it.
    small->GetNode()->SetActive(true);
    medium->GetNode()->SetActive(false);
    if (large->GetNode()->ActiveSelf()) {
        TweenSize(large->GetNode(), {kSmallCircle, kSmallCircle}, animationDuration);
        TweenFade(large, 0.0f, animationDuration).OnComplete([this] { large->GetNode()->SetActive(false); });
    }
    tick->GetNode()->SetActive(true);
    // Starts from nothing; the OutBack ease carries the tick a little past full size before it
    // settles.
    tick->GetNode()->localScale = {0, 0};
    TweenScale(tick->GetNode(), 1.0f, animationDuration).SetEase(Ease::OutBack);
    if (number->GetNode()->ActiveSelf()) {
        TweenFade(number, 0.0f, animationDuration);
        // The node is switched off before its colour turns opaque again, so the number does not
        // flash up at the end.
        TweenScale(number->GetNode(), 0.0f, animationDuration).OnComplete([this] {
            number->GetNode()->SetActive(false);
            number->color = Color::White();
        });
    }
    // Gold comes before the chest: a node that has both pays the gold and returns. The callback
    // goes out before the picture starts to fade, so its listener does not wait for kPayFade.
    if (goldWillBeGiven) {
        co_await PopAndPay(gold->GetNode(), coinParticles, false);
        if (callbacks.goldPaid) callbacks.goldPaid();
        TweenFade(gold, 0.0f, kPayFade);
        co_return;
    }
    if (isChestLevel && chest->GetNode()->ActiveSelf()) {
        co_await PopAndPay(chest->GetNode(), shine, true);
        TweenFade(chest, 0.0f, kPayFade).OnComplete([this] { chest->GetNode()->SetActive(false); });
        // Unlike the gold, the chest is reported only after its picture has had time to fade.
        co_await Wait(kPayFade);
        if (callbacks.chestOpened) callbacks.chestOpened();
        co_return;
    }
    // Nothing was awaited on this path, so the callback comes at once, while the tick and circle
    // tweens are still running.
    if (callbacks.nothingToGive) callbacks.nothingToGive();
}

// The pop runs on its own beside the waits, and the caller resumes after kPayParticlesAt +
// kPayAfterParticles.
Routine NewProgressMapNode::PopAndPay(Node* picture, ParticleEmitter* particles, bool isChest) {
    auto pop = MakeSequence(this);
    pop.Append(TweenScale(picture, kPopScale, kPopStep).SetEase(Ease::OutQuad));
    pop.Append(TweenScale(picture, 1.0f, kPopStep).SetEase(Ease::InQuad));
    co_await Wait(kPayParticlesAt);
    // The emitter is moved to the picture because Create puts both emitters at the gold's height,
    // y = -78, while the chest sits at -92.
    particles->GetNode()->anchoredPosition = picture->anchoredPosition;
    // A chest throws 14 + 10 = 24 sparks from the shine emitter. Gold throws 18 coins here and 14
    // sparks from the shine below.
    particles->Emit(isChest ? kShineBurst + 10 : kCoinBurst);
    if (!isChest) {
        shine->GetNode()->anchoredPosition = picture->anchoredPosition;
        shine->Emit(kShineBurst);
        Core::Ui::UiSounds::PlaySound("Sparkle");
    }
    co_await Wait(kPayAfterParticles);
}

void NewProgressMapNode::AnimateLevelReached() {
    running.Stop();
    running = StartRoutine(Reached());
}

Routine NewProgressMapNode::Reached() {
    const bool edge = isFirstLevelOfSection || isANodeOfTheLastSection;
    small->GetNode()->SetActive(false);
    medium->GetNode()->SetActive(false);
    large->GetNode()->SetActive(true);
    large->color = Color::White();
    // The large circle starts at the size of the one it replaces, so the change of picture is not
    // seen as a jump.
    const float from = edge ? kMediumCircle : kSmallCircle;
    large->GetNode()->sizeDelta = {from, from};
    number->GetNode()->SetActive(true);
    number->text = std::to_string(levelIndex);
    // A node at a section's start or the game's end already shows its number at 0.75 and only
    // grows it to 1. Any other node had none, so the number also fades in from nothing.
    if (edge) {
        TweenScale(number->GetNode(), 1.0f, animationDuration);
    } else {
        number->color = Color::White().WithAlpha(0.0f);
        number->GetNode()->localScale = {0, 0};
        TweenFade(number, 1.0f, animationDuration);
        TweenScale(number->GetNode(), 1.0f, animationDuration);
    }
    // A little past its size, then settling.
    TweenSize(large->GetNode(), {kLargeCircle * 1.33f, kLargeCircle * 1.33f}, animationDuration / 3.0f)
        .SetEase(Ease::OutQuad);
    // A third of the time goes into growing to 1.33 times the size and two thirds into settling,
    // so reachedAnimated is called after one full animationDuration.
    co_await Wait(animationDuration / 3.0f);
    TweenSize(large->GetNode(), {kLargeCircle, kLargeCircle}, animationDuration * 2.0f / 3.0f).SetEase(Ease::OutBack);
    co_await Wait(animationDuration * 2.0f / 3.0f);
    if (callbacks.reachedAnimated) callbacks.reachedAnimated();
}
