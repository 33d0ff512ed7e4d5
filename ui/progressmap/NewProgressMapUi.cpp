/*
 * Runs the scrolling level map: it builds the view, keeps nodes only around the section in view,
 * and plays the move from a solved level to the next.
 * ShowSectionsWithinRangeAccordingToCurrentLevel comes first and draws the map one level behind
 * the player; AnimateLevelTransition then catches up, so it needs those nodes built. After that
 * Update follows the scroll position and swaps sections in and out. Nodes report back through the
 * callbacks set in NodeCreated, which pass the outcome on to the hooks. The single marker travels
 * between nodes as their child, and the touch blocker gates both scrolling logic and taps.
 */
#include "ui/progressmap/NewProgressMapUi.h"

#include <algorithm>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/InstructionDialogUI.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/progressmap/CoinProgressSliderUI.h"
#include "ui/progressmap/NewProgressMapNode.h"

using namespace Engine;
using InitType = NewProgressMapSection::InitializationType;

namespace {
NewProgressMapUi* instance = nullptr;

Core::Data::DataManager* Data() {
    return Core::Data::DataManager::Instance();
}

bool ChestVariantB() {
    return Core::Data::RemoteConfigHandler::GetChestRewardType() == Core::Enums::ChestRewardType::B;
}
}  // namespace

NewProgressMapUi* NewProgressMapUi::Instance() {
    return instance;
}

// The hook wins over the data manager, and with neither the answer is 0. An id at or past the
// level count becomes -1: with 50 levels, 49 stays 49 and 50 gives -1.
int NewProgressMapUi::CurrentLevelId() const {
    if (hooks.currentLevelId) return hooks.currentLevelId();
    auto* data = Data();
    if (!data) return 0;
    const int id = data->GetCurrentLevelId();
    return id >= data->LevelsCount() ? -1 : id;
}

NewProgressMapUi* NewProgressMapUi::Create(Node* parent, Vec2 position, Vec2 viewportSize,
                                           const std::vector<Core::Data::Theme>& themes, int levelCount) {
    Node* root = UiKit::MakeNode(parent, "ProgressMap", position, viewportSize);
    auto* group = root->AddComponent<FadeGroup>();
    // The map starts invisible; whoever holds Group() fades it in.
    group->alpha = 0;

    // The map's window: rounded, with a soft frame, so the scenery reads as a picture on the screen.
    Image* frame = UiKit::MakePanel(root, "Frame", {0, 0}, viewportSize + Vec2{16, 16}, Color::Hex(0xFFFFFF, 0.9f), 56);
    frame->raycastTarget = false;
    ScrollView* scroll = ScrollView::Create(root, "Viewport", viewportSize, false);
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Unrestricted;
    Node* content = scroll->Content();
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->pivot = {0.0f, 0.5f};
    content->anchoredPosition = {0, 0};

    // At least one level, so the slot list is never empty and LevelCount() is 1 even when the
    // caller passes 0.
    const int count = std::max(1, levelCount);
    const auto ranges = ProgressMapLayout::BuildSections(themes, count);
    const float width = ProgressMapLayout::ContentWidth(count, static_cast<int>(ranges.size()));
    // The content reaches at least to the last section's end, so that section never sticks out of
    // the scrolled area.
    content->sizeDelta = {std::max(width, ranges.back().finishCoordinate), ProgressMapLayout::kSectionHeight};

    auto* map = root->AddComponent<NewProgressMapUi>();
    map->group = group;
    map->scroll = scroll;
    map->contentTransform = content;
    map->contentWidth = content->sizeDelta.x;
    // One slot per level, null while that level has no node. LevelCount() is this list's size, so
    // it must not be resized later.
    map->progressMapNodesList.assign(static_cast<size_t>(count), nullptr);
    for (size_t i = 0; i < ranges.size(); ++i)
        map->progressMapSectionsList.push_back(
            NewProgressMapSection::Create(content, ranges[i], i + 1 == ranges.size(), i == 0));

    Image* marker = UiKit::MakeSprite(root, "CurrentLevelIndicator", "Sprites/ProgressMap/Marker", {0, 0}, {84, 105});
    marker->raycastTarget = false;
    marker->GetNode()->pivot = {0.5f, 0.0f};
    marker->GetNode()->SetActive(false);
    map->currentLevelIndicatorTransform = marker->GetNode();

    // After the last level: a ribbon on the ground under the road (the sky holds the greeting).
    Image* banner = UiKit::MakePanel(root, "GameOverBanner", {0, -318}, {620, 96}, Palette::Sun, 48);
    banner->raycastTarget = false;
    map->gameOverBanner = banner->GetNode();
    map->gameOverText = UiKit::MakeLabel(banner->GetNode(), "GameOverText", "", 52, Palette::Night);
    map->gameOverText->GetNode()->sizeDelta = {580, 84};
    map->gameOverText->bestFit = true;
    map->gameOverText->minFontSize = 30;
    banner->GetNode()->SetActive(false);

    // Fully transparent but still a raycast target, and made last so it lies over the rest of the
    // map. It is left active here, so the map takes no touches until SetTouchBlocked(false).
    Image* blocker = UiKit::MakePanel(root, "TouchBlocker", {0, 0}, viewportSize, Color::Hex(0x000000, 0.0f), 0);
    blocker->raycastTarget = true;
    map->touchBlockerImage = blocker;
    return map;
}

