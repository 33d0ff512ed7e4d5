#pragma once

#include "core/enums/GameLanguage.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// A coral band under the header saying progress is not being saved, shown for as long as the
// player's last change has not reached the disk and hidden again once a save succeeds.
class SaveStatusMark : public Engine::Component {
public:
    // The band, hidden, under the header bar; the component sits on the bar.
    static SaveStatusMark* Create(Engine::Node* headerBar);

    void Update(float dt) override;
    bool IsShown() const;

private:
    void Show(bool shown);

    Engine::Node* band = nullptr;
    Engine::Text* label = nullptr;
    Enums::GameLanguage labelLanguage = Enums::GameLanguage::Turkish;
    bool labelSet = false;
};

}  // namespace Core::Ui
