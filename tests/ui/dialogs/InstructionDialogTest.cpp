// The instruction bubble over a footer-like button: what it shows for each kind of button, that
// the button stays tappable through the dark layer, how it closes, and what it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/localization/StringService.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/Templates.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DictionaryDialogUI.h"
#include "ui/dialogs/InstructionDialogUI.h"
#include "ui/progressmap/ProgressMapChests.h"

namespace {

using Core::Enums::PowerUpType;
using Core::Ui::InstructionDialogUI;
using Engine::Node;
using Engine::Vec2;

// With a size of 190 the right edge lies at 378 + 95 = 473, close enough to 540 that a bubble
// centred on the button could run off the canvas. The neighbour is placed 260 to the left, which
// leaves 70 between the two faces.
constexpr Vec2 kButtonAt{378, -800};
constexpr float kButtonSize = 190.0f;

// Counts what the dialogs ask of the progress map's chests.
struct CountingChests : Core::Ui::IProgressMapChests {
    // Running totals: a test that reuses the object must reset them before it opens the next
    // dialog.
    int shown = 0, hidden = 0, restored = 0;
    void ShowChests() override { ++shown; }
    void HideChests() override { ++hidden; }
    void RestoreChestAfterInstruction() override { ++restored; }
};

// Opens the real dialog through the controller over two hand-made buttons, so no footer is needed.
// Open sets what the target counts as, a tap on the target raises the matching hub event, and the
// dialog reacts to that event and not to the button itself.
class InstructionDialogTest : public UiTests::UiFixture {
protected:
    // Tests that need it install it themselves; in the others the dialogs run without these
    // counters.
    CountingChests chests;
    void SetUp() override {
        UiFixture::SetUp();
        using Core::Ui::DialogController;
        // Both dialogs are found by template path. The dictionary one is needed too, because
        // tapping the target as Dictionary asks the controller for it.
        Engine::Templates::Register(DialogController::TemplatePath("InstructionDialog"),
                                    [](Node* parent) { return InstructionDialogUI::CreateTemplate(parent); });
        Engine::Templates::Register(DialogController::TemplatePath("DictionaryDialog"),
                                    [](Node* parent) { return Core::Ui::DictionaryDialogUI::CreateTemplate(parent); });
        BuildScreens(5);
        SettleScreens();
        // Made after the screens have settled, under the same scene the dialogs are laid over.
        target = MakeFooterButton("Target", kButtonAt, &targetTaps);
        neighbour = MakeFooterButton("Neighbour", kButtonAt - Vec2{260, 0}, &neighbourTaps);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture dies. This also runs for tests that never installed it.
        Core::Ui::IProgressMapChests::Uninstall(&chests);
        UiFixture::TearDown();
    }

    // Stands in for a footer button: a round face that takes taps, with the highlight the footer
    // keeps hidden under it. A tap raises the footer's event for tappedAs.
    Node* MakeFooterButton(const std::string& name, Vec2 at, int* taps) {
        Node* n = Node::Create(name, Scene());
        n->anchoredPosition = at;
        n->sizeDelta = {kButtonSize, kButtonSize};
        auto* hit = n->AddComponent<Engine::Image>();
        // Fully transparent yet a raycast target: this root image catches the touches, while the
        // visible face is a child and can be drawn without taking part in the tap.
        hit->color = Engine::Color::White().WithAlpha(0.0f);
        hit->raycastTarget = true;
        Node* highlight = Node::Create("Highlight", n);
        // The negative inset makes the glow 18 larger on every side. The radius grows by the same
        // 18, to 95 + 18 = 113, so the glow stays a circle around the face.
        highlight->Stretch(-18);
        auto* glow = highlight->AddComponent<Engine::Image>();
        glow->color = Engine::Color::White().WithAlpha(0.0f);
        glow->cornerRadius = kButtonSize * 0.5f + 18;
        // Starts inactive, which is the state the tests expect back after a dialog has used it.
        highlight->SetActive(false);
        Node* faceNode = Node::Create("Face", n);
        faceNode->Stretch();
        auto* face = faceNode->AddComponent<Engine::Image>();
        face->color = Engine::Color::Hex(0xFFC83D);
        face->cornerRadius = kButtonSize * 0.5f;
        Node* icon = Node::Create("Icon", faceNode);
        icon->Stretch(40);
        icon->AddComponent<Engine::Image>("Sprites/Ui/Star");
        // tappedAs is read when the tap happens, so one button can play every type in turn. The
        // hub event goes out before the dictionary dialog is requested; the bubble must already be
        // giving way when that request arrives.
        n->AddComponent<Engine::Button>()->onClick.AddListener([this, taps] {
            ++*taps;
            hub->PowerUpButtonTapped(tappedAs);
            if (tappedAs == PowerUpType::Dictionary) dialogs->OpenDictionaryDialog();
        });
        return n;
    }

