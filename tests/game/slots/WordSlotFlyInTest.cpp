// A found word's letters flying into its slot: timing, where they come to rest, the finish
// action, hints, the combo variant and the content area's hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Text.h"
#include "game/letterbox/LetterBoxUi.h"
#include "game/slots/LetterSlotUI.h"
#include "tests/game/slots/SlotsFixture.h"
#include "ui/GameContentUI.h"

namespace {

using GameSystem::Slot::UI::LetterSlotUI;
using GameSystem::Slot::UI::WordSlotUI;
using SlotsTestSupport::MakeWords;

// One frame of 0.02 s, which is also the precision with which a callback's time can be measured
// here.
constexpr float kFrame = 1.0f / 50.0f;

class WordSlotFlyInTest : public SlotsTestSupport::SlotsFixture {
protected:
    // Steps frames until the counter moves or the time runs out; the frame time it moved at, or -1.
    float StepUntilCalled(const int& calls, float limit) {
        // The small addition to the limit keeps the last frame in the loop although repeated
        // adding of kFrame rounds.
        for (float t = kFrame; t <= limit + 1e-4f; t += kFrame) {
            runtime->Tick(kFrame);
            // The counter has to be 0 on entry; otherwise the first frame would be reported as the
            // time of the call.
            if (calls > 0) return t;
        }
        return -1.0f;
    }
};

struct FlyInCase {
    const char* word;
    bool brain;
};

// Runs short and long words with the brain system on and off, and checks when the finish comes and
// how the letters rest.
TEST_F(WordSlotFlyInTest, LastLetterLandsAfterStaggerAndFlightAndCallsTheFinishOnce) {
    const std::vector<FlyInCase> cases = {{"AY", false}, {"KALEM", false}, {"KALEM", true}, {"BİLGİSAYAR", true}};
    for (const FlyInCase& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.brain ? " with brain" : " without brain"));
        // Set before Initialize, so the slots and the flight see the same setting.
        brain = c.brain;
        // SU takes id 0 and gets no letters, which makes it the control for the last check of the
        // loop.
        container->Initialize(MakeWords({"SU", c.word}));
        WordSlotUI* slot = Slot(1);
        const int length = slot->GetLength();
        std::vector<Engine::Node*> images = MakeLetterImages(length);
        // A Ref turns empty when its node is destroyed, so a lost picture fails the null check
        // below instead of leaving a dangling pointer.
        std::vector<Engine::Ref<Engine::Node>> refs(images.begin(), images.end());

        int calls = 0;
        container->SlideSelectedLetterBoxesAnimated(images, 1, [&calls] { ++calls; });
        // Letters start 0.03 s apart and fly 0.4 s. That gives 0.43 s for the two letters of AY,
        // 0.52 s for KALEM and 0.67 s for the ten letters of BİLGİSAYAR.
        const float expected = (length - 1) * 0.03f + 0.4f;
        const float calledAt = StepUntilCalled(calls, 2.0f);
        EXPECT_GE(calledAt, expected - 1e-4f) << "never before the last letter lands";
        // The finish can be noticed only at a frame's end, so it may come up to one frame late:
        // 0.43 s is seen at 0.44 s.
        EXPECT_LE(calledAt, expected + kFrame + 1e-4f);
        StepSeconds(1.0f);
        // Checked after another second, so a second call from a later letter or the pop would
        // show.
        EXPECT_EQ(calls, 1);

