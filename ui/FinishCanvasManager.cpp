/*
 * Runs what follows a finished level: it darkens the game screen, plays a cheer, a brain
 * animation, a theme celebration or the daily result, then brings up the progress map and the
 * next-level button. LevelFinished picks the route, and the callbacks of the brain, cheer and
 * celebration views lead most routes to StartFinishPanelAnimation. Three restartable coroutines do
 * the timed work: header and interstitial, map, and button. CleanUp has to stop them before
 * another level or screen takes over. The game screen's parts get a special draw order meanwhile,
 * which RevertLayers takes back.
 */
#include "ui/FinishCanvasManager.h"

#include "core/abtesting/ABTestingManager.h"
#include "core/abtesting/RemoteConfigHandler.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/audio/AudioManager.h"
#include "core/data/BrainSystem.h"
#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "device/LocalNotificationManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "game/board/BoardServices.h"
#include "ui/CanvasAnimator.h"
#include "ui/CanvasManager.h"
#include "ui/GameContentUI.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/brain/BrainSystemProgressUi.h"
#include "ui/daily/DailyPuzzleUiHandler.h"
#include "ui/dialogs/DialogController.h"
#include "ui/finish/BravoManager.h"
#include "ui/finish/LevelFeedbackHandler.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/header/HeaderServices.h"
#include "ui/progressmap/FinishProgressMap.h"
#include "ui/progressmap/NewProgressMapUi.h"
#include "ui/rewards/LevelProgressReward.h"
#include "ui/themes/RewardCelebrationUi.h"
#include "ui/themes/ThemeCelebrationLayers.h"

using namespace Engine;
using Core::Enums::StringKeys;
using Core::Localization::StringService;

