// The dialog queue, the dialogs' fades and layer, arguments handed to dialogs, toasts and the spinner.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/storage/Templates.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/LoadingSpinnerUi.h"
#include "ui/dialogs/ToastUI.h"

namespace {

using Core::Ui::DialogFadeInOutHandler;

// A dialog that takes reward arguments, as the reward dialogs will.
class RewardArgumentsProbe : public Engine::Component, public Core::Ui::DialogArguments::IRewardDialog {
public:
    void SetArguments(const Core::Data::RewardList& list, Core::Enums::RewardSource source) override {
        rewards = list;
        rewardSource = source;
    }
    Core::Data::RewardList rewards;
    // Starts with a source other than the one the test sends, so arguments that never arrive are
    // noticed.
    Core::Enums::RewardSource rewardSource = Core::Enums::RewardSource::AdCoinReward;
};

// Builds the least a dialog needs here: a fade group whose alpha can be read, the fade handler,
// and a card that draws and takes taps. With shouldDestroy set, closing the dialog also destroys
// its node, which the tests see as a Ref that turns false.
Engine::Node* MakeTestDialog(Engine::Node* parent, const char* name) {
    Engine::Node* root = Engine::Node::Create(name, parent);
    root->AddComponent<Engine::FadeGroup>();
    root->AddComponent<DialogFadeInOutHandler>()->shouldDestroy = true;
    Engine::Node* card = Engine::Node::Create("Card", root);
    card->sizeDelta = {600, 400};
    card->AddComponent<Engine::Image>()->raycastTarget = true;
    return root;
}

class DialogQueueTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // After the screens: building them registers the game's own dialogs, stand-ins go on top.
        BuildScreens(5);
        // OpenDialog is given only the last part of this path.
        Engine::Templates::Register("Prefabs/UiDialogs/TestDialogA",
                                    [](Engine::Node* p) { return MakeTestDialog(p, "A"); });
        Engine::Templates::Register("Prefabs/UiDialogs/TestDialogB",
                                    [](Engine::Node* p) { return MakeTestDialog(p, "B"); });
        Engine::Templates::Register("Prefabs/UiDialogs/RewardDialog", [](Engine::Node* p) {
            Engine::Node* root = MakeTestDialog(p, "Reward");
            root->AddComponent<RewardArgumentsProbe>();
            return root;
        });
        SettleScreens();
        events.clear();
    }
    void TearDown() override {
        // The templates are registered through static calls and not held by the fixture, so they
        // are taken out by name to keep them from reaching later tests.
        for (const char* name : {"TestDialogA", "TestDialogB", "RewardDialog"})
            Engine::Templates::Unregister(std::string("Prefabs/UiDialogs/") + name);
        UiFixture::TearDown();
    }
    static void Close(Engine::Node* dialog) {
        // Closes through the fade handler, so the dialog stays open until its fade-out ends.
        // TurnOffCurrentDialog, used in a later test, hides it at once.
        Core::Ui::DialogKit::CloseDialog(dialog->GetComponent<DialogFadeInOutHandler>());
    }
    float Alpha(Engine::Node* dialog) { return dialog->GetComponent<Engine::FadeGroup>()->alpha; }
};