        const float edge = container->GetLetterEdgeSize();
        for (int i = 0; i < length; ++i) {
            SCOPED_TRACE("letter " + std::to_string(i));
            LetterSlotUI* place = slot->letterSlotList[i];
            Engine::Node* image = refs[i].Get();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Parent(), place->GetNode());
            // Closed up around the middle of the bar with the brain system, else in the middle of the place.
            const float offset = c.brain ? (length - 1) * 5.0f - i * 10.0f : 0.0f;
            // With the brain system five letters get the offsets 20, 10, 0, -10 and -20 within
            // their places. Neighbours so move 10 units closer together, while the middle letter
            // stays where it is.
            EXPECT_NEAR(image->LocalPosition().x, offset, 1e-3f);
            EXPECT_NEAR(image->LocalPosition().y, 0.0f, 1e-3f);
            EXPECT_NEAR(image->Size().x, edge, 1e-3f);
            EXPECT_EQ(image->SortingLayer(), Engine::DrawLayer::Default);
            EXPECT_EQ(image->SortingOrder(), LetterSlotUI::LetterOrder);
            EXPECT_NEAR(place->GetNode()->localScale.x, 1.0f, 1e-4f) << "the pop is over";
            EXPECT_TRUE(place->IsFilled());
            // The bar carries the letters with the brain system; without it each tile fills.
            EXPECT_EQ(place->IsTileShown(), !c.brain);
        }
        // Either way the word stands centred on its slot, where the bar is.
        float sum = 0.0f;
        // Adds each place's position in the slot to its letter's offset in the place. Both run
        // evenly to either side of the middle, so their average is 0 in both variants.
        for (int i = 0; i < length; ++i)
            sum += slot->letterSlotList[i]->GetNode()->anchoredPosition.x + refs[i]->LocalPosition().x;
        EXPECT_NEAR(sum / length, 0.0f, 1e-3f);
        EXPECT_EQ(slot->slotBackgroundGroup->alpha, c.brain ? 1.0f : 0.0f);
        // The other word is untouched.
        EXPECT_FALSE(Slot(0)->letterSlotList[0]->IsFilled());
    }
}

TEST_F(WordSlotFlyInTest, PlacesPopAsTheirLettersLandOneAfterAnother) {
    container->Initialize(MakeWords({"KALEM"}));
    WordSlotUI* slot = Slot(0);
    container->SlideSelectedLetterBoxesAnimated(MakeLetterImages(5), 0, [] {});
    StepSeconds(0.42f);  // letter 0 has landed (0.4 s), letter 4 is still on its way (0.52 s)
    // Letter 0 landed about 0.02 s ago, so its pop is still under way; a later sample would find
    // the scale back at 1.
    EXPECT_GT(slot->letterSlotList[0]->GetNode()->localScale.x, 1.0f);
    EXPECT_NEAR(slot->letterSlotList[4]->GetNode()->localScale.x, 1.0f, 1e-4f);
    EXPECT_FALSE(slot->letterSlotList[4]->IsFilled());
}

TEST_F(WordSlotFlyInTest, FoundWordsFillTheirOwnSlotsWhateverTheOrder) {
    // Slot order is by length (SU, ELMA, ARMUT); the words are found in another order.
    container->Initialize(MakeWords({"ARMUT", "SU", "ELMA"}));
    std::vector<Engine::Node*> armut = MakeLetterImages(5);
    std::vector<Engine::Node*> su = MakeLetterImages(2);
    // The second flight starts while the first is under way. Neither may cancel the other or take
    // over its pictures.
    container->SlideSelectedLetterBoxesAnimated(armut, 0, [] {});
    container->SlideSelectedLetterBoxesAnimated(su, 1, [] {});
    StepSeconds(1.5f);
    // Ids follow the level's order, so id 0 is ARMUT although its slot stands last.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(armut[i]->Parent(), Slot(0)->letterSlotList[i]->GetNode());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(su[i]->Parent(), Slot(1)->letterSlotList[i]->GetNode());
    for (LetterSlotUI* place : Slot(2)->letterSlotList) EXPECT_FALSE(place->IsFilled());
}