namespace {
// Set by the first view that is enabled and cleared when that view is destroyed, so it stays set
// while the view is merely disabled.
FinishCanvasManager* instance = nullptr;

Core::Logic::GameManager* Game() {
    return Core::Logic::GameManager::Instance();
}

// Null when there is no DataManager or it has no brain system. The pointer is borrowed from the
// DataManager, which keeps ownership.
Core::Data::BrainSystem* Brains() {
    auto* data = Core::Data::DataManager::Instance();
    return data ? data->brainSystem.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- greeting

GreetingBoxUI* GreetingBoxUI::Create(Node* parent, const std::string& letter, float edge, Vec2 position) {
    Node* cube = UiKit::MakeNode(parent, "GreetingBox", position, {edge, edge});
    auto* box = cube->AddComponent<GreetingBoxUI>();
    // The cubes wear the chosen theme's letter cells.
    const auto theme = GameSystem::UI::Board::BoardServices::Current().currentLetterBoxTheme();
    // The lip is made first and sits 7% of the edge lower, so it shows as a rim below the face: 7
    // units on a cube of 100.
    Image* lip = UiKit::MakeSprite(cube, "Lip", theme.topBackgroundSprite, {0, -edge * 0.07f}, {edge, edge});
    lip->color = theme.backgroundTopDefaultColor;
    Image* face = UiKit::MakeSprite(cube, "Face", theme.mainBackgroundSprite, {0, 0}, {edge, edge});
    face->color = theme.backgroundDefaultColor;
    // The letter is a child of the face, so it moves and scales with the cube. Upper case follows
    // the language's own rules, which matters in Turkish, where i becomes İ and not I.
    box->letter = UiKit::MakeLabel(face->GetNode(), "Letter",
                                   Core::Localization::LanguageManager::GetCultureInfo().ToUpper(letter), edge * 0.62f,
                                   theme.textColor);
    return box;
}

void GreetingBoxUI::StartJumping(float delay) {
    // Stops a loop that already runs, as two of them would pull the same node in different
    // directions.
    jumping.Stop();
    jumping = StartRoutine(JumpLoop(delay));
}

void GreetingBoxUI::StopJumping() {
    jumping.Stop();
    GetNode()->localScale = {1, 1};
}

// "jump": a squash, a hop up and a settle, then rest until the next round.
Routine GreetingBoxUI::JumpLoop(float delay) {
    co_await Wait(delay);
    Node* node = GetNode();
    // The resting place is read once, before the first hop. Each round returns to this point, so
    // the hops do not drift.
    const Vec2 rest = node->anchoredPosition;
    for (;;) {
        // The tweens run by themselves; the waits just set the pace. Ends when the routine is
        // stopped.
        TweenScale(node, Vec2{1.12f, 0.86f}, 0.08f).SetEase(Ease::OutQuad);
        co_await Wait(0.08f);
        TweenScale(node, Vec2{0.94f, 1.08f}, 0.12f).SetEase(Ease::OutQuad);
        TweenAnchorPos(node, rest + Vec2{0, 46}, 0.16f).SetEase(Ease::OutQuad);
        co_await Wait(0.16f);
        TweenAnchorPos(node, rest, 0.2f).SetEase(Ease::InQuad);
        TweenScale(node, 1.0f, 0.2f).SetEase(Ease::OutBack);
        // 0.08 and 0.16 s have already passed, so a full round lasts exactly kJumpInterval. The
        // interval has to be at least 0.44 s, or the next squash would start before the 0.2 s
        // landing is over.
        co_await Wait(kJumpInterval - 0.24f);
    }
}

std::string FinishGreetingAnimator::GreetingText(int year, int month, int day) {
    // Both ends of each range count, and the ranges hold for a single year. On other days the
    // localized greeting is used. The special text is written without a space because each letter
    // becomes a cube.
    const bool bayram =
        year == 2019 && ((month == 6 && day >= 3 && day <= 6) || (month == 8 && day >= 10 && day <= 14));
    return bayram ? "İYİBAYRAMLAR" : StringService::Get(StringKeys::TEBRIKLER);
}

// The list holds plain pointers, so it is emptied together with the nodes; otherwise the next pass
// would use destroyed cubes.
void FinishGreetingAnimator::RemoveBoxes() {
    for (auto* box : boxes) box->GetNode()->Destroy();
    boxes.clear();
}

void FinishGreetingAnimator::StartGreetingAnimation() {
    // Clears the cubes of an earlier greeting, so a repeated start does not stack two words.
    RemoveBoxes();
    const auto today = Core::Data::GameClock::LocalToday();
    // The calendar's month and day convert to unsigned only, hence the double cast.
    const std::string text = GreetingText(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())),
                                          static_cast<int>(unsigned(today.day())));
    const auto letters = BravoStringHandler::Letters(text);
    const float n = static_cast<float>(letters.size());
    // The word fills the same share of the width whatever its length, so longer words get smaller
    // cubes.
    const float edge = kWidthShare * parentWidth / n;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Centres the row on x = 0. With five letters the cubes sit at -2, -1, 0, 1 and 2 edges;
        // with four at -1.5, -0.5, 0.5 and 1.5. Each cube is drawn at 92% of its place, which
        // leaves the gaps.
        const float x = (static_cast<float>(i) + 0.5f - n / 2.0f) * edge;
        boxes.push_back(GreetingBoxUI::Create(GetNode(), letters[i], edge * 0.92f, {x, 0}));
    }
    GetNode()->SetActive(true);
    active = true;
    group->alpha = 0;
    TweenFade(group, 1.0f, kFade);
}

// Does nothing unless a greeting is showing, so a late call after StopGreetingAnimation has no
// effect. The growing delay makes the hop run along the word from left to right.
void FinishGreetingAnimator::Animate() {
    if (!active) return;
    bouncing = true;
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->StartJumping(kStagger * static_cast<float>(i));
}

void FinishGreetingAnimator::StopGreetingAnimation() {
    active = false;
    TweenFade(group, 0.0f, kFade);
    // Cubes that hop are removed at once. Cubes that were not set hopping stay under the fading
    // group until the next start clears them.
    if (bouncing) {
        bouncing = false;
        RemoveBoxes();
    }
}

// ---------------------------------------------------------------- finish view

FinishCanvasManager* FinishCanvasManager::Instance() {
    return instance;
}