TEST_F(DialogQueueTest, DialogsOpenOneAtATimeFirstInFirstOut) {
    // Held as Refs because the node is destroyed during the test; a raw pointer could not be
    // checked afterwards. Opening only creates the dialog and queues it, so it stays inactive
    // until the next step.
    Engine::Ref<Engine::Node> a = dialogs->OpenDialog("TestDialogA");
    Engine::Ref<Engine::Node> b = dialogs->OpenDialog("TestDialogB");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(dialogs->IsDialogOpen());

    Step();
    EXPECT_EQ(dialogs->CurrentDialog(), a.Get());
    EXPECT_TRUE(dialogs->IsDialogOpen());
    EXPECT_TRUE(dialogs->dialogLayer->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Count("dialogStarted"), 1);

    // A shown dialog fades in over 0.75 s.
    EXPECT_LT(Alpha(a.Get()), 0.1f);
    // A little over half of the 0.75 s fade. The wide bounds check that it is under way without
    // fixing its curve; the next 0.4 s bring it to 0.8 s, past the end.
    StepSeconds(0.4f);
    EXPECT_GT(Alpha(a.Get()), 0.2f);
    EXPECT_LT(Alpha(a.Get()), 0.95f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(a.Get()), 1.0f);
    EXPECT_FALSE(b->ActiveSelf());

    // Closing: 0.25 s out, then the layer goes off, the next dialog comes the frame after, and
    // the closed one is gone 0.05 s after its fade.
    Close(a.Get());
    // Just short of the 0.25 s fade-out, so the dialog must still count as open.
    StepSeconds(0.24f);
    EXPECT_TRUE(dialogs->IsDialogOpen());
    int frames = 0;
    // Goes on one frame at a time to stop on the very frame the dialog closes, since the checks
    // below are about the gap before the next one. The limit of 10 keeps a dialog that never
    // closes from hanging the test.
    while (dialogs->IsDialogOpen() && frames < 10) {
        Step();
        ++frames;
    }
    ASSERT_FALSE(dialogs->IsDialogOpen());
    EXPECT_FALSE(dialogs->dialogLayer->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Count("dialogStarted"), 1);
    Step();
    EXPECT_EQ(dialogs->CurrentDialog(), b.Get());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(Count("dialogStarted"), 2);
    // Covers the 0.05 s between the end of the fade and the destruction of the node.
    StepSeconds(0.06f);
    EXPECT_FALSE(a) << "destroyed after its fade-out";
}

TEST_F(DialogQueueTest, ADialogClosedByATapLetsTheNextOneWaitForTheNextFrame) {
    Engine::Ref<Engine::Node> a = dialogs->OpenDialog("TestDialogA");
    Engine::Ref<Engine::Node> b = dialogs->OpenDialog("TestDialogB");
    // A close button that turns the dialog off at once, during the frame's input.
    Engine::Node* card = a->Find("Card");
    card->AddComponent<Engine::Button>()->onClick.AddListener([this] { dialogs->TurnOffCurrentDialog(); });
    // Lets the 0.75 s fade-in finish before the tap.
    StepSeconds(0.8f);
    ASSERT_EQ(dialogs->CurrentDialog(), a.Get());
    Tap(card);
    EXPECT_FALSE(dialogs->IsDialogOpen());
    EXPECT_FALSE(a->ActiveSelf()) << "the closed dialog stays hidden";
    // If the queue moved on in the same frame as the tap, the second dialog would already be
    // active here.
    EXPECT_FALSE(b->ActiveSelf());
    Step();
    EXPECT_EQ(dialogs->CurrentDialog(), b.Get());
}

TEST_F(DialogQueueTest, DialogsDrawInTheirLayerAboveTheScreens) {
    Engine::Ref<Engine::Node> a = dialogs->OpenDialog("TestDialogA");
    StepSeconds(1.0f);
    bool found = false;
    for (const auto& cmd : runtime->LastDrawList().commands) {
        // Looks only at the card that MakeTestDialog creates, as the screens below put their own
        // commands in the list.
        if (cmd.nodeName != "Card") continue;
        found = true;
        EXPECT_EQ(cmd.layer, static_cast<int>(Engine::DrawLayer::Dialogs));
        EXPECT_EQ(cmd.order, Core::Ui::DialogController::kDialogOrder);
    }
    // Without this the test would pass with no card drawn at all, because the loop would have
    // checked nothing.
    EXPECT_TRUE(found);
    // It covers the whole screen, whatever its template said.
    EXPECT_EQ(a->anchorMin, (Engine::Vec2{0, 0}));
    EXPECT_EQ(a->anchorMax, (Engine::Vec2{1, 1}));
}

