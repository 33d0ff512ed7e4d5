// How the container lays a level's word slots out: capacities, letter edges, rows and centring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/FadeGroup.h"
#include "game/slots/LetterSlotUI.h"
#include "tests/game/slots/SlotsFixture.h"

namespace {

using GameSystem::Slot::UI::LetterSlotUI;
using GameSystem::Slot::UI::MissingSlotReferenceError;
using GameSystem::Slot::UI::WordSlotUI;
using SlotsTestSupport::MakeWords;

// A row reduced to what the cases compare: the word ids from left to right and the number of
// spacers. Where the spacers stand is not recorded; the position checks in the test cover that.
struct RowContent {
    std::vector<int> wordIds;
    int spacers = 0;
    bool operator==(const RowContent&) const = default;
};

// gtest finds this operator when it prints a failed comparison, so a mismatch shows ids and
// spacers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RowContent& row) {
    os << "{ids:";
    for (int id : row.wordIds) os << ' ' << id;
    return os << ", spacers: " << row.spacers << '}';
}

class SlotContainerLayoutTest : public SlotsTestSupport::SlotsFixture {
protected:
    // The live children of row r, left to right.
    std::vector<Engine::Node*> RowChildren(int r) {
        // Nodes already marked for destruction can still hang in a row after a second Initialize.
        // Counting them would mix the old level's slots with the new ones.
        std::vector<Engine::Node*> out;
        Engine::Node* row = container->GetRow(r);
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (!row->Child(i)->IsDestroying()) out.push_back(row->Child(i));
        return out;
    }
    // Reads the container's rows from top to bottom and leaves out empty ones, so a case lists
    // just the rows it expects to be used. A child without a WordSlotUI counts as a spacer.
    std::vector<RowContent> Rows() {
        std::vector<RowContent> rows;
        for (int r = 0; r < GameSystem::Slot::UI::SlotContainerManager::RowCount; ++r) {
            RowContent content;
            for (Engine::Node* child : RowChildren(r)) {
                if (auto* slot = child->GetComponent<WordSlotUI>())
                    content.wordIds.push_back(slot->GetWordId());
                else
                    ++content.spacers;
            }
            if (!content.wordIds.empty() || content.spacers > 0) rows.push_back(content);
        }
        return rows;
    }
};

// One level and the layout it must give. areaWidth stands last with a default, so that a case
// names it only when the width matters.
struct LayoutCase {
    const char* name;
    std::vector<std::string> words;
    float areaHeight;
    int maxLettersInRow;
    float letterEdgeSize;
    std::vector<RowContent> rows;
    float areaWidth = 1000;
};

// The expected edges agree with the smaller of min(width, 900) / capacity and height / 5. An area
// of 1000 by 420 at 18 letters gives min(50, 84) = 50, and a height of 200 gives min(50, 40) = 40.
TEST_F(SlotContainerLayoutTest, RowsCapacitiesAndEdgesFollowTheWordLengths) {
    const std::vector<LayoutCase> cases = {
        // 3 + gap + 3 + gap + 4 + gap + 5 fills 18 exactly: no spacer after the 5; the 6 opens row two.
        {"exactly full row", {"PORTAL", "KOL", "MASAL", "SAZ", "KEDİ"}, 420, 18, 50.0f, {{{1, 3, 4, 2}, 3}, {{0}, 1}}},
        // Equal lengths keep level order.
        {"ties keep level order", {"BBBB", "AAA", "CCCC", "DDD"}, 420, 18, 50.0f, {{{1, 3, 0, 2}, 4}}},
        // Eight nine-letter words would need eight rows at 18: every row takes 22 and the letters shrink.
        {"wide rows",
         std::vector<std::string>(8, "KELEBEKLER"),
         420,
         22,
         900.0f / 22.0f,
         {{{0, 1}, 2}, {{2, 3}, 2}, {{4, 5}, 2}, {{6, 7}, 2}}},
        // A low area limits the letter by its height: a fifth of it.
        {"low area", {"ELMA", "ARMUT"}, 200, 18, 40.0f, {{{0, 1}, 2}}},
        // A narrow area narrows the rows: 720 / 18.
        {"narrow area", {"ELMA", "ARMUT"}, 420, 18, 40.0f, {{{0, 1}, 2}}, 720},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The area gets its size before Initialize, because the letter edge checked below comes
        // from it. The same container serves all cases, so each later one also replaces the slots
        // of the case before.
        slotArea->sizeDelta = {c.areaWidth, c.areaHeight};
        container->Initialize(MakeWords(c.words));
        EXPECT_EQ(container->GetMaxLettersInRow(), c.maxLettersInRow);
        EXPECT_NEAR(container->GetLetterEdgeSize(), c.letterEdgeSize, 1e-3f);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(container->GetWordSlotList().size(), c.words.size());

        const float edge = container->GetLetterEdgeSize();
        // Higher than any real row, so the first row passes the top-to-bottom check.
        float previousRowY = 1e9f;
        for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
            std::vector<Engine::Node*> children = RowChildren(r);
            // Start values beyond any real position, so the first word replaces both.
            float left = 1e9f, right = -1e9f;
            for (size_t i = 0; i < children.size(); ++i) {
                Engine::Node* child = children[i];
                const float width = child->Size().x;
                if (auto* slot = child->GetComponent<WordSlotUI>()) {
                    EXPECT_NEAR(width, edge * slot->GetLength(), 1e-3f);
                    EXPECT_NEAR(child->Size().y, edge, 1e-3f);
                } else {
                    EXPECT_NEAR(width, edge * 0.5f, 1e-3f) << "a spacer is half a letter";
                }
                // Side by side, no overlap.
                if (i > 0) {
                    Engine::Node* before = children[i - 1];
                    // Positions are centres, so the right edge of one child is its x plus half its
                    // width. It has to meet the left edge of the next child.
                    EXPECT_NEAR(before->anchoredPosition.x + before->Size().x * 0.5f,
                                child->anchoredPosition.x - width * 0.5f, 1e-3f);
                }
                // A spacer at the end of a row does not count for centring. The six-letter word
                // alone in row two is 300 wide at an edge of 50 and spans -150 to 150; its spacer
                // follows from 150 to 175.
                const bool closingSpacer = i + 1 == children.size() && !child->GetComponent<WordSlotUI>();
                if (closingSpacer) continue;
                left = std::min(left, child->anchoredPosition.x - width * 0.5f);
                right = std::max(right, child->anchoredPosition.x + width * 0.5f);
            }
            EXPECT_NEAR(left, -right, 1e-3f) << "row " << r << " is centred on its words";
            const float y = container->GetRow(r)->anchoredPosition.y;
            EXPECT_LT(y, previousRowY) << "rows run top to bottom";
            previousRowY = y;
        }
        // The first row hangs from the top of the area; the rows stand evenly apart.
        const float rowTop = container->GetRow(0)->anchoredPosition.y + edge * 0.5f;
        // Rows are placed from the middle of the area, so its top is at half the height: 210 for
        // an area of 420. Adding half an edge to the row's y gives the top of its letters.
        EXPECT_NEAR(rowTop, c.areaHeight * 0.5f - GameSystem::Slot::UI::SlotContainerManager::TopMargin, 1e-3f);
        if (c.rows.size() > 1) {
            // y falls from row to row, so the first minus the second is the positive distance
            // between them.
            EXPECT_NEAR(container->GetRow(0)->anchoredPosition.y - container->GetRow(1)->anchoredPosition.y,
                        edge * GameSystem::Slot::UI::SlotContainerManager::RowPitch, 1e-3f);
        }
        Step();
    }
}