FinishCanvasManager* FinishCanvasManager::Create(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "FinishCanvas");
    auto* group = root->AddComponent<FadeGroup>();
    // The view starts invisible and lets touches through, so the game below stays playable until a
    // level is finished.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;

    Node* darkNode = UiKit::MakeStretched(root, "DarkLayer");
    auto* dark = darkNode->AddComponent<Image>();
    dark->color = Color::Hex(0x000000, 0.0f);
    // A raycast target even when transparent: once the group blocks touches, taps beside the
    // finish controls stop here and do not reach the board.
    dark->raycastTarget = true;

    auto* map = FinishProgressMap::Build(root);

    Node* greetingNode = UiKit::MakeNode(root, "Greeting", {0, 430}, {1080, 200});
    auto* greeting = greetingNode->AddComponent<FinishGreetingAnimator>();
    greeting->group = greetingNode->AddComponent<FadeGroup>();
    greeting->group->alpha = 0;

    auto next = UiKit::MakeChunkyButton(root, "NextLevelButton", StringService::Get(StringKeys::DEVAM_ET), {0, -235},
                                        {620, 190}, Palette::Mint, Color::Hex(0x23A867), 76);
    Node* sparkNode = UiKit::MakeNode(next.node, "NextButtonSparkle", {0, 0}, {620, 190});
    auto* sparkle = sparkNode->AddComponent<ParticleEmitter>();
    sparkle->shape = EmitterShape::Rect;
    sparkle->startLifetime = {0.5f, 0.9f};
    sparkle->startSpeed = {160.0f, 420.0f};
    sparkle->startSize = {12.0f, 22.0f};
    sparkle->endSize = {2.0f, 4.0f};
    sparkle->startColor = Color::White();
    sparkle->startColor2 = Palette::Sun;
    sparkle->endColor = Palette::Sun.WithAlpha(0.0f);
    sparkle->drag = 1.5f;

    // HideAll works on the dark layer, greeting, button, brain view and map, so the fields have to
    // be filled before the call at the end.
    auto* view = root->AddComponent<FinishCanvasManager>();
    view->group = group;
    view->darkLayer = dark;
    view->greeting = greeting;
    view->nextLevelButton = next.node;
    view->nextLevelText = next.label;
    view->nextButtonSparkle = sparkle;
    view->feedback = LevelFeedbackHandler::Create(root, {0, -560});
    view->bravo = BravoManager::Create(root);
    view->brainProgress = Core::Ui::BrainSystemProgressUi::Create(root, kBrainHome);

    view->progressMap = map;
    FinishProgressMap::AttachTo(map, view);
    // The listener keeps a plain pointer to the view. The button sits below the view's own node,
    // so the two belong to the same tree.
    next.button->onClick.AddListener([view] { view->NextLevelButtonTapped(); });
    view->HideAll();
    return view;
}

void FinishCanvasManager::OnEnable() {
    if (!instance) instance = this;
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    // Without a hub nothing is marked as subscribed, so the next enable tries again. The flag also
    // keeps a repeated enable from subscribing twice, which would run each handler twice per
    // event.
    if (!hub || subscribed) return;
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &FinishCanvasManager::LevelFinished);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &FinishCanvasManager::LevelStarted);
    hub->NotifyOnLevelWillQuitObservers.Subscribe(this, &FinishCanvasManager::LevelWillQuit);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &FinishCanvasManager::LevelQuited);
    hub->NotifyOnRewardClaimedObservers.Subscribe(this, &FinishCanvasManager::RewardClaimed);
    hub->NotifyOnBrainClaimedObservers.Subscribe(this, &FinishCanvasManager::StartFinishPanelAnimation);
    hub->NotifyOnBrainStartedFlyingObservers.Subscribe(this, &FinishCanvasManager::AnimateProgressMapAppearance);
    subscribed = true;
}

void FinishCanvasManager::OnDisable() {
    if (!subscribed) return;
    // The flag is cleared even when the hub is gone, so a later enable subscribes anew. The list
    // below has to mirror the one in OnEnable; a handler left out would still be called on a
    // disabled view.
    subscribed = false;
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &FinishCanvasManager::LevelFinished);
    hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &FinishCanvasManager::LevelStarted);
    hub->NotifyOnLevelWillQuitObservers.Unsubscribe(this, &FinishCanvasManager::LevelWillQuit);
    hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &FinishCanvasManager::LevelQuited);
    hub->NotifyOnRewardClaimedObservers.Unsubscribe(this, &FinishCanvasManager::RewardClaimed);
    hub->NotifyOnBrainClaimedObservers.Unsubscribe(this, &FinishCanvasManager::StartFinishPanelAnimation);
    hub->NotifyOnBrainStartedFlyingObservers.Unsubscribe(this, &FinishCanvasManager::AnimateProgressMapAppearance);
}