void NewProgressMapUi::Awake() {
    // The first map to wake keeps the role; a second one neither replaces it nor installs itself
    // for the chests.
    if (instance) return;
    instance = this;
    // The dialogs that cover the map put its chests away and back through it.
    Core::Ui::IProgressMapChests::Install(this);
}

void NewProgressMapUi::OnDestroy() {
    // The slide's functions capture this map, so it is stopped before anything else, even on a map
    // that was not the registered instance.
    slide.Kill();
    if (instance != this) return;
    instance = nullptr;
    Core::Ui::IProgressMapChests::Uninstall(this);
}

// Null means either a level outside the map or one whose section has no nodes now. Callers lean on
// both cases, as when they ask for level 0 or for the level after the current one.
NewProgressMapNode* NewProgressMapUi::NodeOfLevel(int level) const {
    if (level < 1 || level > LevelCount()) return nullptr;
    return progressMapNodesList[static_cast<size_t>(level - 1)];
}

void NewProgressMapUi::SetTouchBlocked(bool blocked) {
    touchBlockerImage->GetNode()->SetActive(blocked);
}
bool NewProgressMapUi::IsTouchBlocked() const {
    return touchBlockerImage->GetNode()->ActiveSelf();
}

NewProgressMapSection::NodeContext NewProgressMapUi::Context() const {
    NewProgressMapSection::NodeContext context;
    context.levelCount = LevelCount();
    // The level being drawn, which trails the player's until the transition, not the player's own.
    context.currentLevelId = shownLevelId;
    context.goldAmount = Core::Data::Constants::CoinRewardPerLoop();
    // Without a data manager or outside variant B the chest fields keep their defaults, -1 and
    // false, and no node becomes a chest.
    if (auto* data = Data(); data && ChestVariantB()) {
        context.chestLevel = data->GetChestUnlockLevel();
        context.chestVisible = !data->IsChestClaimed();
    }
    return context;
}

// ---------------------------------------------------------------- sections in view

