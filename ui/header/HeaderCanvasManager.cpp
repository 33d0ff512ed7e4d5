/*
 * Builds the header bar and runs it: coin balance, points or tickets, and a back and a settings
 * button that share one place. Create wires the nodes into the manager, Awake claims the single
 * instance, and Start subscribes to the game events that drive the rest. A player data change
 * restarts the coin routine, which counts up from the number on screen, while level and daily
 * puzzle events switch the containers. Back presses from the button and the device key meet in
 * BackButtonTapped, which checks what blocks it before it leaves the screen. Questions about other
 * screens go through HeaderServices.
 */
#include "ui/header/HeaderCanvasManager.h"

#include <algorithm>
#include <string>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/core/Printer.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogBackKey.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderServices.h"
#include "ui/header/HeaderTicketContainerUi.h"
#include "ui/header/PointsHeader.h"
#include "ui/header/SaveStatusMark.h"

using namespace Engine;

namespace Core::Ui {

namespace {

// Side of the round buttons in canvas units; half of it, 58, is the corner radius that turns the
// square into a circle.
constexpr float kButtonSize = 116.0f;

// A round glassy button with a soft shadow: the header's back and settings buttons.
Button* MakeRoundButton(Node* parent, const std::string& name, const std::string& sprite) {
    Node* n = Node::Create(name, parent);
    n->SetAnchors({0, 0.5f}, {0, 0.5f});
    n->anchoredPosition = {36 + kButtonSize * 0.5f, 0};
    n->sizeDelta = {kButtonSize, kButtonSize};
    auto* hit = n->AddComponent<Image>();
    // Fully transparent but a raycast target: it gives the button's own node a hit area, while the
    // visible layers are children.
    hit->color = Color(0, 0, 0, 0);
    hit->raycastTarget = true;
    Node* shadow = Node::Create("Shadow", n);
    shadow->Stretch();
    shadow->anchoredPosition = {0, -7};
    auto* shadowImage = shadow->AddComponent<Image>();
    shadowImage->color = Color::Hex(0x2B1B7A, 0.28f);
    shadowImage->cornerRadius = kButtonSize * 0.5f;
    Node* face = Node::Create("Face", n);
    face->Stretch();
    auto* faceImage = face->AddComponent<Image>();
    faceImage->color = Color::Hex(0xFFFFFF, 0.26f);
    faceImage->cornerRadius = kButtonSize * 0.5f;
    Node* ring = Node::Create("Ring", face);
    ring->Stretch(6);
    auto* ringImage = ring->AddComponent<Image>();
    ringImage->color = Color::Hex(0xFFFFFF, 0.14f);
    // The ring is inset by 6, so its radius shrinks by the same 6, from 58 to 52, to stay
    // concentric with the face.
    ringImage->cornerRadius = kButtonSize * 0.5f - 6;
    Node* icon = Node::Create("Icon", face);
    icon->Stretch(kButtonSize * 0.22f);
    icon->AddComponent<Image>(sprite)->preserveAspect = true;
    auto* button = n->AddComponent<Button>();
    // Press feedback goes to the visible face, not to the transparent hit image on the button's
    // node.
    button->targetGraphic = faceImage;
    button->pressScale = 0.88f;
    return button;
}

bool TicketsActive() {
    // The hook may be unset, so it is tested before the call; unset counts as no ticket system.
    return Logic::GameManager::isTicketSystemActive && Logic::GameManager::isTicketSystemActive();
}

bool ComboPoints() {
    return Data::RemoteConfigHandler::GetPointSystemType() == Enums::PointSystemType::Combo;
}

}  // namespace

HeaderCanvasManager* HeaderCanvasManager::Instance() {
    return SingleInstance<HeaderCanvasManager>::Instance();
}

HeaderCanvasManager* HeaderCanvasManager::Create(Node* headerCanvas, Node* safeArea) {
    Node* bar = Node::Create("HeaderBar", safeArea);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->pivot = {0.5f, 1.0f};
    bar->sizeDelta = {0, kBarHeight};
    bar->anchoredPosition = {0, 0};

    // Both buttons get the same position from MakeRoundButton, so only one of them may be active
    // at a time.
    Button* back = MakeRoundButton(bar, "BackButton", "Sprites/Ui/Back");
    Button* settings = MakeRoundButton(bar, "SettingsButton", "Sprites/Ui/Gear");

    // Points or tickets sit left of the coins when either is shown.
    Node* infoSlot = Node::Create("InfoSlot", bar);
    infoSlot->SetAnchors({0.2f, 0}, {0.45f, 1});
    infoSlot->sizeDelta = {0, 0};
    PointsHeader* points = PointsHeader::Create(infoSlot);
    Node* tickets = Node::Create("TicketContainer", infoSlot);
    tickets->Stretch();
    HeaderTicketContainerUi::Create(tickets);
    tickets->SetActive(false);

    Node* coins = Node::Create("CoinContainer", bar);
    // Centred at 37.5% to 62.5% of the bar, the coins would overlap the info slot, which ends at
    // 45%. SetInfoContainersUi therefore moves them to 55% to 80% whenever points or tickets fill
    // the slot.
    coins->SetAnchors({0.375f, 0}, {0.625f, 1});
    coins->sizeDelta = {0, 0};
    Node* content = Node::Create("Content", coins);
    content->Stretch();
    Image* pillImage = UiKit::MakeHeaderPill(content);
    Node* pill = pillImage->GetNode();
    // A dark copy of the number, 4 units lower than the white one, serves as its shadow;
    // WriteCoins must keep both texts equal.
    Text* inside = UiKit::MakeLabel(pill, "CoinsInsideText", "0", 54, Color::Hex(0x1B1240, 0.35f));
    inside->GetNode()->sizeDelta = {-100, -10};
    inside->GetNode()->anchoredPosition = {34, -4};
    Text* text = UiKit::MakeLabel(pill, "CoinsText", "0", 54, Color::White());
    text->GetNode()->sizeDelta = {-100, -10};
    text->GetNode()->anchoredPosition = {34, 0};
    Node* coin = UiKit::MakeNode(content, "CoinPicture", {0, 0}, {108, 108});
    coin->SetAnchors({0, 0.5f}, {0, 0.5f});
    coin->anchoredPosition = {44, 2};
    coin->AddComponent<Image>("Sprites/Ui/Coin")->preserveAspect = true;

    // The fields are filled only after the component is added. Awake touches none of them, but
    // Start does, so they must be set before it runs.
    auto* view = headerCanvas->AddComponent<HeaderCanvasManager>();
    view->backButton = back;
    view->settingsButton = settings;
    // Three fields name the same node. Showing the coins with a button and hiding them for a daily
    // puzzle therefore act on one active flag, and the last call wins.
    view->coinsDisplay = coins;
    view->coinContainerLayer = coins;
    view->coinContainerRect = coins;
    // The shake moves the content inside the container, so it does not disturb the anchors that
    // SetInfoContainersUi sets on the container itself.
    view->coinShakeTarget = content;
    view->coinPicture = coin;
    view->coinsText = text;
    view->coinsInsideText = inside;
    view->pointsCounterLayer = points->GetNode();
    view->ticketContainerUi = tickets;
    SaveStatusMark::Create(bar);
    back->GetNode()->SetActive(false);

    // The listeners hold a Ref and test it instead of keeping a bare pointer, so a tap that comes
    // after the manager is gone does nothing.
    Ref<HeaderCanvasManager> ref(view);
    back->onClick.AddListener([ref] {
        if (ref) ref->BackButtonTapped();
    });
    settings->onClick.AddListener([ref] {
        if (ref) ref->SettingsButtonTapped();
    });
    return view;
}

void HeaderCanvasManager::Awake() {
    // A second manager fails the claim and keeps claimed false, which makes its Start and Update
    // return at once.
    if (!SingleInstance<HeaderCanvasManager>::Claim(this)) return;
    claimed = true;
}

void HeaderCanvasManager::Start() {
    if (!claimed) return;
    // Without a publisher nothing is subscribed, and subscribed stays false so that OnDestroy has
    // nothing to undo.
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &HeaderCanvasManager::PlayerDataIsChanged);
        hub->NotifyOnDailyPuzzleStartedObservers.Subscribe(this, &HeaderCanvasManager::DailyPuzzleStarted);
        hub->NotifyOnDailyPuzzleFinishedObservers.Subscribe(this, &HeaderCanvasManager::DailyPuzzleEnded);
        hub->NotifyOnDailyPuzzleQuitedObservers.Subscribe(this, &HeaderCanvasManager::DailyPuzzleEnded);
        hub->NotifyOnLevelFinishedObservers.Subscribe(this, &HeaderCanvasManager::LevelFinished);
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &HeaderCanvasManager::LevelStarted);
        subscribed = true;
    }
    // The first balance is written without counting up; until the delay has passed the label keeps
    // the "0" from Create.
    coinText = StartRoutine(UpdateCoinText(false));
    auto* gm = Logic::GameManager::Instance();
    // Outside a daily puzzle this turns the coins on and sets the points by the point system;
    // SetInfoContainersUi then adds the tickets and the anchors.
    if (!gm || !gm->IsDailyPuzzle()) DailyPuzzleEnded();
    SetInfoContainersUi();
}

