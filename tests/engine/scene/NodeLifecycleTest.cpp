/*
 * Checks when component hooks fire, when destroyed nodes and replaced scenes really go, and how
 * anchors, pivots and parents place a rectangle. Recorder writes its hook calls into a shared
 * journal under its tag, so a test can compare the exact order as a list of strings. Tests drive
 * frames through Step, which separates what happens inside a call such as SetActive from what
 * waits for a frame. Clearing the journal between phases limits a comparison to the newest calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/RuntimeFixture.h"

using namespace Engine;

namespace {

// Lives for the whole test program, so SetUp must empty it or one test would see the calls of the
// test before.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update(float) override { journal.push_back(tag + ".Update"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    // Both directions arrive through one hook: with tag "a", true logs "a.Pause" and false logs
    // "a.Resume".
    void OnApplicationPause(bool p) override { journal.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { journal.push_back(tag + ".Quit"); }
    std::string tag;
};

class LifecycleTest : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        journal.clear();
    }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CallsHooksInOrderAcrossFramesAndDestroyIsDeferred) {
    Node* n = Node::Create("A", Scene());
    n->AddComponent<Recorder>("a");
    // On an active node, Awake and OnEnable run inside AddComponent; Start waits for the first
    // frame and comes just before the first Update.
    EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    journal.clear();
    // The Ref turns false once the node is gone; the raw pointer n cannot tell and must not be
    // used after the sweep.
    Ref<Node> handle(n);
    n->Destroy();
    EXPECT_TRUE(handle);  // still there until the end of the frame
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_FALSE(handle);
    // Marked nodes no longer update in the frame they are swept.
    EXPECT_EQ(journal, (Lines{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodesWaitForAwakeAndStopUpdating) {
    Node* parent = Node::Create("P", Scene());
    parent->SetActive(false);
    Node* child = Node::Create("C", parent);
    child->AddComponent<Recorder>("c");
    Step();
    EXPECT_TRUE(journal.empty());
    // The postponed Awake and OnEnable run inside this call, before another frame is stepped.
    parent->SetActive(true);
    EXPECT_EQ(journal, (Lines{"c.Awake", "c.OnEnable"}));
    Step();
    journal.clear();
    parent->SetActive(false);
    Step();
    // A full frame has passed since the parent went inactive, so the lack of "c.Update" shows that
    // updates stopped too.
    EXPECT_EQ(journal, (Lines{"c.OnDisable"}));
    journal.clear();
    // A child turned off inside an inactive parent gets no second OnDisable.
    child->SetActive(false);
    // The child's own flag is still off, so waking the parent must not bring OnEnable back.
    parent->SetActive(true);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DisabledComponentDoesNotUpdateButIsAwake) {
    Node* n = Node::Create("A", Scene());
    auto* r = n->AddComponent<Recorder>("a");
    // Turned off before its first frame, so the two steps below run neither Start nor Update.
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    journal.clear();
    r->SetEnabled(true);
    Step();
    // Start was only postponed and runs in the first enabled frame, while Awake is not repeated.
    EXPECT_EQ(journal, (Lines{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesTheSubtreeAndHandlesReadNull) {
    Node* parent = Node::Create("P", Scene());
    Node* child = Node::Create("C", parent);
    auto* rec = child->AddComponent<Recorder>("c");
    Ref<Node> childRef(child);
    Ref<Recorder> compRef(rec);
    // Only the parent is destroyed by name; the child and its component must go with it, which the
    // two Refs show after the frame.
    parent->Destroy();
    EXPECT_EQ(Scene()->Find("P"), nullptr);  // Find skips nodes on their way out
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(Scene()->ChildCount(), 0u);
}

TEST_F(LifecycleTest, ComponentDestroyLeavesTheNode) {
    Node* n = Node::Create("A", Scene());
    auto* r = n->AddComponent<Recorder>("a");
    Step();
    journal.clear();
    r->Destroy();
    // Lookup stops finding the component at once, while its OnDisable and OnDestroy wait for the
    // next frame.
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    Step();
    EXPECT_EQ(journal, (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(n->ComponentCount(), 0u);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    Node::Create("A", Scene())->AddComponent<Recorder>("a");
    Node* off = Node::Create("B", Scene());
    off->AddComponent<Recorder>("b");
    // "b" is already awake and enabled here, so its silence below comes from the inactive node
    // alone. Its OnDisable is dropped by the clear.
    off->SetActive(false);
    journal.clear();
    runtime->ApplicationPause(true);
    runtime->ApplicationPause(false);
    runtime->ApplicationQuit();
    EXPECT_EQ(journal, (Lines{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentRoot) {
    runtime->Scenes().Register("Splash", [](Node* root) { Node::Create("SplashView", root); });
    runtime->Scenes().Register("Game", [](Node* root) { Node::Create("GameView", root); });
    runtime->Scenes().LoadSceneNow("Splash");
    // Created after Splash became active, so it starts out in the scene that is about to be
    // replaced.
    Node* service = Node::Create("Service", Scene());
    service->AddComponent<Recorder>("s");
    service->DontDestroyOnLoad();
    journal.clear();
    ASSERT_TRUE(runtime->Scenes().LoadScene("Game"));
    EXPECT_NE(Scene()->Find("SplashView"), nullptr);  // queued to the end of the frame
    Step();
    EXPECT_EQ(Scene()->Find("SplashView"), nullptr);
    EXPECT_NE(Scene()->Find("GameView"), nullptr);
    // Comparing pointers shows that the same node lived on under the persistent root, not a new
    // one of the same name.
    EXPECT_EQ(runtime->PersistentRoot()->Find("Service"), service);
    EXPECT_EQ(runtime->Scenes().ActiveSceneName(), "Game");
}

TEST_F(LifecycleTest, AsyncSceneLoadHoldsActivation) {
    // The preload function holds its own share of the flag, so the flag outlives this scope if
    // need be; it is atomic because a worker sets it while the test runs.
    auto preloaded = std::make_shared<std::atomic<bool>>(false);
    runtime->Scenes().Register(
        "Game", [](Node* root) { Node::Create("GameView", root); }, [preloaded] { *preloaded = true; });
    auto op = runtime->Scenes().LoadSceneAsync("Game");
    // Must be set before the first Step, or the scene could activate as soon as its preload ends.
    op->allowSceneActivation = false;
    // The preload runs on a worker: give it real time, the frames themselves take none.
    for (int i = 0; i < 2000 && op->Progress() < 0.9f; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(*preloaded);
    // With the preload done and activation held, progress rests at 0.9; five more frames must not
    // finish it.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    Step(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Scene()->Find("GameView"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(Scene()->Find("GameView"), nullptr);
}

TEST(RectTransformTest, AnchorsPivotAndPositions) {
    Runtime rt;
    Node* panel = Node::Create("Panel", rt.SceneRoot());
    panel->SetAnchors({0, 0}, {1, 0});  // stretches across the bottom
    panel->pivot = {0.5f, 0};
    panel->sizeDelta = {-40, 200};
    // The root canvas is 1080 x 1920. Anchors 0 to 1 span its full width and sizeDelta is added:
    // 1080 - 40 = 1040. Vertically the anchors coincide, so the height is just 200.
    EXPECT_EQ(panel->Size(), (Vec2{1040, 200}));
    EXPECT_EQ(panel->CanvasPosition(), (Vec2{0, -960}));
    Node* box = Node::Create("Box", panel);
    box->SetAnchors({1, 1}, {1, 1});
    box->pivot = {1, 1};
    box->sizeDelta = {100, 50};
    // Canvas coordinates start at the centre. The panel's right edge is 1040 / 2 = 520 and its top
    // is -960 + 200 = -760, where the box's own top right pivot sits.
    EXPECT_EQ(box->CanvasPosition(), (Vec2{520, -760}));
    box->SetWorldPosition({1, 2});
    EXPECT_TRUE(NearlyEqual(box->WorldPosition().x, 1) && NearlyEqual(box->WorldPosition().y, 2));
    panel->localScale = {2, 2};
    panel->localRotation = 90;
    Vec2 p = box->WorldPosition();
    // A full-turn rotation of the parent moves the child around it; the world position is recomputed.
    EXPECT_FALSE(NearlyEqual(p.x, 1));
    Node* other = Node::Create("Other", rt.SceneRoot());
    Vec2 before = box->CanvasPosition();
    // Passing true keeps the box where it is on the canvas. Other is not scaled, so the factor 2
    // that came from the panel must move into the box itself, as LossyScale confirms.
    box->SetParent(other, true);
    EXPECT_TRUE(NearlyEqual(box->CanvasPosition().x, before.x, 1e-2f));
    EXPECT_TRUE(NearlyEqual(box->CanvasPosition().y, before.y, 1e-2f));
    EXPECT_TRUE(NearlyEqual(box->LossyScale().x, 2, 1e-3f));
}

}  // namespace
