#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

// The way to the next theme: its preview, "Yeni Tema" and a bar of the levels played since the
// last theme out of the levels between the two. Hidden when no theme is left to earn.
class ThemeProgressSliderUI : public Engine::Component {
public:
    static ThemeProgressSliderUI* Create(Engine::Node* parent, Engine::Vec2 position, Engine::Vec2 size);

    // Reads the progress; false (and hidden) when there is nothing to show.
    bool Refresh();
    // Plays "SliderProgress" and fills the bar to the progress over duration; a full bar bursts.
    void Animate(float duration);

    float BarValue() const { return value; }
    float BarMaximum() const { return maximum; }
    const Engine::Text* Label() const { return text; }

private:
    Engine::Routine AnimateRoutine(float duration);
    void ShowValue(float shown);
    Engine::Image* preview = nullptr;
    Engine::Image* fill = nullptr;
    Engine::Text* text = nullptr;
    Engine::ParticleEmitter* burst = nullptr;
    Engine::RoutineHandle animating;
    float value = 0;
    float maximum = 1;
};

}  // namespace Core::Ui
