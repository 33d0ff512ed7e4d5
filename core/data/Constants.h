/*
 * Holds the game's fixed numbers and the names under which values are kept in the preferences
 * store. The plain numbers are compile-time constants used without an object, while the amounts
 * that depend on experiment segments are only declared here, since the segment is known at run
 * time. Code that reads or writes a preference goes through a PrefKeys name, so reader and writer
 * cannot drift apart. Most keys are complete, but some are prefixes to which the caller adds an
 * id.
 */
#pragma once

#include <string_view>

#include "engine/core/BuildFlags.h"

namespace Core::Data {

// The game-wide numbers: starting stock, prices, activation levels, count-downs. The ones that depend
// on the player's experiment segments are functions, computed afresh on every call.
struct Constants {
    // Passed on from the engine's build flags; IsDebug also selects the two ticket values further
    // down, so those differ between builds.
    static constexpr bool IsDebug = Engine::IsDebug;
    static constexpr bool IsPrintsOn = Engine::IsPrintsOn;

    static constexpr float CanvasAlphaDuration = 0.3f;
    static constexpr float ThemeChangeDuration = 0.6f;
    static constexpr int LightTutorialCountDownTime = 20;
    static constexpr int PowerUpReminderCountDownTime = 15;

    // Weigh these against the prices below when changing either: 240 coins buy three hints at 75
    // with 15 left over, or one reveal at 200, or four shuffles at 50 with 40 left over.
    static constexpr int InitialCoins = 240;
    static constexpr int InitialGems = 0;
    static constexpr int InitialHintCount = 2;
    static constexpr int InitialShuffleCount = 2;
    static constexpr int InitialRevealCount = 2;

    static constexpr int FoundExtraLetterRewardLimit = 50;
    static constexpr int CoinRewardLoopLimit = 5;
    static constexpr int ChestGoldRewardCount = 75;
    // Two daily puzzles bring 80 coins, just enough for one hint at 75, so a small change to
    // either number alters how many puzzles a hint costs.
    static constexpr int DailyPuzzleCoinReward = 40;
    static constexpr int CoinPriceForHint = 75;
    static constexpr int CoinPriceForShuffle = 50;
    static constexpr int CoinPriceForReveal = 200;

    static constexpr int IosNotificationAuthorizationLimit = 5;
    static constexpr int DictionaryActivationLimit = 2;
    static constexpr int HintActivationLimit = 2;
    static constexpr int RewardedActivationLimit = 5;
    static constexpr int ShuffleActivationLimit = 7;
    static constexpr int RevealActivationLimit = 7;
    static constexpr int ReviewDialogThreshold1 = 6;
    static constexpr int ReviewDialogThreshold2 = 31;
    static constexpr int MaxDailyPuzzleNotificationCount = 10;
    static constexpr int MaxNormalPuzzleNotificationCount = 7;
    // Two minutes, used by AdCounters when no segment decides the interval. It must not be 0,
    // which is read there as nothing stored. The value is written to the preferences on first use,
    // so a later change here does not reach players who already have one stored.
    static constexpr int InitialInterstitialIntervalMilliseconds = 120000;

    // Shortened in a debug build so the ticket flow can be tried in minutes.
    static constexpr int TicketSystemActivationLimit = IsDebug ? 3 : 20;
    static constexpr int TicketsRestoreDurationInMinutes = IsDebug ? 1 : 6;