    // Gives the new dialog one frame before handing out its view. Returns null when the controller
    // opens nothing, so callers assert the result before they touch it. The view dies with its
    // node and must not be used after the dialog has faded out.
    InstructionDialogUI* Open(PowerUpType type, bool aboutPowerUps = true, const std::string& text = "Try me") {
        tappedAs = type;
        Node* dialog = dialogs->OpenInstructorDialog(target, text, type, aboutPowerUps);
        if (!dialog) return nullptr;
        Step();
        return dialog->GetComponent<InstructionDialogUI>();
    }
    float HalfHeight() const { return kButtonSize * 0.5f; }
    // Half a canvas unit of slack absorbs rounding in the layout and the frame steps of a running
    // animation.
    static void ExpectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 0.5f);
        EXPECT_NEAR(actual.y, expected.y, 0.5f);
    }
    // Order 100 in the Dialogs layer is what brings the button in front of the dark layer. The
    // finger uses 120 to come out above the button in turn.
    bool Lifted(Node* n) const {
        return n->HasSortingOverride() && n->SortingLayer() == Engine::DrawLayer::Dialogs && n->SortingOrder() == 100;
    }

    Node* target = nullptr;
    Node* neighbour = nullptr;
    // Counted by the buttons' listeners and never reset by Open, so a test that loops over cases
    // either clears them or expects the running total.
    int targetTaps = 0;
    int neighbourTaps = 0;
    PowerUpType tappedAs = PowerUpType::Hint;
};

