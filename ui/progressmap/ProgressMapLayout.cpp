/*
 * Computes the progress map's geometry as plain functions that keep no state. BuildSections chains
 * the section spans, each starting where the last one ended, and the two index lookups search its
 * result. The two outer offsets together equal one node distance, so nodes stay 140 apart even
 * across a section border.
 */
#include "ui/progressmap/ProgressMapLayout.h"

#include <algorithm>

namespace ProgressMapLayout {

float SectionWidth(int startLevel, int finishLevel) {
    return static_cast<float>(std::max(0, finishLevel - startLevel)) * kDistanceBetweenNodes +
           kNodeStartPositionOffset + kNodeFinishPositionOffset;
}

float ContentWidth(int levelCount, int sectionCount) {
    return (kNodeStartPositionOffset + kNodeFinishPositionOffset) * static_cast<float>(sectionCount) +
           kDistanceBetweenNodes * static_cast<float>(levelCount - sectionCount);
}

float NodeX(int k) {
    return kNodeStartPositionOffset + kDistanceBetweenNodes * static_cast<float>(k);
}

// Requirements 0, 10 and 25 with 40 levels give levels 1-10, 11-25 and 26-40, on spans 0-1400,
// 1400-3500 and 3500-5600.
std::vector<SectionRange> BuildSections(const std::vector<Core::Data::Theme>& themes, int levelCount) {
    std::vector<SectionRange> sections;
    const int count = std::max(1, levelCount);
    if (themes.empty()) {
        sections.push_back({1, count, 0, 0.0f, SectionWidth(1, count)});
        return sections;
    }
    float x = 0.0f;
    for (size_t i = 0; i < themes.size(); ++i) {
        SectionRange s;
        s.backgroundIndex = static_cast<int>(i);
        s.startLevel = themes[i].levelRequirement + 1;
        s.finishLevel = i + 1 < themes.size() ? themes[i + 1].levelRequirement : count;
        s.finishLevel = std::min(s.finishLevel, count);
        s.startCoordinate = x;
        // An empty range still takes the width of one node, so its background shows.
        s.finishCoordinate = x + SectionWidth(s.startLevel, std::max(s.startLevel, s.finishLevel));
        x = s.finishCoordinate;
        sections.push_back(s);
    }
    return sections;
}

// With 20 levels the bound is 17: 4, 9 and 14 are gold, 19 is not.
bool IsGoldLevel(int level, int levelCount) {
    return level % 5 == 4 && level < levelCount - 3;
}

// The search runs on after a match, so where an unordered catalogue makes ranges overlap, the
// later section wins.
int SectionIndexForLevel(const std::vector<SectionRange>& sections, int level) {
    int found = 0;
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].Contains(level)) found = static_cast<int>(i);
    return found;
}

// Spans are half-open: 1400 between two sections belongs to the right one.
int SectionIndexForCoordinate(const std::vector<SectionRange>& sections, float coordinate) {
    for (size_t i = 0; i < sections.size(); ++i)
        if (coordinate >= sections[i].startCoordinate && coordinate < sections[i].finishCoordinate)
            return static_cast<int>(i);
    return 0;
}

// With c = 5 the slide runs from -840 to -980, one node distance.
float SliderStartX(int currentLevelId, int levelCount) {
    const int c = currentLevelId == -1 ? levelCount - 1 : currentLevelId;
    return -kDistanceBetweenNodes - kDistanceBetweenNodes * static_cast<float>(c);
}

float SliderEndX(int currentLevelId, int levelCount) {
    const int c = currentLevelId == -1 ? levelCount - 1 : currentLevelId;
    return -2.0f * kDistanceBetweenNodes - kDistanceBetweenNodes * static_cast<float>(c);
}

}  // namespace ProgressMapLayout
