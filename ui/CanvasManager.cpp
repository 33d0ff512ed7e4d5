#include "ui/CanvasManager.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/services/Audio.h"
#include "engine/storage/Templates.h"
#include "ui/CanvasAnimator.h"
#include "ui/FinishCanvasManager.h"
#include "ui/GameContentUI.h"
#include "ui/LevelTopicPreviewUI.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

namespace Core::Ui {

namespace {
constexpr const char* kPreviewTemplate = "Prefabs/UiCanvases/LevelTopicPreviewCanvas";

CanvasAnimator* MakeScreen(Node* parent, const std::string& name) {
    Node* n = UiKit::MakeStretched(parent, name);
    n->AddComponent<FadeGroup>();
    return n->AddComponent<CanvasAnimator>();
}
}  // namespace

CanvasManager* CanvasManager::Instance() { return SingleInstance<CanvasManager>::Instance(); }

CanvasManager* CanvasManager::Create(Node* root) {
    // One backdrop behind every screen, so a screen change never shows an empty frame.
    Node* backdrop = UiKit::MakeStretched(root, "Backdrop");
    backdrop->SetSortingOverride(DrawLayer::Background, 0);
    backdrop->AddComponent<Image>("Sprites/Backgrounds/Splash");
    Node* base = UiKit::MakeStretched(root, "Canvases");
    Templates::Register(kPreviewTemplate, [](Node* parent) { return LevelTopicPreviewUI::CreateCanvas(parent); });

    // Menu.
    CanvasAnimator* menu = MakeScreen(base, "MenuCanvas");
    Node* logo = UiKit::MakeNode(menu->GetNode(), "Logo", {0, 360}, {1000, 260});
    auto* logoText = logo->AddComponent<Text>();
    logoText->text = "Vokarin";
    logoText->font = FontStyle::Bold;
    logoText->fontSize = 190;
    auto play = UiKit::MakeChunkyButton(menu->GetNode(), "PlayButton", "", {0, -320}, {620, 190}, Palette::Mint,
                                        Color::Hex(0x23A867), 76);

    // Game.
    CanvasAnimator* game = MakeScreen(base, "GameCanvas");
    Node* content = UiKit::MakeNode(game->GetNode(), "GameContent", {0, 0}, {0, 0});
    content->Stretch();
    content->AddComponent<FadeGroup>();
    Node* title = UiKit::MakeNode(content, "TopicTitle", {0, 760}, {900, 90});
    auto* titleText = title->AddComponent<Text>();
    titleText->font = FontStyle::Bold;
    titleText->fontSize = 64;
    titleText->bestFit = true;
    titleText->minFontSize = 36;
    Node* slots = UiKit::MakeNode(content, "SlotArea", {0, 500}, {1000, 420});
    auto* contentUi = content->AddComponent<GameContentUI>();
    contentUi->topicText = titleText;
    contentUi->slotArea = slots;
    contentUi->group = content->GetComponent<FadeGroup>();
    Node* board = UiKit::MakeNode(game->GetNode(), "BoardArea", {0, -330}, {1000, 900});
    Node* footer = UiKit::MakeNode(game->GetNode(), "FooterArea", {0, -860}, {1080, 200});
    FinishCanvasManager::Create(game->GetNode());

    // Header: over every screen.
    CanvasAnimator* header = MakeScreen(base, "HeaderCanvas");
    Button* back = UiKit::MakeIconButton(header->GetNode(), "BackButton", "Sprites/Icons/Back", {-450, 870}, 110);

    auto* manager = base->AddComponent<CanvasManager>();
    manager->baseTransform = base;
    manager->menuCanvasAnimator = menu;
    manager->gameCanvasAnimator = game;
    manager->headerCanvasAnimator = header;
    manager->boardArea = board;
    manager->contentArea = content;
    manager->footerArea = footer;
    manager->backButton = back->GetNode();
    manager->menuPlayLabel = play.label;
    play.button->onClick.AddListener([manager] { manager->MenuPlayTapped(); });
    back->onClick.AddListener([manager] {
        if (!manager->isAnimating) manager->OpenPreviousCanvas();
    });
    return manager;
}

void CanvasManager::Awake() {
    if (!SingleInstance<CanvasManager>::Claim(this)) return;
    Logic::GameManager::SetNavigator(this);
}

void CanvasManager::OnDestroy() {
    if (Logic::GameManager::Navigator() == this) Logic::GameManager::SetNavigator(nullptr);
}

void CanvasManager::Start() {
    HideAll();
    currentScreen = Enums::ScreenType::None;
    StartRoutine(WaitAndLoadMenuScreen());
}

Routine CanvasManager::WaitAndLoadMenuScreen() {
    co_await Wait(kInitialScreenWait);
    if (auto* gm = Logic::GameManager::Instance()) gm->LoadInitialScreen();
}

void CanvasManager::Update(float) {
    // Escape is the device back key: from a level back to the menu.
    if (Runtime::Current()->GetInput().BackPressed() && !isAnimating && currentScreen != Enums::ScreenType::Menu &&
        currentScreen != Enums::ScreenType::None)
        OpenPreviousCanvas();
}

void CanvasManager::HideAll() {
    menuCanvasAnimator->DisableCanvas();
    gameCanvasAnimator->DisableCanvas();
    if (levelTopicPreviewCanvasAnimator) {
        levelTopicPreviewCanvasAnimator->DisableCanvas();
        levelTopicPreviewCanvasAnimator = nullptr;
    }
}

void CanvasManager::ChangeCurrentScreen(Enums::ScreenType next) {
    auto* hub = Logic::GameEventPublisher::Instance();
    if (hub) hub->ScreenWillDisappear(currentScreen);
    currentScreen = next;
    if (hub) hub->ScreenWillAppear(next);
}

void CanvasManager::OpenMenuCanvas(bool notify) {
    isAnimating = true;
    HideAll();
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("Menu")}});
    sequence.Stop();
    sequence = StartRoutine(MenuSequence(notify));
}