// Runs the same bubble for three power-ups, but waits for the finger with Hint alone. Shuffle and
// Reveal are tapped at 3.8 s, before the finger has come, which covers closing with the finger
// still hidden.
TEST_F(InstructionDialogTest, PowerUpBubbleWaitsFourSecondsForTheFingerAndTheButtonClosesIt) {
    for (PowerUpType type : {PowerUpType::Hint, PowerUpType::Shuffle, PowerUpType::Reveal}) {
        SCOPED_TRACE(static_cast<int>(type));
        targetTaps = neighbourTaps = 0;
        // Sound counts carry on from one round to the next, so the check is against this starting
        // value.
        const int sounds = audio->PlayCount("Instruction");
        InstructionDialogUI* view = Open(type);
        ASSERT_NE(view, nullptr);
        // The reference turns false once the node is destroyed; the raw view pointer could not
        // tell.
        Engine::Ref<Node> dialog(view->GetNode());
        EXPECT_EQ(audio->PlayCount("Instruction"), sounds + 1);
        EXPECT_TRUE(Lifted(target));
        EXPECT_TRUE(view->messageBubbleTransform->ActiveSelf());
        EXPECT_EQ(view->messageBubbleText->text, "Try me");
        EXPECT_FALSE(view->instructionPanelTransform->ActiveSelf());
        EXPECT_FALSE(view->arrowTransform->ActiveSelf());
        EXPECT_FALSE(view->doneButton->GetNode()->ActiveInHierarchy());
        // The bubble's own position is the tip of its tail, at the middle of the button's top
        // edge: (378, -800 + 95) = (378, -705).
        ExpectNear(view->messageBubbleTransform->CanvasPosition(), kButtonAt + Vec2{0, HalfHeight()});
        // The finger rests a little right of and below the centre: 0.3 * 95 = 28.5 each way, so
        // (406.5, -828.5).
        ExpectNear(view->fingerTransform->CanvasPosition(),
                   kButtonAt + Vec2{0.3f * HalfHeight(), -0.3f * HalfHeight()});
        // The bubble's body stays on screen although its tail points at a button near the edge.
        const Vec2 body = view->messageBubbleBody->CanvasPosition();
        // Position plus half the width gives the body's right edge, to be kept within 540.
        EXPECT_LE(body.x + view->messageBubbleBody->Size().x * 0.5f, 540.0f);

        // Still short of the four seconds. The further 0.5 s for Hint brings the total to 4.3 s,
        // enough for the finger to be fully faded in.
        StepSeconds(3.8f);
        EXPECT_FALSE(view->IsFingerShowing());
        EXPECT_FLOAT_EQ(view->fingerGroup->alpha, 0.0f);
        EXPECT_FALSE(view->fingerTransform->HasSortingOverride());
        if (type == PowerUpType::Hint) {
            StepSeconds(0.5f);
            EXPECT_TRUE(view->IsFingerShowing());
            EXPECT_FLOAT_EQ(view->fingerGroup->alpha, 1.0f);
            EXPECT_EQ(view->fingerTransform->SortingOrder(), 120);
            EXPECT_TRUE(view->fingerAnimator->IsInState("Press"));
        }

        // The dark layer takes nothing here: neither a tap on it nor on another button.
        Tap(view->GetNode()->Find("DarkLayer"));
        Tap(neighbour);
        EXPECT_EQ(neighbourTaps, 0);
        EXPECT_TRUE(dialogs->IsDialogOpen());
        // The lifted button gets its tap through the dark layer, and that closes the bubble.
        Tap(target);
        EXPECT_EQ(targetTaps, 1);
        // Just Hint got as far as the press animation, so it alone has something to return to
        // Idle.
        if (type == PowerUpType::Hint) {
            EXPECT_TRUE(view->fingerAnimator->IsInState("Idle"));
        }
        // Long enough for the closing fade, at whose end the node is destroyed. From here on view
        // is dangling, and the checks use the reference, the controller and the target.
        StepSeconds(0.4f);
        EXPECT_FALSE(dialog);
        EXPECT_FALSE(dialogs->IsDialogOpen());
        EXPECT_FALSE(target->HasSortingOverride());
        EXPECT_FALSE(target->Find("Highlight")->ActiveSelf());
    }
}

