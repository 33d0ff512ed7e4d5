/*
 * Builds the dialog that asks for a store rating and handles its two ways out. CreateTemplate lays
 * out the card and connects the buttons, Start reports the dialog as a screen and animates the
 * stars, and either button ends in a fade-out. Both handlers share the closing flag, so the first
 * tap decides the outcome and later ones are ignored.
 */
#include "ui/dialogs/ReviewDialogUi.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/localization/StringService.h"
#include "engine/core/Printer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Tween.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;
using Core::Localization::StringService;

namespace Core::Ui {

Node* ReviewDialogUi::CreateTemplate(Node* parent) {
    DialogKit::Frame f =
        DialogKit::MakeDialog(parent, "ReviewDialog", {860, 860}, StringService::Get(Enums::StringKeys::BEGENDIN_MI));
    auto* view = f.root->AddComponent<ReviewDialogUi>();
    view->fader = f.fader;
    view->closeButton = f.closeButton;

    // Five stars, the middle one a little prouder.
    Node* stars = UiKit::MakeNode(f.body, "Stars", {0, 200}, {700, 170});
    // Position, size and height of each star, matched by index. Centres are 135 apart, so the
    // outer stars stand 21 clear of their neighbours while the 150-wide middle one overlaps its
    // neighbours' boxes by 2.
    const float xs[] = {-270, -135, 0, 135, 270};
    const float sizes[] = {104, 124, 150, 124, 104};
    const float ys[] = {-14, 6, 16, 6, -14};
    for (int i = 0; i < 5; ++i)
        UiKit::MakeSprite(stars, "Star" + std::to_string(i), "Sprites/Ui/Star", {xs[i], ys[i]}, {sizes[i], sizes[i]});

    Text* body = UiKit::MakeLabel(f.body, "Message", StringService::Get(Enums::StringKeys::REVIEW_DESTEK_VER), 52,
                                  Palette::Ink, FontStyle::Medium);
    body->wrap = true;
    // Anchoring to a single point makes sizeDelta the label's real size, 700 by 190, instead of a
    // difference from the parent's size.
    body->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    body->GetNode()->sizeDelta = {700, 190};
    body->GetNode()->anchoredPosition = {0, 0};

    auto store = UiKit::MakeChunkyButton(f.body, "StoreButton", StringService::Get(Enums::StringKeys::MARKETE_GIT),
                                         {0, -205}, {560, 160}, Palette::Mint, Color::Hex(0x23A867), 64);
    view->storeButton = store.button;

    // The listeners hold a Ref and test it, so a click that arrives after the view is gone does
    // nothing.
    Ref<ReviewDialogUi> ref(view);
    view->storeButton->onClick.AddListener([ref] {
        if (ref) ref->StoreButtonTapped();
    });
    view->closeButton->onClick.AddListener([ref] {
        if (ref) ref->CloseButtonTapped();
    });
    return f.root;
}

void ReviewDialogUi::Start() {
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("ReviewDialog")}});
    // The stars pop in one after the other as the card fades in.
    if (Node* stars = GetNode()->FindDeep("Stars")) {
        for (size_t i = 0; i < stars->ChildCount(); ++i) {
            Node* star = stars->Child(i);
            // Shrunk at once because the tween waits for its delay; otherwise the stars would
            // stand at full size until their turn. The last star starts at 0.15 + 4 * 0.08 = 0.47
            // seconds and settles at 0.82.
            star->localScale = {0.2f, 0.2f};
            TweenScale(star, 1.0f, 0.35f).SetDelay(0.15f + 0.08f * static_cast<float>(i)).SetEase(Ease::OutBack);
        }
    }
}

void ReviewDialogUi::StoreButtonTapped() {
    // The flag is never reset: once closing has begun, this dialog takes no further tap.
    if (closing) return;
    closing = true;
    // Written before the fade starts, so the answer is recorded however the closing goes on.
    Preferences::Instance().SetInt(Data::PrefKeys::IsReviewDialogClicked, 1);
    Analytics::AnalyticsSink::Instance().Report("reviewDialogStoreTapped");
    // A desktop build has no store page to open.
    Printer::Print("Review: the store page would open here", Color::White());
    UiSounds::PlayButtonClick();
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    DialogKit::CloseDialog(fader);
}

// Leaves IsReviewDialogClicked as it was, so closing the dialog does not count as an answer.
void ReviewDialogUi::CloseButtonTapped() {
    if (closing) return;
    closing = true;
    UiSounds::PlayButtonClick();
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui
