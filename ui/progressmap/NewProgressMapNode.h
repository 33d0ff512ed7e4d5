#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

// One level on the progress map: a stepping stone, a ring for the current level (and for the
// first and last of a section), the level's number, a tick once solved, a gold badge on the nodes
// that pay coins and, on one node, the chest.
//
// What happens after a node's own animation (the reward check, the chest dialog, the next-level
// button) is not the node's business: it calls the callbacks the map hands it.
class NewProgressMapNode : public Engine::Component {
public:
    static constexpr float animationDuration = 0.5f;
    static constexpr float kSmallCircle = 44.0f;
    static constexpr float kMediumCircle = 66.0f;
    static constexpr float kLargeCircle = 88.0f;
    static constexpr float kMarkerY = 60.0f;
    static constexpr float kMarkerMove = 0.4f;
    // The gold badge's and the chest's pop before they pay.
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopStep = 0.2f;
    static constexpr float kPayParticlesAt = 0.25f;
    static constexpr float kPayAfterParticles = 0.75f;
    static constexpr float kPayFade = 0.2f;

    // What the node asks of the map when its animation ends.
    struct Callbacks {
        std::function<void()> goldPaid;         // the gold shone: run the reward check
        std::function<void()> chestOpened;      // the chest left the map: open its dialog
        std::function<void()> nothingToGive;    // a plain node: show the next-level button
        std::function<void()> reachedAnimated;  // a newly reached node settled: the chest hint check
    };

    static NewProgressMapNode* Create(Engine::Node* parent, float x, float y);

    void Initialize(int levelIndex, bool isCurrentLevel, bool levelIsPassed, bool isFirstLevelOfSection,
                    bool isANodeOfTheLastSection, bool isChestLevel, bool goldWillBeGiven, int goldAmountToGive,
                    bool chestVisible);
    void SetCallbacks(Callbacks c) { callbacks = std::move(c); }

    void AnimateLevelSolved();
    void AnimateLevelReached();
    // The marker becomes a child of this node at (0, 60): moving there over 0.4 s, or at once.
    void CallCurrentLevelIndicatorToSelf(Engine::Node* marker);
    void CallCurrentLevelIndicatorToSelfInstantly(Engine::Node* marker);
    void ShowChest();
    void HideChest();

    int LevelIndex() const { return levelIndex; }
    bool GoldWillBeGiven() const { return goldWillBeGiven; }
    bool IsChestLevel() const { return isChestLevel; }
    bool IsFirstLevelOfSection() const { return isFirstLevelOfSection; }
    bool IsANodeOfTheLastSection() const { return isANodeOfTheLastSection; }
    Engine::Node* ChestPicture() const;
    Engine::Node* GoldIndicator() const;
    Engine::Node* Tick() const;
    Engine::Node* LargeCircle() const;
    Engine::Node* MediumCircle() const;
    Engine::Node* SmallCircle() const;
    Engine::Text* Number() const { return number; }

private:
    Engine::Routine Solved();
    Engine::Routine Reached();
    Engine::Routine PopAndPay(Engine::Node* picture, Engine::ParticleEmitter* particles, bool chest);

    int levelIndex = 0;
    bool goldWillBeGiven = false;
    bool isFirstLevelOfSection = false;
    bool isANodeOfTheLastSection = false;
    bool isChestLevel = false;
    bool chestVisible = false;

    Engine::Image* small = nullptr;
    Engine::Image* medium = nullptr;
    Engine::Image* large = nullptr;
    Engine::Image* tick = nullptr;
    Engine::Image* gold = nullptr;
    Engine::Text* goldAmount = nullptr;
    Engine::Image* chest = nullptr;
    Engine::Text* number = nullptr;
    Engine::ParticleEmitter* coinParticles = nullptr;
    Engine::ParticleEmitter* shine = nullptr;
    Callbacks callbacks;
    Engine::RoutineHandle running;
};
