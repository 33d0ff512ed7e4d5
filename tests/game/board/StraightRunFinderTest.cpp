/*
 * Draws small boards as text, runs StraightRunFinder on their cells and checks which words it
 * finds, in which cells and in which order. Matches hold indices into the cell list, so the
 * helpers turn them into (row, col) places, which stay comparable when the list is reordered. The
 * last test follows a result further, into the log lines and onto a caller's own list of boxes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Printer.h"
#include "game/board/availability/StraightRunFinder.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using Core::Models::Letter;
using Core::Models::Word;
using GameSystem::UI::Board::StraightRunFinder;
using GameSystem::UI::Board::StraightRunResult;
using namespace BoardTestSupport;

// (row, col) of the matched cells in swipe order.
std::vector<std::pair<int, int>> Places(const std::vector<Letter>& cells, const std::vector<std::size_t>& indices) {
    std::vector<std::pair<int, int>> places;
    for (std::size_t i : indices) places.emplace_back(cells[i].row, cells[i].col);
    return places;
}

// The defaulted comparison covers the id and the places in order, so a word found in the right
// cells but read from the wrong end does not count as equal.
struct FoundWord {
    int wordId;
    std::vector<std::pair<int, int>> places;
    bool operator==(const FoundWord&) const = default;
};

std::vector<FoundWord> FindPlaces(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    std::vector<FoundWord> found;
    for (const auto& match : StraightRunFinder::Find(words, cells).words) {
        found.push_back({match.wordId, Places(cells, match.cells)});
    }
    return found;
}

TEST(StraightRunFinderTest, WordsAreFoundInAllFourDirectionsInSwipeOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<std::string> words;
        std::vector<FoundWord> expected;
    };
    // The last string of a picture is row 0 and a dot is an empty place: in {"R", "A", "K"} the K
    // is at (0, 0), so KAR reads upwards. A word that lies twice is listed once, as in "lowest row
    // first". Words in the same run come in word order, so KAR (0) precedes SKAR (1) although SKAR
    // starts further left.
    const std::vector<Case> cases = {
        {"left to right", {"XKARX"}, {"kar"}, {{0, {{0, 1}, {0, 2}, {0, 3}}}}},
        {"right to left", {"RAK.."}, {"kar"}, {{0, {{0, 2}, {0, 1}, {0, 0}}}}},
        {"bottom to top", {"R", "A", "K"}, {"kar"}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}},
        {"top to bottom", {"K.", "A.", "RX"}, {"kar"}, {{0, {{2, 0}, {1, 0}, {0, 0}}}}},
        {"palindrome forward", {"ANA"}, {"ana"}, {{0, {{0, 0}, {0, 1}, {0, 2}}}}},
        {"two-byte letters", {"XÇİĞ"}, {"çiğ"}, {{0, {{0, 1}, {0, 2}, {0, 3}}}}},
        {"row wins over column", {"K..", "A..", "KAR"}, {"kar"}, {{0, {{0, 0}, {0, 1}, {0, 2}}}}},
        {"lowest row first", {"KAR", "KAR"}, {"kar"}, {{0, {{0, 0}, {0, 1}, {0, 2}}}}},
        {"gap breaks the run", {"KA.R"}, {"kar"}, {}},
        {"diagonals do not count", {"..R", ".A.", "K.."}, {"kar"}, {}},
        // Entries come in run order: BUZ lies in row 0, found before KAR in row 1.
        {"run order", {"KAR", "BUZ"}, {"kar", "buz"}, {{1, {{0, 0}, {0, 1}, {0, 2}}}, {0, {{1, 0}, {1, 1}, {1, 2}}}}},
        {"other words' cells count",
         {"SKARS"},
         {"kar", "skar"},
         {{0, {{0, 1}, {0, 2}, {0, 3}}}, {1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}}}},
    };
    for (const Case& c : cases) {
        const auto cells = CellsFromPicture(c.picture);
        EXPECT_EQ(FindPlaces(TurkishWords(c.words), cells), c.expected) << c.name;
    }
}

TEST(StraightRunFinderTest, SolvedWordsAreSkippedAndAStuckBoardFindsNothing) {
    auto words = TurkishWords({"kar", "buz"});
    const auto cells = CellsFromPicture({"B.Z", "KARU"});
    EXPECT_EQ(FindPlaces(words, cells), (std::vector<FoundWord>{{0, {{0, 0}, {0, 1}, {0, 2}}}}));
    // KAR's letters stay on the board, but only BUZ is still looked for. Its B and Z are in row 1
    // with an empty place between them, and the only U is in row 0.
    words[0].isSolved = true;
    EXPECT_TRUE(StraightRunFinder::IsStuck(words, cells)) << "BUZ is broken by the gap in row 1";
}

TEST(StraightRunFinderTest, CellOrderDoesNotChangeWhatIsFound) {
    const auto words = TurkishWords({"ekmek", "su", "çay", "peynir"});
    // ÇAY lies here twice, in row 0 from column 1 and down column 4 from row 4, so a finder that
    // depended on the cell order could switch from one to the other.
    auto cells = CellsFromPicture({"P.....", "E...Ç.", "YS..A.", "NUEKYR", "İEKMEK", "RÇAYİN"});
    const auto expected = FindPlaces(words, cells);
    // Without this, a finder that found nothing would pass the loop below by comparing empty
    // lists.
    ASSERT_EQ(expected.size(), 4u);
    std::mt19937 shuffle(5);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(cells.begin(), cells.end(), shuffle);
        EXPECT_EQ(FindPlaces(words, cells), expected);
    }
}

TEST(StraightRunFinderTest, RunsAndMatchesAreLogged) {
    auto words = TurkishWords({"kar", "ak"});
    auto cells = CellsFromPicture({"K..", "RAK"});
    std::vector<std::string> lines;
    const auto previous = Engine::Printer::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    const StraightRunResult result = StraightRunFinder::FindAndLog(words, cells);
    // Restored before the first ASSERT, which would leave the test early and keep a sink that
    // refers to the local lines vector.
    Engine::Printer::SetSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    // Rows come first from the bottom, RAK and K, then the columns from the left, each read
    // upwards: RK, A, K. Runs of one letter are logged too.
    EXPECT_EQ(lines[0], "LINES: RAK, K, RK, A, K, ");
    EXPECT_EQ(lines[1], "COUNT: 2 - AVAILABLE WORDS: 0:KAR | 1:AK | ");

    // The board maps the indices back onto its own boxes.
    const std::vector<char> boxes = {'k', 'r', 'a', 'q'};
    // The boxes must be in the same order as the cells. AK matched cells 2 and 3, which are the
    // boxes 'a' and 'q'.
    const auto available = StraightRunFinder::ToAvailableWords(result, boxes);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[1].wordId, 1);
    EXPECT_EQ(available[1].ToString([&](char box) { return std::string(1, box); }), "1:aq");
}

}  // namespace