void HeaderCanvasManager::OnDestroy() {
    if (!subscribed) return;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    // These mirror the subscriptions in Start one for one; an event added there needs its line
    // here, or the publisher keeps a handler for a destroyed component.
    hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &HeaderCanvasManager::PlayerDataIsChanged);
    hub->NotifyOnDailyPuzzleStartedObservers.Unsubscribe(this, &HeaderCanvasManager::DailyPuzzleStarted);
    hub->NotifyOnDailyPuzzleFinishedObservers.Unsubscribe(this, &HeaderCanvasManager::DailyPuzzleEnded);
    hub->NotifyOnDailyPuzzleQuitedObservers.Unsubscribe(this, &HeaderCanvasManager::DailyPuzzleEnded);
    hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &HeaderCanvasManager::LevelFinished);
    hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &HeaderCanvasManager::LevelStarted);
}

void HeaderCanvasManager::Update(float) {
    if (!claimed) return;
    // The device's back key (Escape on the desktop) is the same as the back button.
    if (Runtime* runtime = Runtime::Current(); runtime && runtime->GetInput().BackPressed()) {
        // These two checks belong to the device key alone. The on-screen button calls
        // BackButtonTapped directly, which is why that method looks for an open dialog itself.
        if (HeaderServices::Current().isBackKeyTaken()) return;
        // The key goes to the dialog on top before the screen under it.
        if (DialogBackKey::CloseTopDialog()) return;
        BackButtonTapped();
    }
}

