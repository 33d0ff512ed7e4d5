/*
 * Checks the random source: the bounds of its integer and float ranges, that a seed fixes the
 * sequence, and that queued draws are handed out before random ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, IntegerRangeCoversItsValuesAndNeverTheUpperBound) {
    Engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // With 2000 draws over five values, a value that is missing points to a wrong range and not to
    // bad luck.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Engine::Random random(11);
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Range(200.0f, 275.0f);
        ASSERT_GE(value, 200.0f);
        ASSERT_LE(value, 275.0f);
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Engine::Random a(42);
    Engine::Random b(1);
    b.Seed(42);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, ScriptedDrawsComeFirstAndMustFitTheirRange) {
    Engine::Random random(3);
    random.QueueIntDraws({2, 0});
    EXPECT_EQ(random.Range(0, 5), 2);
    EXPECT_EQ(random.QueuedDrawCount(), 1u);
    EXPECT_THROW(random.Range(1, 5), std::out_of_range);  // 0 is not in [1, 5)
    // The refused 0 must have left the queue: if it were still first, the next call would return
    // it and not throw.
    random.QueueIntDraws({5});
    EXPECT_THROW(random.Range(0, 5), std::out_of_range);  // the upper bound is never drawn
    random.QueueIntDraws({9});
    random.ClearQueuedDraws();
    // A 9 still in the queue would throw here.
    EXPECT_LT(random.Range(0, 5), 5);
}

}  // namespace
