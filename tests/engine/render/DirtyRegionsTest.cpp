/*
 * Checks which parts of the output a tracker asks to have redrawn from one frame to the next. Each
 * Update compares the units' hashes and boxes with those of the previous call, so a test first
 * feeds a starting frame and then looks at the answer to the second. The last test guards the
 * balance between joining nearby regions and redrawing too much.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/render/DirtyRegions.h"

namespace {

using Engine::DirtyRegionTracker;
using Engine::DrawFootprint;
using Engine::PixelRect;

const PixelRect kOutput{0, 0, 540, 960};

TEST(DirtyRegionsTest, OnlyWhatCameWentOrChangedPlaceIsRedrawn) {
    // The number before each box is the unit's hash: the same hash in another box counts as a
    // move, and a new hash in the same box as a change.
    const DrawFootprint a{1, {0, 0, 540, 960}}, b{2, {10, 10, 20, 20}}, c{3, {100, 100, 10, 10}};
    struct Case {
        const char* what;
        std::vector<DrawFootprint> next;
        std::vector<PixelRect> dirty;
    } cases[] = {
        {"nothing changed", {a, b, c}, {}},
        {"c changed", {a, b, {4, {100, 100, 10, 10}}}, {{100, 100, 10, 10}}},
        {"c moved", {a, b, {3, {200, 100, 10, 10}}}, {{200, 100, 10, 10}, {100, 100, 10, 10}}},
        {"b gone: its old place", {a, c}, {{10, 10, 20, 20}}},
        {"b and c swapped in the drawing order: one of them", {a, c, b}, {{100, 100, 10, 10}}},
    };
    // A new tracker for each case, so that every one is compared with the frame a, b, c and not
    // with the case before it. The regions are compared in order too: for a move, the new place
    // comes before the old.
    for (const Case& k : cases) {
        DirtyRegionTracker tracker;
        EXPECT_EQ(tracker.Update({a, b, c}, kOutput, false), std::vector<PixelRect>{kOutput})
            << "the first frame is whole";
        EXPECT_EQ(tracker.Update(k.next, kOutput, false), k.dirty) << k.what;
    }
}

TEST(DirtyRegionsTest, OverlapsMergeAndAFullRedrawOrAnUnsettledUnitIsDrawnAgain) {
    DirtyRegionTracker tracker;
    tracker.Update({{1, {0, 0, 10, 10}}, {2, {5, 5, 10, 10}}}, kOutput, false);
    // Both hashes are new, and the boxes overlap between 5 and 10, so one region from 0 to 15 each
    // way covers them.
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, false),
              (std::vector<PixelRect>{{0, 0, 15, 15}}));
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, true),
              std::vector<PixelRect>{kOutput});
    // The index is a unit's place in the last frame. Nothing differs in the next one, yet the box
    // of unit 1 comes back.
    tracker.MarkUnsettled(1);
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, false),
              (std::vector<PixelRect>{{5, 5, 10, 10}}));
}

TEST(DirtyRegionsTest, ManyChangesStayManyRegionsNotTheirBoundingBox) {
    // Nine small changes spread over the screen, two of them near each other; and an L of two
    // boxes that touch at a corner only, whose bounding box would be mostly empty.
    std::vector<DrawFootprint> before, after;
    const PixelRect spots[] = {{10, 10, 20, 20},   {500, 10, 20, 20},  {10, 900, 20, 20},
                               {500, 900, 20, 20}, {250, 450, 20, 20}, {250, 10, 20, 20},
                               {10, 450, 20, 20},  {500, 450, 20, 20}, {275, 455, 20, 20}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        // The two frames share no hash, so all eleven units count as changed, each in its old
        // place.
        before.push_back({i + 1, spots[i]});
        after.push_back({i + 100, spots[i]});
    }
    before.push_back({50, {100, 600, 200, 20}});
    before.push_back({51, {280, 600, 20, 200}});
    after.push_back({60, {100, 600, 200, 20}});
    after.push_back({61, {280, 600, 20, 200}});
    DirtyRegionTracker tracker;
    tracker.Update(before, kOutput, false);
    const auto dirty = tracker.Update(after, kOutput, false);
    ASSERT_EQ(dirty.size(), DirtyRegionTracker::kMaxRegions);
    long long area = 0;
    for (const PixelRect& d : dirty) area += d.Area();
    // The bounding box of the L alone is 200 x 200 = 40000, so joining its two arms would break
    // this limit. The arms themselves are 4000 each.
    EXPECT_LT(area, 30000) << "no box spanning the screen";
    // The spots span x 250 to 270 and 275 to 295, y 450 to 470 and 455 to 475. A gap of 5 pixels
    // does not keep them apart, and their union is 45 x 25.
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), PixelRect{250, 450, 45, 25}), dirty.end())
        << "the two spots side by side are one region";
}

}  // namespace