// ---------------------------------------------------------------- buttons

void HeaderCanvasManager::ShowSettingsAndCoinsButtons() {
    settingsButton->GetNode()->SetActive(true);
    backButton->GetNode()->SetActive(false);
    coinsDisplay->SetActive(true);
}

void HeaderCanvasManager::ShowBackAndCoinsButtons() {
    backButton->GetNode()->SetActive(true);
    settingsButton->GetNode()->SetActive(false);
    coinsDisplay->SetActive(true);
}

// Reached from LevelStarted. The level itself is not used: the event only unlocks the back button
// and lays out the containers again.
void HeaderCanvasManager::EnableBackAndCoinsButton(const Models::Level&) {
    backButton->SetInteractable(true);
    SetInfoContainersUi();
}

// Reached from LevelFinished; the back button stays locked until the next level start.
void HeaderCanvasManager::DisableBackAndCoinsButton(const Models::Level&) {
    backButton->SetInteractable(false);
    SetInfoContainersUi();
}

void HeaderCanvasManager::SetInfoContainersUi() {
    auto* gm = Logic::GameManager::Instance();
    // During a daily puzzle the layout is left as it is. Without this return, a level event could
    // bring back the points that DailyPuzzleStarted hid.
    if (gm && gm->IsDailyPuzzle()) return;
    // Combo points win over tickets when both are on, because the two share one slot.
    if (ComboPoints()) {
        pointsCounterLayer->SetActive(true);
        ticketContainerUi->SetActive(false);
        coinContainerRect->SetAnchors({0.55f, 0}, {0.8f, 1});
    } else if (TicketsActive()) {
        ticketContainerUi->SetActive(true);
        pointsCounterLayer->SetActive(false);
        coinContainerRect->SetAnchors({0.55f, 0}, {0.8f, 1});
    } else {
        pointsCounterLayer->SetActive(false);
        ticketContainerUi->SetActive(false);
        coinContainerRect->SetAnchors({0.375f, 0}, {0.625f, 1});
    }
}

