/*
 * Decides which experiment segment a player belongs to and keeps the answer in the preferences
 * store, with no copy held here. Each named check hands a key and a number to IsUserSegment, which
 * compares them with what GetSegment reads. GetSegment answers 0 unless the test-user mark is set,
 * so a stored segment has no effect on the checks without that mark. Enrolment is the writing
 * side: it sets the mark, then GetUserSegment draws a segment from the clock and stores it. Failed
 * writes are logged and not reported to the caller.
 */
#include "core/abtesting/ABTestingManager.h"

#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/storage/Preferences.h"

namespace Core::AbTesting {

namespace Keys = Core::Data::PrefKeys;

namespace {

// Numbering starts at 1 because 0 means no segment. The values must stay consecutive, as
// SegmentLetter counts up from 'A' and SegmentForTime returns 1..5 directly.
constexpr int kA = 1;
constexpr int kB = 2;
constexpr int kC = 3;
constexpr int kD = 4;
constexpr int kE = 5;

}  // namespace

// Only exactly 1 counts as the mark; another stored number leaves the user outside every
// experiment.
bool ABTestingManager::IsThisTestUser() {
    return Engine::Preferences::Instance().GetInt(Keys::IsThisTestUser) == 1;
}

int ABTestingManager::GetSegment(std::string_view segmentKey) {
    if (!IsThisTestUser()) return 0;
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    // An absent key gives 0 here, without leaning on the default of GetInt.
    if (!prefs.HasKey(segmentKey)) return 0;
    return prefs.GetInt(segmentKey);
}

bool ABTestingManager::IsUserSegment(std::string_view segmentKey, int segment) {
    // GetSegment returns 0 for anyone not taking part, so without the first test a question about
    // segment 0 would be true for all of them.
    return segment != 0 && GetSegment(segmentKey) == segment;
}

// The checks from here on each tie one key to one letter. For a given key at most one can be true,
// and all are false for a user outside the experiment, so callers need a default path besides the
// lettered ones.
bool ABTestingManager::IsUserSegmentAThemeOrder() {
    return IsUserSegment(Keys::UserSegmentForThemeOrder, kA);
}
bool ABTestingManager::IsUserSegmentBThemeOrder() {
    return IsUserSegment(Keys::UserSegmentForThemeOrder, kB);
}

bool ABTestingManager::IsUserSegmentAFallingWords() {
    return IsUserSegment(Keys::UserSegmentForFallingWords, kA);
}
bool ABTestingManager::IsUserSegmentBFallingWords() {
    return IsUserSegment(Keys::UserSegmentForFallingWords, kB);
}

// Only A to C are asked about for this key; a stored 4 or 5 would make all three checks false.
bool ABTestingManager::IsUserSegmentAFallingWords2() {
    return IsUserSegment(Keys::UserSegmentForFallingWords2, kA);
}
bool ABTestingManager::IsUserSegmentBFallingWords2() {
    return IsUserSegment(Keys::UserSegmentForFallingWords2, kB);
}
bool ABTestingManager::IsUserSegmentCFallingWords2() {
    return IsUserSegment(Keys::UserSegmentForFallingWords2, kC);
}

// This key has a check for each of the five segments that SegmentForTime can produce.
bool ABTestingManager::IsUserSegmentAFallingWords3() {
    return IsUserSegment(Keys::UserSegmentForFallingWords3, kA);
}
bool ABTestingManager::IsUserSegmentBFallingWords3() {
    return IsUserSegment(Keys::UserSegmentForFallingWords3, kB);
}
bool ABTestingManager::IsUserSegmentCFallingWords3() {
    return IsUserSegment(Keys::UserSegmentForFallingWords3, kC);
}
bool ABTestingManager::IsUserSegmentDFallingWords3() {
    return IsUserSegment(Keys::UserSegmentForFallingWords3, kD);
}
bool ABTestingManager::IsUserSegmentEFallingWords3() {
    return IsUserSegment(Keys::UserSegmentForFallingWords3, kE);
}

bool ABTestingManager::IsUserSegmentAInterstitialTime() {
    return IsUserSegment(Keys::UserSegmentForInterstitialTime, kA);
}
bool ABTestingManager::IsUserSegmentBInterstitialTime() {
    return IsUserSegment(Keys::UserSegmentForInterstitialTime, kB);
}
bool ABTestingManager::IsUserSegmentCInterstitialTime() {
    return IsUserSegment(Keys::UserSegmentForInterstitialTime, kC);
}
bool ABTestingManager::IsUserSegmentDInterstitialTime() {
    return IsUserSegment(Keys::UserSegmentForInterstitialTime, kD);
}
bool ABTestingManager::IsUserSegmentEInterstitialTime() {
    return IsUserSegment(Keys::UserSegmentForInterstitialTime, kE);
}

// Four letters here, so a stored 5 matches none of them.
bool ABTestingManager::IsUserSegmentAInterstitialPeriod2() {
    return IsUserSegment(Keys::UserSegmentForInterstitialPeriod2, kA);
}
bool ABTestingManager::IsUserSegmentBInterstitialPeriod2() {
    return IsUserSegment(Keys::UserSegmentForInterstitialPeriod2, kB);
}
bool ABTestingManager::IsUserSegmentCInterstitialPeriod2() {
    return IsUserSegment(Keys::UserSegmentForInterstitialPeriod2, kC);
}
bool ABTestingManager::IsUserSegmentDInterstitialPeriod2() {
    return IsUserSegment(Keys::UserSegmentForInterstitialPeriod2, kD);
}

bool ABTestingManager::IsUserSegmentACoinRewardAmount() {
    return IsUserSegment(Keys::UserSegmentForCoinRewardAmount, kA);
}
bool ABTestingManager::IsUserSegmentBCoinRewardAmount() {
    return IsUserSegment(Keys::UserSegmentForCoinRewardAmount, kB);
}
bool ABTestingManager::IsUserSegmentCCoinRewardAmount() {
    return IsUserSegment(Keys::UserSegmentForCoinRewardAmount, kC);
}
bool ABTestingManager::IsUserSegmentDCoinRewardAmount() {
    return IsUserSegment(Keys::UserSegmentForCoinRewardAmount, kD);
}

bool ABTestingManager::IsUserSegmentARewardedAdCoinMultiplier() {
    return IsUserSegment(Keys::UserSegmentForRewardedAdCoinMultiplier, kA);
}
bool ABTestingManager::IsUserSegmentBRewardedAdCoinMultiplier() {
    return IsUserSegment(Keys::UserSegmentForRewardedAdCoinMultiplier, kB);
}
bool ABTestingManager::IsUserSegmentCRewardedAdCoinMultiplier() {
    return IsUserSegment(Keys::UserSegmentForRewardedAdCoinMultiplier, kC);
}
bool ABTestingManager::IsUserSegmentDRewardedAdCoinMultiplier() {
    return IsUserSegment(Keys::UserSegmentForRewardedAdCoinMultiplier, kD);
}

bool ABTestingManager::IsUserSegmentAAutoLoadNextLevel() {
    return IsUserSegment(Keys::UserSegmentForAutoLoadNextLevel, kA);
}
bool ABTestingManager::IsUserSegmentBAutoLoadNextLevel() {
    return IsUserSegment(Keys::UserSegmentForAutoLoadNextLevel, kB);
}

bool ABTestingManager::IncludeToAbTestIfNecessary(int currentLevelId) {
    // The mark makes enrolment a one-time step: a second call at level 0 finds it set and returns
    // false.
    if (currentLevelId != 0 || IsThisTestUser()) return false;
    // A failed write does not stop enrolment; the segment is still drawn and true is returned.
    if (!Engine::Preferences::Instance().SetInt(Keys::IsThisTestUser, 1))
        Engine::Log::Warn("could not store the test-user mark: " + Engine::Preferences::Instance().LastError());
    // Called for its side effect of storing the segment, so the result is dropped. A segment
    // already stored under the current key is kept.
    GetUserSegment();
    return true;
}

// For example, 1700000000045 leaves 45, and 45 / 20 + 1 gives 3, segment C. For -1 the remainder
// is -1 in C++, which the added 100 turns into 99, segment 5.
int ABTestingManager::SegmentForTime(int64_t unixMilliseconds) {
    // A clock before 1970 still lands in 0..99.
    const int64_t r = ((unixMilliseconds % 100) + 100) % 100;
    // With r in 0..99 the division gives 0..4, so the result cannot leave 1..5. Another group size
    // would also need the constants and SegmentLetter to follow.
    return static_cast<int>(r / 20) + 1;
}

char ABTestingManager::SegmentLetter(int segment) {
    return segment >= kA && segment <= kE ? static_cast<char>('A' + segment - 1) : '?';
}

std::string ABTestingManager::GetSegmentLabel(int segment) {
    // Checked here as well, since SegmentLetter would otherwise put a '?' into the label.
    if (segment < kA || segment > kE) return {};
    // The experiment name is written out and does not follow CurrentAbTest, so a new experiment
    // has to change both.
    return std::string("FallingWords3") + SegmentLetter(segment);
}

int ABTestingManager::GetUserSegment() {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    // A segment once stored is returned as it is, which keeps a user in the same group across
    // calls. The test-user mark is not looked at, so calling this directly draws a segment for an
    // unmarked user too, though GetSegment still answers 0 for them.
    if (const int stored = prefs.GetInt(CurrentAbTest); stored != 0) return stored;
    const int segment = SegmentForTime(Core::Data::GameClock::NowUnixMilliseconds());
    // If the write fails, the caller still gets the segment just drawn.
    if (!prefs.SetInt(CurrentAbTest, segment))
        Engine::Log::Warn("could not store the user segment: " + prefs.LastError());
    Engine::Printer::Print(std::string("User segment: ") + SegmentLetter(segment) +
                           " - App version: " + Core::Data::GameContext::AppVersion());
    return segment;
}

// Stores the text as given, without comparing it with GetSegmentLabel or the stored segment
// number. The two keys are written separately, so the caller keeps them in step.
void ABTestingManager::SaveUserSegmentForLogEventId(std::string_view customDimension) {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    if (!prefs.SetString(UserSegmentLogEventIdKey, customDimension))
        Engine::Log::Warn("could not store the segment label: " + prefs.LastError());
}

// Returns the label as saved and does not build it from the segment; enrolment alone does not set
// it.
std::string ABTestingManager::GetUserSegmentLogEventId() {
    return Engine::Preferences::Instance().GetString(UserSegmentLogEventIdKey, "");
}

}  // namespace Core::AbTesting
