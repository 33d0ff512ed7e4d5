/*
 * Keeps the scene tree, in which each parent owns its children, and works out rectangles and
 * matrices from anchors, pivots and offsets. Nothing is cached: sizes and matrices are rebuilt
 * through the chain of parents on each call, so a moved or resized parent affects its subtree at
 * once, and deep nodes cost more to query. Changes of effective activity, new components and
 * destroy requests go to the current Runtime when there is one.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

namespace Engine {

int DrawLayerFromName(std::string_view name) {
    if (name == "Background") return 0;
    if (name == "Default") return 1;
    if (name == "LetterBox") return 2;
    if (name == "Dialogs") return 3;
    return -1;
}

const char* DrawLayerName(DrawLayer layer) {
    switch (layer) {
        case DrawLayer::Background:
            return "Background";
        case DrawLayer::Default:
            return "Default";
        case DrawLayer::LetterBox:
            return "LetterBox";
        case DrawLayer::Dialogs:
            return "Dialogs";
    }
    // Reached only by a value cast from outside the enum.
    return "Default";
}

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    Expire();
    // Children and components go first so their handles read null before ours is gone.
    children.clear();
    components.clear();
}

// A null parent puts the node under the Runtime's scene root. With no Runtime either, the new node
// is freed and null is returned.
Node* Node::Create(std::string name, Node* parent) {
    auto owned = std::make_unique<Node>(std::move(name));
    Node* raw = owned.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(owned));
    } else if (Runtime* rt = Runtime::Current()) {
        raw->parent = rt->SceneRoot();
        rt->SceneRoot()->children.push_back(std::move(owned));
    } else {
        return nullptr;  // a node needs an owner
    }
    return raw;
}

// Passes ownership to the caller, so dropping the result destroys the whole subtree. Null means
// child was not a direct child.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == child; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children.erase(it);
    owned->parent = nullptr;
    return owned;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    // Moving a node under itself or its own descendant would cut a loop off from the tree, so such
    // calls are ignored.
    if (!newParent || newParent == parent || newParent == this || newParent->IsChildOf(this)) return;
    // Both values read through the old parent and must be taken before the node is detached.
    bool wasActive = ActiveInHierarchy();
    Affine before = CanvasMatrix();
    Node* oldParent = parent;
    std::unique_ptr<Node> owned = oldParent ? oldParent->DetachChild(this) : nullptr;
    if (!owned) return;
    parent = newParent;
    newParent->children.push_back(std::move(owned));
    if (keepWorld) {
        // Solves parent * local = before. A node at canvas x 120 moved under an unrotated,
        // unscaled parent at x 50 gets local x 70.
        Affine parentInv = newParent->CanvasMatrix().Inverse();
        Affine local = parentInv * before;
        Vec2 axis = local.AxisScale();
        localRotation = local.RotationDegrees();
        // A negative determinant means the matrix mirrors; the flip is stored on y.
        localScale = {axis.x, local.Determinant() < 0 ? -axis.y : axis.y};
        SetLocalPosition({local.tx, local.ty});
    }
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive)
        if (Runtime* rt = Runtime::Current()) rt->ActivationChanged(this, nowActive);
}

// An empty path gives this node. Each step takes the first child of that name and does not go back
// to try a later twin. Inactive nodes are found too.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->children)
            if (c->name == part && !c->IsDestroying()) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view childName) const {
    for (auto& c : children) {
        if (c->name == childName && !c->IsDestroying()) return c.get();
        if (Node* found = c->FindDeep(childName)) return found;
    }
    return nullptr;
}

int Node::SiblingIndex() const {
    if (!parent) return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    int from = SiblingIndex();
    // The index is the final position. Moving A to 2 in A B C D first leaves B C D, then inserts
    // to give B C A D.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(parent ? static_cast<int>(parent->children.size()) - 1 : 0);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

// Starts with the root's own name, while Find expects names below the node it is called on.
std::string Node::Path() const {
    if (!parent) return name;
    return parent->Path() + "/" + name;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent)
        if (!n->activeSelf) return false;
    return true;
}

void Node::SetActive(bool active) {
    // Under an inactive ancestor the flag still changes, but the Runtime is not told, because the
    // effective state stays the same.
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive)
        if (Runtime* rt = Runtime::Current()) rt->ActivationChanged(this, nowActive);
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner link and the list entry are in place before the Runtime hears of the component.
    raw->node = this;
    components.push_back(std::move(component));
    if (Runtime* rt = Runtime::Current()) rt->ComponentAdded(raw);
}

Vec2 Node::Size() const {
    Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // Anchors give a share of the parent and sizeDelta adds to it: anchors 0 to 1 in a parent 1000
    // wide with a sizeDelta of -48 give 952.
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

void Node::SetSize(Vec2 size) {
    Vec2 parentSize = parent ? parent->Size() : Vec2{};
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

Rect Node::LocalRect() const {
    Vec2 s = Size();
    // The origin is the pivot, so a 200 x 100 node with a centred pivot spans -100 to 100 and -50
    // to 50.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void Node::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The inset counts for two sides, hence the doubling; with a centred pivot each side gets one.
    sizeDelta = {-2 * inset, -2 * inset};
    anchoredPosition = {0, 0};
}

namespace {
// Where the pivot sits in the parent's local space before anchoredPosition is added.
Vec2 AnchorReference(const Node& n) {
    Node* p = n.Parent();
    if (!p) return {};
    Rect pr = p->LocalRect();
    Vec2 amin = pr.Min() + pr.Size() * n.anchorMin;
    Vec2 amax = pr.Min() + pr.Size() * n.anchorMax;
    // With anchors apart, the pivot picks the point between them: across a parent spanning -200 to
    // 200 with anchors 0 and 1, pivot 0 gives -200 and pivot 0.5 gives 0.
    return amin + (amax - amin) * n.pivot;
}
}  // namespace

Vec2 Node::LocalPosition() const {
    return AnchorReference(*this) + anchoredPosition;
}

void Node::SetLocalPosition(Vec2 position) {
    anchoredPosition = position - AnchorReference(*this);
}

Affine Node::LocalMatrix() const {
    // Points are scaled first, then rotated, then moved, so the node turns and scales about its
    // pivot.
    Affine m = Affine::Translate(LocalPosition());
    if (localRotation != 0.0f) m = m * Affine::RotateDegrees(localRotation);
    if (localScale.x != 1.0f || localScale.y != 1.0f) m = m * Affine::Scale(localScale);
    return m;
}

Affine Node::CanvasMatrix() const {
    Affine m = LocalMatrix();
    for (const Node* p = parent; p; p = p->parent) m = p->LocalMatrix() * m;
    return m;
}

Vec2 Node::CanvasPosition() const {
    return CanvasMatrix().Apply({0, 0});
}

void Node::SetCanvasPosition(Vec2 canvasPosition) {
    // A root has no parent rectangle to anchor to, so its offset is its position.
    if (!parent) {
        anchoredPosition = canvasPosition;
        return;
    }
    SetLocalPosition(parent->CanvasMatrix().Inverse().Apply(canvasPosition));
}

Vec2 Node::WorldPosition() const {
    return CanvasPosition() / kCanvasUnitsPerWorldUnit;
}

void Node::SetWorldPosition(Vec2 worldPosition) {
    SetCanvasPosition(worldPosition * kCanvasUnitsPerWorldUnit);
}

Vec2 Node::LossyScale() const {
    return CanvasMatrix().AxisScale();
}

float Node::WorldRotation() const {
    return CanvasMatrix().RotationDegrees();
}

void Node::SetSortingOverride(DrawLayer layer, int order) {
    hasSortingOverride = true;
    sortingLayer = layer;
    sortingOrder = order;
}

void Node::Destroy() {
    if (Runtime* rt = Runtime::Current()) rt->Destroy(this);
}

void Node::DontDestroyOnLoad() {
    Runtime* rt = Runtime::Current();
    if (!rt || IsChildOf(rt->PersistentRoot())) return;
    // Only whole top-level objects can move; a child goes with its top-level ancestor.
    Node* top = this;
    while (top->parent && top->parent != rt->SceneRoot() && top->parent != rt->PersistentRoot()) top = top->parent;
    // Keeps the anchors and offsets as they are, now measured against the persistent root. Nodes
    // outside the scene root are left where they are.
    if (top->parent == rt->SceneRoot()) top->SetParent(rt->PersistentRoot(), false);
}

}  // namespace Engine
