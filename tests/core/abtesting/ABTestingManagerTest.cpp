/*
 * Pins down how players are put into A/B test segments and what those segments change. The fixture
 * swaps in an empty in-memory preference store and, where needed, a fixed clock, so each test
 * writes the stored keys itself and then asks the static methods of the manager. One table ties
 * each segment check to the key and number it should read, and two tests run through it in full.
 * The rest follow a segment from the clock draw, through enrolment and its stored number and
 * label, to the coin amounts that the installed experiment rules give back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/abtesting/ABTestingManager.h"
#include "core/abtesting/AbTestingExperimentVariants.h"
#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "engine/core/Printer.h"
#include "engine/storage/MemoryPreferences.h"

namespace {

using Core::AbTesting::ABTestingManager;
namespace Keys = Core::Data::PrefKeys;

// The manager and the constants are reached through static calls that read process-wide objects:
// the preferences, the variants and the clock. The fixture therefore replaces those objects and
// puts them back, as a leftover would leak into the next test in the same process.
class ABTestingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_shared<Engine::MemoryPreferences>();
        // Install hands back the store it replaces. Keep that pointer, as TearDown needs it to
        // undo the swap.
        previous = Engine::Preferences::Install(prefs);
        // No experiment rules are active by default. A test that wants segments to affect the coin
        // amounts must install them itself.
        previousVariants = Core::AbTesting::ExperimentVariants::Install(nullptr);
    }
    void TearDown() override {
        // The clock is cleared even when the test never set it, so a fixed time can't outlast the
        // test that chose it.
        Core::Data::GameClock::SetSource({});
        Core::AbTesting::ExperimentVariants::Install(previousVariants);
        Engine::Preferences::Install(previous);
    }
    // Freezes the game clock at one instant until the next call. The lambda captures the number by
    // value because it is called long after this function has returned.
    void SetClock(int64_t unixMilliseconds) {
        Core::Data::GameClock::SetSource([unixMilliseconds] {
            return Core::Data::GameClock::TimePoint(std::chrono::milliseconds(unixMilliseconds));
        });
    }

    std::shared_ptr<Engine::MemoryPreferences> prefs;
    std::shared_ptr<Engine::IPreferences> previous;
    std::shared_ptr<Core::AbTesting::IExperimentVariants> previousVariants;
};

// One row of the table: the check to call, and the stored key and number that should make it true.
struct SegmentCheck {
    const char* name;
    bool (*check)();
    // A view that doesn't own its text, so it must point at something that lives as long as the
    // static table, as the key constants do.
    std::string_view key;
    int segment;
};

// Within a key the letters count up from 1, so A is 1, B is 2 and so on up to E as 5. A new
// segment check needs a row here, or neither of the two table tests will cover it.
const std::vector<SegmentCheck>& AllSegmentChecks() {
    using M = ABTestingManager;
    // Built on the first call and kept, so the returned reference stays valid and the nested loops
    // below don't rebuild it.
    static const std::vector<SegmentCheck> checks = {
        {"AThemeOrder", &M::IsUserSegmentAThemeOrder, Keys::UserSegmentForThemeOrder, 1},
        {"BThemeOrder", &M::IsUserSegmentBThemeOrder, Keys::UserSegmentForThemeOrder, 2},
        {"AFallingWords", &M::IsUserSegmentAFallingWords, Keys::UserSegmentForFallingWords, 1},
        {"BFallingWords", &M::IsUserSegmentBFallingWords, Keys::UserSegmentForFallingWords, 2},
        {"AFallingWords2", &M::IsUserSegmentAFallingWords2, Keys::UserSegmentForFallingWords2, 1},
        {"BFallingWords2", &M::IsUserSegmentBFallingWords2, Keys::UserSegmentForFallingWords2, 2},
        {"CFallingWords2", &M::IsUserSegmentCFallingWords2, Keys::UserSegmentForFallingWords2, 3},
        {"AFallingWords3", &M::IsUserSegmentAFallingWords3, Keys::UserSegmentForFallingWords3, 1},
        {"BFallingWords3", &M::IsUserSegmentBFallingWords3, Keys::UserSegmentForFallingWords3, 2},
        {"CFallingWords3", &M::IsUserSegmentCFallingWords3, Keys::UserSegmentForFallingWords3, 3},
        {"DFallingWords3", &M::IsUserSegmentDFallingWords3, Keys::UserSegmentForFallingWords3, 4},
        {"EFallingWords3", &M::IsUserSegmentEFallingWords3, Keys::UserSegmentForFallingWords3, 5},
        {"AInterstitialTime", &M::IsUserSegmentAInterstitialTime, Keys::UserSegmentForInterstitialTime, 1},
        {"BInterstitialTime", &M::IsUserSegmentBInterstitialTime, Keys::UserSegmentForInterstitialTime, 2},
        {"CInterstitialTime", &M::IsUserSegmentCInterstitialTime, Keys::UserSegmentForInterstitialTime, 3},
        {"DInterstitialTime", &M::IsUserSegmentDInterstitialTime, Keys::UserSegmentForInterstitialTime, 4},
        {"EInterstitialTime", &M::IsUserSegmentEInterstitialTime, Keys::UserSegmentForInterstitialTime, 5},
        {"AInterstitialPeriod2", &M::IsUserSegmentAInterstitialPeriod2, Keys::UserSegmentForInterstitialPeriod2, 1},
        {"BInterstitialPeriod2", &M::IsUserSegmentBInterstitialPeriod2, Keys::UserSegmentForInterstitialPeriod2, 2},
        {"CInterstitialPeriod2", &M::IsUserSegmentCInterstitialPeriod2, Keys::UserSegmentForInterstitialPeriod2, 3},
        {"DInterstitialPeriod2", &M::IsUserSegmentDInterstitialPeriod2, Keys::UserSegmentForInterstitialPeriod2, 4},
        {"ACoinRewardAmount", &M::IsUserSegmentACoinRewardAmount, Keys::UserSegmentForCoinRewardAmount, 1},
        {"BCoinRewardAmount", &M::IsUserSegmentBCoinRewardAmount, Keys::UserSegmentForCoinRewardAmount, 2},
        {"CCoinRewardAmount", &M::IsUserSegmentCCoinRewardAmount, Keys::UserSegmentForCoinRewardAmount, 3},
        {"DCoinRewardAmount", &M::IsUserSegmentDCoinRewardAmount, Keys::UserSegmentForCoinRewardAmount, 4},
        {"ARewardedAdCoinMultiplier", &M::IsUserSegmentARewardedAdCoinMultiplier,
         Keys::UserSegmentForRewardedAdCoinMultiplier, 1},
        {"BRewardedAdCoinMultiplier", &M::IsUserSegmentBRewardedAdCoinMultiplier,
         Keys::UserSegmentForRewardedAdCoinMultiplier, 2},
        {"CRewardedAdCoinMultiplier", &M::IsUserSegmentCRewardedAdCoinMultiplier,
         Keys::UserSegmentForRewardedAdCoinMultiplier, 3},
        {"DRewardedAdCoinMultiplier", &M::IsUserSegmentDRewardedAdCoinMultiplier,
         Keys::UserSegmentForRewardedAdCoinMultiplier, 4},
        {"AAutoLoadNextLevel", &M::IsUserSegmentAAutoLoadNextLevel, Keys::UserSegmentForAutoLoadNextLevel, 1},
        {"BAutoLoadNextLevel", &M::IsUserSegmentBAutoLoadNextLevel, Keys::UserSegmentForAutoLoadNextLevel, 2},
    };
    return checks;
}

// Each check reads its own key and number and nothing else: with exactly one segment key set, exactly
// the matching check holds.
TEST_F(ABTestingManagerTest, EachSegmentCheckReadsItsOwnKeyAndNumber) {
    // Compares every row with every row. With CFallingWords3 set, key FallingWords3 holds 3:
    // EFallingWords3 must fail on the number, CFallingWords2 must fail on the key, and only
    // CFallingWords3 itself may hold.
    for (const SegmentCheck& set : AllSegmentChecks()) {
        SCOPED_TRACE(set.name);
        // Wipes the previous row's segment. The wipe takes the test-user mark with it, so the mark
        // has to be written again before any check can be true.
        prefs->DeleteAll();
        prefs->SetInt(Keys::IsThisTestUser, 1);
        prefs->SetInt(set.key, set.segment);
        for (const SegmentCheck& check : AllSegmentChecks())
            EXPECT_EQ(check.check(), check.key == set.key && check.segment == set.segment) << check.name;
    }
}

TEST_F(ABTestingManagerTest, OnlyTestUsersAreInSegments) {
    struct Case {
        const char* name;
        // Tells a key that is absent from one stored as 0, since both must count as not being a
        // test user.
        bool storeMark;
        int mark;
    };
    // Only a mark of exactly 1 makes a test user. The value 2 is here to catch a check that merely
    // asks for nonzero.
    for (const Case& c : std::vector<Case>{{"no mark", false, 0}, {"mark 0", true, 0}, {"mark 2", true, 2}}) {
        SCOPED_TRACE(c.name);
        prefs->DeleteAll();
        if (c.storeMark) prefs->SetInt(Keys::IsThisTestUser, c.mark);
        // Rows that share a key overwrite each other, so each key ends with the number of its last
        // row, for example 5 for FallingWords3. The matching check would hold if the mark were 1,
        // which is what gives the expectations below their meaning.
        for (const SegmentCheck& check : AllSegmentChecks()) prefs->SetInt(check.key, check.segment);
        EXPECT_FALSE(ABTestingManager::IsThisTestUser());
        for (const SegmentCheck& check : AllSegmentChecks()) EXPECT_FALSE(check.check()) << check.name;
    }
    // A segment stored as text is no segment at all.
    prefs->DeleteAll();
    prefs->SetInt(Keys::IsThisTestUser, 1);
    // The mark is valid and 2 is the right number for B, so the stored type is the only thing left
    // that can make the check fail.
    prefs->SetString(Keys::UserSegmentForFallingWords3, "2");
    EXPECT_FALSE(ABTestingManager::IsUserSegmentBFallingWords3());
}

TEST_F(ABTestingManagerTest, SegmentIsDrawnFromTheLastTwoDigitsOfTheClock) {
    // Both ends of each band of twenty are listed, as an off-by-one would show there: 19 still
    // gives 1 and 20 already gives 2. The negative time must also land within 1 to 5, and it
    // shares segment 5 with 99.
    const std::vector<std::pair<int64_t, int>> cases = {
        {1700000000000, 1},
        {1700000000019, 1},
        {1700000000020, 2},
        {1700000000039, 2},
        {1700000000040, 3},
        {1700000000059, 3},
        {1700000000060, 4},
        {1700000000079, 4},
        {1700000000080, 5},
        {1700000000099, 5},
        {-1, 5},
    };
    for (const auto& [time, segment] : cases) EXPECT_EQ(ABTestingManager::SegmentForTime(time), segment) << time;

    // Only 1 to 5 have a label. Zero, 6 and negative numbers give an empty string rather than a
    // wrong letter.
    const std::vector<std::pair<int, std::string>> labels = {
        {0, ""}, {1, "FallingWords3A"}, {3, "FallingWords3C"}, {5, "FallingWords3E"}, {6, ""}, {-1, ""}};
    for (const auto& [segment, label] : labels) EXPECT_EQ(ABTestingManager::GetSegmentLabel(segment), label);
}

TEST_F(ABTestingManagerTest, EnrolsOnlyAFreshUserAndKeepsTheDrawnSegment) {
    std::vector<std::string> printed;
    auto previousSink = Engine::Printer::SetSink([&](std::string_view line) { printed.emplace_back(line); });
    SetClock(1700000000047);

    // A nonzero argument means the user isn't fresh. The refusal must also leave no trace, so the
    // store is still empty afterwards.
    EXPECT_FALSE(ABTestingManager::IncludeToAbTestIfNecessary(3));
    EXPECT_EQ(prefs->Count(), 0u);

    // The clock ends in 47, which lies in the band 40 to 59, so the draw is segment 3 and the
    // printed letter is C.
    EXPECT_TRUE(ABTestingManager::IncludeToAbTestIfNecessary(0));
    EXPECT_TRUE(ABTestingManager::IsThisTestUser());
    EXPECT_EQ(prefs->GetInt(ABTestingManager::CurrentAbTest), 3);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "User segment: C - App version: " + Core::Data::GameContext::AppVersion());

    // Already a test user: left alone; the stored segment stands whatever the clock says now.
    SetClock(1700000000099);
    // A new draw at this time would end in 99 and give 5, so a stored 3 proves that no second draw
    // took place. The printed line count must not grow either.
    EXPECT_FALSE(ABTestingManager::IncludeToAbTestIfNecessary(0));
    EXPECT_EQ(ABTestingManager::GetUserSegment(), 3);
    EXPECT_EQ(printed.size(), 1u);

    ABTestingManager::SaveUserSegmentForLogEventId(ABTestingManager::GetSegmentLabel(3));
    EXPECT_EQ(ABTestingManager::GetUserSegmentLogEventId(), "FallingWords3C");
    Engine::Printer::SetSink(previousSink);
}

// The experiment answers the player data reads go through these rules once installed.
TEST_F(ABTestingManagerTest, CoinAmountsFollowTheSegments) {
    // SetUp left no rules installed, so without this call the segment keys written below would not
    // reach the constants. TearDown puts the earlier rules back.
    Core::AbTesting::AbTestingExperimentVariants::Install();
    using Core::Data::Constants;

    prefs->SetInt(Keys::IsThisTestUser, 1);
    prefs->SetInt(Keys::UserSegmentForCoinRewardAmount, 4);
    EXPECT_EQ(Constants::CoinRewardPerLoop(), 25);
    EXPECT_EQ(Constants::CoinRewardForRewardedAd(), 25);

    // Clears the coin amount segment so that the multiplier segment is judged alone. In segment 2
    // the loop reward is 30 while the rewarded ad pays 50, so the two amounts part ways here.
    prefs->DeleteAll();
    prefs->SetInt(Keys::IsThisTestUser, 1);
    prefs->SetInt(Keys::UserSegmentForRewardedAdCoinMultiplier, 2);
    EXPECT_EQ(Constants::CoinRewardPerLoop(), 30);
    EXPECT_EQ(Constants::CoinRewardForDictionaryMaster(), 30);
    EXPECT_EQ(Constants::CoinRewardForRewardedAd(), 50);

    // Segment keys without the test-user mark count for nothing.
    prefs->DeleteKey(Keys::IsThisTestUser);
    // The multiplier segment is still stored as 2, yet the loop reward goes from 30 to 50 because
    // the mark is gone.
    EXPECT_EQ(Constants::CoinRewardPerLoop(), 50);
    EXPECT_EQ(Constants::CoinRewardForDictionaryMaster(), 50);
}

}  // namespace
