#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Multiplies opacity over its subtree and can keep the subtree from taking touches.
class FadeGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

}  // namespace Engine