TEST_F(WordSlotFlyInTest, HintedLetterShowsAsTextOnAFilledTileUntilTheWordIsFound) {
    // The theme is changed before Initialize, so the places are built and hinted with this colour.
    theme.textColor = Engine::Color::Hex(0x112233);
    for (bool brainOn : {false, true}) {
        SCOPED_TRACE(brainOn ? "with brain" : "without brain");
        brain = brainOn;
        container->Initialize(MakeWords({"KALEM", "SU"}));
        // The arguments are the word's id and the letter's index from 0, so these two hints open A
        // and L of KALEM.
        container->FlashSlotForHint(0, 1);
        container->FlashSlotForHint(0, 2);
        WordSlotUI* slot = Slot(0);
        ASSERT_EQ(slot, container->GetWordSlotList()[1]) << "KALEM is the longer word: second slot";
        for (int i = 0; i < 5; ++i) {
            LetterSlotUI* place = slot->letterSlotList[i];
            const bool hinted = i == 1 || i == 2;
            EXPECT_EQ(place->IsTextShown(), hinted) << i;
            EXPECT_EQ(place->IsFilled(), hinted) << i;
            // An unhinted place shows its tile too, so only IsFilled and IsTextShown tell the two
            // kinds apart.
            EXPECT_TRUE(place->IsTileShown()) << i;
        }
        EXPECT_EQ(slot->letterSlotList[1]->letterText->GetText(), "A");
        EXPECT_EQ(slot->letterSlotList[2]->letterText->GetText(), "L");
        EXPECT_EQ(slot->letterSlotList[1]->letterText->GetColor(), theme.textColor);
        EXPECT_EQ(slot->letterSlotList[1]->backgroundImage->GetSprite(), theme.mainBackgroundSprite);

        // Found: the hint texts go at once, the letter pictures take their places.
        container->SlideSelectedLetterBoxesAnimated(MakeLetterImages(5), 0, [] {});
        // Checked before a frame has passed, so the texts must go within the call itself and not
        // when the letters land.
        EXPECT_FALSE(slot->letterSlotList[1]->IsTextShown());
        StepSeconds(1.5f);
        EXPECT_EQ(slot->letterSlotList[2]->IsTileShown(), !brainOn);
        // A hint for a word already in its slot changes nothing.
        container->FlashSlotForHint(0, 3);
        EXPECT_FALSE(slot->letterSlotList[3]->IsTextShown());
        EXPECT_EQ(slot->letterSlotList[3]->IsTileShown(), !brainOn);
    }
}

TEST_F(WordSlotFlyInTest, FinishComesOnTimeEvenWhenAPictureIsMissing) {
    container->Initialize(MakeWords({"KALEM"}));
    std::vector<Engine::Node*> images = MakeLetterImages(5);
    images[4]->Destroy();
    // The entry is set to null because the destroyed node's pointer must not be used. The list
    // keeps its length, so the other pictures still match their places.
    images[4] = nullptr;
    int calls = 0;
    container->SlideSelectedLetterBoxesAnimated(images, 0, [&calls] { ++calls; });
    const float calledAt = StepUntilCalled(calls, 2.0f);
    // The missing picture is the last one, whose landing would bring the finish. The time is still
    // that of five letters, 0.52 s, give or take a frame.
    EXPECT_NEAR(calledAt, 4 * 0.03f + 0.4f, kFrame + 1e-4f);
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Slot(0)->letterSlotList[4]->IsFilled());
}

