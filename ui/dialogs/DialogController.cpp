/*
 * Runs the dialogs one at a time and puts toasts and spinners on layers of their own. An opener
 * builds its dialog at once through OpenDialog, which hands over the arguments while the dialog is
 * still inactive and appends it to dialogQueue. Update calls ShowNext when nothing is open, and
 * TurnOffCurrentDialog frees the place for the next in line. Templates have to be registered
 * before an opener can find them, which Create does first. Toasts and spinners skip the queue and
 * appear directly.
 */
#include "ui/dialogs/DialogController.h"

#include <algorithm>

#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Templates.h"
#include "ui/brain/NewBrainMapUi.h"
#include "ui/dialogs/CustomLevelSetterUi.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/dialogs/DictionaryDialogUI.h"
#include "ui/dialogs/InstructionDialogUI.h"
#include "ui/dialogs/LanguageChangerDialogUi.h"
#include "ui/dialogs/LoadingSpinnerUi.h"
#include "ui/dialogs/NoTicketsDialogUi.h"
#include "ui/dialogs/ReviewDialogUi.h"
#include "ui/dialogs/SettingsUI.h"
#include "ui/dialogs/ToastUI.h"
#include "ui/progressmap/ProgressMapChests.h"
#include "ui/progressmap/ProgressMapUi.h"
#include "ui/rewards/ChestDialog.h"
#include "ui/rewards/RewardDialogUI.h"
#include "ui/rewards/RewardDialogUiSegmentB.h"
#include "ui/rewards/RewardDialogUiSegmentC.h"

using namespace Engine;

