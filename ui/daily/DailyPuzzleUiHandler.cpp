/*
 * Runs the reward header shown during a daily puzzle and the result that follows it. Game events
 * drive it: a puzzle start loads the rewards and hides the header, a level start slides it in, and
 * a finish slides it out and later destroys the whole overlay. The finish screen asks for the
 * result separately, and the leaving routine waits for one in progress before it destroys the
 * node. Two flags keep these paths apart: one marks that the overlay is leaving, the other that a
 * result is still being shown.
 */
#include "ui/daily/DailyPuzzleUiHandler.h"

#include <stdexcept>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/enums/RewardSource.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "device/SafeAreaHandler.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/footer/FooterSprites.h"

using namespace Engine;
using Core::Enums::RewardType;

namespace Core::Ui {

namespace {

namespace Sprites = GameSystem::UI::Footer::FooterSprites;

constexpr Vec2 kHeaderSize{420, 120};
// Above the game's header bar, whose coin counter it stands in for.
constexpr int kOverlayOrder = 40;

void PlaySound(const char* name) {
    if (auto* audio = Audio::AudioManager::Instance()) audio->PlaySound(name);
}

// The text pointer must be valid, since it is written through at once. The image pointer may be
// null, as for the coin, whose icon stays the same.
Node* MakeReward(Node* parent, const char* name, const char* sprite, float x, Text** text, Image** image) {
    Node* reward = UiKit::MakeNode(parent, name, {x, 0}, {190, 100});
    Image* icon = UiKit::MakeSprite(reward, "Icon", sprite, {-44, 0}, {86, 86});
    if (image) *image = icon;
    *text = UiKit::MakeLabel(reward, "Amount", "", 54, Palette::Panel);
    (*text)->GetNode()->anchoredPosition = {44, 0};
    (*text)->GetNode()->sizeDelta = {100, 80};
    return reward;
}

}  // namespace

Node* DailyPuzzleUiHandler::CreateTemplate(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "DailyPuzzleHeaderCanvas");
    root->SetSortingOverride(DrawLayer::Default, kOverlayOrder);
    Node* area = UiKit::MakeStretched(root, TARVO::Utils::SafeAreaHandler::kSafeAreaChildName);
    root->AddComponent<TARVO::Utils::SafeAreaHandler>();
    // The overlay lies above the game, so it must let touches through to what is below.
    root->AddComponent<FadeGroup>()->blocksRaycasts = false;

    Node* header = UiKit::MakeNode(area, "DailyHeader", {0, 0}, kHeaderSize);
    header->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Anchor and pivot both sit on the top edge, so y = 0 is flush with the top of the safe area
    // and negative values move down.
    header->pivot = {0.5f, 1.0f};
    auto* group = header->AddComponent<FadeGroup>();
    UiKit::MakePanel(header, "Lip", {0, -6}, kHeaderSize, Palette::Night, kHeaderSize.y * 0.5f);
    UiKit::MakePanel(header, "Pill", {0, 0}, kHeaderSize, Palette::Violet, kHeaderSize.y * 0.5f);

    auto* view = root->AddComponent<DailyPuzzleUiHandler>();
    view->header = header;
    view->headerGroup = group;
    view->firstReward = MakeReward(header, "CoinReward", Sprites::kCoin, -100, &view->firstRewardText, nullptr);
    view->secondReward =
        MakeReward(header, "PowerUpReward", Sprites::kBulb, 100, &view->secondRewardText, &view->secondRewardImage);

    Node* confettiNode = UiKit::MakeNode(root, "Confetti", {0, 1000}, {1080, 40});
    auto* confetti = confettiNode->AddComponent<ParticleEmitter>();
    confetti->duration = 1.2f;
    confetti->rateOverTime = 140.0f;
    confetti->shape = EmitterShape::Rect;
    confetti->startLifetime = {1.8f, 2.4f};
    confetti->startSpeed = {120.0f, 420.0f};
    confetti->angle = -90.0f;
    confetti->angleSpread = 50.0f;
    confetti->startSize = {18.0f, 30.0f};
    confetti->endSize = {14.0f, 24.0f};
    confetti->startRotation = {0.0f, 360.0f};
    confetti->angularVelocity = {-360.0f, 360.0f};
    confetti->startColor = Palette::Sun;
    confetti->startColor2 = Palette::Mint;
    confetti->endColor = Palette::Coral.WithAlpha(0.0f);
    confetti->gravity = {0, -420};
    confetti->drag = 0.3f;
    confetti->look = ParticleLook::RoundedSquare;
    view->confetti = confetti;
    return root;
}

