#include "ui/footer/FooterLayout.h"

#include "core/data/Constants.h"

namespace GameSystem::UI::Footer {

using Core::Data::Constants;
using Core::Enums::FooterButtonUiType;
using Core::Enums::PowerUpType;

FooterLayout::Visibility FooterLayout::ForLevel(int levelId, bool isDailyPuzzle, bool isFallingWords) {
    Visibility v;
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
    return std::nullopt;
}

}  // namespace GameSystem::UI::Footer
