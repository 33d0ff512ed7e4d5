/*
 * Turns a brain rank or a progress value into sprite paths, picture scale, fill limits and short
 * texts. The functions keep no state; those returning words read the current language on each
 * call. Out-of-range ranks are treated differently: paths and scale clamp them, while
 * FillOffsetsFor returns nothing.
 */
#include "ui/brain/BrainArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"

namespace Core::Ui::BrainArt {

namespace {

constexpr int kRanks = 19;

// The brain pictures are framed so that the body sits exactly between these.
constexpr std::array<FillOffsets, kRanks> kFillOffsets{{
    {0.085f, 0.92f},  {0.04f, 0.94f},   {0.062f, 0.92f},  {0.039f, 0.932f}, {0.05f, 0.943f},
    {0.055f, 0.95f},  {0.044f, 0.932f}, {0.038f, 0.931f}, {0.055f, 0.926f}, {0.038f, 0.931f},
    {0.038f, 0.931f}, {0.06f, 0.942f},  {0.06f, 0.931f},  {0.066f, 0.931f}, {0.055f, 0.937f},
    {0.055f, 0.937f}, {0.044f, 0.915f}, {0.055f, 0.937f}, {0.055f, 0.937f},
}};

// Clamping keeps the result at exactly two digits and within the buffer: 7 gives "07", -3 gives
// "00" and 120 gives "99".
std::string TwoDigits(int rank) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", std::clamp(rank, 0, 99));
    return buffer;
}

bool English() {
    return Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English;
}

}  // namespace

std::string GetBrainImage(int rank, bool isLocked) {
    return "Sprites/NewBrains/brain" + TwoDigits(rank) + (isLocked ? "Lock" : "");
}

std::string GetBrainMaskSprite(int rank) {
    return "Sprites/BrainMasks/brain" + TwoDigits(rank) + "mask";
}

// Rank 10 is halfway, t = 9 / 18, and gives 0.93. Ranks outside the table use the nearest end.
float PictureScale(int rank) {
    const float t = static_cast<float>(std::clamp(rank, 1, kRanks) - 1) / static_cast<float>(kRanks - 1);
    return 0.86f + 0.14f * t;
}

// Ranks count from 1 and the table from 0, so the range check must come before the subtraction.
std::optional<FillOffsets> FillOffsetsFor(int rank) {
    if (rank < 1 || rank > kRanks) return std::nullopt;
    return kFillOffsets[static_cast<size_t>(rank - 1)];
}

// Progress is not clamped here; callers limit the result. For rank 1, progress 0.5 gives 0.085 +
// 0.835 * 0.5 = 0.5025.
float ShownFill(const FillOffsets& offsets, float progress) {
    return offsets.start + (offsets.end - offsets.start) * progress;
}

// Rounds to the nearest whole number, so 0.256 gives "% 26". Negative progress shows as "% 00",
// but values above 1 are not capped.
std::string PercentageText(float progress) {
    const long percent = std::max(0L, std::lround(progress * 100.0f));
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%% %02ld", percent);
    return buffer;
}

std::string TitleText(bool newRank) {
    if (newRank) return English() ? "New Rank" : "Yeni Seviye";
    return Localization::StringService::Get(Enums::StringKeys::KELIME_DAGARCIGIN);
}

std::array<std::string, 3> BadgeWords() {
    if (English()) return {"Your", "Wordrobe", "Grew!"};
    return {"Kelime", "Haznesi", "Gelişti!"};
}

}  // namespace Core::Ui::BrainArt
