/*
 * Names the footer's sprite paths in one place, as compile-time strings without a file extension.
 */
#pragma once

// The footer's pictures (assets/Sprites/Footer).
namespace GameSystem::UI::Footer::FooterSprites {

// Parts for the circular look. Coloured borders and ad labels turn the word order round in the
// path (kCircleRedBorder is CircleBorderRed), so searching for the constant's name won't find the
// picture.
inline constexpr const char* kCircleBorder = "Sprites/Footer/CircleBorder";
inline constexpr const char* kCircleRedBorder = "Sprites/Footer/CircleBorderRed";
inline constexpr const char* kCircleBrownBorder = "Sprites/Footer/CircleBorderBrown";
inline constexpr const char* kCircleEmptyBorder = "Sprites/Footer/CircleEmptyBorder";
inline constexpr const char* kCircleFill = "Sprites/Footer/CircleFill";
inline constexpr const char* kCircleHighlight = "Sprites/Footer/CircleHighlight";
inline constexpr const char* kCircleAdLabel = "Sprites/Footer/AdLabelCircle";

// Counterparts for the rectangular looks. The rewarded picture comes in green and purple, matching
// the two rectangular values of FooterLayout::Look.
inline constexpr const char* kRectBorder = "Sprites/Footer/RectBorder";
inline constexpr const char* kRectEmptyBorder = "Sprites/Footer/RectEmptyBorder";
inline constexpr const char* kRectFill = "Sprites/Footer/RectFill";
inline constexpr const char* kRectHighlight = "Sprites/Footer/RectHighlight";
inline constexpr const char* kRectRewardedGreen = "Sprites/Footer/RectRewardedGreen";
inline constexpr const char* kRectRewardedPurple = "Sprites/Footer/RectRewardedPurple";
inline constexpr const char* kRectAdLabel = "Sprites/Footer/AdLabelRect";

// Shared pieces, with no circular or rectangular version.
inline constexpr const char* kBadgeBackground = "Sprites/Footer/BadgeBackground";
inline constexpr const char* kPriceTag = "Sprites/Footer/PriceTag";
inline constexpr const char* kBar = "Sprites/Footer/Bar";

// Icons, also independent of the look, so a change of variant needs no second set here.
inline constexpr const char* kBook = "Sprites/Footer/Book";
inline constexpr const char* kFilm = "Sprites/Footer/Film";
inline constexpr const char* kCoinPile = "Sprites/Footer/CoinPile";
inline constexpr const char* kCoin = "Sprites/Footer/Coin";
inline constexpr const char* kBulb = "Sprites/Footer/Bulb";
inline constexpr const char* kShuffle = "Sprites/Footer/Shuffle";
inline constexpr const char* kWand = "Sprites/Footer/Wand";
inline constexpr const char* kStar = "Sprites/Footer/Star";
inline constexpr const char* kSparkle = "Sprites/Footer/Sparkle";

}  // namespace GameSystem::UI::Footer::FooterSprites
