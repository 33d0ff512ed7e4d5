/*
 * Builds the lasting screens once and then switches between them, one timed change at a time.
 * Create registers the templates of screens made on demand, builds the tree and hands its nodes to
 * the manager; Start switches the screens off and, after a short wait, asks the GameManager for
 * the first one. A change sets isAnimating, fades out what is on and starts a coroutine that
 * waits, turns the new screen on, waits again and clears the flag. The hub hears of a change
 * through ChangeCurrentScreen, which also moves currentScreen on.
 */
#include "ui/CanvasManager.h"

#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "device/SafeAreaHandler.h"
#include "engine/core/Printer.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "ui/CanvasAnimator.h"
#include "ui/FinishCanvasManager.h"
#include "ui/GameContentUI.h"
#include "ui/LevelTopicPreviewUI.h"
#include "ui/UiKit.h"
#include "ui/daily/DailyPuzzleMapContentUi.h"
#include "ui/daily/DailyPuzzleUiHandler.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/menu/MenuCanvasUI.h"
#include "ui/rewards/CoinsReceivedAnimator.h"
#include "ui/themes/ThemeBackdropSwitch.h"
#include "ui/themes/ThemesContentUI.h"
#include "ui/tutorial/LightTutorialManager.h"
#include "ui/tutorial/TutorialManager.h"

using namespace Engine;

