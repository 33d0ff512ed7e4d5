/*
 * Tells the player that the tickets have run out, counts down to a full set and offers tickets for
 * watching a video. OnEnable starts the panel's entrance, subscribes to the ad and player data
 * notices, and refreshes the timer, which Update then keeps current. The dialog leaves through
 * Exit, whether by a tap, a finished video or a ticket gained some other way. The exiting flag
 * makes Exit run once per showing and also stops the timer and late notices.
 */
#include "ui/dialogs/NoTicketsDialogUi.h"

#include <cstdio>

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/data/TicketSystem.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderCanvasManager.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{860, 900};

Data::DataManager* Data() {
    return Data::DataManager::Instance();
}

// The ticket system is a component beside the data manager, so it is null whenever the manager is.
Data::TicketSystem* Tickets() {
    auto* data = Data();
    return data ? data->GetComponent<Data::TicketSystem>() : nullptr;
}

bool English() {
    return Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English;
}

}  // namespace

// ---------------------------------------------------------------- panel

Vec2 NoTicketsPanelAnimator::TicketPicturePosition() const {
    // The header's ticket picture is where the panel flies from and back to; without a header or
    // picture, the canvas origin stands in and the panel only scales.
    auto* header = HeaderCanvasManager::Instance();
    Node* picture = header && header->ticketContainerUi ? header->ticketContainerUi->Find("TicketPicture") : nullptr;
    return picture ? picture->CanvasPosition() : Vec2{0, 0};
}

void NoTicketsPanelAnimator::ScaleUp() {
    // Both tweens are stopped first, so a closing animation still in progress cannot pull the
    // panel back while it opens.
    move.Kill();
    scale.Kill();
    panel->SetCanvasPosition(TicketPicturePosition());
    panel->localScale = {0, 0};
    move = TweenMove(panel, Vec2{0, 0}, AnimationDuration).SetEase(Ease::InSine);
    scale = TweenScale(panel, 1.0f, AnimationDuration).SetEase(Ease::InCubic);
}

void NoTicketsPanelAnimator::ScaleDown() {
    move.Kill();
    scale.Kill();
    // The tween's target is in world units, so the canvas position is divided down. ScaleUp needs
    // no such step because its target is zero.
    move =
        TweenMove(panel, TicketPicturePosition() / kCanvasUnitsPerWorldUnit, kScaleDownDuration).SetEase(Ease::OutSine);
    scale = TweenScale(panel, 0.0f, kScaleDownDuration).SetEase(Ease::OutSine);
}

// ---------------------------------------------------------------- dialog

Node* NoTicketsDialogUi::CreateTemplate(Node* parent) {
    // Texts are picked when the template is built, so they follow the language in use at that
    // moment.
    DialogKit::Frame f =
        DialogKit::MakeDialog(parent, "NoTicketsDialog", kCardSize, English() ? "Out of Tickets" : "Biletin Bitti");
    auto* view = f.root->AddComponent<NoTicketsDialogUi>();
    view->fader = f.fader;
    view->panelAnimator = f.root->AddComponent<NoTicketsPanelAnimator>();
    view->panelAnimator->panel = f.panel;
    Node* body = f.body;

    Node* hero = UiKit::MakeNode(body, "Hero", {0, 230}, {300, 300});
    UiKit::MakePanel(hero, "Halo", {0, 0}, {280, 280}, Palette::PanelShade, 140);
    UiKit::MakeSprite(hero, "Ticket", "Sprites/Ui/Ticket", {0, 0}, {230, 230});

    Text* caption = UiKit::MakeLabel(body, "Caption", English() ? "All tickets back in" : "Biletlerin dolmasına", 46,
                                     Palette::Ink, FontStyle::Medium);
    caption->GetNode()->anchoredPosition = {0, 30};
    caption->GetNode()->sizeDelta = {760, 70};
    view->timerText = UiKit::MakeLabel(body, "Timer", "00:00:00", 96, Palette::Violet);
    view->timerText->GetNode()->anchoredPosition = {0, -60};
    view->timerText->GetNode()->sizeDelta = {700, 120};

    // The label is fixed text, while the amount granted comes from kTicketsForVideo; a change to
    // one calls for a look at the other.
    auto video = UiKit::MakeChunkyButton(body, "RewardedAdButton", "+3", {0, -250}, {440, 140}, Palette::Sun,
                                         Color::Hex(0xE39A12), 64);
    video.label->GetNode()->anchoredPosition = {40, 0};
    UiKit::MakeSprite(video.face->GetNode(), "Film", "Sprites/Footer/Film", {-110, 0}, {96, 96});
    view->rewardedAdButton = video.node;

    Ref<NoTicketsDialogUi> ref(view);
    video.button->onClick.AddListener([ref] {
        if (ref) ref->RewardedAdButtonTapped();
    });
    // The frame may come without a close button, so it is wired only when present.
    if (f.closeButton)
        f.closeButton->onClick.AddListener([ref] {
            if (ref) ref->ExitButtonTapped();
        });
    return f.root;
}

