#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Text.h"

namespace Engine {
class Button;
class Image;
class Node;
}  // namespace Engine

// Small builders for the pieces every screen is made of, so they all look alike.
namespace UiKit {

Engine::Node* MakeNode(Engine::Node* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size);
Engine::Node* MakeStretched(Engine::Node* parent, const std::string& name);
Engine::Image* MakePanel(Engine::Node* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size,
                         Engine::Color color, float radius);
Engine::Image* MakeSprite(Engine::Node* parent, const std::string& name, const std::string& sprite,
                          Engine::Vec2 position, Engine::Vec2 size);
Engine::Text* MakeLabel(Engine::Node* parent, const std::string& name, const std::string& text, float size,
                        Engine::Color color, Engine::FontStyle font = Engine::FontStyle::Bold);

// A chunky rounded button: a darker lip under a bright face and a label; pops when pressed.
struct ChunkyButton {
    Engine::Node* node = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* label = nullptr;
    Engine::Image* face = nullptr;
};
ChunkyButton MakeChunkyButton(Engine::Node* parent, const std::string& name, const std::string& text,
                              Engine::Vec2 position, Engine::Vec2 size, Engine::Color face, Engine::Color lip,
                              float fontSize = 64.0f);

// The header's counter pill (coins, points, tickets): a soft rounded band filling parent, leaving
// room on its left for the counter's picture.
Engine::Image* MakeHeaderPill(Engine::Node* parent);

// A round icon button (back, settings) with a sprite on a soft disc.
Engine::Button* MakeIconButton(Engine::Node* parent, const std::string& name, const std::string& sprite,
                               Engine::Vec2 position, float size);

}  // namespace UiKit
