/*
 * Decides which footer buttons a level shows and where they stand, as pure functions without
 * state. ForLevel gives the visibility, ForVariant the anchors and look, and SpreadShown combines
 * the two when some places are empty.
 */
#include "ui/footer/FooterLayout.h"

#include <algorithm>
#include <vector>

#include "core/data/Constants.h"

namespace GameSystem::UI::Footer {

using Core::Data::Constants;
using Core::Enums::FooterButtonUiType;
using Core::Enums::PowerUpType;

FooterLayout::Visibility FooterLayout::ForLevel(int levelId, bool isDailyPuzzle, bool isFallingWords) {
    Visibility v;
    // Shuffle and reveal exclude each other: the one not chosen keeps its default false.
    const PowerUpType second = isFallingWords ? PowerUpType::Reveal : PowerUpType::Shuffle;
    if (isDailyPuzzle) {
        v.shown[Index(PowerUpType::Dictionary)] = true;
        v.shown[Index(PowerUpType::Rewarded)] = true;
        v.shown[Index(PowerUpType::Hint)] = true;
        v.shown[Index(second)] = true;
        return v;
    }
    v.shown[Index(PowerUpType::Dictionary)] = levelId >= Constants::DictionaryActivationLimit;
    v.shown[Index(PowerUpType::Rewarded)] = levelId >= Constants::RewardedActivationLimit;
    v.shown[Index(PowerUpType::Hint)] = levelId >= Constants::HintActivationLimit;
    const int secondLimit = isFallingWords ? Constants::RevealActivationLimit : Constants::ShuffleActivationLimit;
    v.shown[Index(second)] = levelId >= secondLimit;

    // Equality, not >=, so the bubble belongs to the unlocking level alone. Hint wins if both
    // limits are the same.
    if (levelId == Constants::HintActivationLimit)
        v.instruction = PowerUpType::Hint;
    else if (levelId == secondLimit)
        v.instruction = second;
    return v;
}

std::optional<FooterLayout::Arrangement> FooterLayout::ForVariant(FooterButtonUiType variant) {
    // Order: dictionary, rewarded, hint, shuffle, reveal.
    switch (variant) {
        case FooterButtonUiType::A:
            return Arrangement{{0.15f, 0.395f, 0.66f, 0.85f, 0.85f}, Look::Circular};
        case FooterButtonUiType::B:
            return Arrangement{{0.125f, 0.395f, 0.66f, 0.875f, 0.875f}, Look::RectangularGreen};
        case FooterButtonUiType::C:
            return Arrangement{{0.125f, 0.815f, 0.33f, 0.55f, 0.55f}, Look::RectangularGreen};
        case FooterButtonUiType::D:
            return Arrangement{{0.125f, 0.395f, 0.66f, 0.875f, 0.875f}, Look::RectangularPurple};
    }
    // Reached by a value without a case, such as one cast from a bad number.
    return std::nullopt;
}

FooterLayout::Arrangement FooterLayout::SpreadShown(Arrangement arrangement, const Visibility& visibility) {
    std::vector<float> places;
    std::vector<size_t> shown;
    for (size_t i = 0; i < kButtonCount; ++i) {
        const float x = arrangement.anchorX[i];
        // Counts distinct places. Exact float comparison works because shuffle and reveal use the
        // same literal, so five buttons give four places.
        if (std::find(places.begin(), places.end(), x) == places.end()) places.push_back(x);
        if (visibility.shown[i]) shown.push_back(i);
    }
    if (shown.empty() || shown.size() >= places.size()) return arrangement;
    const auto [lo, hi] = std::minmax_element(places.begin(), places.end());
    const float left = *lo;
    const float span = *hi - *lo;
    // Sorts by anchor, not by type: in variant C the hint (0.33) stands left of rewarded (0.815).
    std::stable_sort(shown.begin(), shown.end(),
                     [&](size_t a, size_t b) { return arrangement.anchorX[a] < arrangement.anchorX[b]; });
    // Each button takes the middle of an equal slice. Variant A with hint and shuffle: left 0.15,
    // span 0.7, n 2, giving 0.325 and 0.675. A lone button lands at 0.5.
    const float n = static_cast<float>(shown.size());
    for (size_t k = 0; k < shown.size(); ++k)
        arrangement.anchorX[shown[k]] = left + span * (static_cast<float>(k) + 0.5f) / n;
    return arrangement;
}

}  // namespace GameSystem::UI::Footer
