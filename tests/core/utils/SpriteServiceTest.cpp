// Picture names by id: word-slot bars per theme, the falling-words path marks, brain pictures.
#include <gtest/gtest.h>

#include "core/utils/SpriteService.h"

namespace {

using Core::Utils::SpriteService;

TEST(SpriteServiceTest, SlotBarFollowsTheThemeTableAndFallsBackToZero) {
    // Each pair is a theme id and the bar number expected for it. Several themes may share a bar:
    // 6 and 15 both use 18, and 14 and 31 both use 26. The last three ids, 0, 34 and -1, give bar
    // 0.
    const std::pair<int, int> cases[] = {{1, 1},  {4, 20},  {6, 18}, {12, 27}, {14, 26}, {15, 18}, {16, 16},
                                         {29, 2}, {31, 26}, {33, 9}, {0, 0},   {34, 0},  {-1, 0}};
    for (auto [theme, k] : cases)
        EXPECT_EQ(SpriteService::GetSlotBackgroundSprite(theme), "Sprites/WordSlotBackgrounds/" + std::to_string(k))
            << "theme " << theme;
}

TEST(SpriteServiceTest, TouchMarkHasElevenPicturesAndMoreEdgesFallToTheFirstPair) {
    struct Case {
        bool t, r, b, l;
        const char* flags;
    };
    // The four digits stand for top, right, bottom and left, in that order. With three or four
    // edges only two digits are set: right, bottom and left give "0110" and not "0101" or "0011",
    // and top, bottom and left give "1010" and not "1001".
    const Case cases[] = {
        {false, false, false, false, "0000"},
        {true, false, false, false, "1000"},
        {false, true, false, false, "0100"},
        {false, false, true, false, "0010"},
        {false, false, false, true, "0001"},
        {true, true, false, false, "1100"},
        {true, false, true, false, "1010"},
        {true, false, false, true, "1001"},
        {false, true, true, false, "0110"},
        {false, true, false, true, "0101"},
        {false, false, true, true, "0011"},
        // three or four edges: top-right is the first pair that holds, else right-bottom ...
        {true, true, true, true, "1100"},
        {false, true, true, true, "0110"},
        {true, false, true, true, "1010"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteService::GetFallingWordsTouchSprite(c.t, c.r, c.b, c.l),
                  std::string("Sprites/LetterBox/Touch/Touch_") + c.flags);
}

TEST(SpriteServiceTest, BrainAndMapPicturesAreNamedByTwoDigitIds) {
    // A one-digit id is padded, so 7 becomes "07", while 12 stays as it is and the locked picture
    // adds "Lock".
    EXPECT_EQ(SpriteService::GetBrainImage(7, false), "Sprites/NewBrains/brain07");
    EXPECT_EQ(SpriteService::GetBrainImage(12, true), "Sprites/NewBrains/brain12Lock");
    EXPECT_EQ(SpriteService::GetBrainMaskSprite(3), "Sprites/BrainMasks/brain03mask");
    // The background number is one below the argument and is not padded: 1 gives "theme0".
    EXPECT_EQ(SpriteService::GetProgressMapSectioBackground(1), "Sprites/ProgressMap/Backgrounds/theme0");
    EXPECT_EQ(SpriteService::GetComboSprite(4), "Sprites/PointSystem/x4");
}

}  // namespace