std::string NoTicketsDialogUi::FormatTime(int64_t milliseconds) {
    // Whole seconds, with negative input raised to zero and the hours kept within 0 to 23. For
    // example, 5,400,000 ms gives 5400 s, which prints as 01:30:00.
    const int64_t total = std::max<int64_t>(0, milliseconds / 1000) % (24 * 3600);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(total / 3600),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return text;
}

void NoTicketsDialogUi::OnEnable() {
    // Reset before the Update call below, which returns early while exiting is set; this also lets
    // the same dialog be shown again.
    exiting = false;
    if (panelAnimator && panelAnimator->panel) panelAnimator->ScaleUp();
    // Subscriptions last until OnDestroy rather than until the dialog is disabled, so the flag
    // keeps a second enable from subscribing twice.
    if (!subscribed) {
        if (auto* ads = Ads::AdsManager::Instance())
            ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &NoTicketsDialogUi::RewardedVideoFinished);
        if (auto* hub = Logic::GameEventPublisher::Instance())
            hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &NoTicketsDialogUi::PlayerDataChanged);
        subscribed = true;
    }
    auto* data = Data();
    // The video is offered only at zero tickets, and not at all without a data manager.
    rewardedAdButton->SetActive(data && data->GetTickets() == 0);
    // Fills the timer at once, so the template's 00:00:00 isn't shown while waiting for the first
    // frame.
    Update(0.0f);
}

void NoTicketsDialogUi::Update(float) {
    if (exiting) return;
    auto* data = Data();
    Data::TicketSystem* tickets = Tickets();
    if (!data || !tickets) return;
    // Tickets still to restore after the one now counting down. With a maximum of 5 and none held,
    // that is 4, so the timer shows the time left plus four full restore periods.
    const int missing = Data::Constants::MaxTicketsCount() - data->GetTickets() - 1;
    timerText->text = FormatTime(tickets->GetTimeLeft() + Data::TicketSystem::kRestoreMilliseconds * missing);
}

void NoTicketsDialogUi::PlayerDataChanged() {
    auto* data = Data();
    // Any ticket ends the reason for the dialog, wherever it came from.
    if (data && data->GetTickets() > 0) Exit();
}

void NoTicketsDialogUi::RewardedAdButtonTapped() {
    UiSounds::PlayButtonClick();
    auto* data = Data();
    // A ticket may have arrived since the button was shown; then a toast says so and no video is
    // started.
    if (data && data->GetTickets() > 0) {
        if (auto* dialogs = DialogController::Instance())
            dialogs->ShowToast(Localization::StringService::Get(Enums::StringKeys::BILETINIZ_MEVCUT), 2.0f);
        Exit();
        return;
    }
    if (auto* ads = Ads::AdsManager::Instance()) ads->ShowRewardedVideo(Enums::RewardSource::NoTickets);
}

void NoTicketsDialogUi::RewardedVideoFinished(Enums::RewardSource source) {
    // Videos watched for other rewards raise the same notice, so the source is checked before
    // tickets are given.
    if (source != Enums::RewardSource::NoTickets || exiting) return;
    // Copied before Exit, so the last step doesn't depend on the dialog's state once it has begun
    // to close.
    const bool automatic = isOpenedAutomatically;
    // Exit first: the tickets' own change notice would otherwise close the dialog a second time.
    Exit();
    if (auto* data = Data()) data->IncreaseTickets(kTicketsForVideo, true);
    Analytics::AnalyticsSink::Instance().Report("NoTickets", {{"amount", int64_t{kTicketsForVideo}}});
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->TicketEarnedByAd();
    // A dialog that opened by itself goes on to the next level once the tickets are in; one the
    // player opened just closes.
    if (automatic)
        if (auto* gm = Logic::GameManager::Instance()) gm->LoadNextLevel(true);
}

void NoTicketsDialogUi::ExitButtonTapped() {
    Exit();
}

void NoTicketsDialogUi::Exit() {
    if (exiting) return;
    // Set before anything else happens, so a notice or tap that comes during the closing animation
    // cannot start it again.
    exiting = true;
    UiSounds::PlayButtonClick();
    if (panelAnimator && panelAnimator->panel) panelAnimator->ScaleDown();
    DialogKit::CloseDialog(fader);
}

void NoTicketsDialogUi::Unsubscribe() {
    if (!subscribed) return;
    // Cleared first, which makes a repeated call harmless.
    subscribed = false;
    if (auto* ads = Ads::AdsManager::Instance())
        ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &NoTicketsDialogUi::RewardedVideoFinished);
    if (auto* hub = Logic::GameEventPublisher::Instance())
        hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &NoTicketsDialogUi::PlayerDataChanged);
}

void NoTicketsDialogUi::OnDestroy() {
    Unsubscribe();
}

}  // namespace Core::Ui
