#pragma once

#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace App {

// One label on screen and the height of its letters in window pixels: the size its layout
// really uses (after shrinking to fit) times every scale above it and the window's scale.
struct TextOnScreen {
    std::string path;
    std::string text;
    float pixels = 0.0f;
};

// Every visible label now (active, not faded out, with text), in tree order.
std::vector<TextOnScreen> MeasureTexts(Engine::Runtime& runtime);

}  // namespace App
