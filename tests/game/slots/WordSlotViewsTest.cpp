// The finish-screen effects of the slots, the theme change, the selected-word label and the
// combo badge.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "game/slots/ComboIndicator.h"
#include "game/slots/LetterSlotUI.h"
#include "game/slots/SelectedWordUI.h"
#include "tests/game/slots/SlotsFixture.h"

namespace {

using GameSystem::Slot::UI::ComboIndicator;
using GameSystem::Slot::UI::LetterSlotUI;
using GameSystem::Slot::UI::SelectedWordUI;
using GameSystem::Slot::UI::WordSlotUI;
using SlotsTestSupport::MakeWords;

class WordSlotViewsTest : public SlotsTestSupport::SlotsFixture {
protected:
    // Every word found, as at the end of a level with the brain system.
    void FindAll(const std::vector<std::string>& texts) {
        // Has to be on before the slots are built and the letters land, so that the words end up
        // on their bars.
        brain = true;
        container->Initialize(MakeWords(texts));
        for (size_t id = 0; id < texts.size(); ++id)
            container->SlideSelectedLetterBoxesAnimated(MakeLetterImages(Slot(static_cast<int>(id))->GetLength()),
                                                        static_cast<int>(id), [] {});
        // All flights start in the same frame, so the longest word sets the time: five letters
        // need 0.52 s, and the rest of the second lets the pops end.
        StepSeconds(1.0f);
    }
};

TEST_F(WordSlotViewsTest, SlotsTurnIntoBallsThatFlyOneByOneIntoTheBrain) {
    FindAll({"SU", "ELMA", "ARMUT"});
    std::vector<std::pair<double, int>> arrivals;
    // The handler writes to a local list through a reference. It is registered under this fixture,
    // and the Unsubscribe at the end removes it before that list is gone.
    hub->NotifyOnWordSlotReachedBrainObservers.Subscribe(
        this, [&](int count) { arrivals.emplace_back(Engine::Time::Now(), count); });

    container->TurnWordSlotsIntoCircles();
    StepSeconds(1.0f);
    for (WordSlotUI* slot : container->GetWordSlotList()) {
        // The bar keeps its height of 50 and shrinks in width to match, from about 208 for ARMUT,
        // while its letters fade out completely.
        EXPECT_NEAR(slot->slotBackground->Size().x, 50.0f, 1e-3f);
        EXPECT_NEAR(slot->slotBackground->Size().y, 50.0f, 1e-3f);
        for (LetterSlotUI* place : slot->letterSlotList) EXPECT_EQ(place->fadeGroup->alpha, 0.0f);
    }

    const double start = Engine::Time::Now();
    container->MakeWordSlotsFlyToBrainImage();
    EXPECT_TRUE(Slot(0)->glowParticleEmitter->IsAlive()) << "the glow starts at once";
    // The first slot leaves after 1.5 s and arrives at 2.0 s, so at 1.85 s it is in mid-flight and
    // its trail must be on.
    StepSeconds(1.5f + 0.33f + 0.02f);
    EXPECT_TRUE(Slot(0)->trailObject->ActiveSelf());
    // Brings the clock to 2.85 s, past the last arrival at 1.5 + 0.2 + 0.5 = 2.2 s.
    StepSeconds(1.0f);

    // Each slot in creation order, 0.1 s apart, 0.5 s after its delay; every one tells the total.
    ASSERT_EQ(arrivals.size(), 3u);
    for (size_t i = 0; i < arrivals.size(); ++i) {
        // The three arrivals are due at 2.0, 2.1 and 2.2 s after the start; the tolerance leaves
        // room for a frame's delay.
        EXPECT_NEAR(arrivals[i].first - start, 1.5 + 0.1 * static_cast<double>(i) + 0.5, 0.021);
        EXPECT_EQ(arrivals[i].second, 3);
    }
    for (WordSlotUI* slot : container->GetWordSlotList()) {
        // No target is placed in this test, and the flight ends at the world's origin.
        EXPECT_NEAR(slot->GetNode()->WorldPosition().y, 0.0f, 1e-3f);
        EXPECT_NEAR(slot->GetNode()->WorldPosition().x, 0.0f, 1e-3f);
        EXPECT_FALSE(slot->slotBackground->ActiveSelf());
    }
    hub->NotifyOnWordSlotReachedBrainObservers.Unsubscribe(this);
}

TEST_F(WordSlotViewsTest, BackButtonSwitchesTheFlightEffectsOff) {
    FindAll({"SU", "ELMA"});
    container->MakeWordSlotsFlyToBrainImage();
    // Comes before the first slot leaves at 1.5 s, so the glow that is already running must stop
    // and the trail must not start.
    hub->BackButtonTapped();
    // Two seconds reach past both launches, at 1.5 and 1.6 s, so an effect switched on at launch
    // would be noticed.
    StepSeconds(2.0f);
    for (WordSlotUI* slot : container->GetWordSlotList()) {
        EXPECT_TRUE(slot->effectsShouldBeDisabled);
        EXPECT_FALSE(slot->trailObject->ActiveSelf());
        EXPECT_FALSE(slot->circleSlotParticleEmitter->IsAlive());
        EXPECT_FALSE(slot->glowParticleEmitter->IsAlive());
    }
}

TEST_F(WordSlotViewsTest, SlotsDisappear) {
    FindAll({"SU", "ELMA"});
    container->MakeWordSlotsDisappear();
    StepSeconds(0.2f);
    for (WordSlotUI* slot : container->GetWordSlotList()) EXPECT_EQ(slot->fadeGroup->alpha, 0.0f);
}

TEST_F(WordSlotViewsTest, ThemeChangeGivesEachPlaceTheNewLookForItsState) {
    container->Initialize(MakeWords({"KALEM"}));
    // The hint fills place 0 while place 1 stays empty, which gives one place in each state for
    // the theme change.
    container->FlashSlotForHint(0, 0);
    theme.mainBackgroundSprite = "Sprites/Themes/Night/Face";
    theme.wordSlotColor = Engine::Color::Hex(0x88CCFF);
    hub->LetterBoxThemeChanged();  // the places subscribed when they started
    Step();
    // Sent a second time after a frame, so that places which start and subscribe during that frame
    // hear it too.
    hub->LetterBoxThemeChanged();
    LetterSlotUI* hinted = Slot(0)->letterSlotList[0];
    LetterSlotUI* empty = Slot(0)->letterSlotList[1];
    EXPECT_EQ(hinted->backgroundImage->GetSprite(), "Sprites/Themes/Night/Face");
    EXPECT_TRUE(empty->backgroundImage->GetSprite().empty()) << "an empty place stays empty";
    EXPECT_FALSE(empty->IsFilled());
    // The blue part of 0x88CCFF is FF, which is 1.0. The tint comes from the theme, but the alpha
    // stays the one for empty tiles.
    EXPECT_NEAR(empty->backgroundImage->GetColor().b, 1.0f, 1e-3f);
    EXPECT_NEAR(empty->backgroundImage->GetColor().a, LetterSlotUI::EmptyTileAlpha, 1e-3f);
}

TEST_F(WordSlotViewsTest, SelectedWordLabelFollowsTheSelection) {
    SelectedWordUI* label = SelectedWordUI::Create(Scene(), {0, 205});
    Step();
    // The selection grows, shrinks by a letter, empties and starts again, so the chip must hide on
    // an empty word and come back afterwards.
    const std::vector<std::pair<std::string, bool>> steps = {{"K", true},  {"KA", true}, {"KAL", true},
                                                             {"KA", true}, {"", false},  {"İĞ", true}};
    for (const auto& [word, shown] : steps) {
        hub->SelectedWordChanged(word);
        EXPECT_EQ(label->GetText(), word);
        EXPECT_EQ(label->lipImage->GetNode()->ActiveSelf(), shown) << word;
    }
    // The chip grows with the word.
    hub->SelectedWordChanged("K");
    const float narrow = label->lipImage->GetNode()->Size().x;
    hub->SelectedWordChanged("KALEMLİK");
    EXPECT_GT(label->lipImage->GetNode()->Size().x, narrow);

    label->GetNode()->Destroy();
    // Lets the destruction finish. If the label were still subscribed, the next event would reach
    // a component that no longer exists.
    Step();
    EXPECT_NO_THROW(hub->SelectedWordChanged("X"));
}

TEST_F(WordSlotViewsTest, ComboBadgeShowsTheCounterFromTheSecondWordAndGoesAway) {
    // A count of 1 hides the counter and shows +100; a count of 4 shows x4 and +400.
    for (int count : {1, 4}) {
        SCOPED_TRACE(count);
        ComboIndicator* badge = ComboIndicator::Create(Scene(), {0.0f, 0.0f}, count);
        // The badge destroys itself, so the test follows its node through a Ref; the raw badge
        // pointer must not be used after that.
        Engine::Ref<Engine::Node> node(badge->GetNode());
        EXPECT_EQ(badge->counterImage->ActiveSelf(), count != 1);
        EXPECT_EQ(badge->pointsText->GetText(), "+" + std::to_string(count * 100));
        if (count != 1) {
            EXPECT_EQ(badge->counterText->GetText(), "x4");
        }
        EXPECT_NEAR(node->anchoredPosition.y, 200.0f, 1e-3f) << "jumps up at once";
        StepSeconds(0.2f);
        EXPECT_NEAR(badge->group->alpha, 1.0f, 1e-3f);
        // At 1.0 s the badge is partly faded, so the fade is neither finished nor yet to begin.
        StepSeconds(0.8f);
        EXPECT_GT(badge->group->alpha, 0.0f);
        EXPECT_LT(badge->group->alpha, 1.0f);
        // Now at 1.48 s, just before the end: the node must still exist and be within a unit of
        // its final height of 400. The next 0.1 s passes the end at 1.5 s.
        StepSeconds(0.48f);
        ASSERT_TRUE(node);
        EXPECT_NEAR(node->anchoredPosition.y, 400.0f, 1.0f);
        StepSeconds(0.1f);
        EXPECT_FALSE(node) << "gone after 1.5 s";
    }
}

}  // namespace
