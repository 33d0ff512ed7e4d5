#pragma once

#include <array>
#include <optional>
#include <string>

namespace Core::Ui::BrainArt {

// The picture of a rank's brain: coloured, or dark while the rank is not reached.
// "Sprites/NewBrains/brain07" and "Sprites/NewBrains/brain07Lock".
std::string GetBrainImage(int rank, bool isLocked);
// The rank's silhouette, "Sprites/BrainMasks/brain07mask".
std::string GetBrainMaskSprite(int rank);
// The brain pictures grow a little with the rank, from 0.86 at rank 1 to 1 at rank 19.
float PictureScale(int rank);

// Where the brain's body starts and ends in its picture (fractions of the height, from the bottom):
// the fill runs between them. Nothing for a rank outside 1..19.
struct FillOffsets {
    float start = 0.0f;
    float end = 1.0f;
};
std::optional<FillOffsets> FillOffsetsFor(int rank);
// The fill amount that shows progress (0..1) on a picture with these offsets.
float ShownFill(const FillOffsets& offsets, float progress);

// "% " and the progress as a whole percentage of at least two digits: 0.07 -> "% 07", 1 -> "% 100".
std::string PercentageText(float progress);
// The title over the brain: "Yeni Seviye" just after an unlock, otherwise the word-store title.
std::string TitleText(bool newRank);
// The three words of the brain map's badge.
std::array<std::string, 3> BadgeWords();

}  // namespace Core::Ui::BrainArt
