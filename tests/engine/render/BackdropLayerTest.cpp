/*
 * Checks how a backdrop layer picks the draw units it holds and which parts of it must be drawn
 * again. ChooseSplit and Update both compare the frame they get with the one before, so the calls
 * on one layer form a sequence and each expectation depends on the earlier ones. Frame builds the
 * input: full-width strips stacked downwards, one per hash.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/BackdropLayer.h"

using namespace Engine;

namespace {

std::vector<DrawFootprint> Frame(std::vector<uint64_t> hashes) {
    std::vector<DrawFootprint> out;
    // Strip i spans y from 10i to 10i + 10, so no boxes overlap and six of them fill 100 x 60
    // exactly.
    for (size_t i = 0; i < hashes.size(); ++i) out.push_back({hashes[i], {0, static_cast<int>(i) * 10, 100, 10}});
    return out;
}

TEST(BackdropLayerTest, TheSplitIsUnderTheLowestCoveringUnitThatChangedElseOverTheTopmost) {
    BackdropLayer layer;
    // Units 2 and 4 cover everything. The first frame has nothing to compare with: the lowest.
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 12, 13, 14, 15}), {2, 4}), 2);
    // The split counts the units below it: 5 puts units 0 to 4 in the layer and leaves unit 5
    // above.
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 12, 13, 14, 15}), {2, 4}), 5) << "both still: over the upper";
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 12, 13, 24, 15}), {2, 4}), 4) << "only the upper dim fades";
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 22, 13, 34, 15}), {2, 4}), 2) << "both fade: the lower one";
    EXPECT_EQ(layer.ChooseSplit(Frame({30, 11, 23, 13, 34, 15}), {0}), -1) << "nothing under the first unit";
    EXPECT_EQ(layer.ChooseSplit(Frame({30, 11, 23, 13, 34, 15}), {0}), 1) << "still at the bottom: in the layer";
    // Unit 5 kept hash 15, so the split would go over it, at 6, with no unit left above. Unit 0
    // did change, but it is not listed as covering.
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 23, 13, 34, 15}), {5}), -1) << "nothing over the last";
    EXPECT_EQ(layer.ChooseSplit(Frame({10, 11, 23, 13, 34, 15}), {}), -1);
}

TEST(BackdropLayerTest, TheLayerRedrawsOnlyWhereUnitsUnderTheSplitChanged) {
    BackdropLayer layer;
    const PixelRect output{0, 0, 100, 60};
    auto frame = Frame({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(layer.Update(frame, 3, output, false), std::vector<PixelRect>{output}) << "new: all of it";
    EXPECT_EQ(layer.Span().width, 100);
    EXPECT_EQ(layer.Span().height, 60);
    frame[4].hash = 50;  // above the split: not the layer's business
    EXPECT_TRUE(layer.Update(frame, 3, output, false).empty());
    // Split 3 keeps units 0 to 2 in the layer, so this change makes only the strip {0, 10, 100,
    // 10} stale.
    frame[1].hash = 20;
    const auto stale = layer.Update(frame, 3, output, false);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0], frame[1].box);
    layer.MarkUnsettled(0);
    EXPECT_EQ(layer.Update(frame, 3, output, false).size(), 1u) << "drawn with a stand-in: again";
    layer.Drop();
    EXPECT_EQ(layer.Update(frame, 3, output, false), std::vector<PixelRect>{output});
    const PixelRect wider{0, 0, 120, 60};
    EXPECT_EQ(layer.Update(frame, 3, wider, false), std::vector<PixelRect>{wider}) << "a new output size";
}

}  // namespace