Routine CanvasManager::MenuSequence(bool notify) {
    auto* hub = Logic::GameEventPublisher::Instance();
    if (notify) {
        ChangeCurrentScreen(Enums::ScreenType::Menu);
        if (hub) hub->LevelWillQuit();
    }
    RefreshMenu();
    co_await Wait(kStep1Wait);
    backButton->SetActive(false);
    headerCanvasAnimator->EnableCanvas();
    menuCanvasAnimator->EnableCanvas();
    if (notify && hub) {
        hub->LevelQuited();
        auto* gm = Logic::GameManager::Instance();
        if (gm && gm->IsDailyPuzzle()) hub->DailyPuzzleQuited();
    }
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

void CanvasManager::RefreshMenu() {
    auto* data = Data::DataManager::Instance();
    int index = data ? data->GetCurrentLevelId() : 0;
    if (index < 0) {
        menuPlayLabel->text = Localization::StringService::Get(Enums::StringKeys::NEW_LEVELS_ON_THE_WAY_2LINES);
        if (auto* gm = Logic::GameManager::Instance()) gm->ShowReviewDialogIfLastLevelSolved();
    } else {
        menuPlayLabel->text = Localization::StringService::Get(Enums::StringKeys::BULMACA) + " " + std::to_string(index + 1);
    }
}

void CanvasManager::MenuPlayTapped() {
    auto* gm = Logic::GameManager::Instance();
    auto* data = Data::DataManager::Instance();
    if (isAnimating || !gm || gm->gameState == Enums::GameState::Animating) return;
    if (!data || data->GetCurrentLevelId() < 0) return;
    AudioService::Instance().PlayClip("ButtonClick", 1.0f, 1.0f);
    gm->LoadNextLevel(false);
}

void CanvasManager::OpenLevelTopicCanvas(bool sourceIsLevelTransition) {
    isAnimating = true;
    headerCanvasAnimator->DisableCanvas();
    HideAll();
    sequence.Stop();
    // The screen must exist before the level's start is announced, which follows at once.
    Node* canvas = Templates::Instantiate(kPreviewTemplate, baseTransform);
    if (canvas) {
        canvas->SetSiblingIndex(static_cast<int>(baseTransform->ChildCount()) - 2);  // under the header
        levelTopicPreviewCanvasAnimator = canvas->GetComponent<CanvasAnimator>();
    }
    ChangeCurrentScreen(Enums::ScreenType::Preview);
    sequence = StartRoutine(PreviewSequence(sourceIsLevelTransition));
}

Routine CanvasManager::PreviewSequence(bool) {
    co_await Wait(kStep1Wait);
    AudioService::Instance().PlayMusic("GameMusic", 0.6f, true);
    backButton->SetActive(true);
    if (levelTopicPreviewCanvasAnimator) levelTopicPreviewCanvasAnimator->EnableCanvas();
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

void CanvasManager::OpenGameCanvas(bool notify) {
    isAnimating = true;
    HideAll();
    auto* gm = Logic::GameManager::Instance();
    bool tutorial = gm && gm->IsNormalPuzzle() && gm->currentLevel && gm->currentLevel->levelId == 0;
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string(tutorial ? "TutorialLevel" : "Level")}});
    sequence.Stop();
    if (notify) ChangeCurrentScreen(Enums::ScreenType::Game);
    sequence = StartRoutine(GameSequence(notify));
}

Routine CanvasManager::GameSequence(bool) {
    co_await Wait(kStep1Wait);
    backButton->SetActive(true);
    headerCanvasAnimator->EnableCanvas();
    gameCanvasAnimator->EnableCanvas();
    co_await Wait(kStep2Wait);
    isAnimating = false;
}

void CanvasManager::OpenPreviousCanvas() { OpenMenuCanvas(true); }

// The daily-puzzle map, the tutorial overlays and the review dialog come with their own screens.
void CanvasManager::OpenDailyPuzzleMapCanvas() { OpenMenuCanvas(true); }
void CanvasManager::InstantiateTutorialCanvas() {}
void CanvasManager::InstantiateDailyPuzzleHeaderCanvas() {}
void CanvasManager::OpenReviewDialog() {}

}  // namespace Core::Ui