namespace Core::Ui {

namespace {

// The first component on node that takes the given arguments.
template <class T>
T* ArgumentsOf(Node* node) {
    // Looks at the components of this one node and not at its children, so a template must put its
    // receiver on the root. The cast is dynamic because the argument interfaces do not derive from
    // Component.
    for (size_t i = 0; i < node->ComponentCount(); ++i)
        if (auto* t = dynamic_cast<T*>(node->ComponentAt(i))) return t;
    return nullptr;
}

// Builds the configure callback for OpenDialog. It finds the receiver of type T on the finished
// dialog and lets fn call SetArguments with the captured values; with no receiver the dialog still
// opens, without its arguments, and the log says so.
template <class T, class Fn>
std::function<void(Node*)> HandArguments(std::string_view name, Fn fn) {
    return [name = std::string(name), fn](Node* dialog) {
        if (T* receiver = ArgumentsOf<T>(dialog))
            fn(*receiver);
        else
            Printer::Print("Dialog \"" + name + "\" takes no arguments; they were dropped", Color::Hex(0xFF5A5F));
    };
}

}  // namespace

DialogController* DialogController::Instance() {
    return SingleInstance<DialogController>::Instance();
}

std::string DialogController::TemplatePath(std::string_view name) {
    return std::string(kTemplateFolder) + std::string(name);
}

// The name registered here must match the one an opener passes to OpenDialog, because both go
// through TemplatePath; a name that differs is reported as not available.
void DialogController::RegisterTemplates() {
    Templates::Register(TemplatePath("SettingsDialog"),
                        [](Node* parent) { return SettingsUI::CreateTemplate(parent); });
    Templates::Register(TemplatePath("LanguageChangerDialog"),
                        [](Node* parent) { return LanguageChangerDialogUi::CreateTemplate(parent); });
    Templates::Register(TemplatePath("CustomLevelSetterDialog"),
                        [](Node* parent) { return CustomLevelSetterUi::CreateTemplate(parent); });
    Templates::Register(TemplatePath("ReviewDialog"),
                        [](Node* parent) { return ReviewDialogUi::CreateTemplate(parent); });
    Templates::Register(TemplatePath("DictionaryDialog"),
                        [](Node* parent) { return DictionaryDialogUI::CreateTemplate(parent); });
    Templates::Register(TemplatePath("NoTicketsDialog"),
                        [](Node* parent) { return NoTicketsDialogUi::CreateTemplate(parent); });
    Templates::Register(TemplatePath("InstructionDialog"),
                        [](Node* parent) { return InstructionDialogUI::CreateTemplate(parent); });
    Templates::Register(TemplatePath("RewardDialog"),
                        [](Node* parent) { return RewardDialogUI::CreateTemplate(parent); });
    NewBrainMapUi::RegisterTemplate();
    Templates::Register(TemplatePath("RewardDialogSegmentB"),
                        [](Node* parent) { return RewardDialogUiSegmentB::CreateTemplate(parent); });
    Templates::Register(TemplatePath("RewardDialogSegmentC"),
                        [](Node* parent) { return RewardDialogUiSegmentC::CreateTemplate(parent); });
    Templates::Register(TemplatePath("ProgressMapDialog"),
                        [](Node* parent) { return ProgressMapUi::CreateTemplate(parent); });
    Templates::Register(TemplatePath("ChestDialog"), [](Node* parent) { return ChestDialog::CreateTemplate(parent); });
    Templates::Register(TemplatePath("Toast"), [](Node* parent) { return ToastUI::CreateTemplate(parent); });
    Templates::Register(TemplatePath("LoadingSpinner"),
                        [](Node* parent) { return LoadingSpinnerUi::CreateTemplate(parent); });
}

DialogController* DialogController::Create(Node* root) {
    RegisterTemplates();
    Node* canvas = Node::Create("DialogCanvas", root);
    canvas->Stretch();
    Node* dialogs = Node::Create("DialogLayer", canvas);
    dialogs->Stretch();
    dialogs->SetSortingOverride(DrawLayer::Dialogs, kDialogOrder);
    dialogs->SetActive(false);
    Node* toastsNode = Node::Create("ToastLayer", canvas);
    toastsNode->Stretch();
    toastsNode->SetSortingOverride(DrawLayer::Dialogs, kToastOrder);
    Node* spinner = Node::Create("SpinnerLayer", canvas);
    spinner->Stretch();
    spinner->SetSortingOverride(DrawLayer::Dialogs, kSpinnerOrder);

    // The controller sits on the canvas rather than on the dialog layer, which is switched off
    // between dialogs while the queue still has to be served.
    auto* controller = canvas->AddComponent<DialogController>();
    controller->dialogLayer = dialogs;
    controller->toastLayer = toastsNode;
    controller->spinnerLayer = spinner;
    return controller;
}

void DialogController::Awake() {
    // An instance whose claim fails is not installed, so a second controller does not take over
    // the presenter's calls.
    if (SingleInstance<DialogController>::Claim(this)) Interfaces::IDialogPresenter::Install(this);
}

void DialogController::OnDestroy() {
    Interfaces::IDialogPresenter::Uninstall(this);
}

void DialogController::PresentToast(const std::string& message, float seconds) {
    ShowToast(message, seconds);
}

void DialogController::PresentRewardDialog(const Data::RewardList& rewards, Enums::RewardSource source) {
    OpenRewardDialog(rewards, source);
}

// Fits the node to its parent: with zero sizeDelta the anchors alone set the size, so a topAnchor
// of 1 fills the parent and 0.9 leaves its top tenth free.
void DialogController::ResetRectTransform(Node* node, float topAnchor) {
    if (!node) return;
    node->localScale = {1.0f, 1.0f};
    node->SetAnchors({0.0f, 0.0f}, {1.0f, topAnchor});
    node->sizeDelta = {0.0f, 0.0f};
    node->anchoredPosition = {0.0f, 0.0f};
}

// ---------------------------------------------------------------- the queue

Node* DialogController::OpenDialog(std::string_view name, const std::function<void(Node*)>& configure) {
    std::string path = TemplatePath(name);
    if (!Templates::Has(path)) {
        Printer::Print("The dialog \"" + std::string(name) + "\" is not available yet", Color::Hex(0xFFC83D));
        return nullptr;
    }
    // Built under an inactive holder: with a dialog on screen the layer is active, and a dialog's
    // components must not wake up before its template has finished wiring them.
    if (!staging) {
        staging = Node::Create("DialogStaging", dialogLayer);
        staging->SetActive(false);
    }
    Node* dialog = Templates::Instantiate(path, staging);
    if (!dialog) return nullptr;
    // Arguments go in before the dialog leaves staging, so they are set by the time it is first
    // activated.
    if (configure) configure(dialog);
    // Switched off by itself before the move, because the dialog layer may be active with another
    // dialog and would otherwise show this one at once.
    dialog->SetActive(false);
    dialog->SetParent(dialogLayer);
    ResetRectTransform(dialog);
    dialog->SetSortingOverride(DrawLayer::Dialogs, kDialogOrder);
    // The returned dialog is waiting, not visible; dialogs appear in the order they were queued.
    dialogQueue.emplace_back(dialog);
    return dialog;
}

void DialogController::Update(float) {
    if (isDialogOpen || dialogQueue.empty()) return;
    // A dialog closed during this frame's input lets the next one wait for the next frame.
    Runtime* runtime = Runtime::Current();
    // A dialog closed on frame 120 keeps the queue waiting for the rest of frame 120, and the next
    // one appears on frame 121 at the earliest. Without a runtime there is no frame to compare and
    // no wait.
    if (runtime && runtime->GetTime().FrameCount() == closedOnFrame) return;
    ShowNext();
}

// Gathers the visible dialog and the waiting ones into a separate list before granting anything,
// so a grant that changes the queue cannot disturb the loop. Dialogs without IUnclaimedReward on
// their root are passed over.
void DialogController::OnApplicationQuit() {
    std::vector<Node*> open;
    if (Node* current = currentDialog.Get()) open.push_back(current);
    for (const Ref<Node>& queued : dialogQueue)
        if (Node* dialog = queued.Get()) open.push_back(dialog);
    for (Node* dialog : open)
        if (auto* reward = ArgumentsOf<DialogArguments::IUnclaimedReward>(dialog)) reward->GrantUnclaimed();
}

// Takes entries from the front until one is still alive; those destroyed while waiting are
// dropped. If none is left, nothing is opened and the layer stays as it was.
void DialogController::ShowNext() {
    while (!dialogQueue.empty()) {
        Ref<Node> next = dialogQueue.front();
        dialogQueue.pop_front();
        Node* dialog = next.Get();
        if (!dialog || dialog->IsDestroying()) continue;
        // State is set before anything is activated, so code run by DialogStarted or by the dialog
        // waking up already finds it current.
        isDialogOpen = true;
        currentDialog = dialog;
        if (auto* hub = Logic::GameEventPublisher::Instance()) hub->DialogStarted();
        dialogLayer->SetActive(true);
        dialog->SetActive(true);
        return;
    }
}

// Hides the current dialog and frees the place for the next; it does not destroy the node.
void DialogController::TurnOffCurrentDialog() {
    // The layer is shared by the dialogs, so a scale left on it would carry over to the next one.
    dialogLayer->localScale = {1.0f, 1.0f};
    // The closed dialog stays hidden even when the layer comes back on for the next one.
    if (Node* closed = currentDialog.Get()) closed->SetActive(false);
    currentDialog.Reset();
    dialogLayer->SetActive(false);
    isDialogOpen = false;
    if (Runtime* runtime = Runtime::Current()) closedOnFrame = runtime->GetTime().FrameCount();
}

// ---------------------------------------------------------------- the dialogs

Node* DialogController::OpenSettingsDialog() {
    // Null when the template is missing or could not be built, as with the other openers; a dialog
    // returned here may still be waiting behind others.
    return OpenDialog("SettingsDialog");
}
Node* DialogController::OpenDictionaryDialog() {
    return OpenDialog("DictionaryDialog");
}
Node* DialogController::OpenReviewDialog() {
    return OpenDialog("ReviewDialog");
}
Node* DialogController::OpenCustomLevelSetterDialog() {
    return OpenDialog("CustomLevelSetterDialog");
}
Node* DialogController::OpenProgressMapDialog() {
    return OpenDialog("ProgressMapDialog");
}
Node* DialogController::OpenLanguageChangerDialog() {
    return OpenDialog("LanguageChangerDialog");
}
Node* DialogController::OpenChestDialog() {
    return OpenDialog("ChestDialog");
}

Node* DialogController::OpenNoTicketsDialogDialog(bool isOpenedAutomatically) {
    return OpenDialog("NoTicketsDialog", HandArguments<DialogArguments::INoTicketsDialog>(
                                             "NoTicketsDialog", [isOpenedAutomatically](auto& d) {
                                                 d.SetArguments(isOpenedAutomatically);
                                             }));
}

Node* DialogController::OpenRewardDialog(const Data::RewardList& rewards, Enums::RewardSource rewardSource) {
    return OpenDialog("RewardDialog",
                      HandArguments<DialogArguments::IRewardDialog>(
                          "RewardDialog", [rewards, rewardSource](auto& d) { d.SetArguments(rewards, rewardSource); }));
}

Node* DialogController::OpenRewardDialogSegmentB(const Data::RewardList& rewards, Enums::RewardSource rewardSource) {
    // Tested before the chests are hidden: without the template no dialog would come, and the
    // chests would have vanished for nothing. The OpenDialog call then just logs the missing name
    // and returns null.
    if (!Templates::Has(TemplatePath("RewardDialogSegmentB"))) return OpenDialog("RewardDialogSegmentB");
    if (auto* chests = IProgressMapChests::Current()) chests->HideChests();
    return OpenDialog("RewardDialogSegmentB", HandArguments<DialogArguments::IRewardDialog>(
                                                  "RewardDialogSegmentB", [rewards, rewardSource](auto& d) {
                                                      d.SetArguments(rewards, rewardSource);
                                                  }));
}

Node* DialogController::OpenRewardDialogSegmentC(const Data::RewardList& rewards, Enums::RewardSource rewardSource) {
    return OpenDialog("RewardDialogSegmentC", HandArguments<DialogArguments::IRewardDialog>(
                                                  "RewardDialogSegmentC", [rewards, rewardSource](auto& d) {
                                                      d.SetArguments(rewards, rewardSource);
                                                  }));
}

Node* DialogController::OpenInstructorDialog(Node* targetTransform, const std::string& message,
                                             Enums::PowerUpType powerUpType, bool IsRelatedToPowerUps) {
    Ref<Node> target(targetTransform);
    return OpenDialog("InstructionDialog",
                      HandArguments<DialogArguments::IInstructionDialog>(
                          "InstructionDialog", [target, message, powerUpType, IsRelatedToPowerUps](auto& d) {
                              d.SetArguments(target.Get(), message, powerUpType, IsRelatedToPowerUps);
                          }));
}

Node* DialogController::OpenRewardCelebrationDialog(Interfaces::IRewardCelebrationCallback* listener) {
    // The listener is handed on as a plain pointer, so it must stay alive for as long as the
    // dialog uses it.
    return OpenDialog("RewardCelebrationDialog",
                      HandArguments<DialogArguments::IRewardCelebrationDialog>(
                          "RewardCelebrationDialog", [listener](auto& d) { d.SetArguments(listener); }));
}

Node* DialogController::OpenNewBrainMapDialog(Interfaces::IBrainAnimationCallback* listener, Node* targetTransform) {
    Ref<Node> target(targetTransform);
    return OpenDialog("NewBrainMapDialog", HandArguments<DialogArguments::INewBrainMapDialog>(
                                               "NewBrainMapDialog", [listener, target](auto& d) {
                                                   d.SetArguments(listener, target.Get());
                                               }));
}

// ---------------------------------------------------------------- toasts and the spinner

ToastUI* DialogController::ShowToast(const std::string& message, float duration) {
    Node* node = Templates::Instantiate(TemplatePath("Toast"), toastLayer);
    if (!node) return nullptr;
    auto* toast = node->GetComponent<ToastUI>();
    if (!toast) {
        // A node without ToastUI could not be shown or moved as a toast, so it is removed instead
        // of staying on the layer.
        node->Destroy();
        return nullptr;
    }
    // Older toasts step up to make room; the newest always sits in the same place.
    for (ToastUI* older : ActiveToasts()) older->MoveUp(ToastUI::kHeight + ToastUI::kGap);
    toast->Show(message, duration);
    // Added after the move above, so the new toast does not step up with the older ones. With
    // three showing, the first has risen two steps, the second one and the third none.
    toasts.emplace_back(toast);
    return toast;
}

// Drops toasts that are gone or being destroyed before listing the rest, oldest first, so the list
// is tidied whenever it is read. The raw pointers hold only as long as the toasts live.
std::vector<ToastUI*> DialogController::ActiveToasts() {
    std::erase_if(toasts, [](const Ref<ToastUI>& t) { return !t || t->GetNode()->IsDestroying(); });
    std::vector<ToastUI*> out;
    for (auto& t : toasts) out.push_back(t.Get());
    return out;
}

LoadingSpinnerUi* DialogController::ShowLoadingSpinner() {
    Node* node = Templates::Instantiate(TemplatePath("LoadingSpinner"), spinnerLayer);
    // A spinner already marked for destruction right after being built is treated as none, so
    // callers must expect null.
    if (!node || node->IsDestroying()) return nullptr;
    return node->GetComponent<LoadingSpinnerUi>();
}

}  // namespace Core::Ui