void NewProgressMapUi::ShowSectionsWithinRangeAccordingToCurrentLevel(int currentLevel) {
    std::vector<ProgressMapLayout::SectionRange> ranges;
    // Only the level bounds are filled in, since this lookup goes by level and not by coordinate.
    for (auto* s : progressMapSectionsList) ranges.push_back({s->startLevel, s->finishLevel, 0, 0, 0});
    // A level that is not a passed one (c = -1) stands for the end of the game.
    const int level = currentLevel == -1 ? LevelCount() : currentLevel;
    // Built as the level end finds it: the level just solved still looks current and holds the
    // marker, so the transition can tick it and move the marker on. After the last level the last
    // node plays that part.
    const int c = CurrentLevelId();
    // With 5 levels passed this is 4, so node 5 still looks current. With 50 levels all passed it
    // is 49, so node 50 does. With none passed it stays 0 and node 1 is current.
    shownLevelId = c == -1 ? LevelCount() - 1 : std::max(0, c - 1);
    if (auto* data = Data(); data && coinSlider) {
        coinSlider->GetNode()->SetActive(c != -1);
        coinSlider->Initialize(data->GetCurrentCoinRewardProgress(), data->GetCoinRewardLimit(),
                               Core::Data::Constants::CoinRewardPerLoop());
    }
    // The marker may be a child of a node about to be destroyed, so it moves out first.
    ParkMarker();
    for (auto* s : progressMapSectionsList) s->DestroyAllNodes(progressMapNodesList);
    // Forgets the old trio, so the next call treats every section in view as new.
    previousSection = currentSection = nextSection = -1;
    OrganizeSectionVisibilities(ProgressMapLayout::SectionIndexForLevel(ranges, level), InitType::LevelEnd);
}

// Makes index the section in view, builds what is missing among it and its neighbours, then clears
// the rest. Going from section 2 to 3 keeps 2 and 3, builds 4 and destroys 1. At either end of the
// map the absent neighbour is -1. Calling it again with the same index builds nothing.
void NewProgressMapUi::OrganizeSectionVisibilities(int index, InitType type) {
    const int count = static_cast<int>(progressMapSectionsList.size());
    index = std::clamp(index, 0, count - 1);
    const int oldTrio[3] = {previousSection, currentSection, nextSection};
    for (auto* s : progressMapSectionsList) {
        s->isCurrentlyInVisionRange = false;
        s->isCurrentNode = false;
    }
    currentSection = index;
    previousSection = index > 0 ? index - 1 : -1;
    nextSection = index + 1 < count ? index + 1 : -1;

    const auto context = Context();
    for (int i : {previousSection, currentSection, nextSection}) {
        if (i < 0) continue;
        NewProgressMapSection* s = progressMapSectionsList[static_cast<size_t>(i)];
        s->isCurrentlyInVisionRange = true;
        s->isCurrentNode = i == currentSection;
        const bool wasInTrio = std::find(std::begin(oldTrio), std::end(oldTrio), i) != std::end(oldTrio);
        if (!wasInTrio || !s->HasNodes())
            s->InitializeNodes(type, context, progressMapNodesList, [this](NewProgressMapNode* n) { NodeCreated(n); });
    }
    // Runs after the building loop, so a new node has already had its chance to take the marker
    // from an old one.
    for (auto* s : progressMapSectionsList) {
        if (s->isCurrentlyInVisionRange || !s->HasNodes()) continue;
        // The marker leaves a node before the node goes.
        Node* holder = currentLevelIndicatorTransform->Parent();
        for (int n = s->startLevel; n <= s->finishLevel; ++n)
            if (NewProgressMapNode* node = NodeOfLevel(n); node && holder == node->GetNode()) ParkMarker();
        s->DestroyAllNodes(progressMapNodesList);
    }
}

void NewProgressMapUi::NodeCreated(NewProgressMapNode* node) {
    const bool holdsMarker =
        shownLevelId == -1 ? node->LevelIndex() == LevelCount() : node->LevelIndex() == shownLevelId + 1;
    if (holdsMarker) node->CallCurrentLevelIndicatorToSelfInstantly(currentLevelIndicatorTransform);
    // Remembers the chest only while its picture is shown, for the instruction to lift above the
    // dialogs later.
    if (node->IsChestLevel() && node->ChestPicture()->ActiveSelf()) chestImageTransform = node->ChestPicture();
    NewProgressMapNode::Callbacks callbacks;
    // The reward check runs before touches return, so the map cannot be tapped ahead of it.
    callbacks.goldPaid = [this] {
        if (hooks.checkForRewards) hooks.checkForRewards();
        SetTouchBlocked(false);
    };
    // The chest is claimed before the dialog is asked for, and also when no dialog hook is set.
    callbacks.chestOpened = [this] {
        if (auto* data = Data()) data->ClaimChest();
        if (hooks.openChestDialog) hooks.openChestDialog();
    };
    callbacks.nothingToGive = [this] {
        if (hooks.showNextLevelButton) hooks.showNextLevelButton();
    };
    callbacks.reachedAnimated = [this] { ChestInstructionCheck(); };
    node->SetCallbacks(std::move(callbacks));
    // The current node is the map's continue button.
    if (auto* button = node->GetNode()->AddComponent<Button>()) {
        // Every node gets the listener, but the level is compared at tap time, so the right node
        // answers as the player moves on. With 5 levels passed only node 6 continues; after the
        // last level none does.
        button->onClick.AddListener([this, level = node->LevelIndex()] {
            const int current = CurrentLevelId();
            if (current != -1 && level == current + 1 && !IsTouchBlocked()) ContinueButtonTapped();
        });
    }
}

