#pragma once

#include <cstdint>
#include <string>

#include "core/enums/RewardSource.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class Button;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// Grows the dialog's panel out of the header's ticket picture and shrinks it back into it.
class NoTicketsPanelAnimator : public Engine::Component {
public:
    static constexpr float AnimationDuration = 0.5f;
    static constexpr float kScaleDownDuration = 0.3f;

    Engine::Node* panel = nullptr;

    void ScaleUp();
    void ScaleDown();

private:
    Engine::Vec2 TicketPicturePosition() const;
    Engine::Tween move;
    Engine::Tween scale;
};

// Out of tickets: the time until they are all back, and a video that brings three at once.
class NoTicketsDialogUi : public Engine::Component, public DialogArguments::INoTicketsDialog {
public:
    static constexpr int kTicketsForVideo = 3;

    // The "NoTicketsDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Milliseconds as "HH:mm:ss" (the clock face of that duration from midnight).
    static std::string FormatTime(int64_t milliseconds);

    Engine::Text* timerText = nullptr;
    Engine::Node* rewardedAdButton = nullptr;
    NoTicketsPanelAnimator* panelAnimator = nullptr;
    DialogFadeInOutHandler* fader = nullptr;
    bool isOpenedAutomatically = false;

    void SetArguments(bool openedAutomatically) override { Initialize(openedAutomatically); }
    void Initialize(bool openedAutomatically) { isOpenedAutomatically = openedAutomatically; }

    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void RewardedAdButtonTapped();
    void ExitButtonTapped();
    void PlayerDataChanged();
    void RewardedVideoFinished(Enums::RewardSource source);
    bool IsExiting() const { return exiting; }

private:
    void Exit();
    void Unsubscribe();

    bool subscribed = false;
    bool exiting = false;
};

}  // namespace Core::Ui
