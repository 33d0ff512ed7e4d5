/*
 * Builds and animates one screen-tall rank of the brain map. Create lays out the pictures and
 * texts, Initialize fills them in for a rank and leaves them transparent or switched off, and then
 * either FadeIn or AnimateCelebration brings them on. FadeIn is the quiet way and dims what the
 * player has not reached. The celebration is a routine that plays break, badge, words and counter
 * in turn and calls its action at the end. Thresholds and the player's rank come from the brain
 * data and read as 0 without it.
 */
#include "ui/brain/NewBrainMapNodeUi.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/data/BrainSystem.h"
#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/brain/BrainArt.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr Vec2 kBrainAt{0.0f, 40.0f};
constexpr Vec2 kBadgeAt{0.0f, -330.0f};
constexpr Vec2 kCounterAt{0.0f, -560.0f};
constexpr Vec2 kRankAt{0.0f, 420.0f};

Data::BrainSystem* Brains() {
    auto* data = Data::DataManager::Instance();
    return data ? data->brainSystem.get() : nullptr;
}

int Threshold(int rank) {
    auto* brains = Brains();
    return brains ? brains->GetBrainUnlockWordCountById(rank) : 0;
}

int PlayerRank() {
    auto* brains = Brains();
    return brains ? brains->GetCurrentBrainRank() : 0;
}

// The Text comes back, not its holder, so code that scales or hides a label has to go through
// GetNode()->Parent().
Text* Label(Node* parent, const std::string& name, Vec2 at, Vec2 size, float fontSize, Color colour) {
    Node* holder = UiKit::MakeNode(parent, name, at, size);
    return UiKit::MakeLabel(holder, "Text", "", fontSize, colour);
}

}  // namespace

// Anchor and pivot are both bottom centre, so bottomY counts from the parent's bottom edge.
// Children are made back to front: the bar comes first and the brain covers its lower end.
NewBrainMapNodeUi* NewBrainMapNodeUi::Create(Node* parent, float bottomY) {
    Node* root = Node::Create("BrainNode", parent);
    root->anchorMin = {0.5f, 0.0f};
    root->anchorMax = {0.5f, 0.0f};
    root->pivot = {0.5f, 0.0f};
    root->sizeDelta = {1080.0f, kHeight};
    root->anchoredPosition = {0.0f, bottomY};
    auto* node = root->AddComponent<NewBrainMapNodeUi>();

    // Everything is placed from the node's middle.
    Node* middle = UiKit::MakeNode(root, "Middle", {0.0f, 0.0f}, {1080.0f, kHeight});
    // The bar runs from the top of this brain up to just under the next rank's counter, behind both.
    const float barFrom = kBrainAt.y + 120.0f;
    // The next node stands kHeight higher, so its counter is at 1920 - 560 = 1360 seen from this
    // middle. Stopping 150 short gives 1210: a bar 1050 tall, centred at 685, that reaches past
    // this node's own top.
    const float barTo = kHeight + kCounterAt.y - 150.0f;
    node->bar = UiKit::MakeSprite(middle, "TopBar", "", {0.0f, (barFrom + barTo) / 2.0f}, {56.0f, barTo - barFrom});
    node->bar->preserveAspect = false;
    node->highlight = UiKit::MakeSprite(middle, "Highlight", "Sprites/BrainMap/Highlight", kBrainAt, {1200, 1200});
    node->highlight->color = kHighlightColour;
    Image* halo = UiKit::MakeSprite(middle, "Halo", "Sprites/BrainMap/Halo", kBrainAt, {900, 900});
    halo->color = Color::Hex(0x8E7CFF, 0.35f);
    node->brain = UiKit::MakeSprite(middle, "Brain", "", kBrainAt, {600, 400});
    node->brain->preserveAspect = false;
    node->shine = UiKit::MakeSprite(middle, "Shine", "Sprites/Rewards/Shine", kBrainAt, {700, 700});
    node->shine->color = Color::White().WithAlpha(0.0f);
    node->lock = UiKit::MakeSprite(middle, "Lock", "Sprites/Daily/Lock", kBrainAt + Vec2{0.0f, -40.0f}, {120, 120});
    node->lock->color = Color::Hex(0xC9CCE8, 0.9f);

    // The rank's name on a pill, readable over the bar.
    Node* rankHolder = UiKit::MakeNode(middle, "RankText", kRankAt, {380, 104});
    node->rankPill = rankHolder->AddComponent<Image>();
    node->rankPill->color = Palette::Violet;
    node->rankPill->cornerRadius = 52.0f;
    node->rankText = UiKit::MakeLabel(rankHolder, "Text", "", 60, Color::White());

    node->badge = UiKit::MakeNode(middle, "Badge", kBadgeAt, {720, 200});
    node->badgeGroup = node->badge->AddComponent<FadeGroup>();
    UiKit::MakeSprite(node->badge, "Ribbon", "Sprites/BrainMap/Badge", {0, 0}, {720, 200});
    // Each word has its own box on the ribbon; a long word shrinks to fit it.
    const std::array<float, 3> wordX{-185.0f, 0.0f, 185.0f};
    const std::array<float, 3> wordW{160.0f, 170.0f, 160.0f};
    for (size_t i = 0; i < 3; ++i) {
        node->badgeWords[i] = Label(node->badge, "BadgeWord" + std::to_string(i + 1), {wordX[i], 12.0f},
                                    {wordW[i], 80.0f}, 50, Color::White());
    }

    Node* counter = UiKit::MakeNode(middle, "Counter", kCounterAt, {360, 110});
    node->counterGroup = counter->AddComponent<FadeGroup>();
    UiKit::MakeSprite(counter, "Pill", "Sprites/BrainMap/CounterPill", {0, 0}, {360, 120});
    node->counterText = Label(counter, "Count", {0, 4}, {320, 100}, 72, Palette::Night);
    node->infoText = Label(counter, "Info", {0, -104}, {500, 70}, 46, Color::Hex(0xD9D2FF));
    node->arrow = UiKit::MakeSprite(counter, "Arrow", "Sprites/BrainMap/Arrow", {230, 0}, {84, 84})->GetNode();
    node->arrow->SetActive(false);
    return node;
}

