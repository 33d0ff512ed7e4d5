/*
 * Shows a question when a level finishes, takes one answer and thanks the player, with the level
 * events and the button taps as its inputs. The next level start clears it all away.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Node;
}  // namespace Engine
namespace Core::Models {
struct Level;
}

// Like / dislike under a finished level, asked of Turkish players only.
class LevelFeedbackHandler : public Engine::Component {
public:
    static constexpr float kShowDelay = 1.0f;
    static constexpr float kFade = 0.4f;
    static constexpr float kThanksHold = 1.5f;

    static LevelFeedbackHandler* Create(Engine::Node* parent, Engine::Vec2 position);

    void OnEnable() override;
    void OnDisable() override;

    void LevelWillStart(const Core::Models::Level& level);
    void LevelFinished(const Core::Models::Level& level);
    void FeedbackTapped(bool liked);

    bool AreButtonsShown() const;
    bool AreButtonsTappable() const;

    Engine::Node* likeButton = nullptr;
    Engine::Node* dislikeButton = nullptr;
    Engine::FadeGroup* buttons = nullptr;  // both buttons and the title
    Engine::FadeGroup* thanks = nullptr;

private:
    void HideButtons();
    Engine::Routine ShowButtons();
    Engine::Routine ThankPlayer();
    // The pending show or the thanks, whichever was started last; HideButtons stops it.
    Engine::RoutineHandle running;
    // Id of the last finished level, -1 until one has finished.
    int levelId = -1;
    bool subscribed = false;
};
