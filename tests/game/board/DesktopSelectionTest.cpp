// Selection without a swipe: typed letters and two mouse clicks pick the same straight runs a
// finger would and hand them to the same validator.
#include <gtest/gtest.h>

#include "game/board/KeyboardWordSelector.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using GameSystem::UI::Board::KeyboardWordSelector;

// KAŞIK (word 0) reads left to right in the middle row; ŞIK is also spelled downwards from the
// top row's Ş and reversed (KIŞ) in the bottom row.
const std::vector<std::string> kGrid = {
    "Ş1 A1 Z1 Z1 Z1",
    "K0 A0 Ş0 I0 K0",
    "K1 I1 Ş1 B1 Z1",
};

class DesktopSelectionTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Place({"kaşık", "şazzzkışbz"}, kGrid);
        selector = board->GetComponent<KeyboardWordSelector>();
    }
    void Type(const std::string& text) {
        runtime->GetInput().QueueText(text);
        Step();
    }
    void Key(Engine::Key key, unsigned modifiers = Engine::kModNone) {
        runtime->GetInput().QueueKey(key, modifiers);
        Step();
    }
    void Click(int row, int column) {
        Press(CenterOf(row, column));
        Release();
    }
    std::string SelectedAt() const {
        std::string where;
        for (const auto* box : board->Detector()->SelectedList())
            where += std::to_string(box->GetRow()) + std::to_string(box->GetColumn()) + " ";
        return where;
    }
    KeyboardWordSelector* selector = nullptr;
};

TEST_F(DesktopSelectionTest, TypedLettersWithTurkishCasingFindAndSubmitTheWord) {
    // Lower-case typing, dotless ı included, upper-cases with the Turkish rules.
    Type("kaş");
    EXPECT_EQ(Selected(), "KAŞ");
    EXPECT_EQ(SelectedAt(), "10 11 12 ");
    Type("ık");
    EXPECT_EQ(Selected(), "KAŞIK");
    Key(Engine::Key::Enter);
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_TRUE(selector->TypedLetters().empty());
    EXPECT_EQ(holder->GetWrongAttemptCount(), 0);
}

TEST_F(DesktopSelectionTest, BackspaceTabAndEscapeWorkOnTheTypedRun) {
    Type("ş");
    // One letter: one run per cell, top-left first.
    EXPECT_EQ(SelectedAt(), "20 ");
    Key(Engine::Key::Tab);
    EXPECT_EQ(SelectedAt(), "12 ");
    Type("ı");
    // The run being shown goes on (right) rather than jumping to the top-left Ş going down.
    EXPECT_EQ(SelectedAt(), "12 13 ");
    Type("x");  // no run continues with X: the letter is not taken
    EXPECT_EQ(Selected(), "ŞI");
    Key(Engine::Key::Backspace);
    EXPECT_EQ(SelectedAt(), "12 ");
    Type("ık");
    // ŞIK: right in the middle row, and left in the bottom row (K I Ş read backwards).
    EXPECT_EQ(SelectedAt(), "12 13 14 ");
    Key(Engine::Key::Tab);
    EXPECT_EQ(SelectedAt(), "02 01 00 ");
    Key(Engine::Key::Tab, Engine::kModShift);
    EXPECT_EQ(SelectedAt(), "12 13 14 ");
    EXPECT_TRUE(selector->TakeBackKey());
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(selector->TakeBackKey());
    // ŞIK is no level word: submitting it is a wrong attempt like a swipe of it.
    Type("şık");
    Key(Engine::Key::Enter);
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
}

TEST_F(DesktopSelectionTest, TwoClicksSelectTheRunBetweenThem) {
    // Not in line: the second click starts over from its own cell; on the same cell it lets go.
    Click(0, 0);
    Click(2, 1);
    EXPECT_EQ(SelectedAt(), "21 ");
    Click(2, 1);
    EXPECT_EQ(Selected(), "");

    Click(1, 0);
    // A mouse click keeps its cell and submits nothing yet.
    EXPECT_EQ(Selected(), "K");
    Click(1, 4);
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_EQ(holder->GetWrongAttemptCount(), 0);
}

TEST_F(DesktopSelectionTest, EscapeLetsGoOfAWaitingClickButNotOfLettersADialogCleared) {
    Click(1, 0);
    EXPECT_TRUE(selector->TakeBackKey());
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(selector->TakeBackKey());
    // A dialog opening clears the selection; the letters typed for it no longer hold the key.
    Type("kaş");
    ASSERT_EQ(Selected(), "KAŞ");
    hub->DialogStarted();
    EXPECT_FALSE(selector->TakeBackKey());
}

}  // namespace