// Follows the arrow variant through one and a half bounces and its highlight through a pulse and a
// half, then closes it with the done button. The sampling times add up from the opening, so
// changing one wait shifts each check after it.
TEST_F(InstructionDialogTest, ArrowBouncesOverTheButtonUntilDone) {
    struct Case {
        PowerUpType type;
        int sounds;
    };
    // No chime for the rewarded button: its bubble comes right after the not-enough-coins sound.
    for (const Case& c : {Case{PowerUpType::Dictionary, 1}, Case{PowerUpType::Rewarded, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int sounds = audio->PlayCount("Instruction");
        InstructionDialogUI* view = Open(c.type);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(audio->PlayCount("Instruction"), sounds + c.sounds);
        EXPECT_TRUE(view->instructionPanelTransform->ActiveSelf());
        EXPECT_EQ(view->instructionText->text, "Try me");
        EXPECT_FALSE(view->messageBubbleTransform->ActiveSelf());
        EXPECT_FALSE(view->fingerTransform->ActiveSelf());
        EXPECT_TRUE(view->animating);

        // The arrow travels between 40 and 80 above the top edge: with that edge at -705 the low
        // point is -665 and the high one -625.
        const Vec2 low = kButtonAt + Vec2{0, HalfHeight() + 40};
        const Vec2 high = kButtonAt + Vec2{0, HalfHeight() + 80};
        ExpectNear(view->fingerPositionMin, low);
        ExpectNear(view->fingerPositionMax, high);
        Node* arrow = view->arrowTransform;
        // It starts at the high end and needs 0.4 s for each way, so the samples at 0.4, 0.8 and
        // 1.2 s find it low, high and low.
        ExpectNear(arrow->CanvasPosition(), high);
        StepSeconds(0.4f);
        ExpectNear(arrow->CanvasPosition(), low);
        StepSeconds(0.4f);
        ExpectNear(arrow->CanvasPosition(), high);
        StepSeconds(0.4f);
        ExpectNear(arrow->CanvasPosition(), low);

        // The button's highlight pulses: bright at 1.2 s, gone again 1.23 s after that.
        Engine::Image* highlight = view->HighlightImage();
        ASSERT_NE(highlight, nullptr);
        EXPECT_TRUE(highlight->GetNode()->ActiveSelf());
        // The three bounces have already used 1.2 s. This brings the clock to about 1.25 s, and
        // the next two samples fall near 2.45 s (dark) and 3.7 s (bright again).
        StepSeconds(0.05f);
        EXPECT_NEAR(highlight->color.a, 1.0f, 0.02f);
        StepSeconds(1.2f);
        EXPECT_NEAR(highlight->color.a, 0.0f, 0.02f);
        StepSeconds(1.25f);
        EXPECT_NEAR(highlight->color.a, 1.0f, 0.02f);

        // Done: the loops stop where they are and the highlight goes; the dialog fades out.
        view->fader->shouldDestroy = false;
        Tap(view->doneButton->GetNode());
        EXPECT_FALSE(view->animating);
        EXPECT_FALSE(highlight->GetNode()->ActiveSelf());
        EXPECT_FALSE(target->HasSortingOverride());
        StepSeconds(0.5f);
        EXPECT_FALSE(view->IsArrowBouncing());
        EXPECT_FALSE(dialogs->IsDialogOpen());
        // Taken after the loops have stopped. The further second is not a whole number of 0.8 s
        // rounds, so an arrow still bouncing could not pass by having just come back round.
        const Vec2 stopped = arrow->CanvasPosition();
        StepSeconds(1.0f);
        ExpectNear(arrow->CanvasPosition(), stopped);
        view->GetNode()->Destroy();
        Step();
    }
}

TEST_F(InstructionDialogTest, DictionaryButtonRemovesTheBubbleAtOnceForItsOwnDialog) {
    InstructionDialogUI* view = Open(PowerUpType::Dictionary);
    ASSERT_NE(view, nullptr);
    Engine::Ref<Node> dialog(view->GetNode());
    // Lets the arrow and highlight loops get going, so the removal happens in the middle of them.
    StepSeconds(1.0f);
    // Baseline for showing that the removal adds no click of its own.
    const int clicks = audio->PlayCount("ButtonClick");
    Tap(target);
    EXPECT_EQ(targetTaps, 1);
    // No fade: gone in the frame of the tap, without the closing click.
    EXPECT_FALSE(dialog);
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks);
    EXPECT_FALSE(target->HasSortingOverride());
    // The dictionary dialog was requested within the tap; one frame later it must be the current
    // one.
    Step();
    Node* next = dialogs->CurrentDialog();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetComponent<Core::Ui::DictionaryDialogUI>(), nullptr);
}