void FinishCanvasManager::OnDestroy() {
    // A second view that did not become the instance must not clear the first one's entry.
    if (instance == this) instance = nullptr;
}

// -1 stands for having no next level and for having no DataManager. The other methods take it as
// the end of the game: a different button text, no slide of the map, and a tap that goes back
// instead of loading.
int FinishCanvasManager::CurrentLevelIndex() {
    auto* data = Core::Data::DataManager::Instance();
    if (!data) return -1;
    return data->GetNextLevel() ? data->GetCurrentLevelId() : -1;
}

bool FinishCanvasManager::IsNextLevelButtonShown() const {
    return nextLevelButton->ActiveSelf() && waitingForTap;
}

// Sets the end state at once, without waiting for fades. It is used for the first setup and when a
// level starts or has been left.
void FinishCanvasManager::HideAll() {
    waitingForTap = false;
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    darkLayer->color = Color::Hex(0x000000, 0.0f);
    darkLayer->GetNode()->SetActive(false);
    greeting->StopGreetingAnimation();
    // StopGreetingAnimation starts a fade; setting the alpha here hides the greeting straight
    // away.
    greeting->group->alpha = 0;
    nextLevelButton->SetActive(false);
    if (brainProgress) brainProgress->Hide();

    if (progressMap) progressMap->GetNode()->SetActive(false);
}

void FinishCanvasManager::FadeInDarkLayer(float duration) {
    // The group is fully visible at once, and just the dark layer fades. Touches are taken from
    // the first moment, so the board cannot be played while the screen darkens.
    group->alpha = 1;
    group->blocksRaycasts = true;
    group->interactable = true;
    darkLayer->GetNode()->SetActive(true);
    darkLayer->color = Color::Hex(0x000000, 0.0f);
    TweenColor(darkLayer, Color::Hex(0x000000, kDarkAlpha), duration);
}

void FinishCanvasManager::FadeOutDarkLayer() {
    // The draw order is given back after the fade, not before; otherwise the game's parts would
    // change places while the dark layer is still visible.
    TweenColor(darkLayer, Color::Hex(0x000000, 0.0f), kDarkFadeOut).OnComplete([this] {
        darkLayer->GetNode()->SetActive(false);
        RevertLayers();
    });
}

namespace {
// The game screen's parts the finish puts in order, with the order each takes.
template <class Fn>
void ForEachFinishLayer(FinishCanvasManager& view, Fn fn) {
    auto* screens = Core::Ui::CanvasManager::Instance();
    if (screens) {
        if (screens->headerCanvasAnimator)
            fn(screens->headerCanvasAnimator->GetNode(), FinishCanvasManager::kHeaderOrder);
        fn(screens->footerArea, FinishCanvasManager::kFooterOrder);
        fn(screens->contentArea, FinishCanvasManager::kContentOrder);
        fn(screens->boardArea, FinishCanvasManager::kBoardOrder);
    }
    fn(view.GetNode(), FinishCanvasManager::kFinishViewOrder);
    fn(view.greeting->GetNode(), FinishCanvasManager::kGreetingOrder);
    fn(view.darkLayer->GetNode(), FinishCanvasManager::kDarkLayerOrder);
}
}  // namespace

void FinishCanvasManager::PrepareForLevelFinish() {
    ForEachFinishLayer(*this, [](Node* node, int order) {
        if (node) node->SetSortingOverride(DrawLayer::Default, order);
    });
}

void FinishCanvasManager::RevertLayers() {
    ForEachFinishLayer(*this, [](Node* node, int) {
        if (node) node->ClearSortingOverride();
    });
}