const std::string& NewBrainMapNodeUi::BarSprite() const {
    return bar->sprite;
}
const std::string& NewBrainMapNodeUi::BrainSprite() const {
    return brain->sprite;
}
bool NewBrainMapNodeUi::HasBar() const {
    return bar->GetNode()->ActiveSelf();
}
Node* NewBrainMapNodeUi::BrainNode() const {
    return brain->GetNode();
}

void NewBrainMapNodeUi::SetCounter(int value) {
    counterValue = value;
    counterText->text = std::to_string(value);
}

// Sets the starting state without animating. Alpha 0 lets the brain, bar, lock and rank name fade
// in from nothing; badge, highlight and counter are switched off until they are needed.
void NewBrainMapNodeUi::Initialize(int i, bool isCurrentNode, const std::string& brainSprite,
                                   const std::string& barSprite) {
    index = i;
    isCurrent = isCurrentNode;
    GetNode()->SetName("BrainNode" + std::to_string(i));
    highlight->GetNode()->SetActive(false);
    badge->SetActive(false);
    counterGroup->GetNode()->SetActive(false);
    infoText->GetNode()->Parent()->SetActive(false);

    brain->sprite = brainSprite;
    // A picture scale of 1 gives 750 x 500. The image does not preserve its aspect, so this size
    // alone shapes the brain.
    brain->GetNode()->sizeDelta = Vec2{600.0f, 400.0f} * (BrainArt::PictureScale(i) * kBrainScale);
    brain->SetAlpha(0.0f);
    bar->sprite = barSprite;
    bar->GetNode()->SetActive(!barSprite.empty());
    bar->SetAlpha(0.0f);
    // The rank just above the player's is the one being reached and has no lock: at rank 3, the
    // locks begin at rank 5.
    lock->GetNode()->SetActive(i > PlayerRank() + 1);
    lock->SetAlpha(0.0f);
    rankText->text = Localization::StringService::Get(Enums::StringKeys::SEVIYE_X, i);
    rankText->SetAlpha(0.0f);
    rankPill->SetAlpha(0.0f);

    const auto words = BrainArt::BadgeWords();
    for (size_t w = 0; w < 3; ++w) badgeWords[w]->text = words[w];
    infoText->text = Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English ? "words" : "kelime";

    // The rank being reached counts up from where the player stands now.
    counterFrom = Threshold(i - 1);
    counterTo = Threshold(i);
    // For a current node one above the player this is the threshold already passed, the same
    // number as counterFrom.
    SetCounter(isCurrentNode ? Threshold(PlayerRank()) : Threshold(i));
}

// Ranks above the player's come on at half strength. The counter takes its alpha at once, and the
// info word below it stays hidden because Initialize switched its holder off.
void NewBrainMapNodeUi::FadeIn() {
    TweenFade(brain, 1.0f, kFadeIn);
    TweenFade(bar, 1.0f, kFadeIn);
    TweenFade(lock, 0.9f, kFadeIn);
    TweenFade(rankText, index > PlayerRank() ? 0.5f : 1.0f, kFadeIn);
    TweenFade(rankPill, index > PlayerRank() ? 0.5f : 1.0f, kFadeIn);
    counterGroup->GetNode()->SetActive(true);
    counterGroup->alpha = index > PlayerRank() ? 0.5f : 1.0f;
}

// IsCelebrating() is true from this call until just before action runs. The waits add up to about
// 4.65 s: 0.5 for the break, 0.49 for the badge, 1.06 for the words, 0.5 for the counter's fade
// and 2.1 for the count.
void NewBrainMapNodeUi::AnimateCelebration(std::function<void()> action) {
    celebrating = true;
    StartRoutine(Celebration(std::move(action)));
}

void NewBrainMapNodeUi::Update(float dt) {
    if (turning) highlight->GetNode()->localRotation -= kHighlightDegreesPerSecond * dt;
}

