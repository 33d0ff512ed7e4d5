#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/enums/FooterButtonUiType.h"
#include "core/enums/PowerUpType.h"

namespace GameSystem::UI::Footer {

// Which buttons a level offers and where the footer variant puts them.
class FooterLayout {
public:
    static constexpr int kButtonCount = 5;
    // Button centres sit a little under the footer's middle, leaving room for the badges on top.
    static constexpr float kAnchorY = 0.45f;

    static constexpr size_t Index(Core::Enums::PowerUpType type) { return static_cast<size_t>(type); }

    struct Visibility {
        std::array<bool, kButtonCount> shown{};  // by PowerUpType
        // The button whose first-time bubble this level opens, if any.
        std::optional<Core::Enums::PowerUpType> instruction;

        bool Shown(Core::Enums::PowerUpType type) const { return shown[Index(type)]; }
    };

    // levelId: the level's own id; daily puzzles show every button and teach nothing.
    static Visibility ForLevel(int levelId, bool isDailyPuzzle, bool isFallingWords);

    enum class Look { Circular, RectangularGreen, RectangularPurple };

    struct Arrangement {
        // Horizontal anchor per PowerUpType; shuffle and reveal share a place.
        std::array<float, kButtonCount> anchorX{};
        Look look = Look::Circular;

        bool IsCircular() const { return look == Look::Circular; }
    };

    // Nothing for a value outside A..D: the footer then keeps the layout it was built with.
    static std::optional<Arrangement> ForVariant(Core::Enums::FooterButtonUiType variant);
    // While some buttons are still locked, the shown ones share the bar evenly (in their order),
    // instead of keeping their places with holes between them; with every place in use the
    // arrangement is kept as it is.
    static Arrangement SpreadShown(Arrangement arrangement, const Visibility& visibility);
};

}  // namespace GameSystem::UI::Footer