TEST_F(DialogQueueTest, ArgumentsReachTheDialogAndMissingDialogsAreNotQueued) {
    Core::Data::RewardList rewards{{Core::Enums::RewardType::Coin, 40}, {Core::Enums::RewardType::Hint, 1}};
    Engine::Node* dialog = dialogs->OpenRewardDialog(rewards, Core::Enums::RewardSource::DailyPuzzleReward);
    ASSERT_NE(dialog, nullptr);
    // Read before any step, so the arguments must be in place while the dialog is still waiting in
    // the queue, ahead of its first frame on screen.
    auto* probe = dialog->GetComponent<RewardArgumentsProbe>();
    EXPECT_EQ(probe->rewards, rewards);
    EXPECT_EQ(probe->rewardSource, Core::Enums::RewardSource::DailyPuzzleReward);

    EXPECT_EQ(dialogs->OpenDialog("NoSuchDialog"), nullptr);
    // The one entry is the reward dialog, which no step has shown yet; the unknown name added
    // nothing.
    EXPECT_EQ(dialogs->dialogQueue.size(), 1u);
}

TEST_F(DialogQueueTest, ToastsStackShowAtOnceAndRemoveThemselves) {
    dialogs->OpenDialog("TestDialogA");
    // Moves the dialog out of the queue and onto the screen, which is why the queue is expected to
    // be empty further down.
    Step();
    ASSERT_TRUE(dialogs->IsDialogOpen());
    // Shown at once, even with a dialog open: toasts never wait in the queue.
    Core::Ui::ToastUI* first = dialogs->ShowToast("first", 1.0f);
    ASSERT_NE(first, nullptr);
    // Toasts destroy themselves, so their nodes are watched through Refs and the raw pointers are
    // used only while the toasts are up.
    Engine::Ref<Engine::Node> firstNode(first->GetNode());
    StepSeconds(0.1f);
    Core::Ui::ToastUI* second = dialogs->ShowToast("second", 2.0f);
    Engine::Ref<Engine::Node> secondNode(second->GetNode());
    EXPECT_EQ(dialogs->dialogQueue.size(), 0u);
    EXPECT_EQ(dialogs->ActiveToasts().size(), 2u);
    // The second toast is now 0.35 s old, past its 0.3 s fade-in, and the first has had time to
    // finish its move up.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(second->group->alpha, 1.0f);
    EXPECT_EQ(second->Message(), "second");
    // The older one stepped up; the newest sits where toasts always appear.
    EXPECT_NEAR(secondNode->anchoredPosition.y, Core::Ui::ToastUI::kBaseY, 0.01f);
    EXPECT_NEAR(firstNode->anchoredPosition.y - secondNode->anchoredPosition.y,
                Core::Ui::ToastUI::kHeight + Core::Ui::ToastUI::kGap, 0.01f);

    // 0.3 in + 1 s + 0.3 out for the first.
    StepSeconds(1.2f);
    EXPECT_FALSE(firstNode);
    EXPECT_TRUE(secondNode);
    StepSeconds(1.2f);
    EXPECT_FALSE(secondNode);
    EXPECT_TRUE(dialogs->ActiveToasts().empty());
}

TEST_F(DialogQueueTest, OneSpinnerAtATimeUntilTheHubSendsItAway) {
    Core::Ui::LoadingSpinnerUi* spinner = dialogs->ShowLoadingSpinner();
    ASSERT_NE(spinner, nullptr);
    Engine::Ref<Engine::Node> node(spinner->GetNode());
    Step();
    // A second request while one is up gives null, so callers must be ready for that.
    EXPECT_EQ(dialogs->ShowLoadingSpinner(), nullptr);
    StepSeconds(0.2f);
    EXPECT_NEAR(spinner->background->color.a, Core::Ui::LoadingSpinnerUi::kBackgroundAlpha, 1e-3);
    float angle = spinner->waitingImage->localRotation;
    StepSeconds(0.5f);
    // 50 degrees in half a second is 100 degrees a second. The absolute value leaves the direction
    // open, and the tolerance allows for whole frames.
    EXPECT_NEAR(std::fabs(spinner->waitingImage->localRotation - angle), 50.0f, 1.5f);

    // The spinner does not vanish at once: its node is still there after 0.1 s and gone after 0.2
    // s. Only then is a new one asked for, and it must be granted.
    hub->DestroyActiveLoadingSpinner();
    StepSeconds(0.1f);
    EXPECT_TRUE(node);
    StepSeconds(0.1f);
    EXPECT_FALSE(node);
    EXPECT_NE(dialogs->ShowLoadingSpinner(), nullptr);
}

}  // namespace
