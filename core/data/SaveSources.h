/*
 * Holds fixed text tags for the reasons behind a player-record save, each spelled exactly like its
 * constant, so that code can share one name instead of repeating a literal.
 */
#pragma once

#include <string_view>

namespace Core::Data::SaveSource {

// The tags a save of the player record carries; they name the change in a failure report.
inline constexpr std::string_view LevelPassed = "LevelPassed";
inline constexpr std::string_view DailyLevelPassed = "DailyLevelPassed";
inline constexpr std::string_view CustomLevelIdSet = "CustomLevelIdSet";
// Coins, hints, shuffles, reveals and tickets have one tag for a gain and another for a loss, so
// the tag alone tells the direction.
inline constexpr std::string_view CoinIncreased = "CoinIncreased";
inline constexpr std::string_view CoinDecreased = "CoinDecreased";
inline constexpr std::string_view HintIncreased = "HintIncreased";
inline constexpr std::string_view HintDecreased = "HintDecreased";
inline constexpr std::string_view ShuffleIncreased = "ShuffleIncreased";
inline constexpr std::string_view ShuffleDecreased = "ShuffleDecreased";
inline constexpr std::string_view RevealIncreased = "RevealIncreased";
inline constexpr std::string_view RevealDecreased = "RevealDecreased";
inline constexpr std::string_view ThemeIdAdded = "ThemeIdAdded";
// This count has only an increase tag, as do the brain-map word count and the points.
inline constexpr std::string_view ExtraFoundLetterCountIncreased = "ExtraFoundLetterCountIncreased";
inline constexpr std::string_view TicketsIncreased = "TicketsIncreased";
inline constexpr std::string_view TicketsDecreased = "TicketsDecreased";
inline constexpr std::string_view BrainMapWordCountIncreased = "BrainMapWordCountIncreased";
inline constexpr std::string_view PointsIncreased = "PointsIncreased";
inline constexpr std::string_view Migration = "Migration";
inline constexpr std::string_view Retry = "Retry";

}  // namespace Core::Data::SaveSource
