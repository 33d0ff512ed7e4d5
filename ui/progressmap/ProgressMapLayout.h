#pragma once

#include <vector>

#include "core/data/ThemeStoreData.h"

// The rules of the progress map's geometry and rewards, apart from any view so they can be checked
// on their own: where sections start and end, where nodes stand, which nodes carry gold and where
// the content rests for a level.
namespace ProgressMapLayout {

inline constexpr float kNodeStartPositionOffset = 70.0f;
inline constexpr float kNodeFinishPositionOffset = 70.0f;
inline constexpr float kDistanceBetweenNodes = 140.0f;
inline constexpr float kNodeYPosition = -228.8f;
inline constexpr float kSectionHeight = 1150.0f;

// One section: its levels (1-based, inclusive) and its span along the content.
struct SectionRange {
    int startLevel = 1;
    int finishLevel = 1;
    int backgroundIndex = 0;  // the catalogue position, which names the background
    float startCoordinate = 0.0f;
    float finishCoordinate = 0.0f;

    int NodeCount() const { return finishLevel - startLevel + 1; }
    float Width() const { return finishCoordinate - startCoordinate; }
    bool Contains(int level) const { return level >= startLevel && level <= finishLevel; }
};

// One section per theme in catalogue order: theme i holds the levels after its requirement up to
// the next theme's requirement; the last runs to the last level. No catalogue: one section of every
// level. A theme whose range is empty (a catalogue out of order, or requirements past the last
// level) still gets a section so the backgrounds keep their positions; it holds no node.
std::vector<SectionRange> BuildSections(const std::vector<Core::Data::Theme>& themes, int levelCount);

// (70 + 70) per section plus 140 per level beyond the first of each.
float ContentWidth(int levelCount, int sectionCount);
float SectionWidth(int startLevel, int finishLevel);
// The k-th node of a section (0-based), from the section's left edge.
float NodeX(int k);

// Gold on every fifth node (4, 9, 14, ...) except the last three of the game.
bool IsGoldLevel(int level, int levelCount);

// The last section whose levels hold level, 0 when none does.
int SectionIndexForLevel(const std::vector<SectionRange>& sections, int level);
// The section whose span holds a content coordinate (the content's left edge), 0 when none does.
int SectionIndexForCoordinate(const std::vector<SectionRange>& sections, float coordinate);

// Content x for a player with current level id c (-1 after the last level) before the slide, and
// where the slide takes it.
float SliderStartX(int currentLevelId, int levelCount);
float SliderEndX(int currentLevelId, int levelCount);

}  // namespace ProgressMapLayout