void HeaderCanvasManager::DailyPuzzleStarted() {
    coinContainerLayer->SetActive(false);
    pointsCounterLayer->SetActive(false);
}

// Handles both the finish and the quit of a daily puzzle. It restores visibility only; the anchors
// still hold from the last SetInfoContainersUi.
void HeaderCanvasManager::DailyPuzzleEnded() {
    coinContainerLayer->SetActive(true);
    pointsCounterLayer->SetActive(ComboPoints());
}

// ---------------------------------------------------------------- the back action

void HeaderCanvasManager::BackButtonTapped() {
    // The guards run from the outside in: loading view, missing screen manager, quitting from the
    // menu, screen animation, reward celebration. Only a press that passes them all changes the
    // screen.
    if (HeaderServices::Current().isBoardLoadingViewShowing()) return;
    auto* screens = CanvasManager::Instance();
    if (!screens) return;
    auto* dialogs = DialogController::Instance();
    bool dialogOpen = dialogs && dialogs->IsDialogOpen();

    // The first press on the menu opens a window of 2.5 seconds and a second press inside it
    // quits. A second press after 2 seconds quits; after 3 seconds it counts as a first press
    // again.
    if (screens->currentScreen == Enums::ScreenType::Menu && !dialogOpen) {
        if (quitWindow.IsRunning()) {
            if (Runtime* runtime = Runtime::Current())
                runtime->RequestQuit();
            else
                Printer::Print("Quit failed: no running game to quit", Color::Hex(0xFF5A5F));
            return;
        }
        if (dialogs)
            dialogs->ShowToast(Localization::StringService::Get(Enums::StringKeys::TOAST_CIKMAK_ICIN_TEKRAR_BASIN),
                               kQuitWindowSeconds);
        // Control falls through from here, and the Menu test below ends the call. The same test
        // stops a press on the menu while a dialog is open.
        quitWindow = StartRoutine(QuitWindow());
    }

    Enums::ScreenType current = screens->currentScreen;
    // Before the first screen is up there is nowhere to go back from.
    if (screens->isAnimating || current == Enums::ScreenType::Menu || current == Enums::ScreenType::Preview ||
        current == Enums::ScreenType::None)
        return;
    if (HeaderServices::Current().isRewardCelebrationShowing()) return;

    // Uses the screen read before OpenPreviousCanvas, so the test is about the screen being left.
    // The routine waits first, so the request comes after the change has been started.
    if (current == Enums::ScreenType::Game) StartRoutine(AskForInterstitial());
    HeaderServices::Current().stopConfettiRain();
    screens->OpenPreviousCanvas();
    UiSounds::PlayButtonClick();
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->BackButtonTapped();
}

Routine HeaderCanvasManager::QuitWindow() {
    // The routine has no work of its own: the fact that it is running is the flag that
    // BackButtonTapped and IsQuitWindowOpen read.
    co_await Wait(kQuitWindowSeconds);
}

Routine HeaderCanvasManager::AskForInterstitial() {
    co_await Wait(kInterstitialDelay);
    HeaderServices::Current().showInterstitialIfDue();
}

void HeaderCanvasManager::SettingsButtonTapped() {
    if (HeaderServices::Current().isBoardLoadingViewShowing()) return;
    auto* screens = CanvasManager::Instance();
    // Unlike the back action, a missing screen manager does not block the settings; only a running
    // screen animation does.
    if (screens && screens->isAnimating) return;
    if (auto* dialogs = DialogController::Instance()) dialogs->OpenSettingsDialog();
    UiSounds::PlayButtonClick();
}

// ---------------------------------------------------------------- coins