DailyPuzzleUiHandler* DailyPuzzleUiHandler::Instance() {
    return SingleInstance<DailyPuzzleUiHandler>::Instance();
}

// If the claim fails, the flag stays false and Start neither subscribes nor fills the header, so
// only the claiming instance reacts to events.
void DailyPuzzleUiHandler::Awake() {
    if (!SingleInstance<DailyPuzzleUiHandler>::Claim(this)) return;
    claimed = true;
}

void DailyPuzzleUiHandler::Start() {
    if (!claimed) return;
    Subscribe();
    // Called directly as well as through the event, so the header is filled even if the puzzle
    // started before this object subscribed.
    DailyPuzzleStarted();
}

// The entrance and both tweens act on the header, so they are ended before it goes. Unsubscribing
// is harmless for an instance that never subscribed.
void DailyPuzzleUiHandler::OnDestroy() {
    Unsubscribe();
    entrance.Stop();
    slide.Kill();
    fade.Kill();
}

void DailyPuzzleUiHandler::Subscribe() {
    auto* hub = Logic::GameEventPublisher::Instance();
    // Without a hub the flag stays false, so a later call can still subscribe; once it is set, a
    // repeat call cannot register the handlers twice.
    if (!hub || subscribed) return;
    hub->NotifyOnDailyPuzzleStartedObservers.Subscribe(this, &DailyPuzzleUiHandler::DailyPuzzleStarted);
    hub->NotifyOnDailyPuzzleFinishedObservers.Subscribe(this, &DailyPuzzleUiHandler::DailyPuzzleFinished);
    hub->NotifyOnDailyPuzzleQuitedObservers.Subscribe(this, &DailyPuzzleUiHandler::DailyPuzzleQuited);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &DailyPuzzleUiHandler::LevelStarted);
    subscribed = true;
}

void DailyPuzzleUiHandler::Unsubscribe() {
    if (!subscribed) return;
    // Cleared before the hub is looked up, so the state is right even when the hub has already
    // gone.
    subscribed = false;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnDailyPuzzleStartedObservers.Unsubscribe(this, &DailyPuzzleUiHandler::DailyPuzzleStarted);
    hub->NotifyOnDailyPuzzleFinishedObservers.Unsubscribe(this, &DailyPuzzleUiHandler::DailyPuzzleFinished);
    hub->NotifyOnDailyPuzzleQuitedObservers.Unsubscribe(this, &DailyPuzzleUiHandler::DailyPuzzleQuited);
    hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &DailyPuzzleUiHandler::LevelStarted);
}

// One full header height above the top edge: with the pivot at the top, y = 120 puts the bottom of
// the 120-high pill exactly on the edge.
float DailyPuzzleUiHandler::HiddenY() const {
    return kHeaderSize.y;
}

// Puts the header back to its starting state and takes the day's rewards. The list is kept because
// the result dialog needs it after the puzzle is over, when the current day may have changed.
void DailyPuzzleUiHandler::DailyPuzzleStarted() {
    headerGroup->alpha = 0.0f;
    header->SetActive(false);
    auto* data = Data::DataManager::Instance();
    rewards = data ? data->GetCurrentDailyPuzzleRewards() : Data::RewardList{};
    // Stays hidden unless a power-up turns up in the list; the entrance reads this same active
    // state to decide on the second pop.
    secondReward->SetActive(false);
    for (const auto& [type, amount] : rewards) {
        switch (type) {
            case RewardType::Coin:
                firstRewardText->text = std::to_string(amount);
                break;
            case RewardType::Hint:
            case RewardType::Shuffle:
            case RewardType::Reveal:
                secondRewardImage->SetSprite(type == RewardType::Hint      ? Sprites::kBulb
                                             : type == RewardType::Shuffle ? Sprites::kShuffle
                                                                           : Sprites::kWand);
                secondRewardText->text = std::to_string(amount);
                secondReward->SetActive(true);
                break;
            default:
                throw std::invalid_argument("a daily puzzle pays coins and one power-up");
        }
    }
    header->anchoredPosition = {0, HiddenY()};
}

