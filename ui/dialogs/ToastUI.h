#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// A short message in a pill: fades in, stays for its time, fades out and removes itself.
class ToastUI : public Engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kHeight = 120.0f;
    static constexpr float kGap = 18.0f;
    static constexpr float kBaseY = -640.0f;  // canvas units from the centre
    static constexpr float kMaxWidth = 960.0f;

    // The "Toast" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::Text* messageText = nullptr;
    Engine::Image* background = nullptr;
    Engine::FadeGroup* group = nullptr;

    void Show(const std::string& message, float duration);
    // Makes room for a newer toast below.
    void MoveUp(float distance);
    const std::string& Message() const;
    bool IsLeaving() const { return leaving; }

private:
    Engine::Routine Run(float duration);
    Engine::Tween move;
    float targetY = kBaseY;
    bool leaving = false;
};

}  // namespace Core::Ui
