/*
 * Checks the search beneath StraightRunFinder where its input is unusual: letters that are not one
 * valid UTF-8 character, cells at odd places, and a word list that changes between searches. A
 * held StraightRunSearch is used in two steps, SetWords and then Search, after which Matches gives
 * the result of the latest search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/availability/StraightRunSearch.h"

namespace {

using Core::Localization::CultureInfo;
using Core::Models::Letter;
using Core::Models::Word;
using GameSystem::UI::Board::StraightRunFinder;
using GameSystem::UI::Board::StraightRunSearch;

// Each cell gets the same two ids, 0 and 0, so the searches below can tell cells apart only by
// letter, place and position in the list.
Letter Cell(const std::string& letter, int row, int col) {
    Letter cell(letter, 0, 0);
    cell.row = row;
    cell.col = col;
    return cell;
}

TEST(StraightRunSearchTest, LetterCodeIsOneWellFormedCharacterOrNothing) {
    struct Case {
        std::string letter;
        char32_t code;
    };
    // Ş shows the decoding: 0xC5 carries the bits of 5 and 0x9E those of 0x1E, and 5 * 64 + 30 is
    // 0x15E. U+FFFD is a valid character in its own right and must not be taken for a failure. The
    // last entry's literal is split because "\x9EA" would be read as one hex escape.
    const std::vector<Case> cases = {
        {"A", U'A'},
        {"\xC5\x9E", U'\u015E'},  // Ş
        {"\xEF\xBF\xBD", U'\uFFFD'},
        {"", StraightRunSearch::NoLetter},
        {"AB", StraightRunSearch::NoLetter},
        {"\xC5", StraightRunSearch::NoLetter},  // cut short
        {"\xFF", StraightRunSearch::NoLetter},
        {"\xC0\x80", StraightRunSearch::NoLetter},  // overlong
        {"\xE2\x82\xAC", U'\u20AC'},                // €
        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xE0\x80\xAF", StraightRunSearch::NoLetter},      // overlong
        {"\xED\xA0\x80", StraightRunSearch::NoLetter},      // surrogate
        {"\xF4\x90\x80\x80", StraightRunSearch::NoLetter},  // above U+10FFFF
        {"\xC5\x41", StraightRunSearch::NoLetter},          // no continuation byte
        {"\xC5\x9E"
         "A",
         StraightRunSearch::NoLetter},
    };
    for (const Case& c : cases) EXPECT_EQ(StraightRunSearch::LetterCode(c.letter), c.code) << c.letter;
}

// Places outside the usual grid and two cells on one place are ordered as the place says, never
// dropped.
TEST(StraightRunSearchTest, OddPlacesStillFormRuns) {
    const auto words = Word::FromLevelWords({"cat", "dog"}, CultureInfo::English());
    // X and D share (0, 0). The run keeps them in list order and reads XDOG, so DOG is found in
    // cells 4 to 6. Row -1 sorts before row 0, which puts CAT first.
    const std::vector<Letter> cells = {Cell("C", -1, 0), Cell("A", -1, 1), Cell("T", -1, 2), Cell("X", 0, 0),
                                       Cell("D", 0, 0),  Cell("O", 0, 1),  Cell("G", 0, 2)};
    const auto result = StraightRunFinder::Find(words, cells);
    ASSERT_EQ(result.words.size(), 2u);
    EXPECT_EQ(result.words[0].wordId, 0);
    EXPECT_EQ(result.words[0].cells, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(result.words[1].wordId, 1);
    EXPECT_EQ(result.words[1].cells, (std::vector<std::size_t>{4, 5, 6}));
    EXPECT_EQ(StraightRunFinder::LinesLogText(result).substr(0, 16), "LINES: CAT, XDOG");
}

// A held search follows its word list: a solved word leaves it and a new level's words replace it.
TEST(StraightRunSearchTest, HeldSearchFollowsTheWordList) {
    auto words = Word::FromLevelWords({"ab", "ba", "şu"}, CultureInfo::Turkish());
    const std::vector<Letter> cells = {Cell("A", 0, 0), Cell("B", 0, 1), Cell("Ş", 1, 0), Cell("U", 1, 1)};
    StraightRunSearch search;
    // Captures words by reference and hands the list over before each search, so the changes made
    // below take effect at the next call.
    const auto foundIds = [&] {
        search.SetWords(words);
        search.Search(cells);
        std::vector<int> ids;
        for (const auto& match : search.Matches()) ids.push_back(match.wordId);
        return ids;
    };
    EXPECT_EQ(foundIds(), (std::vector<int>{0, 1, 2}));
    words[0].isSolved = true;
    EXPECT_EQ(foundIds(), (std::vector<int>{1, 2}));
    words = Word::FromLevelWords({"bu", "şa"}, CultureInfo::Turkish());
    // ŞA reads down column 0 and BU up column 1, so the second word of the list is found first.
    EXPECT_EQ(foundIds(), (std::vector<int>{1, 0}));  // the columns A-Ş and B-U
    // The same words and cells gave two matches just above; with true the search reports only one.
    search.Search(cells, true);
    EXPECT_EQ(search.Matches().size(), 1u);
    // A is at (0, 0) and U at (1, 1), so the two touch only diagonally.
    EXPECT_TRUE(StraightRunFinder::IsStuck(Word::FromLevelWords({"au"}, CultureInfo::Turkish()), cells));
}

}  // namespace