    // Segment-dependent amounts.
    static int CoinRewardPerLoop();
    static int CoinRewardForRewardedAd();
    static int CoinRewardForDictionaryMaster();
    // 0 is a regular result, for players whose variant is NoTicketSystem; check for it before
    // dividing by the cap.
    static int MaxTicketsCount();
};

// Keys of the preferences store. Installed games already hold values under these names, so a name
// never changes.
namespace PrefKeys {
// The string is what counts for stored data, and the identifier may be renamed freely. Many
// strings begin with a small letter where the identifier has a capital, and a few do not, so never
// rebuild a key from its identifier.
inline constexpr std::string_view AnalyticUserId = "AnalyticUserId";
inline constexpr std::string_view SaveSystemLoadingErrorLog = "saveSystemLoadingErrorLog";
inline constexpr std::string_view CurrentLevelIdForTest = "currentLevelIdForTest";
inline constexpr std::string_view InitialInstallAppVersion = "initialInstallAppVersion";
inline constexpr std::string_view AppInstallTimeStamp = "appInstallTimeStamp";
inline constexpr std::string_view IsMissingThemesRestoredForV1100 = "IsMissingThemesRestoredForV1100";
inline constexpr std::string_view IsInitialResourceEventSent = "isInitialResourceEventSent";
inline constexpr std::string_view Uuid = "uuid";
inline constexpr std::string_view DailyPuzzleLastPlayedDate = "dailyPuzzleLastPlayedDate";
inline constexpr std::string_view LastLevelFoundWords = "lastLevelFoundWords";
inline constexpr std::string_view ComboCount = "comboCount";
// Resetting the counter deletes this key instead of writing a zero, and the next finished level
// adds one to whatever the store returns for a missing key.
inline constexpr std::string_view InterstitialUnseenLevelCounter = "interstitialUnseenLevelCounter";
// Read only when no segment decides the interval, so writing it has no effect for a player in a
// deciding segment.
inline constexpr std::string_view InterstitialInterval = "interstitialInterval";
inline constexpr std::string_view InterstitialLastShownTimeSpan = "interstitialLastShownTimeSpan";
inline constexpr std::string_view GameMechanics = "gameMechanics";
inline constexpr std::string_view CustomLevelSetter = "CustomLevelSetter";
inline constexpr std::string_view CurrentLanguage = "currentLanguage";
inline constexpr std::string_view CurrentThemeId = "currentThemeId";
// BrainSystem compares this with exactly 1; any other value leaves the feature off.
inline constexpr std::string_view IsBrainSystemAvailable = "isBrainSystemAvailable";
// The amount credited after the cap at the next rank, which can be smaller than the number of
// words in the level. BrainSystem subtracts it from the total to find where the progress animation
// starts.
inline constexpr std::string_view BrainSystemLastFoundWordCount = "brainSystemLastFoundWordCount";
// A prefix, not a whole key: BrainSystem adds the brain id, so brain 3 is stored under
// "isUnlockAnimationSeenForBrain3".
inline constexpr std::string_view IsUnlockAnimationSeenForBrain = "isUnlockAnimationSeenForBrain";
// Also a prefix, followed by the brain id, the word Checkpoint and the percentage, as in
// "isCheckpointAnimationSeenForBrain3Checkpoint50".
inline constexpr std::string_view IsCheckpointAnimationSeenForBrain = "isCheckpointAnimationSeenForBrain";
inline constexpr std::string_view IsTicketSystemAvailable = "isTicketSystemAvailable";
inline constexpr std::string_view TicketsConsumeTimestamp = "ticketsConsumeTimestamp";
inline constexpr std::string_view CollectedChestCount = "CollectedChestCount";
inline constexpr std::string_view IsChestInstructionSeen = "isChestInstructionSeen";
inline constexpr std::string_view DictionaryMasterTotalWordCount = "dictionaryMasterTotalWordCount";
inline constexpr std::string_view MuteMusic = "muteMusic";
inline constexpr std::string_view MuteSounds = "muteSounds";
inline constexpr std::string_view MuteHaptics = "muteHaptics";
// The reading settings: every label larger, and a dark even layer behind the screens (1 = on).
inline constexpr std::string_view LargeText = "largeText";
inline constexpr std::string_view HighContrast = "highContrast";
inline constexpr std::string_view IsDictionaryInstructionSeen = "isDictionaryInstructionSeen";
inline constexpr std::string_view IsRewardedReminderDialogSeen = "isRewardedReminderDialogSeen";
inline constexpr std::string_view IsLightTutorialSeen = "isLightTutorialSeen";
inline constexpr std::string_view IsReviewDialogClicked = "isReviewDialogClicked";
inline constexpr std::string_view LastAppOpenedDate = "LastAppOpenedDate";
inline constexpr std::string_view LevelStartTime = "levelStartTime";

// Experiments (segments are ints 1..5 for A..E, valid only for test users).
inline constexpr std::string_view IsThisTestUser = "isThisTestUser";
// The stored name is literally "nothing" and cannot be guessed from the identifier, so search for
// both when tracing its use.
inline constexpr std::string_view CurrentAbTest = "nothing";
inline constexpr std::string_view UserSegmentForThemeOrder = "userSegmentForThemeOrder";
inline constexpr std::string_view UserSegmentForFallingWords = "userSegmentForFallingWords";
inline constexpr std::string_view UserSegmentForFallingWords2 = "userSegmentForFallingWords2";
inline constexpr std::string_view UserSegmentForFallingWords3 = "userSegmentForFallingWords3";
inline constexpr std::string_view UserSegmentForInterstitialTime = "userSegmentForInterstitialTime";
inline constexpr std::string_view UserSegmentForInterstitialPeriod2 = "userSegmentForInterstitialPeriod2";
inline constexpr std::string_view UserSegmentForCoinRewardAmount = "userSegmentForCoinRewardAmount";
inline constexpr std::string_view UserSegmentForRewardedAdCoinMultiplier = "userSegmentForRewardedAdCoinMultiplier";
inline constexpr std::string_view UserSegmentForAutoLoadNextLevel = "userSegmentForAutoLoadNextLevel";

// Local copies of the remote configuration ("X" when nothing was fetched).
inline constexpr std::string_view DummyExperiment1 = "dummy_experiment_1";
// The names in this group are written in lower case with underscores, unlike the keys above, and
// must be kept in that form.
inline constexpr std::string_view DummyExperiment2 = "dummy_experiment_2";
inline constexpr std::string_view FooterButtonUiType = "footer_button_ui_type";
inline constexpr std::string_view RewardDialogUiType = "reward_dialog_ui_type";
inline constexpr std::string_view PuzzleGenerationType = "puzzle_generation_type";
inline constexpr std::string_view PointSystemType = "point_system_type";
inline constexpr std::string_view ChestRewardType = "chest_reward_type";
inline constexpr std::string_view TicketSystemExp = "ticket_system_exp";
}  // namespace PrefKeys

}  // namespace Core::Data