void FinishCanvasManager::LevelFinished(const Core::Models::Level& level) {
    // Kept as a copy because CoreSequence needs the level after its wait, when this event is long
    // over.
    finishedLevel = level;
    auto* gm = Game();
    Core::Analytics::AnalyticsSink::Instance().Report(
        "LevelEnd", {{"language", Core::Localization::LanguageManager::GetLanguageString()},
                     {"gameType", static_cast<int64_t>(gm ? static_cast<int>(gm->GetGameType()) : 0)},
                     {"levelId", static_cast<int64_t>(level.levelId)}});
    Core::Analytics::AnalyticsSink::Instance().Report("CurrentScreen", {{"screen", std::string("LevelFinish")}});
    // A daily puzzle credits its words but leaves the brain animation to the next normal level.
    brainAnimation = Core::Enums::BrainAnimationType::None;
    if (auto* brains = Brains(); brains && !(gm && gm->IsDailyPuzzle())) brainAnimation = brains->ShouldMakeAnimation();

    // A level that earns a theme celebrates it instead of the cheer; with a new brain rank too,
    // the brain goes first and its map's continue opens the celebration.
    if (gm && gm->IsNormalPuzzle() && Core::Ui::ThemeCelebrationLayers::IsThemeEarned()) {
        // The celebration opens by itself here, without the dark layer; CelebrationFinished adds
        // that later. A pending brain checkpoint is not played on this route either: just an
        // unlock goes ahead of the theme.
        if (brainAnimation != Core::Enums::BrainAnimationType::BrainUnlock) {
            OpenThemeUnlockCelebration(false);
            return;
        }
        PrepareForLevelFinish();
        FadeInDarkLayer(kDarkFadeIn);
        AnimateBrainFill(true);
        return;
    }

    PrepareForLevelFinish();
    FadeInDarkLayer(kDarkFadeIn);
    // The words of a brain animation fly into the brain; otherwise they make way.
    if (auto* content = GameContentUI::Instance(); content && brainAnimation == Core::Enums::BrainAnimationType::None) {
        content->MakeWordSlotsDisappear();
        content->MakeTitleTextFadeOut();
    }
    // A daily puzzle ends with its own result: confetti, the greeting, then the day's rewards.
    if (gm && gm->IsDailyPuzzle()) {
        if (auto* daily = Core::Ui::DailyPuzzleUiHandler::Instance()) daily->ShowResult();
        // This route ends here: neither the progress map nor the next-level button is started for
        // a daily puzzle.
        greeting->StartGreetingAnimation();
        greeting->Animate();
        return;
    }
    switch (brainAnimation) {
        case Core::Enums::BrainAnimationType::BrainUnlock:
            AnimateBrainFill(true);
            return;
        case Core::Enums::BrainAnimationType::BrainCheckpoint:
            AnimateBrainFill(false);
            return;
        case Core::Enums::BrainAnimationType::None:
            break;
    }
    // Reached without a brain animation. The view hands itself over, and BravoAnimationFinished
    // carries on from there.
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->Bravo(this);
}

void FinishCanvasManager::AnimateBrainFill(bool brainUnlocked) {
    auto* brains = Brains();
    // Checked first, so the word slots stay as they are when there is no brain to fly to.
    if (!brains || !brainProgress) return;
    if (auto* content = GameContentUI::Instance()) {
        content->MakeTitleTextFadeOut();
        content->TurnWordSlotsIntoCircles();
        content->MakeWordSlotsFlyToBrainImage();
    }
    brainProgress->Show();
    brainProgress->InitializeCheckpoint(this, brainUnlocked, brains->GetNextBrainRank(), brains->GetStartPercentage(),
                                        brains->GetEndPercentage());
}

// Progress is booked when the animation starts, not when it ends, so it counts even if the player
// leaves halfway.
void FinishCanvasManager::BrainAnimationStarted(Core::Enums::BrainAnimationType type) {
    auto* brains = Brains();
    if (!brains) return;
    switch (type) {
        case Core::Enums::BrainAnimationType::BrainUnlock:
            brains->BrainUnlockAnimationCompleted();
            break;
        case Core::Enums::BrainAnimationType::BrainCheckpoint:
            brains->BrainCheckpointAnimationCompleted();
            break;
        case Core::Enums::BrainAnimationType::None:
            break;
    }
}