// Only its button closes a power-up bubble, so it must not outlive the level: left on the menu it
// would hold the whole screen.
TEST_F(InstructionDialogTest, PowerUpBubbleGoesWhenTheLevelEndsOrIsLeft) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "finished");
        InstructionDialogUI* view = Open(PowerUpType::Hint);
        ASSERT_NE(view, nullptr);
        Engine::Ref<Node> dialog(view->GetNode());
        // Taken after opening, so any click from here on would come from the forced closing.
        const int clicks = audio->PlayCount("ButtonClick");
        if (quit) {
            hub->LevelQuited();
        } else {
            hub->LevelFinished(Core::Models::Level{});
        }
        // The button is given back within the event itself, before any frame of the fade has run.
        EXPECT_FALSE(target->HasSortingOverride());
        StepSeconds(0.5f);
        EXPECT_FALSE(dialog);
        EXPECT_FALSE(dialogs->IsDialogOpen());
        EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks);
        // Never reset between the rounds: the total stays zero because the bubble went without a
        // tap.
        EXPECT_EQ(targetTaps, 0);
    }

    // Queued behind another dialog while the level ran, shown after its button went: gone at once.
    dialogs->OpenDictionaryDialog();
    Step();
    tappedAs = PowerUpType::Shuffle;
    // The controller hands out a node even though the dictionary dialog is in front; the bubble
    // merely waits for its turn.
    ASSERT_NE(dialogs->OpenInstructorDialog(target, "Later", PowerUpType::Shuffle, true), nullptr);
    // An inactive target is how the waiting bubble finds its button gone when its turn comes.
    target->SetActive(false);
    Node* dictionary = dialogs->CurrentDialog();
    ASSERT_NE(dictionary, nullptr);
    Tap(dictionary->FindDeep("CloseButton"));
    // Covers the dictionary dialog's fade as well as the bubble's short turn. A bubble that stayed
    // would still count as open here.
    StepSeconds(1.0f);
    EXPECT_FALSE(dialogs->IsDialogOpen());
}

TEST_F(InstructionDialogTest, ChestBubbleShowsOnlyTheBubbleAndTellsTheMap) {
    struct Case {
        const char* chestType;
        int restored;
    };
    // With type A the map is not asked to restore its chest, with type B once; ShowChests is
    // expected in both.
    for (const Case& c : {Case{"A", 0}, Case{"B", 1}}) {
        SCOPED_TRACE(c.chestType);
        // Has to be stored before Open, since the dialog may look at it from then on.
        Engine::Preferences::Instance().SetString("chest_reward_type", c.chestType);
        chests = {};
        Core::Ui::IProgressMapChests::Install(&chests);
        // References and not copies, so the checks below read the counters as the dialog changes
        // them.
        int& shown = chests.shown;
        int& restored = chests.restored;
        const int sounds = audio->PlayCount("Instruction");
        // The false argument decides the look: the same Dictionary type that gets an arrow and a
        // panel elsewhere shows a plain message bubble here, leaves the button unlifted and makes
        // no sound.
        InstructionDialogUI* view = Open(PowerUpType::Dictionary, false);
        ASSERT_NE(view, nullptr);
        Engine::Ref<Node> dialog(view->GetNode());
        EXPECT_EQ(shown, 1);
        StepSeconds(1.0f);
        EXPECT_EQ(audio->PlayCount("Instruction"), sounds);
        EXPECT_FALSE(view->instructionPanelTransform->ActiveSelf());
        EXPECT_FALSE(view->arrowTransform->ActiveSelf());
        EXPECT_FALSE(view->fingerTransform->ActiveSelf());
        EXPECT_TRUE(view->messageBubbleTransform->ActiveSelf());
        EXPECT_EQ(view->messageBubbleText->text, "Try me");
        ExpectNear(view->messageBubbleTransform->CanvasPosition(), kButtonAt + Vec2{0, HalfHeight()});
        EXPECT_FALSE(target->HasSortingOverride());

        // Anywhere on the dark layer closes it.
        Tap(view->GetNode()->Find("DarkLayer"));
        // Checked before time moves on: the map is told at the tap, not at the end of the fade.
        EXPECT_EQ(restored, c.restored);
        StepSeconds(0.4f);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(targetTaps, 0);
    }
}

