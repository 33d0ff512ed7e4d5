#pragma once

namespace Core::Interfaces {

// Handed to the bravo animation so it can tell the finish view when it starts and when it is over
// (played to the end or skipped); the finish view goes on with its own sequence from there.
class IBravoCelebrationCallback {
public:
    virtual ~IBravoCelebrationCallback() = default;
    virtual void BravoAnimationStarted() = 0;
    virtual void BravoAnimationFinished() = 0;
};

}  // namespace Core::Interfaces
