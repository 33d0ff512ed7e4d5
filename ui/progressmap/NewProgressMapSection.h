#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "ui/progressmap/ProgressMapLayout.h"

namespace Engine {
class Node;
}
class NewProgressMapNode;

// One theme's stretch of the progress map: its background, laid as a row of tiles, and, while it
// is one of the three sections in view, a node per level.
class NewProgressMapSection : public Engine::Component {
public:
    static constexpr float kTileWidth = 1120.0f;
    static constexpr float nodeYPosition = ProgressMapLayout::kNodeYPosition;
    enum class InitializationType { Scroll = 0, LevelEnd = 1 };

    // What a section needs to know to build its nodes.
    struct NodeContext {
        int levelCount = 0;
        int currentLevelId = 0;  // levels passed; -1 after the last level
        int chestLevel = -1;     // -1: no chest
        bool chestVisible = false;
        int goldAmount = 0;
    };

    // The section node under content, spanning range; the first section also dresses the margin
    // left of the first node, the last the margin past the end.
    static NewProgressMapSection* Create(Engine::Node* content, const ProgressMapLayout::SectionRange& range,
                                         bool isLastSection, bool isFirstSection);

    void Initialize(const ProgressMapLayout::SectionRange& range, bool last);
    // Builds the nodes of every level of the section into slots (slot n - 1 for level n); calls
    // created for each new node.
    void InitializeNodes(InitializationType type, const NodeContext& context, std::vector<NewProgressMapNode*>& slots,
                         const std::function<void(NewProgressMapNode*)>& created);
    void DestroyAllNodes(std::vector<NewProgressMapNode*>& slots);
    bool HasNodes() const { return hasNodes; }

    int startLevel = 1;
    int finishLevel = 1;
    int nodeCount = 1;
    float sectionWidth = 0.0f;
    float sectionStartCoordinate = 0.0f;
    float sectionFinishCoordinate = 0.0f;
    bool isLastSection = false;
    bool isCurrentNode = false;  // the section the player is looking at
    bool isCurrentlyInVisionRange = false;

private:
    Engine::Node* nodeHolder = nullptr;
    bool hasNodes = false;
};