void FinishCanvasManager::BrainAnimationCompleted(Core::Enums::BrainAnimationType type) {
    if (auto* audio = Core::Audio::AudioManager::Instance())
        audio->FadeInMusic(Core::Audio::AudioManager::MusicVolume, 1.0f);
    // After an unlock the panel does not open here. It waits for the hub's BrainClaimed event, to
    // which StartFinishPanelAnimation is subscribed.
    if (type != Core::Enums::BrainAnimationType::BrainUnlock) StartFinishPanelAnimation(false, false);
}

// True means the celebration has taken over and the caller should not go on itself;
// CelebrationFinished then resumes the flow.
bool FinishCanvasManager::OpenThemeCelebrationAfterBrainUnlock() {
    if (!Core::Ui::ThemeCelebrationLayers::IsThemeEarned()) return false;
    OpenThemeUnlockCelebration(true);
    return true;
}

void FinishCanvasManager::OpenThemeUnlockCelebration(bool afterBrainUnlock) {
    // Remembered because CelebrationFinished serves both routes and has to know which one to
    // continue.
    celebrationAfterBrainUnlock = afterBrainUnlock;
    Core::Ui::RewardCelebrationUi::Open(this);
}

void FinishCanvasManager::CelebrationStarted() {
    Core::Ui::ThemeCelebrationLayers::Fade(0.0f, Core::Ui::ThemeCelebrationLayers::kFadeOut);
}

void FinishCanvasManager::CelebrationFinished() {
    // The layers come back before the state check below, so they are visible again even when the
    // player has already left the level.
    Core::Ui::ThemeCelebrationLayers::Fade(1.0f, Core::Ui::ThemeCelebrationLayers::kFadeIn);
    auto* gm = Game();
    if (!gm || gm->gameState != Core::Enums::GameState::End) return;
    // The finish view goes on over its dark layer as after the cheer.
    PrepareForLevelFinish();
    FadeInDarkLayer(kDarkFadeIn);
    if (celebrationAfterBrainUnlock) {
        // Takes the same way as a claimed brain without a celebration: the event reaches
        // StartFinishPanelAnimation through the subscription.
        if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->BrainClaimed(true);
        return;
    }
    StartFinishPanelAnimation(true, false);
}

void FinishCanvasManager::BravoAnimationFinished() {
    // A player who left during the cheer is already on another screen.
    auto* gm = Game();
    if (!gm || gm->gameState != Core::Enums::GameState::End) return;
    StartFinishPanelAnimation(true, false);
}

void FinishCanvasManager::StartFinishPanelAnimation(bool showBrainProgress, bool brainUnlocked) {
    auto* brains = Brains();
    const bool active = brains && brains->IsBrainSystemActive();
    // With the brain shown, or with no brain system active, the map comes up at once.
    if (showBrainProgress && active && brainProgress) {
        brainProgress->InitializeBrainFill(this, brainUnlocked, brains->GetNextBrainRank(), brains->GetEndPercentage());
        brainProgress->Show();
        AnimateProgressMapAppearance(0.0f);
    } else if (!active) {
        if (brainProgress) brainProgress->Hide();
        AnimateProgressMapAppearance(0.0f);
    }
    // With the brain active and no static view, the map follows the brain back to its place
    // (BrainStartedFlying).
    coreSequence.Stop();
    coreSequence = StartRoutine(CoreSequence());
}

Routine FinishCanvasManager::CoreSequence() {
    co_await Wait(kCoreSequenceWait);
    Core::Ui::HeaderServices::Current().showInterstitialIfDue();
    if (auto* header = Core::Ui::HeaderCanvasManager::Instance(); header && finishedLevel)
        header->EnableBackAndCoinsButton(*finishedLevel);
}

// Also subscribed to the hub's brain-started-flying event, which supplies the wait. A new call
// replaces a running one, so the map does not appear twice.
void FinishCanvasManager::AnimateProgressMapAppearance(float waitAmount) {
    mapSequence.Stop();
    mapSequence = StartRoutine(ProgressMapAppearance(waitAmount));
}

