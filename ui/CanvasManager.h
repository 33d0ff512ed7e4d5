#pragma once

#include <string_view>

#include "core/enums/ScreenType.h"
#include "core/interfaces/IScreenNavigator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace Engine {
class Node;
}  // namespace Engine

namespace Core::Ui {

class CanvasAnimator;

// Switches the full screens with a fixed fade sequence and announces each change on the hub.
//
// Every change runs the same three steps: at once the old screens start fading out and the new
// one is made current (created first when it is made for each visit); 0.33 s later the header
// gets its buttons and the new screen fades in; 0.3 s after that the change is over. isAnimating
// is set for the whole 0.63 s, and buttons that would start another change ignore taps meanwhile.
class CanvasManager : public Engine::Component, public Interfaces::IScreenNavigator {
public:
    static constexpr float kStep1Wait = 0.33f;
    static constexpr float kStep2Wait = 0.3f;
    static constexpr float kInitialScreenWait = 0.3f;
    // The theme store and the daily-puzzle map leave the top of the screen to the header.
    static constexpr float kBelowHeaderTop = 0.94f;

    static constexpr const char* kScreenFolder = "Prefabs/UiCanvases/";

    static CanvasManager* Instance();
    // Whether the screen "Prefabs/UiCanvases/" + name can be made (buttons to a missing screen hide).
    static bool HasScreen(std::string_view name);

    // Builds the backdrop, the lasting screens (menu, game, header), the dialog layers and the
    // manager under root, and registers the screen templates.
    static CanvasManager* Create(Engine::Node* root);

    Engine::Node* baseTransform = nullptr;
    CanvasAnimator* headerCanvasAnimator = nullptr;
    CanvasAnimator* menuCanvasAnimator = nullptr;
    CanvasAnimator* gameCanvasAnimator = nullptr;
    // Made for each visit, forgotten (and destroyed after their fade) when left.
    Engine::Ref<CanvasAnimator> levelTopicPreviewCanvasAnimator;
    Engine::Ref<CanvasAnimator> themeStoreCanvasAnimator;
    Engine::Ref<CanvasAnimator> dailyPuzzleMapCanvasAnimator;
    Enums::ScreenType currentScreen = Enums::ScreenType::None;
    bool isAnimating = false;

    // Where the game screen keeps the words' content (topic and slots) at the top, the board in
    // the middle and the power-up footer at the bottom, inside the safe area. All three are
    // stretched rectangles: read their Size() for the room they have.
    Engine::Node* boardArea = nullptr;
    Engine::Node* contentArea = nullptr;
    Engine::Node* footerArea = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- screens ----
    void OpenMenuCanvas(bool notify) override;
    void OpenLevelTopicCanvas(bool sourceIsLevelTransition) override;
    void OpenGameCanvas(bool notify) override;
    void OpenThemeStoreCanvas();
    void OpenDailyPuzzleMapCanvas() override;
    // The back action: the menu, announcing that the level was left.
    void OpenPreviousCanvas();

    // ---- overlays that are only created, never switched to; null until their Part is there ----
    void InstantiateTutorialCanvas() override;
    void InstantiateDailyPuzzleHeaderCanvas() override;
    Engine::Node* InstantiateLightTutorialCanvas();
    Engine::Node* InstantiateOverlay(std::string_view templateName);

    void OpenReviewDialog() override;

    // Reports "Level" on the game screen and "Menu" on the menu (dialogs call it when they close).
    void SendCurrentScreenLog();

    // Scale 1, zero offsets, anchors from the parent's lower-left corner to its right edge at
    // topAnchor of its height.
    static void ResetRectTransform(Engine::Node* node, float topAnchor = 1.0f);

private:
    void HideScreens();
    void ChangeCurrentScreen(Enums::ScreenType next);
    void StartChange(Engine::Routine routine);
    // Creates a screen from "Prefabs/UiCanvases/" + name under the header; null without a template.
    CanvasAnimator* CreateScreen(std::string_view name, float topAnchor);
    void OpenCreatedScreen(std::string_view name, Enums::ScreenType type, Engine::Ref<CanvasAnimator>& slot,
                           const char* reportName);
    Engine::Routine MenuSequence(bool notify);
    Engine::Routine PreviewSequence(bool sourceIsLevelTransition);
    Engine::Routine GameSequence();
    Engine::Routine CreatedScreenSequence(Engine::Ref<CanvasAnimator> screen);
    Engine::Routine WaitAndLoadMenuScreen();
    Engine::RoutineHandle sequence;
    bool claimed = false;
};

}  // namespace Core::Ui
