#pragma once

#include <functional>

namespace Engine {
class Node;
}

namespace Core::Ui {

// What the header asks of the screens around it: whether something else holds the back key or
// makes back wait, what leaving a level stops or shows, and the coins flying into its counter.
// Every member defaults to the real owner; a caller installs only what it replaces (tests do),
// as BoardServices does for the board.
struct HeaderServices {
    // The board-generation loading view is up: back and settings wait.
    std::function<bool()> isBoardLoadingViewShowing;
    // Something on top owns the back key now (sponsor card, brain map, typed letters).
    std::function<bool()> isBackKeyTaken;
    // A reward celebration is up: back waits.
    std::function<bool()> isRewardCelebrationShowing;
    // Leaving a level: stop the finish screen's confetti rain.
    std::function<void()> stopConfettiRain;
    // Leaving a level: show an interstitial if one is due (never waited for).
    std::function<void()> showInterstitialIfDue;
    // Coins flying from a point into the header; adds the coins and runs the action itself.
    std::function<void(Engine::Node* from, int coins, std::function<void()> action)> receivedCoinsAnimation;

    static const HeaderServices& Current();
    static HeaderServices Defaults();
    // Members left empty fall back to their defaults.
    static void Install(HeaderServices services);
    static void Reset();
};

}  // namespace Core::Ui
