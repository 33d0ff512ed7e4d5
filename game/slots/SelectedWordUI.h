#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
class Node;
class Text;
}  // namespace Engine

namespace GameSystem::Slot::UI {

// The letters being swiped, shown between the word slots and the board on a soft chip that
// hugs the text; nothing shows while no letter is selected.
class SelectedWordUI : public Engine::Component {
public:
    static constexpr float FontSize = 62.0f;
    static constexpr float ChipHeight = 92.0f;
    static constexpr float ChipPadding = 38.0f;
    static constexpr float LipShare = 0.1f;

    Engine::Text* selectedWordText = nullptr;
    Engine::Image* chipImage = nullptr;  // the chip's face
    Engine::Image* lipImage = nullptr;   // the chip itself: its lip, under the face

    // The label under parent at position (its parent's local units).
    static SelectedWordUI* Create(Engine::Node* parent, Engine::Vec2 position);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // On SelectedWordChanged: the selection so far, empty when it is cleared.
    void SetSelectedWordText(const std::string& word);
    const std::string& GetText() const;

private:
    void Subscribe();

    bool subscribed = false;
    Engine::Tween popTween;
};

}  // namespace GameSystem::Slot::UI
