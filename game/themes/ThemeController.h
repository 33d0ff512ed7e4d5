#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Animator;
class FadeGroup;
class Node;
class ParticleEmitter;
}  // namespace Engine

namespace GameSystem::Themes {

struct ThemeLook;
struct ThemePart;

// One live background: the still scene, the parts its animators move and the particles its
// emitters throw. Created fully transparent; StartAnimation fades it in and sets "ease" on every
// animator (and plays the emitters), StopAnimation fades it out and, once the fade is over, sets
// "stopEase", stops the emitters and switches itself off.
//
// The controllers of every theme behave alike and differ only in their parts, which the art
// tool's looks list, so one class serves all of them; the three themes that answer a found word
// (the owl blinks, the parrot hops, the wishing tree's orb flares) add that in React.
class ThemeController : public Engine::Component {
public:
    static constexpr float kFadeDuration = 0.6f;
    static constexpr const char* kEase = "ease";
    static constexpr const char* kStopEase = "stopEase";

    // Builds the background of themeId under parent (stretched over it) and returns its controller.
    static ThemeController* Create(Engine::Node* parent, int themeId);

    virtual void StartAnimation(bool animated);
    virtual void StopAnimation();
    virtual int GetThemeId() const { return themeId; }

    // Called by the owl's and the parrot's reaction clips when they end.
    void OwlBlinkFinished();
    void ParrotAnimationFinished();

    // The named animators and emitters, for tests and the benchmark.
    Engine::Animator* FindAnimator(const std::string& field) const;
    Engine::ParticleEmitter* FindEmitter(const std::string& field) const;
    const std::vector<std::string>& AnimatorNames() const { return animatorNames; }
    const std::vector<std::string>& EmitterNames() const { return emitterNames; }
    Engine::FadeGroup* Group() const { return group; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Build(const ThemeLook* look);
    void AddPart(Engine::Node* parent, const ThemePart& part);
    void AddEmitter(const std::string& field, const std::string& kind);
    void WordSolved();
    void Subscribe();
    void Unsubscribe();
    Engine::Routine StopAfterFade();

    int themeId = -1;
    Engine::FadeGroup* group = nullptr;
    std::vector<std::string> animatorNames;
    std::vector<Engine::Animator*> animators;
    std::vector<std::string> emitterNames;
    std::vector<Engine::ParticleEmitter*> emitters;
    Engine::RoutineHandle stopping;
    bool subscribed = false;
};

}  // namespace GameSystem::Themes