Routine FinishCanvasManager::ProgressMapAppearance(float waitAmount) {
    if (auto* content = GameContentUI::Instance()) {
        content->MakeWordSlotsDisappear();
        content->MakeTitleTextFadeOut();
    }
    co_await Wait(waitAmount);
    // Hides the button and sets its text now, well before NextLevelButtonSequence shows it.
    InitializeNextLevelButton();
    greeting->StartGreetingAnimation();
    const int current = CurrentLevelIndex();
    progressMap->ShowSectionsWithinRangeAccordingToCurrentLevel(current);
    // At the end of the game there is no next node to move to, so the button is started right
    // here. Otherwise the map's slider is set to its current position first.
    if (current == -1) {
        ShowNextLevelButtonAnimated(1.0f, 0.5f, 0.7f);
    } else {
        progressMap->SetSliderCurrentPosition();
    }
    // The map comes up from below while it fades in; its solved node then leads on.
    Node* mapNode = progressMap->GetNode();
    const Vec2 rest{0, FinishProgressMap::kCentreY};
    mapNode->SetActive(true);
    // Touches stay blocked while the map moves in. At the end of the game they are released below;
    // otherwise this method leaves them blocked.
    progressMap->SetTouchBlocked(true);
    progressMap->ShowChests();
    // The map starts 700 units below its place and slides up. At the end of the game it fades in
    // where it stands.
    mapNode->anchoredPosition = current == -1 ? rest : rest - Vec2{0, 700};
    if (current != -1) TweenAnchorPos(mapNode, rest, FinishProgressMap::kAppearSeconds).SetEase(Ease::OutQuart);
    progressMap->Group()->alpha = 0;
    TweenFade(progressMap->Group(), 1.0f, FinishProgressMap::kAppearSeconds);
    co_await Wait(FinishProgressMap::kAppearSeconds);
    // With a current index of 4, the transition is asked for from node 3, the level before.
    progressMap->AnimateLevelTransition(current - 1);
    if (current == -1) progressMap->SetTouchBlocked(false);
}

// False without a DataManager, and otherwise whatever the reward dialog's Open reports. Coins and
// theme go into a single call, so one dialog covers both.
bool FinishCanvasManager::CheckForRewards() {
    auto* data = Core::Data::DataManager::Instance();
    if (!data) return false;
    return LevelProgressReward::Open(data->GetCoinRewardIfEarned(), data->GetThemeRewardIfEarned(),
                                     Core::Data::RemoteConfigHandler::GetRewardDialogUiType());
}

void FinishCanvasManager::InitializeNextLevelButton() {
    nextLevelButton->SetActive(false);
    const int current = CurrentLevelIndex();
    // Level indexes count from 0 and the label from 1: index 4 gives the puzzle word followed by
    // 5.
    nextLevelText->text = current == -1 ? StringService::Get(StringKeys::OYUN_BITTI)
                                        : StringService::Get(StringKeys::BULMACA) + " " + std::to_string(current + 1);
}

void FinishCanvasManager::RewardClaimed() {
    auto* gm = Game();
    // A reward can also be claimed outside the finish view, or after a daily puzzle, which has no
    // next level; the button must not appear then.
    if (!gm || gm->gameState != Core::Enums::GameState::End || gm->IsDailyPuzzle()) return;
    ShowNextLevelButtonAnimated(1.0f, 0.5f, 1.5f);
}

void FinishCanvasManager::StartNextLevelButtonShowAnimation() {
    // The button comes after 1 s and grows for 0.5 s; the 0.7 s counts only when the next level
    // loads by itself.
    ShowNextLevelButtonAnimated(1.0f, 0.5f, 0.7f);
}

void FinishCanvasManager::ShowNextLevelButtonAnimated(float nextButtonWaitDuration, float sliderDuration,
                                                      float nextLevelWaitDuration) {
    // The map and a claimed reward can both ask for the button. The later request replaces the
    // earlier, so it appears once and a level is not loaded twice.
    nextLevelSequence.Stop();
    nextLevelSequence =
        StartRoutine(NextLevelButtonSequence(nextButtonWaitDuration, sliderDuration, nextLevelWaitDuration));
}