// Hangs the marker on the map's root and hides it, so it outlives the node that held it.
void NewProgressMapUi::ParkMarker() {
    currentLevelIndicatorTransform->SetParent(GetNode());
    currentLevelIndicatorTransform->SetActive(false);
}

void NewProgressMapUi::Update(float) {
    // A blocked map is left alone, which keeps the clamp below from pulling against a slide that
    // runs with touches blocked.
    if (IsTouchBlocked() || currentSection < 0) return;
    // Kept between where the map rests for the first level and where it rests after the last.
    const float minX = ProgressMapLayout::SliderEndX(-1, LevelCount());
    const float maxX = ProgressMapLayout::SliderStartX(0, LevelCount());
    Vec2 p = contentTransform->anchoredPosition;
    if (p.x < minX || p.x > maxX) {
        p.x = std::clamp(p.x, minX, maxX);
        contentTransform->anchoredPosition = p;
        // Drops the remaining scroll speed, which would otherwise push past the limit again on the
        // next frame.
        scroll->StopMovement();
    }
    NewProgressMapSection* looked = progressMapSectionsList[static_cast<size_t>(currentSection)];
    // Past the last section's end (where the map rests after the last level) still reads as the
    // last section, not as none.
    const float edge = std::clamp(-contentTransform->anchoredPosition.x, 0.0f, contentWidth - 1.0f);
    // The start belongs to the section and the finish to the next one, so a coordinate on the
    // border matches just one of them.
    if (edge >= looked->sectionStartCoordinate && edge < looked->sectionFinishCoordinate) return;
    looked->isCurrentNode = false;
    std::vector<ProgressMapLayout::SectionRange> ranges;
    for (auto* s : progressMapSectionsList)
        ranges.push_back({s->startLevel, s->finishLevel, 0, s->sectionStartCoordinate, s->sectionFinishCoordinate});
    OrganizeSectionVisibilities(ProgressMapLayout::SectionIndexForCoordinate(ranges, edge), InitType::Scroll);
}

// x is the content's anchored position, as SliderStartX and SliderEndX return it, and not a
// distance along the map. The vertical position is kept.
void NewProgressMapUi::ScrollContentTo(float x) {
    contentTransform->anchoredPosition = {x, contentTransform->anchoredPosition.y};
}

// ---------------------------------------------------------------- the level transition

void NewProgressMapUi::SetSliderCurrentPosition() {
    ScrollContentTo(ProgressMapLayout::SliderStartX(CurrentLevelId(), LevelCount()));
}

