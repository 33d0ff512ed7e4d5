/*
 * Keeps one shared set of callbacks through which the header reaches the screens around it.
 * Defaults builds the set from the real owners, Install swaps in a caller's set with its gaps
 * filled, and Reset returns to the defaults. The header fetches the set through Current at each
 * use, so a swap takes effect on the next call.
 */
#include "ui/header/HeaderServices.h"

#include <utility>

#include "core/ads/InterstitialDecision.h"
#include "core/data/DataManager.h"
#include "game/board/KeyboardWordSelector.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "ui/ads/SponsorCardUI.h"
#include "ui/brain/NewBrainMapUi.h"
#include "ui/daily/DailyPuzzleUiHandler.h"
#include "ui/rewards/CoinsReceivedAnimator.h"
#include "ui/themes/RewardCelebrationUi.h"

namespace Core::Ui {

namespace {

// Built on first use, which avoids depending on the order in which static objects of different
// files are initialised.
HeaderServices& Installed() {
    static HeaderServices services = HeaderServices::Defaults();
    return services;
}

}  // namespace

const HeaderServices& HeaderServices::Current() {
    return Installed();
}

HeaderServices HeaderServices::Defaults() {
    // The lambdas capture nothing and look up their owners when called, so the set can be built
    // before those screens exist.
    HeaderServices s;
    s.isBoardLoadingViewShowing = [] {
        auto* loading = GameSystem::UI::Board::PuzzleGenerationLoading::Instance();
        return loading && loading->IsShowing();
    };
    // Back goes to what is on top first: the sponsor card over every screen, the brain map while
    // it celebrates, the letters typed on the board (then an open dialog, in the header itself).
    s.isBackKeyTaken = [] {
        // The order matters: the typed letters are asked only when neither the sponsor card nor
        // the brain map takes the key.
        if (SponsorCardUI::TakesBackKey() || NewBrainMapUi::TakesBackKey()) return true;
        auto* typing = GameSystem::UI::Board::KeyboardWordSelector::Instance();
        return typing && typing->TakeBackKey();
    };
    s.isRewardCelebrationShowing = [] { return RewardCelebrationUi::IsShowing(); };
    s.stopConfettiRain = [] {
        if (auto* daily = DailyPuzzleUiHandler::Instance()) daily->StopConfetti();
    };
    s.showInterstitialIfDue = [] { Ads::InterstitialDecision::ShowInterstitialIfDue(); };
    s.receivedCoinsAnimation = [](Engine::Node* from, int coins, std::function<void()> action) {
        if (auto* animator = CoinsReceivedAnimator::Instance()) {
            animator->AnimateCoins(from, coins, std::move(action));
            return;
        }
        // Without the flying coins, the coins simply arrive.
        if (auto* data = Data::DataManager::Instance()) data->AddCoins(coins);
        // Runs even when there was no data manager to credit; an empty action is allowed.
        if (action) action();
    };
    return s;
}

void HeaderServices::Install(HeaderServices services) {
    HeaderServices defaults = Defaults();
    // Generic because the members have different signatures; an empty std::function tests false
    // and takes the default.
    auto fill = [](auto& member, auto& fallback) {
        if (!member) member = std::move(fallback);
    };
    fill(services.isBoardLoadingViewShowing, defaults.isBoardLoadingViewShowing);
    fill(services.isBackKeyTaken, defaults.isBackKeyTaken);
    fill(services.isRewardCelebrationShowing, defaults.isRewardCelebrationShowing);
    fill(services.stopConfettiRain, defaults.stopConfettiRain);
    fill(services.showInterstitialIfDue, defaults.showInterstitialIfDue);
    fill(services.receivedCoinsAnimation, defaults.receivedCoinsAnimation);
    // Replaces the whole set. A member replaced by an earlier Install but left empty now goes back
    // to its default.
    Installed() = std::move(services);
}

void HeaderServices::Reset() {
    Installed() = Defaults();
}

}  // namespace Core::Ui
