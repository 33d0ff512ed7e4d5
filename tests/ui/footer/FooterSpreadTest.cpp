// The footer's shown buttons share the bar evenly while others are locked.
#include <gtest/gtest.h>

#include "ui/footer/FooterLayout.h"

namespace {

using Core::Enums::FooterButtonUiType;
using GameSystem::UI::Footer::FooterLayout;

TEST(FooterSpreadTest, ShownButtonsShareTheBarUntilEveryPlaceIsInUse) {
    const FooterLayout::Arrangement b = *FooterLayout::ForVariant(FooterButtonUiType::B);
    struct Case {
        const char* name;
        std::array<bool, FooterLayout::kButtonCount> shown;  // dictionary, rewarded, hint, shuffle, reveal
        std::array<float, FooterLayout::kButtonCount> expected;
    };
    const Case cases[] = {
        // Dictionary and hint (level 3): a quarter in from each end of the span 0.125..0.875.
        {"two", {true, false, true, false, false}, {0.3125f, b.anchorX[1], 0.6875f, b.anchorX[3], b.anchorX[4]}},
        {"three", {true, true, true, false, false}, {0.25f, 0.5f, 0.75f, b.anchorX[3], b.anchorX[4]}},
        {"one", {false, false, true, false, false}, {b.anchorX[0], b.anchorX[1], 0.5f, b.anchorX[3], b.anchorX[4]}},
        // Every place in use (shuffle and reveal share one): the variant's own places.
        {"all", {true, true, true, true, false}, b.anchorX},
        {"none", {false, false, false, false, false}, b.anchorX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FooterLayout::Visibility visibility;
        visibility.shown = c.shown;
        const FooterLayout::Arrangement spread = FooterLayout::SpreadShown(b, visibility);
        for (size_t i = 0; i < FooterLayout::kButtonCount; ++i) EXPECT_FLOAT_EQ(spread.anchorX[i], c.expected[i]) << i;
    }
}

}  // namespace
