#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Core::Ui {

// Switches the screens' shared backdrop off while a theme background covers it completely, so
// the full-screen picture is not drawn twice each frame; it comes back for every fade.
class ThemeBackdropSwitch : public Engine::Component {
public:
    static ThemeBackdropSwitch* Attach(Engine::Image* backdrop);
    void Update(float dt) override;

private:
    Engine::Image* backdrop = nullptr;
};

}  // namespace Core::Ui