Routine FinishCanvasManager::NextLevelButtonSequence(float buttonWait, float sliderDuration, float nextLevelWait) {
    auto* gm = Game();
    const bool normal = gm && gm->IsNormalPuzzle();
    // After the fifth level a Turkish player is asked once whether reminders may be shown.
    if (normal && CurrentLevelIndex() == 5 &&
        Core::Localization::LanguageManager::GetLanguage() == Core::Enums::GameLanguage::Turkish) {
        if (auto* reminders = TARVO::Utils::LocalNotificationManager::Instance()) reminders->RequestAuthorization();
    }
    // These players get no button: the next level loads after the wait. At the end of the game
    // there is nothing to load, so they fall through to the button like everyone else.
    if (normal && Core::AbTesting::ABTestingManager::IsUserSegmentBAutoLoadNextLevel() && CurrentLevelIndex() != -1) {
        co_await Wait(nextLevelWait);
        // LoadNextLevel runs CleanUp, which stops this very sequence, so no further step may
        // follow it here.
        LoadNextLevel();
        co_return;
    }
    co_await Wait(buttonWait);
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->PlaySound("FinishNextButton");
    nextLevelButton->SetActive(true);
    nextLevelButton->localScale = {kButtonStartScale, kButtonStartScale};
    // OutBack grows a little past full size and settles back.
    TweenScale(nextLevelButton, 1.0f, sliderDuration).SetEase(Ease::OutBack);
    // Taps count from here on, while the button is still growing; before this
    // NextLevelButtonTapped ignores them.
    waitingForTap = true;
    greeting->Animate();
    co_await Wait(kParticleWait);
    nextButtonSparkle->Emit(36);
}

void FinishCanvasManager::NextLevelButtonTapped() {
    // Drops taps that come before the button is ready or after CleanUp, so a double tap loads one
    // level. The next check drops taps during a screen change.
    if (!waitingForTap) return;
    if (auto* screens = Core::Ui::CanvasManager::Instance(); screens && screens->isAnimating) return;
    // With tickets on and none left, the no-tickets dialog stands in for the level.
    auto* data = Core::Data::DataManager::Instance();
    // The hook may be unset, so it is tested before it is called. At the end of the game tickets
    // do not matter, as the tap just leads back. waitingForTap stays set when the dialog opens, so
    // the player can tap again after closing it.
    if (Core::Logic::GameManager::isTicketSystemActive && Core::Logic::GameManager::isTicketSystemActive() && data &&
        !data->HasTickets() && CurrentLevelIndex() != -1) {
        if (auto* dialogs = Core::Ui::DialogController::Instance()) dialogs->OpenNoTicketsDialogDialog(true);
        return;
    }
    LoadNextLevel();
}

void FinishCanvasManager::CleanUp() {
    // The routines go first; one that kept running could bring back the map, the button or the
    // header buttons during the fade.
    coreSequence.Stop();
    nextLevelSequence.Stop();
    mapSequence.Stop();
    Core::Ui::HeaderServices::Current().stopConfettiRain();
    FadeOutDarkLayer();
    greeting->StopGreetingAnimation();
    waitingForTap = false;
    // Input ends at once, although the view needs kDarkFadeOut to disappear, so the controls
    // cannot be used while they fade.
    group->blocksRaycasts = false;
    group->interactable = false;
    TweenFade(group, 0.0f, kDarkFadeOut);
}

void FinishCanvasManager::LoadNextLevel() {
    // Read before CleanUp and kept, so the choice below rests on the state at the moment of the
    // tap.
    const int current = CurrentLevelIndex();
    CleanUp();
    if (current == -1) {
        // With no level left, the button acts like the header's back button.
        if (auto* header = Core::Ui::HeaderCanvasManager::Instance()) header->BackButtonTapped();
        return;
    }
    if (auto* gm = Game()) gm->LoadNextLevel(true);
}

// CleanUp stops the routines but leaves fades running, so HideAll then sets the end state at once.
// RevertLayers does not wait for the dark layer's fade either: the new level needs the normal draw
// order from its first frame.
void FinishCanvasManager::LevelStarted(const Core::Models::Level&) {
    CleanUp();
    HideAll();
    RevertLayers();
}

// When the menu is opened with notify, this arrives 0.33 s after the change began. The game
// screen's 0.3 s fade is over by then, so the hard reset is not seen.
void FinishCanvasManager::LevelQuited() {
    CleanUp();
    HideAll();
    RevertLayers();
}