// action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// after the first wait.
Routine NewBrainMapNodeUi::Celebration(std::function<void()> action) {
    auto* audio = Audio::AudioManager::Instance();
    auto play = [audio](const char* name) {
        if (audio) audio->PlaySound(name);
    };
    TweenFade(bar, 1.0f, kFadeIn);
    Node* brainNode = brain->GetNode();
    brainNode->localScale = {kBreakScale, kBreakScale};
    brain->SetAlpha(1.0f);
    lock->GetNode()->SetActive(false);
    play("BrainBreak");
    Audio::AudioManager::Vibrate(Audio::HapticType::MediumImpact);
    co_await Wait(kBreakWait);

    // The brain shines and a golden light turns behind it.
    TweenScale(brainNode, 1.0f, 0.35f).SetEase(Ease::OutBack);
    shine->color = Color::White().WithAlpha(0.0f);
    shine->GetNode()->localScale = {0.6f, 0.6f};
    // 0.15 in, 0.2 held and 0.5 out make 0.85 s, the length of the growth on the next line, so
    // both end together.
    MakeSequence(shine).Append(TweenFade(shine, 0.9f, 0.15f)).AppendInterval(0.2f).Append(TweenFade(shine, 0.0f, 0.5f));
    TweenScale(shine->GetNode(), 1.3f, 0.85f).SetEase(Ease::OutQuad);
    TweenFade(rankText, 1.0f, 0.3f);
    TweenFade(rankPill, 1.0f, 0.3f);
    highlight->GetNode()->SetActive(true);
    // This colour has alpha 0, so the highlight is still invisible when its node is switched on
    // and fades up from there.
    highlight->color = kHighlightColour;
    TweenFade(highlight, kHighlightAlpha, 0.2f);
    turning = true;

    badge->SetActive(true);
    badgeGroup->alpha = 0.0f;
    TweenFade(badgeGroup, 1.0f, 0.2f);
    badge->localScale = {0.0f, 1.0f};
    for (Text* word : badgeWords) word->GetNode()->Parent()->localScale = {0.0f, 0.0f};
    play("BrainVictory");
    // The ribbon opens from zero width, overshoots and settles. The waits match the tweens before
    // them, so two scale tweens do not pull at the badge at once; change them in pairs.
    TweenScale(badge, Vec2{1.2f, 1.0f}, 0.25f);
    co_await Wait(0.25f);
    TweenScale(badge, Vec2{0.95f, 1.05f}, 0.08f);
    co_await Wait(0.08f);
    TweenScale(badge, Vec2{1.03f, 1.0f}, 0.06f);
    co_await Wait(0.06f);
    TweenScale(badge, Vec2{1.0f, 1.0f}, 0.05f);
    co_await Wait(0.05f);
    co_await Wait(0.05f);

    for (size_t w = 0; w < badgeWords.size(); ++w) {
        Node* holder = badgeWords[w]->GetNode()->Parent();
        // The word lands from four times its size in 0.2 s. The shortest entry of kWordWaits is
        // 0.26, so it is at rest before the next one starts.
        holder->localScale = {4.0f, 4.0f};
        badgeWords[w]->SetAlpha(0.0f);
        TweenFade(badgeWords[w], 1.0f, 0.1f);
        TweenScale(holder, 1.0f, 0.2f).SetEase(Ease::OutQuad);
        Audio::AudioManager::Vibrate(Audio::HapticType::Selection);
        co_await Wait(kWordWaits[w]);
    }

    counterGroup->GetNode()->SetActive(true);
    infoText->GetNode()->Parent()->SetActive(true);
    counterGroup->alpha = 0.0f;
    TweenFade(counterGroup, 1.0f, kCounterFade);
    co_await Wait(kCounterFade);

    play("BrainCounter");
    SetCounter(counterFrom);
    float t = 0.0f;
    while (t < kCountUp) {
        co_await NextFrame();
        t += Time::Delta();
        // The cap keeps a long last frame from running past the threshold. Counting from 100 to
        // 250, 1.05 s gives a share of 0.5 and shows 175.
        const float share = std::min(1.0f, t / kCountUp);
        SetCounter(counterFrom + static_cast<int>(share * static_cast<float>(counterTo - counterFrom)));
    }
    SetCounter(counterTo);
    arrow->SetActive(true);
    if (auto* animator = arrow->GetComponent<Animator>()) animator->SetTrigger("startAnimation");
    // A little hop that keeps saying "up".
    MakeSequence(arrow)
        .Append(TweenAnchorPos(arrow, {230.0f, 18.0f}, 0.35f).SetEase(Ease::OutQuad))
        .Append(TweenAnchorPos(arrow, {230.0f, 0.0f}, 0.35f).SetEase(Ease::InQuad))
        .SetLoops(-1);
    celebrating = false;
    // The map waits for this call before it resumes the music and shows the continue button, so it
    // has to be reached.
    if (action) action();
}

}  // namespace Core::Ui
