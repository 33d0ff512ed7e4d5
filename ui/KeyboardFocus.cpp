/*
 * Lets the keyboard walk through the controls on screen and press them. Once a frame Update works
 * out the scope, drops a focus that no longer fits it, and turns key presses into a Move or a
 * click. Move asks Candidates for a freshly gathered and sorted list, so there is no stored list
 * to keep in step with the screen. ShowFrame then lays the frame around whatever has the focus.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <functional>

#include "core/logic/GameManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Toggle.h"
#include "ui/CanvasAnimator.h"
#include "ui/CanvasManager.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"

namespace Core::Ui {

using Engine::Node;
using Engine::Selectable;
using Engine::Vec2;

namespace {

// The frame is drawn over dialogs, toasts and spinner alike.
constexpr int kFrameOrder = 90;
// The white ring is 9 units thick and the dark one covers its inner 4, which leaves 5 units of
// white outside. kMargin is the gap between the frame and the control.
constexpr float kOuter = 9.0f;
constexpr float kInner = 4.0f;
constexpr float kMargin = 6.0f;

// A button that gives no feedback of its own (no tint and no pop) is a hidden tap area, such as a
// dialog's dim layer, not a control.
bool IsControl(const Selectable* s) {
    if (!s->IsActiveAndEnabled() || !s->IsInteractable()) return false;
    return s->tintEnabled || s->pressScale != 1.0f || dynamic_cast<const Engine::Toggle*>(s) != nullptr;
}

// Walks the tree parent first. An inactive node ends its branch, so nothing beneath a hidden
// screen is gathered; a null node, as Scope returns during play, adds nothing.
void Collect(Node* node, std::vector<Selectable*>& out) {
    if (!node || !node->ActiveSelf()) return;
    for (Selectable* s : node->GetComponents<Selectable>())
        if (!dynamic_cast<Engine::InputField*>(s) && IsControl(s)) out.push_back(s);
    for (size_t i = 0; i < node->ChildCount(); ++i) Collect(node->Child(i), out);
}

// Maps two opposite corners into canvas space; min and abs keep the size positive when a scale
// mirrors the node. Two corners are enough for a node that is moved or scaled, not for a rotated
// one.
Engine::Rect CanvasRect(Node* node) {
    const Engine::Rect r = node->LocalRect();
    const Engine::Affine m = node->CanvasMatrix();
    const Vec2 a = m.Apply({r.x, r.y});
    const Vec2 b = m.Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

KeyboardFocus* KeyboardFocus::Create(Node* root) {
    Node* node = UiKit::MakeStretched(root, "KeyboardFocus");
    auto* focus = node->AddComponent<KeyboardFocus>();
    // The frame is a child of the node that carries the component, so switching the frame off
    // leaves that node active.
    Node* frame = UiKit::MakeNode(node, "FocusFrame", {0, 0}, {100, 100});
    frame->SetSortingOverride(Engine::DrawLayer::Dialogs, kFrameOrder);
    // Four white bars with four dark ones inside: the frame reads on light and dark alike.
    for (int ring = 0; ring < 2; ++ring) {
        // The dark ring starts 9 - 4 = 5 units in, and its bars are 2 * 5 = 10 units shorter so
        // that their ends stay inside the white corners.
        const float inset = ring == 0 ? 0.0f : kOuter - kInner;
        const float width = ring == 0 ? kOuter : kInner;
        const Engine::Color color = ring == 0 ? Engine::Color::White() : Engine::Color::Hex(0x1B1240);
        struct Bar {
            Vec2 anchorMin, anchorMax, pivot, size, position;
        };
        const Bar bars[] = {
            {{0, 1}, {1, 1}, {0.5f, 1}, {-2 * inset, width}, {0, -inset}},
            {{0, 0}, {1, 0}, {0.5f, 0}, {-2 * inset, width}, {0, inset}},
            {{0, 0}, {0, 1}, {0, 0.5f}, {width, -2 * inset}, {inset, 0}},
            {{1, 0}, {1, 1}, {1, 0.5f}, {width, -2 * inset}, {-inset, 0}},
        };
        for (const Bar& bar : bars) {
            Node* n = Node::Create("Bar", frame);
            n->SetAnchors(bar.anchorMin, bar.anchorMax);
            n->pivot = bar.pivot;
            n->sizeDelta = bar.size;
            n->anchoredPosition = bar.position;
            n->AddComponent<Engine::Image>()->color = color;
        }
    }
    frame->SetActive(false);
    focus->frame = frame;
    return focus;
}

Node* KeyboardFocus::Scope() const {
    auto* dialogs = DialogController::Instance();
    if (dialogs && dialogs->IsDialogOpen()) return dialogs->CurrentDialog();
    auto* screens = CanvasManager::Instance();
    // With no dialog open, moving screens give no scope, so Update drops the focus and a key
    // cannot press a control in mid-transition.
    if (!screens || screens->isAnimating) return nullptr;
    auto* gm = Logic::GameManager::Instance();
    const Enums::ScreenType screen = screens->currentScreen;
    const bool finished = screen == Enums::ScreenType::Game && gm && gm->gameState == Enums::GameState::End;
    // Every full screen's controls live under the screens' common parent; hidden screens are
    // switched off and add nothing.
    if (screen == Enums::ScreenType::Menu || screen == Enums::ScreenType::ThemeStore ||
        screen == Enums::ScreenType::DailyPuzzleMap || finished)
        return screens->baseTransform;
    return nullptr;
}

std::vector<Selectable*> KeyboardFocus::Candidates() const {
    std::vector<Selectable*> found;
    Collect(Scope(), found);
    std::stable_sort(found.begin(), found.end(), [](Selectable* a, Selectable* b) {
        const Engine::Rect ra = CanvasRect(a->GetNode());
        const Engine::Rect rb = CanvasRect(b->GetNode());
        const float ya = ra.y + ra.h * 0.5f, yb = rb.y + rb.h * 0.5f;
        // A row is what lies within a few units of the same height.
        if (std::abs(ya - yb) > 30.0f) return ya > yb;
        return ra.x < rb.x;
    });
    return found;
}

void KeyboardFocus::Update(float) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return;
    const Engine::Input& input = runtime->GetInput();
    // The frame belongs to the place it was set in (a dialog, the screens): a new place, or a
    // control that went away, drops it.
    Node* scope = Scope();
    Selectable* current = focused.Get();
    // The menu and the theme store share one scope node, so the scope comparison alone would miss
    // a control hidden by a switch between them.
    if (current && (scope != focusScope.Get() || !IsControl(current) || !current->GetNode()->ActiveInHierarchy()))
        focused.Reset();
    focusScope = scope;
    // The frame is refreshed even without key presses, so it follows a control that moves and goes
    // out once the focus is dropped. While an input field is focused the keys are left to it.
    if (input.KeysThisFrame().empty() || Engine::InputField::Focused() || !scope) {
        ShowFrame();
        return;
    }
    {
        for (const Engine::KeyPress& key : input.KeysThisFrame()) {
            if (key.modifiers & (Engine::kModCtrl | Engine::kModAlt)) continue;
            const bool back = (key.modifiers & Engine::kModShift) != 0;
            switch (key.key) {
                case Engine::Key::Tab:
                    Move(back ? -1 : 1);
                    break;
                case Engine::Key::Right:
                case Engine::Key::Down:
                    Move(1);
                    break;
                case Engine::Key::Left:
                case Engine::Key::Up:
                    Move(-1);
                    break;
                case Engine::Key::Enter:
                case Engine::Key::Space:
                    if (Selectable* s = focused.Get()) {
                        if (auto* button = dynamic_cast<Engine::Button*>(s))
                            button->Click();
                        else if (auto* toggle = dynamic_cast<Engine::Toggle*>(s))
                            toggle->Click();
                    }
                    break;
                default:
                    break;
            }
        }
    }
    ShowFrame();
}

void KeyboardFocus::Move(int step) {
    const std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) return;
    const auto at = std::find(candidates.begin(), candidates.end(), focused.Get());
    const int n = static_cast<int>(candidates.size());
    // A focus that is unset or no longer listed starts at the first control going forward and at
    // the last going back. Otherwise the index wraps. Adding n is needed because % keeps the sign
    // in C++: with n = 3, index 0 and step -1 it is (-1 + 3) % 3 = 2.
    int index = at == candidates.end() ? (step > 0 ? 0 : n - 1)
                                       : ((static_cast<int>(at - candidates.begin()) + step) % n + n) % n;
    focused = candidates[static_cast<size_t>(index)];
}

void KeyboardFocus::ShowFrame() {
    Node* ring = frame.Get();
    if (!ring) return;
    Selectable* s = focused.Get();
    if (!s) {
        ring->SetActive(false);
        return;
    }
    const Engine::Rect r = CanvasRect(s->GetNode());
    ring->SetActive(true);
    ring->SetCanvasPosition({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    // Margin and ring add 6 + 9 = 15 units on each side: a 100 by 40 control gets a 130 by 70
    // frame.
    ring->sizeDelta = {r.w + 2 * kMargin + 2 * kOuter, r.h + 2 * kMargin + 2 * kOuter};
}

}  // namespace Core::Ui
