#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Node;
class Text;
}  // namespace Engine
namespace Core::Models {
struct Level;
struct Word;
}  // namespace Core::Models

// The title above the word slots and the slot area itself.
class GameContentUI : public Engine::Component {
public:
    static GameContentUI* Instance();

    Engine::Text* topicText = nullptr;
    Engine::Node* slotArea = nullptr;
    Engine::FadeGroup* group = nullptr;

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
    void MakeTitleTextFadeOut();

    // Seconds from the hand-over to the last letter's landing for a word of length letters.
    static float LandingTime(int letters) { return static_cast<float>(letters - 1) * 0.03f + 0.4f; }

private:
    Engine::Routine SlideIn();
    Engine::Routine FlyLetters(std::vector<Engine::Node*> letterImages, int wordId, std::function<void()> finishAction);
    std::vector<std::string> slotWords;
    std::vector<Engine::Text*> slotTexts;
    std::vector<int> revealed;
    bool subscribed = false;
};