namespace Core::Ui {

namespace {

// These bands are fixed heights measured inside the safe area; the board gets whatever height is
// left between them.
constexpr float kHeaderBand = 150.0f;     // the header bar's height at the top of the safe area
constexpr float kContentHeight = 560.0f;  // topic title and word slots
constexpr float kFooterHeight = 200.0f;   // power-up buttons
constexpr float kAreaGap = 10.0f;

// "TutorialCanvas" becomes "Prefabs/UiCanvases/TutorialCanvas". Registration and lookup both go
// through here, so callers can keep to the short name.
std::string ScreenPath(std::string_view name) {
    return std::string(CanvasManager::kScreenFolder) + std::string(name);
}

// The fade group goes on the node before the animator that works through it.
CanvasAnimator* MakeScreen(Node* parent, const std::string& name) {
    Node* n = UiKit::MakeStretched(parent, name);
    n->AddComponent<FadeGroup>();
    return n->AddComponent<CanvasAnimator>();
}

// The child every screen lays itself out in, fitted to the device's safe area when it starts.
Node* AddSafeArea(Node* screen) {
    // The child takes the name that the handler class itself declares, and it exists before the
    // handler is added to the screen.
    Node* area = UiKit::MakeStretched(screen, TARVO::Utils::SafeAreaHandler::kSafeAreaChildName);
    screen->AddComponent<TARVO::Utils::SafeAreaHandler>();
    return area;
}

void Report(const std::string& screenName) {
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", screenName}});
}

void NotAvailable(std::string_view what) {
    Printer::Print("The screen \"" + std::string(what) + "\" is not available yet", Color::Hex(0xFFC83D));
}

}  // namespace

// Answers from the templates registered so far, so it has to be asked after Create has run.
bool CanvasManager::HasScreen(std::string_view name) {
    return Templates::Has(ScreenPath(name));
}

CanvasManager* CanvasManager::Instance() {
    return SingleInstance<CanvasManager>::Instance();
}

CanvasManager* CanvasManager::Create(Node* root) {
    // These screens are not built here: the template runs when one is opened or an overlay is
    // asked for. Registration comes first because HasScreen, CreateScreen and InstantiateOverlay
    // all treat an unregistered path as a screen that cannot be made.
    Templates::Register(ScreenPath("LevelTopicPreviewCanvas"),
                        [](Node* parent) { return LevelTopicPreviewUI::CreateCanvas(parent); });
    Templates::Register(ScreenPath("TutorialCanvas"),
                        [](Node* parent) { return TutorialManager::CreateTemplate(parent); });
    Templates::Register(ScreenPath("LightTutorialCanvas"),
                        [](Node* parent) { return LightTutorialManager::CreateTemplate(parent); });
    Templates::Register(ScreenPath("DailyPuzzleMapCanvas"),
                        [](Node* parent) { return DailyPuzzleMapContentUi::CreateTemplate(parent); });
    Templates::Register(ScreenPath("DailyPuzzleHeaderCanvas"),
                        [](Node* parent) { return DailyPuzzleUiHandler::CreateTemplate(parent); });
    ThemesContentUI::RegisterTemplates();

    // One backdrop behind every screen, so a screen change never shows an empty frame.
    Node* backdrop = UiKit::MakeStretched(root, "Backdrop");
    backdrop->SetSortingOverride(DrawLayer::Background, 0);
    ThemeBackdropSwitch::Attach(backdrop->AddComponent<Image>("Sprites/Backgrounds/Splash"));
    Node* base = UiKit::MakeStretched(root, "Canvases");

    // Menu.
    CanvasAnimator* menu = MakeScreen(base, "MenuCanvas");
    MenuSystem::Ui::MenuCanvasUI::Create(menu->GetNode(), AddSafeArea(menu->GetNode()));

    // Game: content at the top, the board in the middle, the footer at the bottom.
    CanvasAnimator* game = MakeScreen(base, "GameCanvas");
    Node* gameArea = AddSafeArea(game->GetNode());
    Node* content = Node::Create("GameContent", gameArea);
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta = {0, kContentHeight};
    // Hangs from the top edge of the safe area, moved down by the height of the header bar.
    content->anchoredPosition = {0, -kHeaderBand};
    auto* contentGroup = content->AddComponent<FadeGroup>();
    Node* title = Node::Create("TopicTitle", content);
    title->SetAnchors({0, 1}, {1, 1});
    title->pivot = {0.5f, 1.0f};
    // 90 units stay free on each side of the title, as the width is 180 less than the parent's and
    // the pivot is in the middle.
    title->sizeDelta = {-180, 96};
    title->anchoredPosition = {0, -6};
    auto* titleText = title->AddComponent<Text>();
    titleText->font = FontStyle::Bold;
    titleText->fontSize = 66;
    titleText->color = Color::White();
    titleText->bestFit = true;
    titleText->minFontSize = 36;
    Node* slots = Node::Create("SlotArea", content);
    slots->Stretch();
    // Keeps the top 120 units for the title: the height shrinks by 120 and the centre moves down
    // by 60, so the bottom edge stays put. Of the 560 units of content, 440 are left for the
    // slots. The title ends 102 units down (6 + 96), which leaves a gap of 18.
    slots->sizeDelta = {-60, -(96 + 24)};
    slots->anchoredPosition = {0, -(96 + 24) * 0.5f};
    auto* contentUi = content->AddComponent<GameContentUI>();
    contentUi->topicText = titleText;
    contentUi->slotArea = slots;
    contentUi->group = contentGroup;

    Node* footer = Node::Create("FooterArea", gameArea);
    footer->SetAnchors({0, 0}, {1, 0});
    footer->pivot = {0.5f, 0.0f};
    footer->sizeDelta = {0, kFooterHeight};
    footer->anchoredPosition = {0, 0};

    Node* board = Node::Create("BoardArea", gameArea);
    board->SetAnchors({0, 0}, {1, 1});
    float boardBottom = kFooterHeight + kAreaGap;
    float boardTop = kHeaderBand + kContentHeight + kAreaGap;
    // The insets differ, so the centre has to move by half their difference. With 210 below (200 +
    // 10) and 720 above (150 + 560 + 10), the board is 930 units less high than the safe area and
    // sits 255 below its middle. Changing a band height moves the board along with it.
    board->sizeDelta = {-80, -(boardBottom + boardTop)};
    board->anchoredPosition = {0, (boardBottom - boardTop) * 0.5f};
    // The board draws over the slots it flies letters into, so it comes after the content.
    board->SetSiblingIndex(content->SiblingIndex() + 1);
    FinishCanvasManager::Create(game->GetNode());

    // Header: over every screen.
    CanvasAnimator* header = MakeScreen(base, "HeaderCanvas");
    // The header is the last screen made under the base node, and CreateScreen relies on that
    // place to slide new screens in beneath it.
    HeaderCanvasManager* headerView = HeaderCanvasManager::Create(header->GetNode(), AddSafeArea(header->GetNode()));
    // Claimed coins fly into the header's counter.
    CoinsReceivedAnimator::Create(header->GetNode(), headerView);

    DialogController::Create(root);

    // Awake uses none of the fields below, but Start calls into the animators, so they have to be
    // set before Start runs.
    auto* manager = base->AddComponent<CanvasManager>();
    manager->baseTransform = base;
    manager->menuCanvasAnimator = menu;
    manager->gameCanvasAnimator = game;
    manager->headerCanvasAnimator = header;
    manager->boardArea = board;
    manager->contentArea = content;
    manager->footerArea = footer;
    return manager;
}

// A second manager fails the claim: it does not become the navigator, and its Start does nothing
// because claimed stays false.
void CanvasManager::Awake() {
    if (!SingleInstance<CanvasManager>::Claim(this)) return;
    claimed = true;
    Logic::GameManager::SetNavigator(this);
}

// Clears the navigator just when it is still this manager, so one that has taken over meanwhile is
// left in place.
void CanvasManager::OnDestroy() {
    if (Logic::GameManager::Navigator() == this) Logic::GameManager::SetNavigator(nullptr);
}

void CanvasManager::Start() {
    if (!claimed) return;
    // The header is switched off by hand because HideScreens leaves it alone.
    headerCanvasAnimator->DisableCanvas();
    HideScreens();
    currentScreen = Enums::ScreenType::None;
    StartRoutine(WaitAndLoadMenuScreen());
}

// The GameManager is looked up after the wait, not before, so the pointer in use is a current one.
Routine CanvasManager::WaitAndLoadMenuScreen() {
    co_await Wait(kInitialScreenWait);
    if (auto* gm = Logic::GameManager::Instance()) gm->LoadInitialScreen();
}

void CanvasManager::ResetRectTransform(Node* node, float topAnchor) {
    DialogController::ResetRectTransform(node, topAnchor);
}

// ---------------------------------------------------------------- the change itself

void CanvasManager::HideScreens() {
    // The header is not part of this: it can stay on from one screen to the next. Screens made for
    // a visit are forgotten at once, while the fade-out still runs on the screen itself, so a new
    // visit starts with an empty slot. A new kind of created screen has to be added to this list,
    // or it would stay on when left.
    menuCanvasAnimator->DisableCanvas();
    gameCanvasAnimator->DisableCanvas();
    for (Ref<CanvasAnimator>* slot :
         {&levelTopicPreviewCanvasAnimator, &themeStoreCanvasAnimator, &dailyPuzzleMapCanvasAnimator}) {
        if (CanvasAnimator* created = slot->Get()) created->DisableCanvas();
        slot->Reset();
    }
}

// The order matters to listeners: while the old screen's disappearance is announced, currentScreen
// still names it, and when the new one's appearance is announced it already names the new one.
// Without a hub the screen still changes.
void CanvasManager::ChangeCurrentScreen(Enums::ScreenType next) {
    auto* hub = Logic::GameEventPublisher::Instance();
    if (hub) hub->ScreenWillDisappear(currentScreen);
    currentScreen = next;
    if (hub) hub->ScreenWillAppear(next);
}

// The stopped routine no longer reaches its own isAnimating = false, so every sequence passed in
// has to end by clearing the flag.
void CanvasManager::StartChange(Routine routine) {
    // A change asked for while one runs (only code does that; taps wait) takes over from it.
    sequence.Stop();
    sequence = StartRoutine(std::move(routine));
}

// Null comes back when there is no template or the template makes nothing; callers have to cope
// with an empty screen.
CanvasAnimator* CanvasManager::CreateScreen(std::string_view name, float topAnchor) {
    std::string path = ScreenPath(name);
    if (!Templates::Has(path)) return nullptr;
    Node* canvas = Templates::Instantiate(path, baseTransform);
    if (!canvas) return nullptr;
    ResetRectTransform(canvas, topAnchor);
    // Under the header, which stays on top of every screen.
    canvas->SetSiblingIndex(headerCanvasAnimator->GetNode()->SiblingIndex());
    auto* animator = canvas->GetComponent<CanvasAnimator>();
    if (!animator) {
        // Just an animator added here is marked for destruction after its fade; one that the
        // template brings keeps its own setting.
        animator = canvas->AddComponent<CanvasAnimator>();
        animator->shouldDestroy = true;
    }
    return animator;
}

// ---------------------------------------------------------------- menu

void CanvasManager::OpenMenuCanvas(bool notify) {
    // Without notify the menu fades in the same way, but currentScreen keeps its value and the hub
    // hears nothing.
    isAnimating = true;
    HideScreens();
    Report("Menu");
    StartChange(MenuSequence(notify));
}

Routine CanvasManager::MenuSequence(bool notify) {
    if (notify) {
        // Read before ChangeCurrentScreen overwrites it; the music call below depends on whether
        // the game was left.
        Enums::ScreenType leaving = currentScreen;
        ChangeCurrentScreen(Enums::ScreenType::Menu);
        if (auto* hub = Logic::GameEventPublisher::Instance()) hub->LevelWillQuit();
        if (leaving == Enums::ScreenType::Game) UiSounds::PlayMusic(false, false);
    }
    // 0.33 s is a little longer than the 0.3 s fade, so the old screens are off before anything is
    // enabled. That matters when the menu follows itself, since EnableCanvas does nothing on a
    // screen that is still on.
    co_await Wait(kStep1Wait);
    if (auto* header = HeaderCanvasManager::Instance()) header->ShowSettingsAndCoinsButtons();
    headerCanvasAnimator->EnableCanvas();
    menuCanvasAnimator->EnableCanvas();
    if (notify) {
        // The hub is told in two steps: LevelWillQuit at the start, while the game is still
        // fading, and LevelQuited here, once it is gone. Listeners can therefore reset their views
        // unseen.
        if (auto* hub = Logic::GameEventPublisher::Instance()) {
            hub->LevelQuited();
            auto* gm = Logic::GameManager::Instance();
            if (gm && gm->IsDailyPuzzle()) hub->DailyPuzzleQuited();
        }
    }
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

void CanvasManager::OpenPreviousCanvas() {
    OpenMenuCanvas(true);
}

// ---------------------------------------------------------------- level-topic preview

void CanvasManager::OpenLevelTopicCanvas(bool sourceIsLevelTransition) {
    isAnimating = true;
    // The preview runs without the header: its sequence sets the header's buttons but does not
    // enable it. OpenGameCanvas turns it on again.
    headerCanvasAnimator->DisableCanvas();
    HideScreens();
    StartChange(PreviewSequence(sourceIsLevelTransition));
}

Routine CanvasManager::PreviewSequence(bool sourceIsLevelTransition) {
    // Made at once: the level's start is announced right after this call and the preview listens.
    levelTopicPreviewCanvasAnimator = CreateScreen("LevelTopicPreviewCanvas", 1.0f);
    // The sequence goes on without a preview, so the screen type, the events and the timing stay
    // the same for whoever waits on them.
    if (!levelTopicPreviewCanvasAnimator) NotAvailable("LevelTopicPreviewCanvas");
    ChangeCurrentScreen(Enums::ScreenType::Preview);
    co_await Wait(kStep1Wait);
    UiSounds::PlayMusic(sourceIsLevelTransition, true);
    if (auto* header = HeaderCanvasManager::Instance()) header->ShowBackAndCoinsButtons();
    // Read again through the handle, because the preview may be missing or gone by now.
    if (CanvasAnimator* preview = levelTopicPreviewCanvasAnimator.Get()) preview->EnableCanvas();
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

// ---------------------------------------------------------------- game

void CanvasManager::OpenGameCanvas(bool notify) {
    isAnimating = true;
    HideScreens();
    auto* gm = Logic::GameManager::Instance();
    // A normal puzzle with level id 0 is reported as the tutorial. A daily puzzle with the same id
    // is reported as "Level".
    bool tutorial = gm && gm->IsNormalPuzzle() && gm->currentLevel && gm->currentLevel->levelId == 0;
    Report(tutorial ? "TutorialLevel" : "Level");
    if (notify) ChangeCurrentScreen(Enums::ScreenType::Game);
    StartChange(GameSequence());
}

Routine CanvasManager::GameSequence() {
    co_await Wait(kStep1Wait);
    if (auto* header = HeaderCanvasManager::Instance()) header->ShowBackAndCoinsButtons();
    headerCanvasAnimator->EnableCanvas();
    gameCanvasAnimator->EnableCanvas();
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

// ---------------------------------------------------------------- theme store, daily-puzzle map

void CanvasManager::OpenThemeStoreCanvas() {
    OpenCreatedScreen("ThemeStoreCanvas", Enums::ScreenType::ThemeStore, themeStoreCanvasAnimator, "ThemeStore");
}

void CanvasManager::OpenDailyPuzzleMapCanvas() {
    OpenCreatedScreen("DailyPuzzleMapCanvas", Enums::ScreenType::DailyPuzzleMap, dailyPuzzleMapCanvasAnimator,
                      "DailyPuzzleMap");
}

void CanvasManager::OpenCreatedScreen(std::string_view name, Enums::ScreenType type, Ref<CanvasAnimator>& slot,
                                      const char* reportName) {
    // Checked before anything is touched, so a missing screen leaves the current one on and
    // isAnimating as it was.
    if (!Templates::Has(ScreenPath(name))) {
        NotAvailable(name);
        // The first screen of the day must still be something: the menu stands in.
        if (currentScreen == Enums::ScreenType::None) OpenMenuCanvas(true);
        return;
    }
    isAnimating = true;
    // Has to come before the slot is filled. HideScreens fades and resets every created screen's
    // slot, so in the other order it would dismiss the new screen too.
    HideScreens();
    Report(reportName);
    slot = CreateScreen(name, kBelowHeaderTop);
    // The screen is made by now, so it already exists when its appearance is announced.
    ChangeCurrentScreen(type);
    StartChange(CreatedScreenSequence(slot));
}

// The handle is taken by value, so the coroutine keeps its own across the waits instead of a
// reference to the manager's slot.
Routine CanvasManager::CreatedScreenSequence(Ref<CanvasAnimator> screen) {
    co_await Wait(kStep1Wait);
    if (auto* header = HeaderCanvasManager::Instance()) header->ShowBackAndCoinsButtons();
    headerCanvasAnimator->EnableCanvas();
    if (CanvasAnimator* s = screen.Get()) s->EnableCanvas();
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

// ---------------------------------------------------------------- overlays, reports

Node* CanvasManager::InstantiateOverlay(std::string_view templateName) {
    std::string path = ScreenPath(templateName);
    if (!Templates::Has(path)) {
        NotAvailable(templateName);
        return nullptr;
    }
    // An overlay covers the full height and leaves currentScreen, isAnimating and the running
    // sequence alone. It is not moved under the header as a created screen is.
    Node* overlay = Templates::Instantiate(path, baseTransform);
    ResetRectTransform(overlay);
    return overlay;
}

void CanvasManager::InstantiateTutorialCanvas() {
    InstantiateOverlay("TutorialCanvas");
}
void CanvasManager::InstantiateDailyPuzzleHeaderCanvas() {
    InstantiateOverlay("DailyPuzzleHeaderCanvas");
}
Node* CanvasManager::InstantiateLightTutorialCanvas() {
    return InstantiateOverlay("LightTutorialCanvas");
}

void CanvasManager::OpenReviewDialog() {
    if (auto* dialogs = DialogController::Instance()) dialogs->OpenReviewDialog();
}

void CanvasManager::SendCurrentScreenLog() {
    // Screens other than these two send nothing here.
    if (currentScreen == Enums::ScreenType::Game) Report("Level");
    if (currentScreen == Enums::ScreenType::Menu) Report("Menu");
}

}  // namespace Core::Ui
