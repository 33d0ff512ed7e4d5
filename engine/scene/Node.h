#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace Engine {

class Component;

// Draw layers, back to front.
enum class DrawLayer : int { Background = 0, Default = 1, LetterBox = 2, Dialogs = 3 };
inline constexpr int kDrawLayerCount = 4;
// "Background", "Default", "LetterBox", "Dialogs"; -1 for an unknown name.
int DrawLayerFromName(std::string_view name);
const char* DrawLayerName(DrawLayer layer);

// Pixels of the 1080 x 1920 reference canvas per world unit: the world camera is 10 units high.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;
inline constexpr float kCanvasUnitsPerWorldUnit = kReferenceHeight / 10.0f;

// A scene object: name, parent, children, components, active flag and rect transform.
// Positions are y-up. A node's local space has its pivot at the origin; children place
// themselves against the node's rectangle through their anchors.
class Node final : public Object {
public:
    explicit Node(std::string name);
    ~Node() override;

    // ---- tree ----
    // Creates a node under parent (which owns it). parent must not be null.
    static Node* Create(std::string name, Node* parent);
    Node* CreateChild(std::string name) { return Create(std::move(name), this); }

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    Node* Parent() const { return parent; }
    // Moves this node under newParent; keepWorld keeps its on-screen position, rotation and scale.
    void SetParent(Node* newParent, bool keepWorld = false);
    size_t ChildCount() const { return children.size(); }
    Node* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    // Path of child names separated by '/', relative to this node.
    Node* Find(std::string_view path) const;
    // First node of the given name anywhere below this one (depth first).
    Node* FindDeep(std::string_view childName) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Node* ancestor) const;
    std::string Path() const;

    // ---- active flags ----
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(size_t i) const { return i < components.size() ? components[i].get() : nullptr; }

    // ---- rect transform ----
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f;  // degrees, counter-clockwise

    // The node's rectangle size after anchors.
    Vec2 Size() const;
    // Sets sizeDelta so that Size() becomes size with the current anchors.
    void SetSize(Vec2 size);
    // Rectangle in local space (pivot at the origin).
    Rect LocalRect() const;
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors 0..1, no offset.
    void Stretch(float inset = 0.0f);
    // Pivot position in the parent's local space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);
    Affine LocalMatrix() const;
    // From this node's local space to the root canvas (reference units, centre at the origin).
    Affine CanvasMatrix() const;
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPosition);
    // World units: the canvas divided by kCanvasUnitsPerWorldUnit, origin at the screen centre.
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 worldPosition);
    Vec2 LossyScale() const;
    float WorldRotation() const;

    // ---- drawing ----
    // Puts this subtree on a layer and order of its own; children inherit it unless they override.
    void SetSortingOverride(DrawLayer layer, int order);
    void ClearSortingOverride() { hasSortingOverride = false; }
    bool HasSortingOverride() const { return hasSortingOverride; }
    DrawLayer SortingLayer() const { return sortingLayer; }
    int SortingOrder() const { return sortingOrder; }

    // ---- lifetime ----
    // Deferred to the end of the frame; the subtree goes with it.
    void Destroy();
    // Marks this node to move under the persistent root, which survives scene changes.
    void DontDestroyOnLoad();

private:
    friend class Runtime;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);
    std::unique_ptr<Node> DetachChild(Node* child);

    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool hasSortingOverride = false;
    DrawLayer sortingLayer = DrawLayer::Default;
    int sortingOrder = 0;
};

}  // namespace Engine

// Component needs the complete Node and the templates below need the complete Component.
#include "engine/scene/Component.h"

namespace Engine {

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children) {
        if (!includeInactive && !child->activeSelf) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent)
        if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace Engine
