#pragma once

#include <vector>

#include "core/data/ThemeStoreData.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
class Node;
class ScrollView;
class Text;
}  // namespace Engine
namespace Core::Ui {
class DialogFadeInOutHandler;
}

// The current theme node's pulse: its wave picture grows and fades, again and again.
class ProgressMapNodeWaveAnimation : public Engine::Component {
public:
    static constexpr float kPeriod = 1.4f;
    Engine::Image* wave = nullptr;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween grow, fade;
};

// One theme on the theme path: a round node at its level requirement, coloured once reached.
class ProgressMapNodeUi : public Engine::Component {
public:
    static constexpr int kColourCount = 11;
    static Engine::Color ColourFor(int position, bool reached);
    Engine::Image* disc = nullptr;
    Engine::Text* label = nullptr;
    int position = 0;
};

// The theme path: every theme of the catalogue as a node up a vertical path, dots between them,
// locks on the ones not reached yet, the current one pulsing; the title names the part of the path
// in the middle of the view, over that theme's scenery. Opened from the progress map's corner.
class ProgressMapUi : public Engine::Component {
public:
    static constexpr float kNodeSpacing = 300.0f;
    static constexpr float kDotSpacing = 40.0f;

    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // The number of dots between two neighbouring themes.
    static int DotCount(int previousRequirement, int requirement);
    // The catalogue position of the theme whose requirement the player has reached last.
    static int CurrentPosition(const std::vector<Core::Data::Theme>& themes, int currentLevelId);

    void Build(const std::vector<Core::Data::Theme>& themes, int currentLevelId);
    void DoneButtonTapped();
    void OnEnable() override;
    void Update(float dt) override;

    Engine::ScrollView* scroll = nullptr;
    Engine::Text* title = nullptr;
    Engine::Image* blurredTheme = nullptr;
    const std::vector<ProgressMapNodeUi*>& Nodes() const { return nodes; }

private:
    std::vector<ProgressMapNodeUi*> nodes;
    int shownPosition = -1;
    bool closing = false;
    Core::Ui::DialogFadeInOutHandler* fader = nullptr;
};
