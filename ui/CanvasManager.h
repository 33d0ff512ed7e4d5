#pragma once

#include "core/enums/ScreenType.h"
#include "core/interfaces/IScreenNavigator.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class CanvasAnimator;

// Switches the full screens with a fixed fade sequence and announces each change on the hub.
class CanvasManager : public Engine::Component, public Interfaces::IScreenNavigator {
public:
    static constexpr float kStep1Wait = 0.33f;
    static constexpr float kStep2Wait = 0.3f;
    static constexpr float kInitialScreenWait = 0.3f;

    static CanvasManager* Instance();

    // Builds the lasting screens (header, menu, game) under root and the manager on it.
    static CanvasManager* Create(Engine::Node* root);

    Engine::Node* baseTransform = nullptr;
    CanvasAnimator* headerCanvasAnimator = nullptr;
    CanvasAnimator* menuCanvasAnimator = nullptr;
    CanvasAnimator* gameCanvasAnimator = nullptr;
    CanvasAnimator* levelTopicPreviewCanvasAnimator = nullptr;
    Enums::ScreenType currentScreen = Enums::ScreenType::None;
    bool isAnimating = false;

    // Where the game screen keeps the board, the content area and the footer.
    Engine::Node* boardArea = nullptr;
    Engine::Node* contentArea = nullptr;
    Engine::Node* footerArea = nullptr;
    Engine::Node* backButton = nullptr;
    Engine::Text* menuPlayLabel = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void OpenMenuCanvas(bool notify) override;
    void OpenLevelTopicCanvas(bool sourceIsLevelTransition) override;
    void OpenGameCanvas(bool notify) override;
    void OpenDailyPuzzleMapCanvas() override;
    void InstantiateTutorialCanvas() override;
    void InstantiateDailyPuzzleHeaderCanvas() override;
    void OpenReviewDialog() override;
    // The back action: the menu, announcing the level's end.
    void OpenPreviousCanvas();

private:
    void HideAll();
    void ChangeCurrentScreen(Enums::ScreenType next);
    void MenuPlayTapped();
    void RefreshMenu();
    Engine::Routine MenuSequence(bool notify);
    Engine::Routine PreviewSequence(bool sourceIsLevelTransition);
    Engine::Routine GameSequence(bool notify);
    Engine::Routine WaitAndLoadMenuScreen();
    Engine::RoutineHandle sequence;
};

}  // namespace Core::Ui