// The argument is ignored; the level comes from CurrentLevelId(). With 5 levels passed, node 5
// plays its solved animation, node 6 its reached one, the marker moves from 5 to 6, and the map
// jumps to the start position for 5 before sliding to its end position.
void NewProgressMapUi::AnimateLevelTransition(int) {
    const int c = CurrentLevelId();
    // An earlier slide still running would fight this one over the content's position.
    slide.Kill();
    // Set before the animations, so nodes built from now on, by scrolling for instance, are drawn
    // in the new state.
    shownLevelId = c;
    // After the last level there is nothing to slide to: the last node is solved, the map jumps to
    // its end position, the banner appears and touches return at once.
    if (c == -1) {
        if (NewProgressMapNode* last = NodeOfLevel(LevelCount())) last->AnimateLevelSolved();
        ScrollContentTo(ProgressMapLayout::SliderEndX(-1, LevelCount()));
        gameOverBanner->SetActive(true);
        gameOverText->text = Core::Localization::StringService::Get(Core::Enums::StringKeys::OYUN_BITTI);
        SetTouchBlocked(false);
        return;
    }
    gameOverBanner->SetActive(false);
    if (coinSlider && coinSlider->GetNode()->ActiveSelf())
        coinSlider->Animate(kSlideDuration);
    else
        Core::Ui::UiSounds::PlaySound("SliderProgress");
    // With no level passed this asks for level 0 and gets null, so only node 1 animates, as
    // reached.
    if (NewProgressMapNode* solved = NodeOfLevel(c)) solved->AnimateLevelSolved();
    if (NewProgressMapNode* reached = NodeOfLevel(c + 1)) {
        reached->AnimateLevelReached();
        reached->CallCurrentLevelIndicatorToSelf(currentLevelIndicatorTransform);
    }
    // Must come before the tween, which takes its starting value from the content's position.
    SetSliderCurrentPosition();
    slide = TweenFloat(
                this, [this] { return contentTransform->anchoredPosition.x; }, [this](float x) { ScrollContentTo(x); },
                ProgressMapLayout::SliderEndX(c, LevelCount()), kSlideDuration)
                .SetEase(Ease::OutQuart)
                .OnComplete([this] { SetTouchBlocked(false); });
}

// ---------------------------------------------------------------- chests

void NewProgressMapUi::ShowChests() {
    for (NewProgressMapNode* node : progressMapNodesList)
        if (node) node->ShowChest();
}

void NewProgressMapUi::HideChests() {
    for (NewProgressMapNode* node : progressMapNodesList)
        if (node) node->HideChest();
}

void NewProgressMapUi::ChestInstructionCheck() {
    auto& prefs = Preferences::Instance();
    // Shown once, in variant B, and only when exactly one level has been passed.
    if (!ChestVariantB() || prefs.HasKey(Core::Data::PrefKeys::IsChestInstructionSeen) || CurrentLevelId() != 1) return;
    Node* chest = chestImageTransform.Get();
    // Leaves before the key is written, so a time when the chest is not on screen does not use up
    // the instruction.
    if (!chest || !chest->ActiveInHierarchy()) return;
    // Touches stay blocked until RestoreChestAfterInstruction, which also takes the chest out of
    // the dialogs' layer.
    SetTouchBlocked(true);
    chest->SetSortingOverride(DrawLayer::Dialogs, kChestInstructionOrder);
    prefs.SetString(Core::Data::PrefKeys::IsChestInstructionSeen, "");
    if (hooks.openChestInstruction) hooks.openChestInstruction(chest);
}

void NewProgressMapUi::RestoreChestAfterInstruction() {
    if (Node* chest = chestImageTransform.Get()) chest->ClearSortingOverride();
    SetTouchBlocked(false);
}

// ---------------------------------------------------------------- continue

void NewProgressMapUi::ContinueButtonTapped() {
    HideChests();
    const int c = CurrentLevelId();
    if (c == -1) {
        if (hooks.backToMenu) hooks.backToMenu();
    } else if (hooks.needsTicketAndHasNone && hooks.needsTicketAndHasNone()) {
        if (hooks.openNoTicketsDialog) hooks.openNoTicketsDialog();
        // Returns before the block below, so the map can still be used after the ticket dialog.
        return;
    } else if (hooks.loadNextLevel) {
        hooks.loadNextLevel();
    }
    // Leaving the map: the block makes the nodes' listeners ignore a second tap and stops Update
    // from changing sections meanwhile.
    SetTouchBlocked(true);
    if (currentSection >= 0) progressMapSectionsList[static_cast<size_t>(currentSection)]->isCurrentNode = false;
}
