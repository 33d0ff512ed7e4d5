/*
 * Gathers play counts for one level and turns them into a score. The level-started event stores
 * the start time and zeroes the counters; the Increase methods then raise them, and some of these
 * also send an analytics report. GetGameScore reads the counts and the start time, so it must run
 * before the next level starts.
 */
#include "core/logic/LevelDataHolder.h"

#include <algorithm>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/models/Level.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Utf8.h"

namespace Core::Logic {

namespace {
void ReportFoundWord(const char* tag) {
    Analytics::AnalyticsSink::Instance().Report("wordFound", {{"direction", std::string(tag)}});
}
}  // namespace

LevelDataHolder* LevelDataHolder::Instance() {
    return Engine::SingleInstance<LevelDataHolder>::Instance();
}

void LevelDataHolder::Awake() {
    if (!Engine::SingleInstance<LevelDataHolder>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
}

void LevelDataHolder::Start() {
    if (Instance() != this) return;
    if (auto* hub = GameEventPublisher::Instance()) {
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &LevelDataHolder::LevelStart);
        subscribed = true;
    }
}

void LevelDataHolder::OnDestroy() {
    // A rejected duplicate never subscribed, so it has nothing to remove.
    if (!subscribed) return;
    if (auto* hub = GameEventPublisher::Instance())
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &LevelDataHolder::LevelStart);
}

void LevelDataHolder::LevelStart(const Models::Level&) {
    float now =
        static_cast<float>(Engine::Runtime::Current() ? Engine::Runtime::Current()->GetTime().RunningTime() : 0.0);
    // GetGameScore subtracts this value from the running time, so both must come from the same
    // clock.
    Engine::Preferences::Instance().SetFloat("levelStartTime", now);
    ResetCounters();
}

void LevelDataHolder::ResetCounters() {
    autoShuffleCount = fwFoundWordCount = horizontalFoundWordCount = verticalFoundWordCount = 0;
    extraWordCount = wrongAttemptCount = hintUsedCount = shuffleUsedCount = revealUsedCount = 0;
    dictionaryMasterButtonTapCount = rewardedAdButtonTapCount = 0;
}

void LevelDataHolder::IncreaseAutoShuffleCount() {
    ++autoShuffleCount;
    Analytics::AnalyticsSink::Instance().Report("autoShuffle");
}
void LevelDataHolder::IncreaseFwFoundWordCount() {
    ++fwFoundWordCount;
    ReportFoundWord("");
}
void LevelDataHolder::IncreaseHorizontalFoundWordCount() {
    ++horizontalFoundWordCount;
    ReportFoundWord("H");
}
void LevelDataHolder::IncreaseVerticalFoundWordCount() {
    ++verticalFoundWordCount;
    ReportFoundWord("V");
}
void LevelDataHolder::IncreaseExtraWordCount() {
    ++extraWordCount;
    ReportFoundWord("extra");
}
void LevelDataHolder::IncreaseWrongAttempt() {
    ++wrongAttemptCount;
    Analytics::AnalyticsSink::Instance().Report("wrongAttempt");
}

// Starts from 100, takes off the penalties, then scales by letters per second and by word length,
// with the result kept between 0 and the base. For 5 words, 20 letters, 100 seconds, 1 hint, 2
// wrong attempts and 1 shuffle, the base is 89 and the score about 23.1; in 10 seconds the raw
// score of about 231 is capped at 89.
float LevelDataHolder::GameScore(int wordCount, int totalLetters, float seconds, int hints, int wrongAttempts,
                                 int shuffles, int reveals, bool fallingWords) {
    if (wordCount <= 0) return 0.0f;
    // Shorter words raise the score: an average of 4 letters gives about 0.3, and 5.7 or more
    // gives 0.
    float lengthFactor =
        std::max((5.7f - static_cast<float>(totalLetters) / static_cast<float>(wordCount)) / 5.7f, 0.0f);
    // Only one of the two counts costs points: 4 per reveal in falling-words mode, 2 per shuffle
    // otherwise.
    float penalty = fallingWords ? 4.0f * reveals : 2.0f * shuffles;
    float base = 100.0f - (3.0f * hints + 3.0f * wrongAttempts + penalty);
    // A level finished within the same instant would divide by zero; treat it as the fastest possible.
    if (seconds <= 0.0f) return std::max(0.0f, base);
    float score = (lengthFactor + 1.0f) * static_cast<float>(totalLetters) * base / seconds;
    // Penalties above 100 make the base negative; the outer max turns that into 0.
    return std::max(0.0f, std::min(score, base));
}

float LevelDataHolder::GetGameScore(const Models::Level& level) const {
    int letters = 0;
    // Counts code points, not bytes, so a letter such as ş adds 1.
    for (const auto& w : level.words) letters += static_cast<int>(Engine::Utf8::CodePointCount(w));
    double now = Engine::Runtime::Current() ? Engine::Runtime::Current()->GetTime().RunningTime() : 0.0;
    float seconds = static_cast<float>(now) - Engine::Preferences::Instance().GetFloat("levelStartTime", 0.0f);
    return GameScore(static_cast<int>(level.words.size()), letters, seconds, hintUsedCount, wrongAttemptCount,
                     shuffleUsedCount, revealUsedCount, Data::DataManager::IsFallingWordsMechanics());
}

}  // namespace Core::Logic
