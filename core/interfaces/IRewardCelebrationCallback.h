#pragma once

namespace Core::Interfaces {

// Handed to the theme-unlock celebration so the view behind it can step back while it plays
// and carry on once it is over.
class IRewardCelebrationCallback {
public:
    virtual ~IRewardCelebrationCallback() = default;
    virtual void CelebrationStarted() = 0;
    virtual void CelebrationFinished() = 0;
};

}  // namespace Core::Interfaces