TEST_F(WordSlotFlyInTest, ComboVariantLandsAtOnceAndTheExplodingCellKeepsACopy) {
    combo = true;
    container->Initialize(MakeWords({"KOL"}));
    // Real cells are needed here instead of MakeLetterImages, because the test looks at the
    // picture a cell holds after its own has gone to the slot.
    std::vector<GameSystem::UI::LetterBox::LetterBoxUi*> cells;
    std::vector<Engine::Node*> images;
    for (int i = 0; i < 3; ++i) {
        auto* cell = GameSystem::UI::LetterBox::LetterBoxUi::Create(board, 120.0f);
        // Takes single bytes of the word, which works because K, O and L are ASCII; a letter such
        // as Ç would be cut in half.
        cell->Initialize(Core::Models::Letter(std::string(1, "KOL"[i]), 0, i));
        cells.push_back(cell);
        // Keeps the original pictures. After the slide the same getter returns the copy, so the
        // two can be compared.
        images.push_back(cell->GetLetterImage());
    }
    int calls = 0;
    container->SlideSelectedLetterBoxesAnimated(images, 0, [&calls] { ++calls; });
    // No frame has been stepped yet, so both the copy and the move to the slot must happen inside
    // the call.
    for (int i = 0; i < 3; ++i) {
        Engine::Node* copy = cells[i]->GetLetterImage();
        EXPECT_NE(copy, images[i]);
        EXPECT_TRUE(copy->IsChildOf(cells[i]->GetNode()));
        EXPECT_EQ(cells[i]->letterImage->GetSprite(), images[i]->GetComponent<Engine::Image>()->GetSprite());
        EXPECT_EQ(images[i]->Parent(), Slot(0)->letterSlotList[i]->GetNode());
    }
    Step(2);
    EXPECT_EQ(calls, 1) << "within a frame or two";
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(WordSlotFlyInTest, ComboVariantShowsRestoredWordsAsFound) {
    combo = true;
    brain = true;
    auto words = MakeWords({"KALEM", "SU"});
    // The word is marked as solved before Initialize, and no flight follows, so the slot has to
    // show it from the word data alone.
    words[0].isSolved = true;
    container->Initialize(words);
    WordSlotUI* found = Slot(0);
    EXPECT_EQ(found->slotBackgroundGroup->alpha, 1.0f);
    for (int i = 0; i < 5; ++i) {
        LetterSlotUI* place = found->letterSlotList[i];
        EXPECT_TRUE(place->letterImage->Enabled());
        // The same offsets as for letters that flew in: (5 - 1) * 5 - i * 10, from 20 down to -20.
        // A restored word therefore looks like one found in play.
        EXPECT_NEAR(place->letterImage->GetNode()->anchoredPosition.x, 20.0f - i * 10.0f, 1e-3f);
    }
    EXPECT_EQ(Slot(1)->slotBackgroundGroup->alpha, 0.0f);
}

TEST_F(WordSlotFlyInTest, ContentAreaForwardsAndKeepsPlayGoingForAWordWithoutSlot) {
    Engine::Node* content = Engine::Node::Create("GameContent", Scene());
    auto* ui = content->AddComponent<GameContentUI>();
    slotArea->SetParent(content);
    // The content area reaches the container through this reference, which the assertion below
    // confirms before anything is forwarded.
    ui->slotArea = slotArea;
    ASSERT_EQ(ui->SlotContainer(), container);

    ui->GenerateSlots(MakeWords({"ELMA"}));
    int calls = 0;
    ui->GreetCorrectLetterTextList(MakeLetterImages(4), 0, [&calls] { ++calls; });
    // Four letters need 3 * 0.03 + 0.4 = 0.49 s, so 0.6 s is enough for the finish.
    StepSeconds(0.6f);
    EXPECT_EQ(calls, 1);

    // A word the slots do not know: an error in the log, the letters go, and the board still gets
    // its finish action so the level does not hang.
    std::vector<std::string> errors;
    // The sink is shared by the whole process and this lambda holds a reference to a local list.
    // The previous sink has to be put back before the test ends, or later errors would be written
    // to a dead list.
    auto previousSink = Engine::Log::SetSink([&errors](Engine::LogLevel level, std::string_view line) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(line);
    });
    std::vector<Engine::Node*> stray = MakeLetterImages(3);
    // Turns empty once the node is destroyed, which shows that the stray letters were removed.
    Engine::Ref<Engine::Node> strayRef(stray[0]);
    ui->GreetCorrectLetterTextList(stray, 9, [&calls] { ++calls; });
    EXPECT_NO_THROW(ui->FlashSlotForHint(9, 0));
    StepSeconds(0.6f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(strayRef);
    Engine::Log::SetSink(previousSink);
    // One error comes from the word without a slot and one from the hint for it.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
