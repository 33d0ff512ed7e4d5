#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "core/enums/PowerUpType.h"
#include "core/enums/RewardSource.h"
#include "core/interfaces/IDialogPresenter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Node;
}
namespace Core::Interfaces {
class IRewardCelebrationCallback;
class IBrainAnimationCallback;
}  // namespace Core::Interfaces

namespace Core::Ui {

class ToastUI;
class LoadingSpinnerUi;

// Creates dialogs from their templates, queues them and shows them one at a time; shows toasts and
// the loading spinner, which never wait in the queue.
//
// A queued dialog is built at once (hidden) and waits; every frame, when none is open, the first
// one in the queue is shown. A dialog closes itself, normally with
// DisableAfterFadeOut([] { DialogController::Instance()->TurnOffCurrentDialog(); }), and the next
// one opens on the following frame.
class DialogController : public Engine::Component, public Interfaces::IDialogPresenter {
public:
    static constexpr const char* kTemplateFolder = "Prefabs/UiDialogs/";
    static constexpr int kDialogOrder = 10;
    static constexpr int kSpinnerOrder = 60;
    // Toasts stay readable even over the spinner.
    static constexpr int kToastOrder = 70;

    static DialogController* Instance();
    // Builds the dialog layer, the toast layer and the spinner layer under root, the controller
    // on them, and registers the dialog templates this screen set provides.
    static DialogController* Create(Engine::Node* root);
    // "Prefabs/UiDialogs/" + name.
    static std::string TemplatePath(std::string_view name);
    static void RegisterTemplates();

    Engine::Node* dialogLayer = nullptr;
    Engine::Node* toastLayer = nullptr;
    Engine::Node* spinnerLayer = nullptr;
    // Created dialogs not shown yet, first in first out.
    std::deque<Engine::Ref<Engine::Node>> dialogQueue;
    bool isDialogOpen = false;

    void Awake() override;
    void OnDestroy() override;
    // What the layers below ask for (ads, links).
    void PresentToast(const std::string& message, float seconds) override;
    void PresentRewardDialog(const Data::RewardList& rewards, Enums::RewardSource source) override;
    void Update(float dt) override;
    // Rewards still waiting in a dialog on screen or in the queue are granted before the game ends.
    void OnApplicationQuit() override;

    // ---- the dialogs; each returns the queued dialog, or null when its template is not there ----
    Engine::Node* OpenSettingsDialog();
    Engine::Node* OpenDictionaryDialog();
    Engine::Node* OpenReviewDialog();
    Engine::Node* OpenCustomLevelSetterDialog();
    Engine::Node* OpenProgressMapDialog();
    Engine::Node* OpenLanguageChangerDialog();
    Engine::Node* OpenNoTicketsDialogDialog(bool isOpenedAutomatically);
    Engine::Node* OpenRewardDialog(const Data::RewardList& rewards, Enums::RewardSource rewardSource);
    Engine::Node* OpenRewardDialogSegmentB(const Data::RewardList& rewards, Enums::RewardSource rewardSource);
    Engine::Node* OpenRewardDialogSegmentC(const Data::RewardList& rewards, Enums::RewardSource rewardSource);
    Engine::Node* OpenInstructorDialog(Engine::Node* targetTransform, const std::string& message,
                                       Enums::PowerUpType powerUpType, bool IsRelatedToPowerUps);
    Engine::Node* OpenRewardCelebrationDialog(Interfaces::IRewardCelebrationCallback* listener);
    Engine::Node* OpenNewBrainMapDialog(Interfaces::IBrainAnimationCallback* listener, Engine::Node* targetTransform);
    Engine::Node* OpenChestDialog();

    // Any queued dialog by template name; configure runs on the built dialog before it is queued.
    Engine::Node* OpenDialog(std::string_view name, const std::function<void(Engine::Node*)>& configure = {});

    // Switches the dialog layer off and lets the next queued dialog open on the next frame.
    void TurnOffCurrentDialog();
    bool IsDialogOpen() const { return isDialogOpen; }
    // The dialog on screen, or null.
    Engine::Node* CurrentDialog() const { return currentDialog.Get(); }

    // A short message over everything, outside the queue; several may show at once, newest lowest.
    ToastUI* ShowToast(const std::string& message, float duration);
    // The spinner over the dialogs; null when one is already up.
    LoadingSpinnerUi* ShowLoadingSpinner();
    // Toasts still on screen, oldest first.
    std::vector<ToastUI*> ActiveToasts();

    // Scale 1, zero offsets, anchors from the parent's lower-left corner to its right edge at
    // topAnchor of its height.
    static void ResetRectTransform(Engine::Node* node, float topAnchor = 1.0f);

private:
    void ShowNext();
    std::deque<Engine::Ref<ToastUI>> toasts;
    Engine::Ref<Engine::Node> currentDialog;
    Engine::Node* staging = nullptr;
    uint64_t closedOnFrame = UINT64_MAX;
};

}  // namespace Core::Ui
