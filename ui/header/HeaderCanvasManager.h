#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine
namespace Core::Models {
struct Level;
}

namespace Core::Ui {

// The bar above every screen: the coin balance, the points or the tickets, and the settings button
// (menu) or the back button (everywhere else). It also owns the game's back action, for the
// on-screen button and the device's back key alike, with the double press that quits on the menu.
class HeaderCanvasManager : public Engine::Component {
public:
    static constexpr float kCoinTextDelay = 0.3f;
    static constexpr float kCoinCountDuration = 0.45f;
    static constexpr float kQuitWindowSeconds = 2.5f;
    static constexpr float kInterstitialDelay = 0.6f;
    static constexpr float kBarHeight = 150.0f;

    static HeaderCanvasManager* Instance();
    // Builds the bar in the header screen's safe area and the manager on the header screen.
    static HeaderCanvasManager* Create(Engine::Node* headerCanvas, Engine::Node* safeArea);

    Engine::Button* backButton = nullptr;
    Engine::Button* settingsButton = nullptr;
    Engine::Node* coinsDisplay = nullptr;
    Engine::Node* pointsCounterLayer = nullptr;
    Engine::Node* coinContainerLayer = nullptr;
    Engine::Node* ticketContainerUi = nullptr;  // filled by the ticket counter
    Engine::Text* coinsText = nullptr;
    Engine::Text* coinsInsideText = nullptr;
    Engine::Node* coinContainerRect = nullptr;
    Engine::Node* coinPicture = nullptr;
    Engine::Node* coinShakeTarget = nullptr;  // the coin picture and text, moved together

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void ShowSettingsAndCoinsButtons();
    void ShowBackAndCoinsButtons();
    void EnableBackAndCoinsButton(const Models::Level& level);
    void DisableBackAndCoinsButton(const Models::Level& level);

    void BackButtonTapped();
    void SettingsButtonTapped();
    void ShakeCoinContainer();
    void AnimateReceivedCoins(Engine::Node* targetTransform, int coins, std::function<void()> action);

    // Points, tickets or neither next to the coins, by the point system and the ticket variant.
    void SetInfoContainersUi();

    bool IsQuitWindowOpen() const { return quitWindow.IsRunning(); }
    bool IsShaking() const { return shaking; }
    int ShownCoins() const { return shownCoins; }

private:
    void PlayerDataIsChanged();
    void DailyPuzzleStarted();
    void DailyPuzzleEnded();
    void LevelStarted(const Models::Level& level) { EnableBackAndCoinsButton(level); }
    void LevelFinished(const Models::Level& level) { DisableBackAndCoinsButton(level); }
    void WriteCoins(int coins);
    Engine::Routine UpdateCoinText(bool countUp);
    Engine::Routine QuitWindow();
    Engine::Routine Shake();
    Engine::Routine AskForInterstitial();

    Engine::RoutineHandle coinText;
    Engine::RoutineHandle quitWindow;
    Engine::RoutineHandle shakeRoutine;
    int shownCoins = 0;
    bool shaking = false;
    bool claimed = false;
    bool subscribed = false;
};

}  // namespace Core::Ui
