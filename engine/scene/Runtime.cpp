/*
 * Owns the node tree and drives it one frame at a time. Tick runs input, updates, routines and
 * tweens, then walks the tree to fill the draw list and the touch targets, and finally frees what
 * was destroyed. The awoken, enableNotified and started flags keep component callbacks in step and
 * are changed before the callback they stand for. Since callbacks may create, disable or destroy
 * components, the callback passes work on a snapshot of weak refs and check them again before use.
 * currentRuntime tells other code which instance is running.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {

namespace {
Runtime* currentRuntime = nullptr;

Node* MakeCanvas(const std::string& name, Node* parent) {
    Node* n = Node::Create(name, parent);
    n->Stretch();
    return n;
}
}  // namespace

// What a node hands down to its children while drawing; DrawNode copies it per node, so a change
// does not leak to siblings.
struct DrawState {
    Affine transform;
    float opacity = 1.0f;
    int layer = static_cast<int>(DrawLayer::Default);
    int order = 0;
    bool hasClip = false;
    Rect clip;
    int maskIndex = -1;
    bool ignored = false;
    bool interactable = true;
};

Runtime::Runtime()
    : routines(std::make_unique<RoutineScheduler>()),
      tweens(std::make_unique<TweenManager>()),
      scenes(std::make_unique<SceneManager>(*this)),
      events(std::make_unique<EventSystem>()) {
    // Must be set before the first node is made, so code that asks for Current during creation
    // finds this runtime. The earlier one is kept for the destructor to restore.
    previous = currentRuntime;
    currentRuntime = this;
    root = std::make_unique<Node>("Root");
    root->sizeDelta = {kReferenceWidth, kReferenceHeight};
    persistentRoot = MakeCanvas("PersistentRoot", root.get());
    sceneRoot = MakeCanvas("SceneRoot", root.get());
    camera.SetScreenSize({540, 960});
}

Runtime::~Runtime() {
    Runtime* saved = currentRuntime;
    // OnDisable and OnDestroy handlers run below and may ask for Current, so it has to point here
    // even if another runtime was current.
    currentRuntime = this;
    routines->StopAll();
    tweens->KillAll();
    // Scene first, then the services that outlive it, mirroring how a player's session ends.
    while (sceneRoot->ChildCount() > 0) DestroyImmediate(sceneRoot->Child(sceneRoot->ChildCount() - 1));
    while (persistentRoot->ChildCount() > 0) DestroyImmediate(persistentRoot->Child(persistentRoot->ChildCount() - 1));
    // Handlers may have started routines or tweens while the tree came down; those are stopped
    // too, before the root goes.
    routines->StopAll();
    tweens->KillAll();
    root.reset();
    currentRuntime = saved == this ? previous : saved;
}

Runtime* Runtime::Current() {
    return currentRuntime;
}

// ---- lifecycle plumbing ----

void Runtime::ComponentAdded(Component* c) {
    if (!c->node->ActiveInHierarchy()) return;  // Awake waits until the node is first active
    Ref<Component> ref(c);
    c->awoken = true;
    c->Awake();
    // Awake may have destroyed or switched off the component. ref is tested first because c may
    // dangle.
    if (!ref || c->destroying || !c->enabledSelf || !c->node->ActiveInHierarchy()) return;
    c->enableNotified = true;
    c->OnEnable();
}

namespace {
// Parents come before children, and a switched-off node hides its whole subtree. Start from a node
// whose ancestors are active, since only ActiveSelf is looked at.
void CollectActiveComponents(Node* n, std::vector<Ref<Component>>& out) {
    if (!n->ActiveSelf()) return;
    for (size_t i = 0; i < n->ComponentCount(); ++i) out.emplace_back(n->ComponentAt(i));
    for (size_t i = 0; i < n->ChildCount(); ++i) CollectActiveComponents(n->Child(i), out);
}
}  // namespace

void Runtime::ActivationChanged(Node* node, bool nowActive) {
    std::vector<Ref<Component>> list;
    // The node itself counts even though its parent chain decided the change.
    for (size_t i = 0; i < node->ComponentCount(); ++i) list.emplace_back(node->ComponentAt(i));
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectActiveComponents(node->Child(i), list);
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->destroying) continue;
        if (nowActive) {
            if (!c->node->ActiveInHierarchy()) continue;
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
                if (!ref) continue;
            }
            if (c->enabledSelf && !c->enableNotified && c->node->ActiveInHierarchy()) {
                c->enableNotified = true;
                c->OnEnable();
            }
        } else if (c->enableNotified) {
            // Only components that were told OnEnable get OnDisable, which keeps the two paired.
            c->enableNotified = false;
            c->OnDisable();
        }
    }
}

void Runtime::ComponentEnabledChanged(Component* c) {
    // On an inactive node nothing happens now; ActivationChanged reads enabledSelf when the node
    // comes on.
    if (c->destroying || !c->node || !c->node->ActiveInHierarchy()) return;
    if (c->enabledSelf && !c->enableNotified) {
        if (!c->awoken) {
            c->awoken = true;
            c->Awake();
        }
        c->enableNotified = true;
        c->OnEnable();
    } else if (!c->enabledSelf && c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
    }
}

// ---- frame ----

void Runtime::Tick(float dt) {
    Runtime* saved = currentRuntime;
    currentRuntime = this;
    time.Advance(dt);
    routines->BeginFrame();
    input.BeginFrame();
    // Touches are handled before this frame's draw walk, so they meet the targets gathered by the
    // last BuildDrawList, that is, the previous picture.
    events->Process(input, camera);
    scenes->Step();
    UpdatePass(time.DeltaTime());
    routines->ResumeAfterUpdate(time.DeltaTime(), time.UnscaledDeltaTime());
    tweens->Advance(time.DeltaTime(), time.UnscaledDeltaTime());
    routines->ResumeEndOfFrame();
    BuildDrawList(drawList);
    if (renderer) renderer->Render(drawList, camera);
    SweepDestroyed();
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that queues another one defers it to the next frame instead
    // of growing the list being walked. The sweep after the loop frees what the actions destroyed.
    actions.swap(endOfFrameActions);
    for (auto& fn : actions) fn();
    SweepDestroyed();
    currentRuntime = saved;
}

void Runtime::UpdatePass(float dt) {
    // Components added during the pass are not in the snapshot and get their first Update in the
    // next one.
    std::vector<Ref<Component>> list;
    CollectActiveComponents(root.get(), list);
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Start waits for the first pass in which the component is active and enabled, and Update
        // follows in the same frame unless Start disabled or destroyed it.
        if (!c->started) {
            c->started = true;
            c->Start();
            if (!ref || !c->IsActiveAndEnabled()) continue;
        }
        c->Update(dt);
    }
}

void Runtime::BuildDrawList(DrawList& list) {
    list.Clear();
    list.clearColor = clearColor;
    events->BeginCollect();
    uint32_t sequence = 0;
    DrawState state;
    DrawNode(root.get(), state, list, sequence);
    list.Sort();
    events->EndCollect();
}

void Runtime::DrawNode(Node* node, const DrawState& parentState, DrawList& list, uint32_t& sequence) {
    if (!node->ActiveSelf() || node->IsDestroying()) return;
    DrawState state = parentState;
    state.transform = parentState.transform * node->LocalMatrix();
    if (node->HasSortingOverride()) {
        state.layer = static_cast<int>(node->SortingLayer());
        state.order = node->SortingOrder();
    }
    // Groups get a pass of their own before drawing, so a fade group covers its node's graphics
    // whatever the component order. Alpha 0.5 under a parent at 0.5 gives 0.25, or 0.5 with
    // ignoreParentGroups.
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        auto* group = dynamic_cast<FadeGroup*>(node->ComponentAt(i));
        if (!group || !group->Enabled()) continue;
        if (group->ignoreParentGroups) {
            state.opacity = group->alpha;
            state.ignored = !group->blocksRaycasts;
            state.interactable = group->interactable;
        } else {
            state.opacity *= group->alpha;
            state.ignored = state.ignored || !group->blocksRaycasts;
            state.interactable = state.interactable && group->interactable;
        }
    }
    DrawContext ctx;
    ctx.list = &list;
    ctx.transform = state.transform;
    ctx.opacity = state.opacity;
    ctx.layer = state.layer;
    ctx.order = state.order;
    ctx.hasClip = state.hasClip;
    ctx.clip = state.clip;
    ctx.maskIndex = state.maskIndex;
    ctx.sequence = &sequence;
    ctx.node = node;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->Enabled() || c->IsDestroying()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            uint32_t seq = sequence;
            // Fully transparent graphics still take touches (invisible touch areas are common).
            if (state.opacity > 0.0f) g->Draw(ctx);
            if (g->raycastTarget) {
                EventSystem::Target t;
                t.graphic = g;
                t.canvasMatrix = state.transform;
                t.hasClip = state.hasClip;
                t.clip = state.clip;
                t.layer = state.layer;
                t.order = state.order;
                t.sequence = seq;
                t.ignored = state.ignored;
                t.interactable = state.interactable;
                events->AddTarget(std::move(t));
                // A graphic that emitted nothing would share its number with the next one;
                // stepping here keeps the touch order distinct.
                if (sequence == seq) ++sequence;
            }
        } else if (auto* col = dynamic_cast<Collider2D*>(c)) {
            events->AddCollider(col);
        }
    }
    // Clippers run after the node's own graphics, so the clip reaches the children but not the
    // node itself.
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->Enabled() || c->IsDestroying()) continue;
        if (auto* clipper = dynamic_cast<IChildClipper*>(c)) {
            clipper->Apply(ctx, state.transform, list);
            state.hasClip = ctx.hasClip;
            state.clip = ctx.clip;
            state.maskIndex = ctx.maskIndex;
        }
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) DrawNode(node->Child(i), state, list, sequence);
}

// ---- destroy ----

void Runtime::Destroy(Node* node) {
    if (!node || node->destroying || node == root.get() || node == sceneRoot || node == persistentRoot) return;
    // The whole subtree is marked at once, so DrawNode skips it from now on, but just the top node
    // is queued: freeing it takes the rest along.
    std::vector<Node*> subtree;
    CollectForDestroy(node, subtree);
    for (Node* n : subtree) n->destroying = true;
    pendingNodes.emplace_back(node);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroying) return;
    component->destroying = true;
    pendingComponents.emplace_back(component);
}

void Runtime::CollectForDestroy(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectForDestroy(node->Child(i), out);
}

// Runs OnDisable across the subtree before the first OnDestroy, and frees the nodes after both, so
// handlers still find the tree around them. Refs are used because a handler may free part of the
// list.
void Runtime::DestroyNodeNow(Node* node) {
    std::vector<Node*> subtree;
    CollectForDestroy(node, subtree);
    std::vector<Ref<Component>> comps;
    for (Node* n : subtree) {
        n->destroying = true;
        for (size_t i = 0; i < n->ComponentCount(); ++i) comps.emplace_back(n->ComponentAt(i));
    }
    for (auto& ref : comps)
        if (Component* c = ref.Get(); c && c->enableNotified) {
            c->enableNotified = false;
            c->OnDisable();
        }
    for (auto& ref : comps)
        if (Component* c = ref.Get()) {
            c->destroying = true;
            if (c->awoken) c->OnDestroy();
            routines->StopAllOwnedBy(c);
        }
    Node* parent = node->Parent();
    // Detaching hands over ownership, and the reset frees the node with its children.
    std::unique_ptr<Node> owned = parent ? parent->DetachChild(node) : nullptr;
    owned.reset();
}

void Runtime::DestroyImmediate(Node* node) {
    // Unlike Destroy it accepts a node already marked, so one waiting for the sweep can go early;
    // its pending ref then reads null.
    if (!node || node == root.get() || node == sceneRoot || node == persistentRoot) return;
    DestroyNodeNow(node);
}

void Runtime::SweepDestroyed() {
    // OnDestroy handlers may destroy more; keep sweeping until nothing is left (bounded).
    for (int round = 0; round < 16 && (!pendingNodes.empty() || !pendingComponents.empty()); ++round) {
        // Swapped so handlers can queue more without touching the list being walked; the next
        // round takes them. What remains after 16 rounds waits for the next sweep.
        std::vector<Ref<Component>> comps;
        comps.swap(pendingComponents);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->enableNotified) {
                c->enableNotified = false;
                c->OnDisable();
            }
            if (c->awoken) c->OnDestroy();
            routines->StopAllOwnedBy(c);
            Node* n = c->node;
            auto& list = n->components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Ref<Node>> nodes;
        nodes.swap(pendingNodes);
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) DestroyNodeNow(n);
    }
}

void Runtime::ApplicationPause(bool paused) {
    std::vector<Ref<Component>> list;
    CollectActiveComponents(root.get(), list);
    for (auto& ref : list)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Runtime::ApplicationQuit() {
    std::vector<Ref<Component>> list;
    CollectActiveComponents(root.get(), list);
    // Disabled components get this call too, unlike in ApplicationPause; those on inactive nodes
    // are not collected.
    for (auto& ref : list)
        if (Component* c = ref.Get(); c && c->awoken) c->OnApplicationQuit();
}

}  // namespace Engine