TEST_F(SlotContainerLayoutTest, SlotHoldsOneNamedPlacePerLetterLeftToRight) {
    container->Initialize(MakeWords({"ÇİÇEK", "SU"}));
    WordSlotUI* slot = Slot(0);
    EXPECT_EQ(slot->GetNode()->Name(), "SlotWord (W:0 - ÇİÇEK)");
    ASSERT_EQ(slot->GetLength(), 5);  // letters, not bytes
    const float edge = container->GetLetterEdgeSize();
    const std::vector<std::string> letters = {"Ç", "İ", "Ç", "E", "K"};
    for (int i = 0; i < 5; ++i) {
        LetterSlotUI* place = slot->letterSlotList[i];
        EXPECT_EQ(place->GetLetter(), letters[i]);
        EXPECT_EQ(place->GetLetterId(), i);
        EXPECT_EQ(place->GetWordId(), 0);
        EXPECT_EQ(place->GetNode()->Name(), "SlotLetter (W:0, L:" + std::to_string(i) + ")");
        // Places are measured from the middle of the slot. With an edge of 50 the five centres are
        // -100, -50, 0, 50 and 100.
        EXPECT_NEAR(place->GetNode()->anchoredPosition.x, edge * (i + 0.5f) - edge * 2.5f, 1e-3f);
        EXPECT_FALSE(place->IsFilled());
        EXPECT_FALSE(place->IsTextShown());
    }
    // The bar waits, hidden, for the word to be found: 125/6 units a letter by 25, doubled.
    EXPECT_NEAR(slot->slotBackground->Size().x, 5 * 125.0f / 6.0f * 2.0f, 1e-3f);
    EXPECT_NEAR(slot->slotBackground->Size().y, 50.0f, 1e-3f);
    EXPECT_EQ(slot->slotBackgroundGroup->alpha, 0.0f);
}

// MakeWords numbers each list from 0, so the second level reuses ids 0 and 1 and has no words for
// ids 2 and 3.
TEST_F(SlotContainerLayoutTest, NewLevelReplacesEverySlotAndUnknownWordsHaveNone) {
    container->Initialize(MakeWords({"ELMA", "ARMUT", "KİRAZ", "ÜZÜM"}));
    container->Initialize(MakeWords({"AY", "GÜNEŞ"}));
    Step();
    EXPECT_EQ(Rows(), (std::vector<RowContent>{{{0, 1}, 2}}));
    EXPECT_EQ(Slot(1)->GetWord(), "GÜNEŞ");
    // Id 2 belonged to KİRAZ in the first level, so the throw shows that the old slot can no
    // longer be looked up. Id 7 below was never in use; the hint and the flight must refuse it in
    // the same way as the lookup.
    EXPECT_THROW(container->GetWordSlot(2), MissingSlotReferenceError);
    EXPECT_THROW(container->FlashSlotForHint(7, 0), MissingSlotReferenceError);
    EXPECT_THROW(container->SlideSelectedLetterBoxesAnimated({}, 7, [] {}), MissingSlotReferenceError);
}

TEST_F(SlotContainerLayoutTest, LevelNeedingMoreThanFiveRowsStillGivesEveryWordASlot) {
    // Sixteen five-letter words take six rows even at 22 letters: the fifth row takes the rest.
    container->Initialize(MakeWords(std::vector<std::string>(16, "KALEM")));
    EXPECT_EQ(container->GetMaxLettersInRow(), 22);
    // Rows() drops empty rows, so five entries mean that five rows hold something. Three words fit
    // in a row of 22, which places fifteen; the sixteenth has to join a row that is already full.
    EXPECT_EQ(Rows().size(), 5u);
    // GetWordSlot throws for an id without a slot, so this loop proves that no word was left out.
    for (int id = 0; id < 16; ++id) EXPECT_NO_THROW(container->GetWordSlot(id));
}

}  // namespace
