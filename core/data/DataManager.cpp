/*
 * Starts up the player's persistent state and then forwards the game's reads and changes to the
 * member that owns each part. Awake claims the single instance, loads the record and builds what
 * depends on it; Start follows with one-time reports and the theme repair; the pause, quit and
 * update callbacks give a failed save further chances. Wallet and progress are both built on the
 * same store, and the brain rank and points calls change that store directly. The combo count and
 * the found words stay outside the record, in the preferences.
 */
#include "core/data/DataManager.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/GameContext.h"
#include "core/data/StateDump.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

using AbTesting::ExperimentVariants;
using Analytics::AnalyticsSink;

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

}  // namespace

DataManager* DataManager::Instance() {
    return Engine::SingleInstance<DataManager>::Instance();
}

// ---------------------------------------------------------------- lifecycle

void DataManager::Awake() {
    // A copy that loses the claim leaves here with its store never loaded, which is why the later
    // callbacks compare Instance() with this before they do anything.
    if (!Engine::SingleInstance<DataManager>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
    // Has to come before the steps below: the next line reads the level id from the record, and
    // the brain system works over the same player.
    store.Reload();
    if (store.Record().GetCurrentLevelId() == 0) BrainSystem::SetBrainSystemAvailable();
    brainSystem = std::make_unique<BrainSystem>(*this);
    // Kept ahead of LoadLevels so that the choice of mechanics is settled by the time the levels
    // are read.
    LevelCatalogue::DecideGameMechanics();
    LoadLevels();
    catalogue.LoadThemes();
    // Applied at every start for variant B, not just at the first one, so SetChestUnlockLevel has
    // to cope with repeated calls with the same 6.
    if (ExperimentVariants::Current().GetChestRewardType() == Enums::ChestRewardType::B) SetChestUnlockLevel(6);
    // Raised last, so a listener finds the record, the brain system, the levels and the themes in
    // place. Without a publisher the event is dropped, not queued.
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->PlayerDataIsSet();
}

void DataManager::Start() {
    if (Instance() != this) return;
    installInfo.RecordThisRun();
    // Needs both the record and the themes, which Awake has loaded by now.
    RestoreMissingThemes();
    // Any value other than 1 counts as not sent. The routine sets the flag itself, after it has
    // reported, so a run that ends during its wait tries again at the next start.
    if (Prefs().GetInt(PrefKeys::IsInitialResourceEventSent) != 1) StartRoutine(ReportInitialResources());
    if (ExperimentVariants::Current().IsThisTestUser() && shouldSendCustomDimensionEvent) {
        // This can be the call that draws the segment: GetUserSegment picks and stores one if none
        // is stored yet.
        const int segment = ExperimentVariants::Current().GetUserSegment();
        AnalyticsSink::Instance().Report("customDimension", {{"userSegment", static_cast<int64_t>(segment)}});
    }
    ReportFailedLegacyRead();
}

// Saves when going into the background, not on resume, and only if a change is pending. The
// instance check keeps a duplicate from writing its unloaded record over the real one.
void DataManager::OnApplicationPause(bool paused) {
    // The last change may not have reached the disk; give it another chance before the OS can kill us.
    if (paused && store.HasUnsavedChanges() && Instance() == this) store.SaveLive(SourceRetry);
}

void DataManager::OnApplicationQuit() {
    if (store.HasUnsavedChanges() && Instance() == this) store.SaveLive(SourceRetry);
}

void DataManager::Update(float dt) {
    if (Instance() != this) return;
    // The store is given the frame time and the interval and decides for itself when a retry is
    // due, so this can run on every frame.
    store.RetryAfter(dt, SaveRetryInterval);
}

// The record is read after the wait, so the amounts are those held 1.5 seconds after the routine
// started, including anything gained or spent meanwhile.
Engine::Routine DataManager::ReportInitialResources() {
    co_await Engine::Wait(1.5f);
    const Player& player = store.Record();
    AnalyticsSink::Instance().Report("initialResources",
                                     {
                                         {"coins", static_cast<int64_t>(player.GetCoins())},
                                         {"hints", static_cast<int64_t>(player.GetHintCount())},
                                         {"shuffles", static_cast<int64_t>(player.GetShuffleCount())},
                                         {"reveals", static_cast<int64_t>(player.GetRevealCount())},
                                         {"tickets", static_cast<int64_t>(player.GetTickets())},
                                     });
    Prefs().SetInt(PrefKeys::IsInitialResourceEventSent, 1);
}

// Turns an error log left in the preferences into at most one event. The event needs a last level
// other than 0 and an initial version equal to "1.16.00" as text: level 12 with "1.16.00" is
// reported, while level 0, or a missing version read as "0.0", is not.
void DataManager::ReportFailedLegacyRead() {
    Engine::IPreferences& prefs = Prefs();
    if (!prefs.HasKey(PrefKeys::SaveSystemLoadingErrorLog)) return;
    const int lastLevelId = prefs.GetInt(PrefKeys::CurrentLevelIdForTest);
    const std::string initialVersion = prefs.GetString(PrefKeys::InitialInstallAppVersion, "0.0");
    if (lastLevelId != 0 && initialVersion == "1.16.00") {
        AnalyticsSink::Instance().Report(
            "saveSystemError", {
                                   {"errorMessage", prefs.GetString(PrefKeys::SaveSystemLoadingErrorLog, "...")},
                                   {"lastLevelId", static_cast<int64_t>(lastLevelId)},
                                   {"isTestUser", ExperimentVariants::Current().IsThisTestUser()},
                                   {"currentAppVersion", GameContext::AppVersion()},
                                   {"initialInstallAppVersion", initialVersion},
                               });
    }
    // Outside the condition on purpose: the log is dropped even if it did not qualify, so later
    // starts return at the first check.
    prefs.DeleteKey(PrefKeys::SaveSystemLoadingErrorLog);
}

// ---------------------------------------------------------------- storage

Player DataManager::Load() {
    // Returns a player without touching the live record; ReloadPlayer is the call that replaces
    // that one.
    return PlayerStore::Load();
}

// Writes the data it is given, not the live record. After storing a different player this way,
// call ReloadPlayer to make it the live one.
bool DataManager::Save(const Player& data, std::string_view source) {
    return PlayerStore::Save(data, source);
}

Player DataManager::GenerateNewPlayer() {
    return PlayerStore::GenerateNewPlayer();
}

bool DataManager::Save(std::string_view source) {
    return store.SaveLive(source);
}

std::optional<std::string> DataManager::ReadStoredRecordJson(std::string* error) {
    return PlayerStore::ReadStoredRecordJson(error);
}

// The event comes after the reload, so listeners read the new record. The brain system is not
// rebuilt here; it keeps the data manager it was constructed with.
void DataManager::ReloadPlayer() {
    store.Reload();
    RaisePlayerDataIsChanged();
}

// Static because the wallet and progress members receive it wrapped in lambdas that capture
// nothing.
void DataManager::RaisePlayerDataIsChanged() {
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->PlayerDataIsChanged();
}

ITicketSystemCompanion* DataManager::GetTicketSystem() {
    // Looked up on every call instead of being cached, so the result follows the components
    // currently on the node.
    return GetComponent<ITicketSystemCompanion>();
}

// ---------------------------------------------------------------- progress

void DataManager::LevelPassed() {
    progress.LevelPassed();
}
void DataManager::DailyPuzzlePassed() {
    progress.DailyPuzzlePassed();
}
void DataManager::SetCustomCurrentLevelId(int id) {
    progress.SetCustomCurrentLevelId(id);
}

// ---------------------------------------------------------------- coins and power-ups

void DataManager::AddCoins(int addedCoins) {
    // The stock argument selects the counter; coins, hints, shuffles, reveals and tickets share
    // the same wallet code.
    wallet.Add(Stock::Coins, addedCoins);
}
void DataManager::DecreaseCoins(int coins) {
    wallet.Decrease(Stock::Coins, coins);
}
void DataManager::AddHintCount(int count) {
    wallet.Add(Stock::Hints, count);
}
void DataManager::DecreaseHintCount() {
    wallet.Decrease(Stock::Hints, 1);
}
void DataManager::AddShuffleCount(int count) {
    wallet.Add(Stock::Shuffles, count);
}
void DataManager::DecreaseShuffleCount() {
    wallet.Decrease(Stock::Shuffles, 1);
}
void DataManager::AddRevealCount(int count) {
    wallet.Add(Stock::Reveals, count);
}
void DataManager::DecreaseRevealCount() {
    wallet.Decrease(Stock::Reveals, 1);
}

// ---------------------------------------------------------------- tickets

void DataManager::ConsumeTicket() {
    // The wallet gets the ticket companion along with the request and finishes before
    // TicketConsumed goes out, so listeners run after the change.
    wallet.ConsumeTicket(GetTicketSystem());
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->TicketConsumed();
}

void DataManager::IncreaseTickets(int amount, bool notify) {
    // Passes the caller's notify choice on, whereas the coin and power-up calls leave that
    // argument at its default.
    wallet.Add(Stock::Tickets, amount, notify);
}

// ---------------------------------------------------------------- brain ranks and points

void DataManager::IncreaseWordCount(int amount) {
    // Changes the record through the store, which saves it under the given tag. No
    // PlayerDataIsChanged is raised from here, unlike in ReloadPlayer.
    store.Change(SourceBrainMapWordCountIncreased, [amount](Player& p) { p.IncreaseWordCount(amount); });
}

void DataManager::SetIncreasedBrainRank(int newRank) {
    // Shares its tag with IncreaseWordCount, so a failure report cannot tell a rank change from a
    // word count change.
    store.Change(SourceBrainMapWordCountIncreased, [newRank](Player& p) { p.SetIncreasedBrainRank(newRank); });
}

void DataManager::IncreasePoints() {
    store.Change(SourcePointsIncreased, [](Player& p) { p.IncreasePoints(); });
}

// ---------------------------------------------------------------- themes

void DataManager::AddThemeIdToAvailableThemes(int themeId) {
    progress.AddThemeIdToAvailableThemes(themeId);
}
// Returns the whole theme, not just its name.
const Theme* DataManager::GetThemeNameById(int id) const {
    return catalogue.ThemeById(id);
}
int DataManager::GetThemeIndexById(int id) const {
    return catalogue.ThemeIndexById(id);
}
int DataManager::GetThemeRewardIfEarned() {
    return progress.GetThemeRewardIfEarned();
}
void DataManager::RestoreMissingThemes() {
    progress.RestoreMissingThemes();
}

// ---------------------------------------------------------------- rewards due

float DataManager::GetDictionaryMasterPercent() const {
    return progress.GetDictionaryMasterPercent();
}

bool DataManager::AddFoundLetterCountToDictionaryCounter(int count) {
    return progress.AddFoundLetterCountToDictionaryCounter(count);
}

int DataManager::GetCoinRewardLimit() const {
    return progress.GetCoinRewardLimit();
}
int DataManager::GetCurrentCoinRewardProgress() const {
    return progress.GetCurrentCoinRewardProgress();
}
int DataManager::GetCoinRewardIfEarned() const {
    return progress.GetCoinRewardIfEarned();
}

RewardList DataManager::GetDailyPuzzleRewards(int dayCount) const {
    return progress.GetDailyPuzzleRewards(dayCount);
}
RewardList DataManager::GetCurrentDailyPuzzleRewards() {
    return progress.GetCurrentDailyPuzzleRewards();
}

Enums::RewardOfDayState DataManager::GetRewardOfDayState(int dayCount) const {
    return progress.GetRewardOfDayState(dayCount);
}

void DataManager::SetChestUnlockLevel(int levelDelay) {
    progress.SetChestUnlockLevel(levelDelay);
}

// ---------------------------------------------------------------- combo and found words

int DataManager::GetComboCount() const {
    return Prefs().GetInt(PrefKeys::ComboCount);
}

// Other game types leave the count as it is, so a daily puzzle does not add to a running combo. In
// a normal puzzle a stored 3 becomes 4.
void DataManager::IncrementComboCount() {
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    Prefs().SetInt(PrefKeys::ComboCount, GetComboCount() + 1);
}

// Has no game type check, unlike the increment, so it clears the combo in any mode.
void DataManager::ResetComboSystem() {
    Prefs().SetInt(PrefKeys::ComboCount, 0);
}

// Builds a comma-separated list: "CAT" followed by "DOG" gives "CAT,DOG". The empty check avoids a
// leading comma. Repeated words are appended again and commas are not escaped, so a word must not
// contain one.
void DataManager::SaveWrittenWordToPreferences(const std::string& foundWord) {
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    const std::string words = Prefs().GetString(PrefKeys::LastLevelFoundWords);
    Prefs().SetString(PrefKeys::LastLevelFoundWords, words.empty() ? foundWord : words + "," + foundWord);
}

void DataManager::ResetWrittenWordsOfPreferences() {
    // Keeps the list of an unfinished normal level intact when another game type asks for a reset.
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    Prefs().SetString(PrefKeys::LastLevelFoundWords, "");
}

// ---------------------------------------------------------------- installation and identity

std::string DataManager::GetUuid() {
    return installInfo.GetUuid();
}
std::string DataManager::GetInitialInstallAppVersion() const {
    return installInfo.GetInitialInstallAppVersion();
}
int64_t DataManager::GetAppInstallTimeStamp() const {
    return installInfo.GetAppInstallTimeStamp();
}
int DataManager::GetTotalDaysSinceInstall() const {
    return installInfo.GetTotalDaysSinceInstall();
}
bool DataManager::IsAppInstalledBefore12700() const {
    return installInfo.IsAppInstalledBefore12700();
}

// ---------------------------------------------------------------- interstitial counters

int DataManager::GetInterstitialUnseenLevelCount() const {
    return adCounters.GetInterstitialUnseenLevelCount();
}
void DataManager::ResetInterstitialUnseenLevelCounter() {
    adCounters.ResetInterstitialUnseenLevelCounter();
}
int DataManager::GetInterstitialIntervalValue() {
    return adCounters.GetInterstitialIntervalValue();
}
void DataManager::SetInterstitialIntervalValue(int value) {
    adCounters.SetInterstitialIntervalValue(value);
}

// ---------------------------------------------------------------- level catalogue

Enums::GameMechanics DataManager::GetUsersGameMechanics() {
    return LevelCatalogue::GetUsersGameMechanics();
}
bool DataManager::IsFallingWordsMechanics() {
    return LevelCatalogue::IsFallingWordsMechanics();
}
// Awake decides the game mechanics before it calls this; a later caller that reloads the levels
// does not repeat that step.
void DataManager::LoadLevels() {
    catalogue.LoadLevels();
}
int DataManager::LevelsCount() {
    return catalogue.LevelsCount();
}
int DataManager::DailyLevelsCount() {
    return catalogue.DailyLevelsCount();
}
int DataManager::GetCurrentLevelId() {
    return progress.GetCurrentLevelId();
}
// The result can be empty, so callers must test it before use.
std::optional<Models::Level> DataManager::GetNextLevel() {
    return progress.GetNextLevel();
}
int DataManager::GetNextDailyPuzzleId() {
    return progress.GetNextDailyPuzzleId();
}
int DataManager::GetNextAvailableDailyPuzzleCount() {
    return progress.GetNextAvailableDailyPuzzleCount();
}
std::optional<Models::Level> DataManager::GetNextDailyPuzzle() {
    return progress.GetNextDailyPuzzle();
}
bool DataManager::CanPlayDailyPuzzleToday() {
    return LevelProgress::CanPlayDailyPuzzleToday();
}
void DataManager::SaveLastDailyLevelPlayedDateIfEmpty() {
    LevelProgress::SaveLastDailyLevelPlayedDateIfEmpty();
}

// ---------------------------------------------------------------- state dump

std::string DataManager::DumpState() const {
    // The Data:: qualifier is required: inside the class the plain name finds this member, which
    // takes no arguments and hides the free function.
    return Data::DumpState(store.Record(), "live");
}

}  // namespace Core::Data
