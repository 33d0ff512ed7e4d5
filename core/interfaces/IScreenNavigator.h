#pragma once

namespace Core::Interfaces {

// What the game flow asks of the screen manager. The screen manager lives in the view layer and
// installs itself here, so the game manager never depends on views.
class IScreenNavigator {
public:
    virtual ~IScreenNavigator() = default;
    virtual void OpenMenuCanvas(bool notify) = 0;
    virtual void OpenLevelTopicCanvas(bool sourceIsLevelTransition) = 0;
    virtual void OpenGameCanvas(bool notify) = 0;
    virtual void OpenDailyPuzzleMapCanvas() = 0;
    virtual void InstantiateTutorialCanvas() = 0;
    virtual void InstantiateDailyPuzzleHeaderCanvas() = 0;
    virtual void OpenReviewDialog() = 0;
};

}  // namespace Core::Interfaces
