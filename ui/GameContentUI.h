#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/slots/SlotContainerManager.h"

namespace Engine {
class FadeGroup;
class Node;
class Text;
}  // namespace Engine
namespace Core::Models {
struct Level;
struct Word;
}  // namespace Core::Models
namespace GameSystem::Slot::UI {
class SelectedWordUI;
class SlotContainerManager;
}  // namespace GameSystem::Slot::UI

// The title above the word slots and the slot area itself.
class GameContentUI : public Engine::Component {
public:
    // The swiped letters show at the foot of the content band, between the slots and the board,
    // this far above the band's bottom edge.
    static constexpr float SelectedWordLift = 8.0f;

    static GameContentUI* Instance();

    Engine::Text* topicText = nullptr;
    Engine::Node* slotArea = nullptr;
    Engine::FadeGroup* group = nullptr;
    GameSystem::Slot::UI::SelectedWordUI* selectedWordUI = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LevelWillStart(const Core::Models::Level& level);
    void LevelStarted(const Core::Models::Level& level);

    void GenerateSlots(const std::vector<Core::Models::Word>& words);
    // The found word's letter pictures fly into its slot; finishAction runs when the last has landed.
    void GreetCorrectLetterTextList(std::vector<Engine::Node*> letterImages, int wordId,
                                    std::function<void()> finishAction);
    void FlashSlotForHint(int wordId, int letterIndex);
    void MakeWordSlotsDisappear();
    void TurnWordSlotsIntoCircles();
    void MakeWordSlotsFlyToBrainImage();
    void MakeTitleTextFadeOut();

    // The word-slot area's container (made on the slot area the first time it is asked for);
    // null without a slot area.
    GameSystem::Slot::UI::SlotContainerManager* SlotContainer();

    static float LandingTime(int letters) { return GameSystem::Slot::UI::SlotContainerManager::LandingTime(letters); }

private:
    Engine::Routine SlideIn();
    bool subscribed = false;
};
