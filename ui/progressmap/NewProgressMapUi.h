#pragma once

#include <functional>
#include <vector>

#include "core/data/ThemeStoreData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Tween.h"
#include "ui/progressmap/NewProgressMapSection.h"
#include "ui/progressmap/ProgressMapChests.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ScrollView;
class Text;
}  // namespace Engine
class NewProgressMapNode;
class CoinProgressSliderUI;

// The horizontal map of every level on the finish screen: one section per catalogue theme, a node
// per level, the marker over the current level. Only the section in view and its two neighbours
// hold nodes; scrolling rebuilds that trio as the player moves along, so a long game costs no more
// than a short one.
//
// The map knows nothing of the finish screen: what a solved node leads to (the reward check, the
// chest dialog, the next-level button, loading the next level) goes through the hooks the finish
// screen sets when it builds the map.
class NewProgressMapUi : public Engine::Component, public Core::Ui::IProgressMapChests {
public:
    static constexpr float nodeStartPositionOffset = ProgressMapLayout::kNodeStartPositionOffset;
    static constexpr float nodeFinishPositionOffset = ProgressMapLayout::kNodeFinishPositionOffset;
    static constexpr float distanceBetweenNodes = ProgressMapLayout::kDistanceBetweenNodes;
    static constexpr float kSlideDuration = 0.4f;
    static constexpr int kChestInstructionOrder = 11;
    static constexpr const char* kChestInstructionText = "Hazineye ulaşmak için bu bulmacaya ulaş!";

    struct Hooks {
        std::function<void()> checkForRewards;        // a gold node was solved
        std::function<void()> showNextLevelButton;    // a node with nothing to give was solved
        std::function<void()> openChestDialog;        // the chest left its node
        std::function<void()> loadNextLevel;          // the continue button, with a level to play
        std::function<void()> backToMenu;             // the continue button after the last level
        std::function<bool()> needsTicketAndHasNone;  // the ticket gate
        std::function<void()> openNoTicketsDialog;
        std::function<void(Engine::Node* chest)> openChestInstruction;
        // Levels passed, -1 after the last; unset, the data manager answers.
        std::function<int()> currentLevelId;
    };

    static NewProgressMapUi* Instance();
    // The map in a viewport of the given size; built from the catalogue and the level count.
    static NewProgressMapUi* Create(Engine::Node* parent, Engine::Vec2 position, Engine::Vec2 viewportSize,
                                    const std::vector<Core::Data::Theme>& themes, int levelCount);

    void SetHooks(Hooks h) { hooks = std::move(h); }
    // The bar of levels to the next gold, filled as the map moves on.
    void SetCoinProgressSlider(CoinProgressSliderUI* slider) { coinSlider = slider; }

    void ShowSectionsWithinRangeAccordingToCurrentLevel(int currentLevel);
    void OrganizeSectionVisibilities(int index, NewProgressMapSection::InitializationType type);
    void SetSliderCurrentPosition();
    void AnimateLevelTransition(int completedLevelIndex);
    void ShowChests() override;
    void HideChests() override;
    void ContinueButtonTapped();
    // Puts the chest back in the map's own drawing order and lets touches through again (the chest
    // instruction has closed).
    void RestoreChestAfterInstruction() override;

    // The map's fade and touch blocker, driven by the finish screen.
    void SetTouchBlocked(bool blocked);
    bool IsTouchBlocked() const;
    Engine::FadeGroup* Group() const { return group; }

    // ---- for the finish screen and tests ----
    int LevelCount() const { return static_cast<int>(progressMapNodesList.size()); }
    const std::vector<NewProgressMapNode*>& Nodes() const { return progressMapNodesList; }
    NewProgressMapNode* NodeOfLevel(int level) const;
    const std::vector<NewProgressMapSection*>& Sections() const { return progressMapSectionsList; }
    int CurrentSectionIndex() const { return currentSection; }
    Engine::Node* ContentTransform() const { return contentTransform; }
    Engine::Node* CurrentLevelIndicator() const { return currentLevelIndicatorTransform; }
    Engine::Text* GameOverText() const { return gameOverText; }
    Engine::Node* ChestImageTransform() const { return chestImageTransform.Get(); }
    float ContentWidth() const { return contentWidth; }
    // Moves the content so that coordinate x sits where the map's scroll rule reads it.
    void ScrollContentTo(float x);

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

private:
    NewProgressMapSection::NodeContext Context() const;
    int CurrentLevelId() const;
    void ParkMarker();
    void NodeCreated(NewProgressMapNode* node);
    void ChestInstructionCheck();

    std::vector<NewProgressMapNode*> progressMapNodesList;
    std::vector<NewProgressMapSection*> progressMapSectionsList;
    int previousSection = -1;
    int currentSection = -1;
    int nextSection = -1;
    float contentWidth = 0.0f;
    // The level id the nodes are drawn for: one behind the player's until the level transition.
    int shownLevelId = 0;

    Engine::Node* contentTransform = nullptr;
    Engine::Node* currentLevelIndicatorTransform = nullptr;
    Engine::Image* touchBlockerImage = nullptr;
    Engine::Text* gameOverText = nullptr;
    Engine::Node* gameOverBanner = nullptr;
    Engine::ScrollView* scroll = nullptr;
    Engine::FadeGroup* group = nullptr;
    Engine::Ref<Engine::Node> chestImageTransform;
    Engine::Tween slide;
    CoinProgressSliderUI* coinSlider = nullptr;
    Hooks hooks;
};
