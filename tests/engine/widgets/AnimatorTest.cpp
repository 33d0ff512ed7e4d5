#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

// Idle loops a slow sway; "pop" plays a 0.2 s scale bump that returns to Idle by itself.
class AnimatorTest : public WidgetTests::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        node = Node::Create("Logo", Scene());
        glow = node->CreateChild("Glow");
        glow->AddComponent<Image>();
        animator = node->AddComponent<Animator>();
        AnimationClip idle;
        idle.Rotation("", {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}});
        AnimationClip pop;
        pop.Scale("", {{0.0f, {1, 1}}, {0.1f, {1.2f, 1.2f}}, {0.2f, {1, 1}}}, Ease::OutQuad)
            .Alpha("Glow", {{0.0f, 0.0f}, {0.2f, 1.0f}});
        animator->AddState("Idle", idle, true)
            .AddState("Pop", pop)
            .AddTransition("Idle", "Pop", "pop")
            .AddTransition("Pop", "Idle");
        animator->onStateFinished.AddListener([this](const std::string& s) { finished.push_back(s); });
    }
    Node* node = nullptr;
    Node* glow = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> finished;
};

TEST_F(AnimatorTest, TriggerPlaysTheStateWhichReportsItsEndAndMovesOn) {
    Step();
    EXPECT_TRUE(animator->IsInState("Idle"));  // the first state is the default
    StepSeconds(0.24f);
    EXPECT_NEAR(node->localRotation, 5.0f, 0.25f);

    animator->SetTrigger("pop");
    Step(5);  // 0.1 s in
    EXPECT_TRUE(animator->IsInState("Pop"));
    EXPECT_FALSE(animator->IsTriggerSet("pop"));  // used up
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(node->localScale.x, 1.2f, 1e-3f);
    EXPECT_NEAR(glow->GetComponent<Image>()->color.a, 0.5f, 1e-3f);
    EXPECT_TRUE(finished.empty());

    Step(5);
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop"}));
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(node->localScale, (Vec2{1, 1}));  // the last key exactly
    EXPECT_FLOAT_EQ(glow->GetComponent<Image>()->color.a, 1.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(finished.size(), 1u);  // looping states never report an end
    EXPECT_GT(animator->GetCurrentStateNormalizedTime(), 1.9f);
}

TEST_F(AnimatorTest, EndStateDoesNotDependOnFrameLength) {
    // One long frame runs the pop, reports it and carries the rest of the time into Idle.
    for (float dt : {0.02f, 0.05f, 0.1f, 0.4f}) {
        SCOPED_TRACE(dt);
        finished.clear();
        animator->Play("Idle");
        animator->SetTrigger("pop");
        int frames = static_cast<int>(0.4f / dt + 0.5f);
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
        EXPECT_EQ(finished, (std::vector<std::string>{"Pop"}));
        EXPECT_TRUE(animator->IsInState("Idle"));
        EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.2f, 1e-3f);
        EXPECT_NEAR(node->localRotation, 4.0f, 0.01f);
        EXPECT_EQ(node->localScale, (Vec2{1, 1}));
    }
}

TEST_F(AnimatorTest, TriggersWaitForATransitionAndAnyStateTransitionsWin) {
    AnimationClip hide;
    hide.Active("Glow", {{0.0f, true}, {0.1f, false}}).Alpha("", {{0.0f, 1.0f}, {0.1f, 0.0f}});
    node->AddComponent<FadeGroup>();
    animator->AddState("Hidden", hide).AddAnyStateTransition("Hidden", "stopEase");
    Step();

    // No transition from Idle takes "nothing": it stays set, harmless, until reset.
    animator->SetTrigger("nothing");
    Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("nothing"));
    animator->ResetTrigger("nothing");
    EXPECT_FALSE(animator->IsTriggerSet("nothing"));

    // Both set: the any-state transition is taken first; "pop" stays for later.
    animator->SetTrigger("pop");
    animator->SetTrigger("stopEase");
    Step();
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_TRUE(animator->IsTriggerSet("pop"));
    StepSeconds(0.2f);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_FLOAT_EQ(node->GetComponent<FadeGroup>()->alpha, 0.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"Hidden"}));

    // Play jumps at once; a listener may switch states from inside the end report.
    animator->onStateFinished.AddListener([this](const std::string& s) {
        if (s == "Pop") animator->Play("Hidden", 0.5f);
    });
    animator->Play("Pop");
    EXPECT_TRUE(animator->IsInState("Pop"));
    EXPECT_EQ(node->localScale, (Vec2{1, 1}));
    StepSeconds(0.3f);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_FALSE(animator->HasState("Missing"));
    animator->Play("Missing");
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

}  // namespace
