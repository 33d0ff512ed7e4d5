/*
 * Builds one section of the progress map: a fixed strip of background and, on demand, the level
 * nodes on top of it. Create places the section, copies its range, lays the tiles and adds an
 * empty holder; InitializeNodes fills that holder later and DestroyAllNodes clears it, while the
 * tiles stay. Both work on the caller's slot list, which the sections share, and hasNodes keeps
 * building and destroying in step.
 */
#include "ui/progressmap/NewProgressMapSection.h"

#include <cmath>
#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/progressmap/NewProgressMapNode.h"

using namespace Engine;

namespace {
// Anchor and pivot both sit at the left middle, so x is the tile's left edge measured from the
// section's left edge.
void AddTile(Node* parent, const std::string& sprite, float x) {
    Node* tile = Node::Create("Background", parent);
    tile->SetAnchors({0, 0.5f}, {0, 0.5f});
    tile->pivot = {0, 0.5f};
    tile->anchoredPosition = {x, 0};
    // A little wider so neighbouring tiles overlap and never leave a seam.
    tile->sizeDelta = {NewProgressMapSection::kTileWidth + 6.0f, ProgressMapLayout::kSectionHeight};
    auto* image = tile->AddComponent<Image>(sprite);
    image->raycastTarget = false;
}
}  // namespace

NewProgressMapSection* NewProgressMapSection::Create(Node* content, const ProgressMapLayout::SectionRange& range,
                                                     bool last, bool first) {
    Node* node = Node::Create("Section" + std::to_string(range.backgroundIndex + 1), content);
    node->SetAnchors({0, 0.5f}, {0, 0.5f});
    node->pivot = {0, 0.5f};
    node->anchoredPosition = {range.startCoordinate, 0};
    node->sizeDelta = {range.Width(), ProgressMapLayout::kSectionHeight};
    auto* section = node->AddComponent<NewProgressMapSection>();
    section->Initialize(range, last);

    // Tiles run from the section's start and spill past its end; the next section, drawn after
    // it, covers the spill. The ends of the map get one more tile so no edge ever shows.
    const std::string sprite = "Sprites/ProgressMap/Backgrounds/theme" + std::to_string(range.backgroundIndex);
    if (first) AddTile(node, sprite, -kTileWidth);
    // A width of 2500 over 1120 is about 2.23, so three tiles cover it, or four in the last
    // section.
    const int tiles = static_cast<int>(std::ceil(range.Width() / kTileWidth)) + (last ? 1 : 0);
    for (int i = 0; i < tiles; ++i) AddTile(node, sprite, kTileWidth * static_cast<float>(i));

    // Made after the tiles so the nodes draw over them.
    section->nodeHolder = Node::Create("Nodes", node);
    section->nodeHolder->Stretch();
    return section;
}

void NewProgressMapSection::Initialize(const ProgressMapLayout::SectionRange& range, bool last) {
    startLevel = range.startLevel;
    finishLevel = range.finishLevel;
    // Both ends count: levels 4 to 9 make 6 nodes, and a finish before the start gives 0.
    nodeCount = std::max(0, finishLevel - startLevel + 1);
    sectionWidth = range.Width();
    sectionStartCoordinate = range.startCoordinate;
    sectionFinishCoordinate = range.finishCoordinate;
    isLastSection = last;
}

void NewProgressMapSection::InitializeNodes(InitializationType, const NodeContext& context,
                                            std::vector<NewProgressMapNode*>& slots,
                                            const std::function<void(NewProgressMapNode*)>& created) {
    // A second build would overwrite the slots and leave the earlier nodes in the holder with no
    // slot pointing at them.
    if (hasNodes) return;
    hasNodes = true;
    const int c = context.currentLevelId;
    // n is the level's number on the whole map, while k restarts at 0 in each section because node
    // positions are relative to the section.
    for (int n = startLevel, k = 0; n <= finishLevel; ++n, ++k) {
        if (n < 1 || n > static_cast<int>(slots.size())) continue;
        const bool gold = ProgressMapLayout::IsGoldLevel(n, context.levelCount);
        const bool chest = context.chestLevel >= 0 && n == context.chestLevel;
        const float y = nodeYPosition;
        auto* node = NewProgressMapNode::Create(nodeHolder, 0, y);
        node->GetNode()->SetAnchors({0, 0.5f}, {0, 0.5f});
        node->GetNode()->anchoredPosition = {ProgressMapLayout::NodeX(k), y};
        // With 3 levels passed, nodes 1 to 3 are passed, 4 is current and 5 is neither; -1 makes
        // every node passed and none current.
        const bool passed = c == -1 || n <= c;
        node->Initialize(n, c != -1 && n == c + 1, passed, n == startLevel, isLastSection && n == finishLevel, chest,
                         gold, context.goldAmount, context.chestVisible);
        slots[n - 1] = node;
        if (created) created(node);
    }
}

void NewProgressMapSection::DestroyAllNodes(std::vector<NewProgressMapNode*>& slots) {
    if (!hasNodes) return;
    hasNodes = false;
    for (int n = startLevel; n <= finishLevel; ++n) {
        if (n < 1 || n > static_cast<int>(slots.size()) || !slots[n - 1]) continue;
        slots[n - 1]->GetNode()->Destroy();
        // Cleared along with the node, so lookups get null for a level that has no node now.
        slots[n - 1] = nullptr;
    }
}