// Ignores levels of other game types, and any level that starts once the overlay is leaving.
// Stopping the previous entrance first keeps two from animating the header together.
void DailyPuzzleUiHandler::LevelStarted(const Models::Level&) {
    auto* gm = Logic::GameManager::Instance();
    if (!gm || !gm->IsDailyPuzzle() || leaving) return;
    entrance.Stop();
    entrance = StartRoutine(Entrance());
}

Routine DailyPuzzleUiHandler::Entrance() {
    headerGroup->alpha = 0.0f;
    auto* board = GameSystem::UI::Board::GameBoardUI::Instance();
    // The wait grows with the board: 8 rows give 0.1 * 8 + 1.0 = 1.8 seconds, and no board gives
    // 1.0.
    co_await Wait(0.1f * static_cast<float>(board ? board->GetRowCount() : 0) + 1.0f);
    header->SetActive(true);
    PlaySound("DailyHeaderSlide");
    fade = TweenFade(headerGroup, 1.0f, kFadeInDuration);
    // OutBack carries the header slightly past its resting y of -10 before it settles there.
    slide = TweenAnchorPos(header, {0, kShownY}, kSlideDuration).SetEase(Ease::OutBack);
    co_await Wait(1.0f);
    co_await Pop(firstReward);
    if (!secondReward->ActiveSelf()) co_return;
    co_await Wait(0.33f);
    co_await Pop(secondReward);
}

// Scales up to 1.2 and back in 0.15 seconds each way. The waits match the tweens, so a caller
// awaiting this resumes after 0.3 seconds, when the reward is at normal size again.
Routine DailyPuzzleUiHandler::Pop(Node* reward) {
    TweenScale(reward, kPopScale, kPopHalf);
    PlaySound("DailyHeaderPop");
    co_await Wait(kPopHalf);
    TweenScale(reward, 1.0f, kPopHalf);
    co_await Wait(kPopHalf);
}

void DailyPuzzleUiHandler::DailyPuzzleFinished() {
    if (leaving) return;
    leaving = true;
    // An entrance still waiting would otherwise slide the header back in while it is leaving.
    entrance.Stop();
    StartRoutine(Leave());
}

// Slides and fades out together, then holds the node alive for the result. With no result in
// progress, the node is destroyed 0.5 + 2.5 = 3 seconds after the finish.
Routine DailyPuzzleUiHandler::Leave() {
    slide = TweenAnchorPos(header, {0, HiddenY()}, kSlideDuration);
    fade = TweenFade(headerGroup, 0.0f, kSlideDuration);
    co_await Wait(kSlideDuration);
    // The confetti and the reward dialog still to come belong to this overlay.
    co_await WaitUntil([this] { return !showingResult; });
    co_await Wait(kConfettiLife);
    GetNode()->Destroy();
}

// Quitting skips the slide out: the game type is reset and the overlay destroyed at once.
void DailyPuzzleUiHandler::DailyPuzzleQuited() {
    if (auto* gm = Logic::GameManager::Instance()) gm->ResetGameType();
    GetNode()->Destroy();
}

void DailyPuzzleUiHandler::StopConfetti() {
    if (confetti) confetti->Stop(true);
}

void DailyPuzzleUiHandler::ShowResult() {
    if (showingResult) return;
    // Set before the routine starts, so a second call is refused and the leaving routine sees the
    // result as pending straight away.
    showingResult = true;
    StartRoutine(Result());
}

Routine DailyPuzzleUiHandler::Result() {
    confetti->Play();
    co_await Wait(kResultDialogWait);
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenRewardDialog(rewards, Enums::RewardSource::DailyPuzzleReward);
    // Cleared even when there was no dialog controller; otherwise the leaving routine would wait
    // forever.
    showingResult = false;
}

}  // namespace Core::Ui
