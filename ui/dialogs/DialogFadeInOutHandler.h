#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
}

namespace Core::Ui {

// Fades one dialog: in when it is shown, out when it closes itself.
class DialogFadeInOutHandler : public Engine::Component {
public:
    static constexpr float kDestroyDelay = 0.05f;
    static constexpr float kSlideDuration = 0.5f;

    float fadeInDuration = 0.75f;
    float fadeOutDuration = 0.25f;
    bool autoFadeIn = true;
    bool shouldDestroy = false;

    void Awake() override;
    void OnEnable() override;

    // Fades out (taps stop at once, so a double tap cannot close twice), then runs action, then
    // destroys the dialog shortly after when shouldDestroy is set. A second call while one runs
    // is ignored.
    void DisableAfterFadeOut(std::function<void()> action);
    // Starts one screen height above its place and moves into place.
    void SlideFromTop();

    bool IsFadingOut() const { return fadingOut; }
    Engine::FadeGroup* Group() const { return group; }

private:
    Engine::Routine FadeOut(std::function<void()> action);
    Engine::FadeGroup* group = nullptr;
    Engine::Tween fade;
    Engine::Tween slide;
    Engine::Vec2 slideHome;
    bool fadingOut = false;
};

}  // namespace Core::Ui