void HeaderCanvasManager::PlayerDataIsChanged() {
    // Stopping the old routine merges changes that come close together. If the balance goes from
    // 100 to 120 and then 150 within the 0.3 second delay, one count runs from 100 to 150. A count
    // stopped halfway is picked up from the number it had reached.
    coinText.Stop();
    coinText = StartRoutine(UpdateCoinText(true));
}

void HeaderCanvasManager::WriteCoins(int coins) {
    // Must match the text on screen, since the next count starts from it.
    shownCoins = coins;
    coinsText->text = std::to_string(coins);
    coinsInsideText->text = coinsText->text;
}

Routine HeaderCanvasManager::UpdateCoinText(bool countUp) {
    co_await Wait(kCoinTextDelay);
    // The balance is read after the delay, so it includes changes made while waiting; without a
    // data manager it is 0.
    auto* data = Data::DataManager::Instance();
    int balance = data ? data->GetCoins() : 0;
    // Only a gain is animated. A drop from 120 to 100, or an unchanged balance, is written at
    // once.
    if (!countUp || balance <= shownCoins) {
        WriteCoins(balance);
        co_return;
    }
    // A gain counts up with a hop of the coin, so the player sees what came in.
    int from = shownCoins;
    // The hop takes 0.12 + 0.25 = 0.37 seconds, within the 0.45 of the count. Its callback holds
    // the coin through a Ref because the node may be gone when the first tween completes.
    TweenScale(coinPicture, 1.25f, 0.12f).SetEase(Ease::OutQuad).OnComplete([coin = Ref<Node>(coinPicture)] {
        if (coin) TweenScale(coin.Get(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    });
    float elapsed = 0.0f;
    while (elapsed < kCoinCountDuration) {
        co_await NextFrame();
        Runtime* runtime = Runtime::Current();
        // With no runtime there is no frame time, so the whole duration is added and the loop ends
        // after this pass.
        elapsed += runtime ? runtime->GetTime().DeltaTime() : kCoinCountDuration;
        float t = std::min(1.0f, elapsed / kCoinCountDuration);
        // The cast drops the fraction. From 100 to 150 at half the time, the cubic ease gives
        // 0.875, so 50 * 0.875 = 43.75 and the label shows 143.
        WriteCoins(from + static_cast<int>((balance - from) * EaseValue(Ease::OutCubic, t)));
    }
    // Ends on the exact balance, whatever the easing and the cast made of the last step.
    WriteCoins(balance);
}

void HeaderCanvasManager::ShakeCoinContainer() {
    // A second shake during the first would take a shifted position as its resting place and leave
    // the coins off centre.
    if (shaking) return;
    shaking = true;
    shakeRoutine = StartRoutine(Shake());
}

Routine HeaderCanvasManager::Shake() {
    Node* target = coinShakeTarget;
    Vec2 start = target->anchoredPosition;
    Runtime* runtime = Runtime::Current();
    // The swing follows the horizontal scale of the root node: 10 units at scale 1.
    float d = (runtime ? runtime->Root()->localScale.x : 1.0f) * 10.0f;
    struct Step {
        float dx;
        float seconds;
    };
    // The offsets are measured from the start, not from the previous step. At scale 1 the content
    // travels 10, 20, 20 and 10 units, and the times keep that pace even; the whole shake lasts
    // 0.18 seconds.
    for (Step s : {Step{-d, 0.03f}, Step{d, 0.06f}, Step{-d, 0.06f}, Step{0.0f, 0.03f}}) {
        TweenAnchorPos(target, start + Vec2{s.dx, 0.0f}, s.seconds).SetEase(Ease::Linear);
        co_await Wait(s.seconds);
    }
    // Puts back the exact resting position before shaking is cleared, so the next shake starts
    // from the right place.
    target->anchoredPosition = start;
    shaking = false;
}

void HeaderCanvasManager::AnimateReceivedCoins(Node* targetTransform, int coins, std::function<void()> action) {
    // The service also credits the coins, so a caller must not add them again.
    HeaderServices::Current().receivedCoinsAnimation(targetTransform, coins, std::move(action));
}

}  // namespace Core::Ui
