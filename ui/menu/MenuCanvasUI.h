#pragma once

#include <vector>

#include "core/enums/ScreenType.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class Animator;
class Button;
class Node;
class Text;
}  // namespace Engine

namespace MenuSystem::Ui {

// The menu: the logo, the play button with the next level's number, the daily puzzle and the themes.
class MenuCanvasUI : public Engine::Component {
public:
    static constexpr float kShinePause = 3.2f;

    // Builds the menu in safeArea and the view on menuCanvas.
    static MenuCanvasUI* Create(Engine::Node* menuCanvas, Engine::Node* safeArea);

    Engine::Button* playButton = nullptr;
    Engine::Text* playButtonText = nullptr;
    Engine::Button* dailyPuzzleButton = nullptr;
    Engine::Button* themesButton = nullptr;
    Engine::Node* logo = nullptr;
    Engine::Animator* logoAnimator = nullptr;
    std::vector<Engine::Node*> logoShines;
    Engine::Node* playButtonShine = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ScreenWillAppear(Core::Enums::ScreenType screen);
    void ScreenWillDisappear(Core::Enums::ScreenType screen);

    void PlayButtonTapped();
    void DailyPuzzleButtonTapped();
    void ThemesButtonTapped();

    // The play label and the daily button as they should read now.
    void RefreshPlayButton();
    void RefreshDailyPuzzleButton();
    static bool CanPlayDailyPuzzleNow();

    bool ShinesRunning() const { return shines.IsRunning(); }

private:
    void StartShines();
    void StopShines();
    Engine::Routine RunShines();
    Engine::RoutineHandle shines;
    Engine::Tween breathing;
    bool subscribed = false;
};

}  // namespace MenuSystem::Ui
