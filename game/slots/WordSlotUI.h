#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Trail;
}  // namespace Engine

namespace GameSystem::Slot::UI {

class LetterSlotUI;

// One level word above the board: a row of letter places and, behind them, the bar the found
// word's letters gather on when the brain system is on. At the end of a level the bar turns into
// a ball that flies into the brain picture.
//
// The slot is (edge x length) x edge with its pivot in the middle; letter place i stands at
// x = edge x (i + 0.5) from the slot's left edge.
class WordSlotUI : public Engine::Component {
public:
    static constexpr float SlotBackgroundScaleModifier = 2.0f;
    // The bar is 125/6 units a letter by 25 high, times the scale modifier; at the end of a level
    // it shrinks to a ball 25 across, times the modifier.
    static constexpr float BarUnitsPerLetter = 125.0f / 6.0f;
    static constexpr float BarUnitsHigh = 25.0f;
    // Found letters close up on the bar by this much per letter (brain system on).
    static constexpr float LetterOffsetStep = 10.0f;
    // Timing of a found word's fly-in (default point system): letter i waits i x stagger, then
    // flies for the flight time.
    static constexpr float FlyInStagger = 0.03f;
    static constexpr float FlyInFlightTime = 0.4f;
    // The flying letters pass over the board's cells, which have a layer of their own above the
    // slots; they come down to the slot's own order when they land.
    static constexpr int FlyingLetterOrder = 60;
    static constexpr int EffectsOrder = 7;

    Engine::Node* slotBackground = nullptr;        // the bar's node (lip and face)
    Engine::Image* slotBackgroundImage = nullptr;  // the bar's face
    Engine::FadeGroup* slotBackgroundGroup = nullptr;
    Engine::FadeGroup* fadeGroup = nullptr;
    Engine::ParticleEmitter* circleSlotParticleEmitter = nullptr;
    Engine::ParticleEmitter* glowParticleEmitter = nullptr;
    Engine::Node* trailObject = nullptr;
    std::vector<LetterSlotUI*> letterSlotList;
    int wordId = -1;
    std::string word;
    bool effectsShouldBeDisabled = false;
    float slotBackgroundScaleModifier = SlotBackgroundScaleModifier;

    // A new slot under parent; Initialize fills it.
    static WordSlotUI* Create(Engine::Node* parent);

    void Awake() override;
    void OnDestroy() override;

    void Initialize(int wordIdIn, const std::string& wordIn, float edgeSize, bool wordIsSolved);

    int GetWordId() const { return wordId; }
    const std::string& GetWord() const { return word; }
    int GetLength() const { return static_cast<int>(letterSlotList.size()); }
    // The word's letters are in the slot (or on their way).
    bool IsFound() const { return found; }
    LetterSlotUI* GetLetterSlot(int letterId) const;

    // The found word's letter pictures (reading order) fly into the places; finishAction runs
    // once, when the last one lands.
    void TakeLetterTextsAndAnimate(std::vector<Engine::Node*> letterImageList, std::function<void()> finishAction);
    // Where letter i comes to rest in its place: closed up on the bar with the brain system.
    float LetterOffset(int letterIndex) const;
    // The same for letter i of a word of length letters: (L - 1) x 5 - i x 10 with the brain
    // system, else 0.
    static float LetterOffset(int letterIndex, int length);
    void FlashSlotForHint(int letterId);
    // The bar at once (a word restored as found).
    void ShowSlotBackground();

    // ---- level finish ----
    void TurnIntoCircle();
    void FlyToBrain(int wordCount, float delay);
    void Disappear();
    void DisableAllEffects();

private:
    // A copy of the selected cell's face under a flying letter for the length of its trip.
    void GiveFlyingTile(Engine::Node* image, float seconds);
    void SlideImageAnimation(Engine::Node* image, int index, std::function<void()> finishAction);
    void BuildEffects();

    bool found = false;
    bool subscribed = false;
};

}  // namespace GameSystem::Slot::UI
