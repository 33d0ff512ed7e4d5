/*
 * Feeds widget tests with pointer input given in canvas units. Down, Move and Up convert their
 * point through the runtime's camera, queue one event and step the runtime, so a test can check
 * the outcome right after the call returns. Box builds a target whose hit area is its own image.
 */
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace WidgetTests {

// Drives the pointer through the real input path, one frame per pointer event.
class WidgetFixture : public TestSupport::RuntimeFixture {
protected:
    Engine::Vec2 Screen(Engine::Vec2 canvas) { return runtime->GetCamera().CanvasToScreen(canvas); }
    void Down(Engine::Vec2 canvas) {
        runtime->GetInput().QueuePointerDown(Screen(canvas));
        Step();
    }
    void Move(Engine::Vec2 canvas) {
        runtime->GetInput().QueuePointerMove(Screen(canvas));
        Step();
    }
    void Up(Engine::Vec2 canvas) {
        runtime->GetInput().QueuePointerUp(Screen(canvas));
        Step();
    }
    // Press and release fall in two separate frames at the same point, so the widget sees the held
    // state for one frame in between.
    void Tap(Engine::Vec2 canvas) {
        Down(canvas);
        Up(canvas);
    }
    // A plain touchable rectangle.
    Engine::Node* Box(const std::string& name, Engine::Node* parent, Engine::Vec2 position, Engine::Vec2 size,
                      Engine::Color color = Engine::Color::White()) {
        Engine::Node* n = Engine::Node::Create(name, parent);
        n->anchoredPosition = position;
        n->sizeDelta = size;
        auto* image = n->AddComponent<Engine::Image>();
        image->color = color;
        image->raycastTarget = true;
        return n;
    }
};

}  // namespace WidgetTests
