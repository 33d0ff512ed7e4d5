/*
 * Checks the rules of boards whose letters fall when a word is found, and the level checker that
 * reports broken level files. Boards are written as short cell lists, with row 0 at the bottom.
 * Cells turns a list into letters for the rule tests, and LevelText wraps the same letters in JSON
 * for the checker tests, so both work on the same boards. The checker collects issues as it goes,
 * and the tests turn them into text and search it for a fragment. The last test writes real files
 * to a temporary folder to check their numbering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"
#include "engine/storage/Json.h"
#include "game/levelcheck/FallingWordsLevelChecker.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Core::Localization::CultureInfo;
using Core::Models::Letter;
using Core::Models::Word;
using GameSystem::LevelCheck::FallingWordsBoardRules;
using GameSystem::LevelCheck::FallingWordsFolder;
using GameSystem::LevelCheck::FallingWordsLevelChecker;
using GameSystem::LevelCheck::LevelCheckIssue;

// A cell of a fixture board; the letter comes from the word unless a test overrides it.
struct Cell {
    int wordId;
    int letterId;
    int row;
    int col;
    std::string letter = "";
};

// Builds the board in list order and checks nothing, so a test can describe a broken board: two
// letters in one cell, a gap under a letter, or an id used twice.
std::vector<Letter> Cells(const std::vector<std::string>& words, const std::vector<Cell>& cells) {
    std::vector<Letter> board;
    for (const Cell& c : cells) {
        std::string letter = c.letter;
        // The word is split into letters under Turkish rules, so letterId counts letters and not
        // bytes: cell {1, 0, 0, 1} of the good level becomes İ. Both ids are used as indexes
        // without a check. A cell with a word id outside the list must therefore bring its own
        // letter, as {2, 0, 2, 2, "K"} does below.
        if (letter.empty()) letter = Word(c.wordId, words[c.wordId], CultureInfo::Turkish()).Letters()[c.letterId];
        Letter cell(letter, c.wordId, c.letterId);
        cell.row = c.row;
        cell.col = c.col;
        board.push_back(cell);
    }
    return board;
}

// Writes a level whose ids, words and cells come from the arguments. The optional edit runs last,
// on the finished JSON, so it can remove a required key or add an unknown one.
std::string LevelText(int levelId, const std::vector<std::string>& words, const std::vector<Cell>& cells,
                      const std::function<void(Engine::OrderedJson&)>& edit = {}) {
    Engine::OrderedJson json;
    json["levelId"] = levelId;
    json["topic"] = "Deneme";
    json["words"] = words;
    Engine::OrderedJson letters = Engine::OrderedJson::array();
    for (const Letter& l : Cells(words, cells)) {
        letters.push_back(
            {{"wordId", l.wordId}, {"letterId", l.letterId}, {"letter", l.letter}, {"row", l.row}, {"col", l.col}});
    }
    json["board"]["letters"] = letters;
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (edit) edit(json);
    return json.dump(2);
}

std::vector<std::string> Messages(const FallingWordsLevelChecker& checker) {
    std::vector<std::string> messages;
    for (const LevelCheckIssue& issue : checker.Issues()) messages.push_back(issue.ToString());
    return messages;
}

// Searching for a part of the message lets a case name the broken rule without repeating the rest
// of the text.
bool AnyContains(const std::vector<std::string>& messages, const std::string& fragment) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
}

// KAR stands in column 0; İPEK bends: İ P along the bottom, then up column 2. Each word keeps to
// its own columns, so finding one never moves the other.
const std::vector<std::string> GoodWords = {"KAR", "İPEK"};
// The order matters to the cases that replace one cell by index: 1 is the A of KAR, 3 is the İ and
// 6 is the K on top of İPEK. The K is also the last entry, which the missing-letter case drops.
const std::vector<Cell> GoodCells = {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}, {1, 0, 0, 1},
                                     {1, 1, 0, 2}, {1, 2, 1, 2}, {1, 3, 2, 2}};

// AB stands in column 0 under the C of CDEF, which bends over into column 1 and down. Finding AB
// first drops C to the bottom, away from D: nothing is left to swipe. Finding CDEF first is fine.
const std::vector<std::string> TrapWords = {"AB", "CDEF"};
// With AB gone, C falls from row 2 to row 0 of column 0, while D stays at row 2 of column 1. C
// then lies beside F, and no path spells CDEF.
const std::vector<Cell> TrapCells = {{0, 0, 0, 0}, {0, 1, 1, 0}, {1, 0, 2, 0},
                                     {1, 1, 2, 1}, {1, 2, 1, 1}, {1, 3, 0, 1}};

TEST(FallingWordsBoardRulesTest, FoundWordLetsTheCellsAboveFallInTheirOwnColumnOnly) {
    // Column 0: A B (word 0) under X (word 1); column 1: Y (word 1) under Z (word 2); column 2: W.
    const std::vector<std::string> words = {"AB", "XY", "ZW"};
    const auto board =
        Cells(words, {{0, 0, 0, 0}, {0, 1, 1, 0}, {1, 0, 2, 0}, {1, 1, 0, 1}, {2, 0, 1, 1}, {2, 1, 0, 2}});

    const auto afterAb = FallingWordsBoardRules::RemoveWord(board, 0);
    // Six cells less the two of AB. The assertion ends the test before the lookups below if the
    // count is wrong.
    ASSERT_EQ(afterAb.size(), 4u);
    // Expects the letter to be on the board, since the search result is used without a check. It
    // returns the first match, so the boards here use each letter once.
    const auto at = [](const std::vector<Letter>& cells, const std::string& letter) {
        const auto it = std::find_if(cells.begin(), cells.end(), [&](const Letter& l) { return l.letter == letter; });
        return std::make_pair(it->row, it->col);
    };
    EXPECT_EQ(at(afterAb, "X"), std::make_pair(0, 0));  // fell by the two cells below it
    EXPECT_EQ(at(afterAb, "Z"), std::make_pair(1, 1));  // other columns stay

    // Emptying column 1 closes nothing up: W keeps its column.
    const auto afterXy = FallingWordsBoardRules::RemoveWord(afterAb, 1);
    // Z rested on Y, the only cell of word 1 in its column, so it drops one row.
    EXPECT_EQ(at(afterXy, "Z"), std::make_pair(0, 1));
    EXPECT_EQ(at(afterXy, "W"), std::make_pair(0, 2));
}

TEST(FallingWordsBoardRulesTest, PlayerSwipesAnyPathOfTheWordsOwnCellsThatSpellsIt) {
    struct Case {
        const char* name;
        std::string word;
        std::vector<Cell> cells;
        bool swipeable;
    };
    const std::vector<Case> cases = {
        {"straight up", "KAR", {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}}, true},
        {"bent", "KAR", {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 1, 1}}, true},
        {"broken by a diagonal", "KAR", {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 1, 2}}, false},
        // The letter order jumps, but the two N cells can be taken the other way round.
        {"repeated letters swapped", "ANNA", {{0, 0, 0, 0}, {0, 2, 0, 1}, {0, 1, 0, 2}, {0, 3, 0, 3}}, true},
        {"a letter missing", "KAR", {{0, 0, 0, 0}, {0, 1, 1, 0}}, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> words = {c.word};
        const auto board = Cells(words, c.cells);
        // The word is given id 0 to match the cells, because only the word's own cells may form
        // the path.
        EXPECT_EQ(FallingWordsBoardRules::CanPlayerSwipe(board, Word(0, c.word, CultureInfo::Turkish())), c.swipeable)
            << c.name;
    }
}

TEST(FallingWordsBoardRulesTest, EveryOrderIsPlayedAndTheStuckOneIsReported) {
    const CultureInfo turkish = CultureInfo::Turkish();

    const auto good =
        FallingWordsBoardRules::PlayEveryOrder(Word::FromLevelWords(GoodWords, turkish), Cells(GoodWords, GoodCells));
    EXPECT_TRUE(good.neverStuck);
    EXPECT_TRUE(good.exhaustive);
    // States are sets of found words, not orders: both orders of the two words end in the same
    // set, so two words give 2 x 2 = 4 states and not more.
    EXPECT_EQ(good.statesSeen, 4);  // every set of found words: none, KAR, İPEK, both

    const auto trap =
        FallingWordsBoardRules::PlayEveryOrder(Word::FromLevelWords(TrapWords, turkish), Cells(TrapWords, TrapCells));
    EXPECT_FALSE(trap.neverStuck);
    // The result lists word ids: AB (0) was found and CDEF (1) can no longer be swiped. The other
    // order works, so one bad order is enough to fail the board.
    EXPECT_EQ(trap.foundBeforeStuck, std::vector<int>{0});
    EXPECT_EQ(trap.leftWhenStuck, std::vector<int>{1});
}

TEST(FallingWordsLevelCheckTest, GoodLevelPassesAndEachBrokenRuleIsNamed) {
    {
        // The level text is handed over directly, so the root folder doesn't have to exist.
        FallingWordsLevelChecker checker("/nonexistent");
        checker.CheckLevelText("FallingWordsLevel3.json", LevelText(3, GoodWords, GoodCells), 3);
        EXPECT_EQ(checker.ErrorCount(), 0) << ::testing::PrintToString(Messages(checker));
    }

    // Each change starts from a fresh copy of the good level, which passes without errors, so the
    // replaced cell is what breaks the rule.
    const auto withCell = [](std::size_t index, Cell replacement) {
        std::vector<Cell> cells = GoodCells;
        cells[index] = replacement;
        return cells;
    };
    std::vector<Cell> extraCell = GoodCells;
    // A second K for İPEK, placed on row 3 of column 0. It rests on KAR, which fills rows 0 to 2,
    // so it doesn't float.
    extraCell.push_back({1, 3, 3, 0});
    struct Case {
        const char* name;
        std::string text;
        int fileId;
        std::string fragment;
    };
    // Moving the K from row 2 to row 3 leaves a gap under it, so it floats; moving it to row 2 of
    // column 0 lands it on the R of KAR. The case with a broken path fills the same cells as the
    // good level and only swaps P and E, so nothing floats or overlaps. The missing letter is the
    // topmost of its column for the same reason.
    const std::vector<Case> cases = {
        {"floating letter", LevelText(0, GoodWords, withCell(6, {1, 3, 3, 2})), 0, "floats"},
        // İPEK's P sits on its E, diagonally up from the İ.
        {"word not a path",
         LevelText(0, GoodWords,
                   {GoodCells[0], GoodCells[1], GoodCells[2], {1, 0, 0, 1}, {1, 1, 1, 2}, {1, 2, 0, 2}, {1, 3, 2, 2}}),
         0, "word İPEK: is not a path of neighbouring cells"},
        {"stuck board", LevelText(0, TrapWords, TrapCells), 0,
         "gets stuck after finding AB: no word can be swiped while CDEF remain"},
        {"two letters in one cell", LevelText(0, GoodWords, withCell(6, {1, 3, 2, 0})), 0,
         "a second letter in the same cell"},
        {"letter not upper case", LevelText(0, GoodWords, withCell(3, {1, 0, 0, 1, "i"})), 0,
         "\"i\" is not one upper-case letter"},
        {"word not upper case", LevelText(0, {"KAR", "ipek"}, GoodCells), 0, "word ipek: must be upper-case letters"},
        {"wrong letter", LevelText(0, GoodWords, withCell(1, {0, 1, 1, 0, "E"})), 0,
         "holds \"E\" but letter 1 of the word is \"A\""},
        {"letter missing", LevelText(0, GoodWords, {GoodCells.begin(), GoodCells.end() - 1}), 0,
         "letter 3 is not on the board"},
        {"letter twice", LevelText(0, GoodWords, extraCell), 0, "letter 3 of the word is on the board twice"},
        {"unknown word id", LevelText(0, GoodWords, withCell(6, {2, 0, 2, 2, "K"})), 0,
         "wordId 2 is not a word of the level"},
        {"id differs from the file name", LevelText(4, GoodWords, GoodCells), 5, "has levelId 4; its file name says 5"},
        {"no board", LevelText(0, GoodWords, GoodCells, [](auto& j) { j.erase("board"); }), 0, "has no \"board\" key"},
        {"unknown key", LevelText(0, GoodWords, GoodCells, [](auto& j) { j["hint"] = 1; }), 0, "unknown key \"hint\""},
        {"not JSON", "{\"levelId\": 0,", 0, "is not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new checker for each case keeps the issues of one level from satisfying the fragment
        // of the next.
        FallingWordsLevelChecker checker("/nonexistent");
        // The id expected from the file name is passed separately; the name given here carries no
        // number. The mismatch case passes 5 for a text that says 4.
        checker.CheckLevelText("FallingWordsLevel.json", c.text, c.fileId);
        const auto messages = Messages(checker);
        // Only the named issue has to be present. A broken level may raise others too, so their
        // number isn't checked.
        EXPECT_TRUE(AnyContains(messages, c.fragment)) << c.name << ": " << ::testing::PrintToString(messages);
    }
}

TEST(FallingWordsLevelCheckTest, FolderMustHoldOnlyLevelFilesNumberedWithoutGaps) {
    Engine::Testing::TempFolder root;
    const FallingWordsFolder folder{"Data/LevelData/FallingWordsMechanics/FWLevels", "FallingWordsLevel"};
    // Opening an output file doesn't create its parent folders, so they must exist first.
    std::filesystem::create_directories(root / folder.folder);
    for (int id : {0, 2}) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the checker reads it. Each text carries the same id as its file name,
        // which leaves the numbering as the only fault among the level files.
        std::ofstream(root / (folder.folder + "/FallingWordsLevel" + std::to_string(id) + ".json"))
            << LevelText(id, GoodWords, GoodCells);
    }
    std::ofstream(root / (folder.folder + "/notes.txt")) << "draft";

    FallingWordsLevelChecker checker(root.Path());
    checker.CheckFolder(folder);
    const auto messages = Messages(checker);
    // One error for the gap at 1 and one for the stray text file; the two levels themselves add
    // none.
    EXPECT_EQ(checker.ErrorCount(), 2) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyContains(messages, "FallingWordsLevel1.json is missing")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyContains(messages, "notes.txt: is not a level file")) << ::testing::PrintToString(messages);
    ASSERT_EQ(checker.Summaries().size(), 1u);
    // Counts the level files present, 0 and 2, and not the range of their numbers, which would
    // give 3.
    EXPECT_EQ(checker.Summaries()[0].levels, 2);

    // A folder that doesn't exist is reported as an issue, so a wrong path can't pass as a folder
    // without errors.
    FallingWordsLevelChecker missing(root.Path());
    missing.CheckFolder({"Data/LevelData/FallingWordsMechanicsV3/FWLevelsB", "FallingWordsLevel"});
    EXPECT_TRUE(AnyContains(Messages(missing), "folder not found"));
}

}  // namespace
