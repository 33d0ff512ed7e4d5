#include <gtest/gtest.h>

#include "engine/render/DirtyRegions.h"

namespace {

using Engine::DirtyRegionTracker;
using Engine::DrawFootprint;
using Engine::PixelRect;

const PixelRect kOutput{0, 0, 540, 960};

TEST(DirtyRegionsTest, OnlyWhatCameWentOrChangedPlaceIsRedrawn) {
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
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, false),
              (std::vector<PixelRect>{{0, 0, 15, 15}}));
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, true),
              std::vector<PixelRect>{kOutput});
    tracker.MarkUnsettled(1);
    EXPECT_EQ(tracker.Update({{3, {0, 0, 10, 10}}, {4, {5, 5, 10, 10}}}, kOutput, false),
              (std::vector<PixelRect>{{5, 5, 10, 10}}));
}

}  // namespace
