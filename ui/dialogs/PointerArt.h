#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace Engine {
class Text;
}

namespace Core::Ui::PointerArt {

// A tapping hand with its ring, and a speech bubble with a tail: the pieces the instruction bubble
// and the tutorials point with.

inline constexpr Engine::Vec2 kFingerSize{144, 204};
// The fingertip in the finger picture, as a fraction of its size from the lower-left corner.
inline constexpr Engine::Vec2 kFingertip{0.333f, 0.985f};
inline constexpr Engine::Vec2 kBubbleBodySize{640, 230};
inline constexpr float kTailHeight = 64.0f;
// The finger's animator triggers: one press, and back to rest.
inline constexpr const char* kStartAnimation = "startAnimation";
inline constexpr const char* kStopAnimation = "stopAnimation";

// "Finger": a node whose position is the fingertip, with a fade group (touches pass through), a
// "Hand" picture, a "Ripple" ring and an animator with the states "Idle" and "Press".
Engine::Node* MakeFinger(Engine::Node* parent);

// "MessageBubble": a node at the tip of the tail with the body drawn above it (below it with
// tailUp); text receives the body's label and body the body node.
Engine::Node* MakeBubble(Engine::Node* parent, Engine::Text** text, Engine::Node** body, bool tailUp = false);

// Puts the bubble's tail tip at canvasTip; near the sides of screenRoot the body slides inward to
// stay on screen while the tail keeps pointing.
void PlaceBubble(Engine::Node* bubble, Engine::Node* body, const Engine::Node* screenRoot, Engine::Vec2 canvasTip);

}  // namespace Core::Ui::PointerArt