// Covers a button without a sorting override and one that had its own, as the dialog must put back
// the earlier state and not simply clear it.
TEST_F(InstructionDialogTest, DestroyedBubbleGivesTheButtonBackAsItWas) {
    struct Case {
        bool hadOwnLayer;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.hadOwnLayer);
        // Set before opening, so lifting to (Dialogs, 100) has (Default, 5) to remember and
        // return.
        if (c.hadOwnLayer) target->SetSortingOverride(Engine::DrawLayer::Default, 5);
        InstructionDialogUI* view = Open(PowerUpType::Shuffle);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(Lifted(target));
        // Gone without closing, as when the scene it is in goes away.
        view->GetNode()->Destroy();
        Step();
        EXPECT_EQ(target->HasSortingOverride(), c.hadOwnLayer);
        if (c.hadOwnLayer) {
            EXPECT_EQ(target->SortingLayer(), Engine::DrawLayer::Default);
            EXPECT_EQ(target->SortingOrder(), 5);
        }
        EXPECT_FALSE(target->Find("Highlight")->ActiveSelf());
        // The node was destroyed behind the controller's back, so the controller is told to drop
        // it before the next case opens another dialog.
        dialogs->TurnOffCurrentDialog();
        // Removes the override the test itself added.
        target->ClearSortingOverride();
    }
}

// Through the real renderer: the lifted button keeps its full colour over the dark layer while a
// button beside it is dimmed. VK_SCREENSHOT_DIR=folder keeps the frames for a look.
TEST_F(InstructionDialogTest, RendersTheButtonAboveTheDarkLayer) {
    // Needs a video backend; where none can be opened the test is skipped and not failed.
    TestSupport::HeadlessScreen screen;
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;
    // An ASSERT inside a lambda leaves just the lambda. A frame that could not be kept marks the
    // test failed, but the steps after it still run.
    auto keep = [&](const char* name) { ASSERT_TRUE(screen.Keep(name)); };
    auto at = [](const Engine::PixelBuffer& pixels, Vec2 canvas) {
        return TestSupport::HeadlessScreen::At(pixels, canvas);
    };

    using Core::Enums::StringKeys;
    using Core::Localization::StringService;
    ASSERT_NE(Open(PowerUpType::Hint, true, StringService::Get(StringKeys::INSTRUCTION_SHUFFLE)), nullptr);
    // Past the four-second wait, so the kept frame includes the finger.
    StepSeconds(4.5f);
    Engine::PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    // The button's upper-left part, clear of the finger and the star.
    const Engine::Color lifted = at(pixels, kButtonAt + Vec2{-45, 55});
    const Engine::Color dimmed = at(pixels, kButtonAt - Vec2{260, 0} + Vec2{-45, 55});
    EXPECT_GT(lifted.r, 0.9f);
    EXPECT_GT(lifted.g, 0.65f);
    EXPECT_LT(dimmed.r, 0.55f);
    keep("instruction-hint.png");

    // Closes the hint bubble the way a player would; the wait lets it go before the next dialog
    // opens.
    Tap(target);
    StepSeconds(0.4f);
    InstructionDialogUI* dictionary =
        Open(PowerUpType::Dictionary, true, StringService::Get(StringKeys::INSTRUCTION_DICTONARY));
    ASSERT_NE(dictionary, nullptr);
    StepSeconds(1.0f);
    keep("instruction-dictionary.png");
    Tap(dictionary->doneButton->GetNode());
    StepSeconds(0.4f);
    ASSERT_NE(Open(PowerUpType::Dictionary, false, StringService::Get(StringKeys::INSTRUCTION_REWARDED)), nullptr);
    StepSeconds(1.0f);
    keep("instruction-chest.png");
}

}  // namespace
