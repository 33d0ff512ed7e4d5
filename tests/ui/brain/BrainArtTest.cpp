/*
 * Checks the helpers that turn a brain rank and its progress into percentage text, a fill amount,
 * sprite paths and a picture scale. The first two tests need only the functions themselves. The
 * last one also needs the asset folder, since it follows the returned sprite paths to the SVG
 * files and reads them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/scene/Image.h"
#include "engine/storage/Resources.h"
#include "ui/brain/BrainArt.h"

namespace {

using namespace Core::Ui::BrainArt;

// Progress is rounded and held at zero from below: 0.996 gives "% 100" where cutting off would
// give 99, and -0.2 gives "% 00".
TEST(BrainArtTest, PercentageShowsAtLeastTwoDigits) {
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "% 00"},    {0.05f, "% 05"}, {0.07f, "% 07"}, {0.45f, "% 45"},
                 {0.996f, "% 100"}, {1.0f, "% 100"}, {-0.2f, "% 00"}};
    for (const auto& c : cases) EXPECT_EQ(PercentageText(c.progress), c.text) << c.progress;
}

TEST(BrainArtTest, FillRunsBetweenTheRanksOffsets) {
    ASSERT_TRUE(FillOffsetsFor(1));
    EXPECT_FLOAT_EQ(FillOffsetsFor(1)->start, 0.085f);
    EXPECT_FLOAT_EQ(FillOffsetsFor(1)->end, 0.92f);
    EXPECT_FLOAT_EQ(FillOffsetsFor(17)->end, 0.915f);
    // Ranks run from 1 to 19, so 0 and 20 are the nearest values outside and must give an empty
    // result.
    EXPECT_FALSE(FillOffsetsFor(0));
    EXPECT_FALSE(FillOffsetsFor(20));
    const FillOffsets three = *FillOffsetsFor(3);
    EXPECT_FLOAT_EQ(ShownFill(three, 0.0f), 0.062f);
    EXPECT_FLOAT_EQ(ShownFill(three, 1.0f), 0.92f);
    // Progress is spread evenly between the rank's two offsets: half way on rank 3 is 0.062 +
    // 0.858 * 0.5 = 0.491.
    EXPECT_FLOAT_EQ(ShownFill(three, 0.5f), 0.062f + (0.92f - 0.062f) * 0.5f);
}

// Every rank has its coloured, locked and mask pictures, in the 3:2 box the views draw, and no two
// ranks look the same.
TEST(BrainArtTest, EveryRankHasItsOwnThreePictures) {
    Engine::Resources resources;
    resources.SetRoot(VK_SOURCE_DIR "/assets");
    // Holds the full text of the coloured pictures. Two ranks with identical files would collapse
    // into one entry and leave fewer than 19.
    std::set<std::string> looks;
    for (int rank = 1; rank <= 19; ++rank) {
        SCOPED_TRACE(rank);
        for (const std::string& sprite :
             {GetBrainImage(rank, false), GetBrainImage(rank, true), GetBrainMaskSprite(rank)}) {
            auto file = resources.FindFile(sprite, {".svg"});
            ASSERT_TRUE(file) << sprite;
            auto size = Engine::Image::ReadPictureSize(*file);
            ASSERT_TRUE(size) << sprite;
            EXPECT_FLOAT_EQ(size->x / size->y, 1.5f) << sprite;
        }
        std::ifstream in(*resources.FindFile(GetBrainImage(rank, false), {".svg"}));
        std::stringstream text;
        text << in.rdbuf();
        looks.insert(text.str());
    }
    EXPECT_EQ(looks.size(), 19u);
    EXPECT_EQ(GetBrainImage(7, true), "Sprites/NewBrains/brain07Lock");
    EXPECT_EQ(GetBrainMaskSprite(12), "Sprites/BrainMasks/brain12mask");
    EXPECT_LT(PictureScale(1), PictureScale(19));
}

}  // namespace
