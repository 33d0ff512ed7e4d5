#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/interfaces/IBravoCelebrationCallback.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

// The seven cheer words and the cube colour picked for a theme.
struct BravoStringHandler {
    static constexpr std::array<const char*, 7> words{"SÜPER",  "ENFES",  "BRAVO", "HARİKA",
                                                      "MÜTHİŞ", "EFSANE", "ŞAHANE"};
    // The cube colour set for a theme id; themes outside 1..31 use 0.
    static int CubeColourIndex(int themeId);
    static std::string CubeSprite(int themeId);
    // Letters of a word, one UTF-8 character each.
    static std::vector<std::string> Letters(const std::string& word);
};

// The short cheer after a level without a brain animation: a word written on letter cubes over a
// dark layer, with fireworks; it ends by itself or on the skip button and then hands control back.
class BravoManager : public Engine::Component {
public:
    static constexpr float kAnimationLength = 2.4f;
    static constexpr float kGreetingDelay = 0.18f;
    static constexpr int kHapticPulses = 9;
    static constexpr float kHapticInterval = 0.3f;
    static constexpr float kDarkFadeOut = 0.25f;

    static BravoManager* Create(Engine::Node* parent);
    static BravoManager* Instance();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Bravo(Core::Interfaces::IBravoCelebrationCallback* listener);
    void SkipButtonTapped();
    // The word animation reached its end.
    void AnimationEnded();

    bool IsPlaying() const { return listener != nullptr; }
    const std::string& CurrentWord() const { return currentWord; }

    Engine::Node* skipButton = nullptr;

private:
    struct CubeRow {
        Engine::Node* root = nullptr;
        std::vector<Engine::Node*> cubes;
        std::vector<Engine::Image*> faces;
        std::vector<Engine::Text*> texts;
    };
    void BuildRow(CubeRow& row, int cells);
    Engine::Routine TimedPart();
    Engine::Routine PlayWord(CubeRow* row);
    Engine::Routine EndCelebration();
    void TurnOff();

    Core::Interfaces::IBravoCelebrationCallback* listener = nullptr;
    Engine::Node* view = nullptr;
    Engine::FadeGroup* group = nullptr;
    Engine::Image* dark = nullptr;
    Engine::ParticleEmitter* fireworks = nullptr;
    CubeRow five;
    CubeRow six;
    std::string currentWord;
    Engine::RoutineHandle timed;
    Engine::RoutineHandle word;
    bool ending = false;
    bool subscribed = false;
};
