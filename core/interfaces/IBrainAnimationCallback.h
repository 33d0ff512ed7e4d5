#pragma once

#include "core/enums/BrainAnimationType.h"

namespace Core::Interfaces {

// Handed to the brain views so they can tell the finish view when a fill or an unlock starts (the
// moment the brain ranks take note of it) and when it is over.
class IBrainAnimationCallback {
public:
    virtual ~IBrainAnimationCallback() = default;
    virtual void BrainAnimationStarted(Enums::BrainAnimationType type) = 0;
    virtual void BrainAnimationCompleted(Enums::BrainAnimationType type) = 0;
};

}  // namespace Core::Interfaces
