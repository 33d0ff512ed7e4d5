/*
 * Pins down which levels get a hand-made board and which are generated. The table in Cases() holds
 * the words and expected picture of each fixed board; the first test runs the generator on every
 * entry and compares the outcome token by token, then plays the board to the end. The second test
 * takes one entry and changes the level number, language or word list, expecting a generated board
 * each time. The random source is a shared instance, so both tests seed it before each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Localization::CultureInfo;
using Core::Models::Word;
using GameSystem::UI::Board::GameBoardGenerationCore;
using namespace BoardTestSupport;

// One hand-made board with its input. In the picture a token such as "K 0.5" is letter 5 of word
// 0, and word ids follow the order of fileWords, so reordering the words makes the picture wrong.
struct FixedCase {
    GameLanguage language;
    int levelId;
    std::vector<std::string> fileWords;  // as a level file might spell them
    std::vector<std::string> picture;    // top row first
};

// The second test picks Turkish level 2 by its position, index 2, so new entries must not be put
// before it. The static table also keeps the references handed out valid.
const std::vector<FixedCase>& Cases() {
    static const std::vector<FixedCase> cases = {
        {GameLanguage::Turkish,
         0,
         {"koltuk", "yatak", "sehpa"},
         {"||H 2.2", "||K 0.0", "||O 0.1", "||L 0.2", "||T 0.3", "Y 1.0|A 1.1|U 0.4|T 1.2|A 1.3",
          "A 2.4|P 2.3|K 0.5|E 2.1|S 2.0|K 1.4"}},
        {GameLanguage::Turkish,
         1,
         {"dokuz", "sıfır", "sekiz"},
         {"|||D 0.0", "|||O 0.1", "|||K 0.2", "|||U 0.3", "|S 2.0|E 2.1|K 2.2|İ 2.3|Z 2.4",
          "S 1.0|I 1.1|F 1.2|Z 0.4|I 1.3|R 1.4"}},
        {GameLanguage::Turkish,
         2,
         {"kar", "soğuk", "ocak"},
         {"||O 2.0", "||C 2.1", "||A 2.2||K 0.0", "||K 2.3||A 0.1", "S 1.0|O 1.1|Ğ 1.2|U 1.3|R 0.2|K 1.4"}},
        {GameLanguage::Turkish,
         3,
         {"gitar", "keman", "davul"},
         {"K 1.0", "E 1.1", "M 1.2", "A 1.3|D 2.0|A 2.1|V 2.2|U 2.3|L 2.4", "N 1.4|R 0.4|A 0.3|T 0.2|İ 0.1|G 0.0"}},
        {GameLanguage::Turkish,
         4,
         {"lokum", "reçel", "sabun"},
         {"|||||L 1.4", "||S 2.0|||E 1.3", "||A 2.1|||Ç 1.2", "||B 2.2|||E 1.1", "||U 2.3|||R 1.0",
          "L 0.0|O 0.1|N 2.4|K 0.2|U 0.3|M 0.4"}},
        {GameLanguage::Turkish,
         5,
         {"nişan", "tepsi", "kahve", "çiçek"},
         {"||T 1.0", "||E 1.1||||Ç 3.0", "||P 1.2||||İ 3.1", "||S 1.3||||Ç 3.2", "|K 2.0|A 2.1|H 2.2|V 2.3|E 2.4|E 3.3",
          "N 0.0|İ 0.1|İ 1.4|Ş 0.2|A 0.3|N 0.4|K 3.4"}},
        {GameLanguage::Turkish,
         6,
         {"topuk", "çivi", "diken", "vida"},
         {"T 0.0", "O 0.1||A 3.3", "P 0.2||D 3.2", "U 0.3||İ 3.1", "K 0.4||Ç 1.0|İ 1.1|V 1.2|İ 1.3",
          "D 2.0|İ 2.1|V 3.0|K 2.2|E 2.3|N 2.4"}},
        {GameLanguage::English,
         0,
         {"apple", "mango", "peach"},
         {"||A 2.2", "||A 0.0", "||P 0.1", "||P 0.2", "M 1.0|A 1.1|L 0.3|N 1.2|G 1.3",
          "H 2.4|C 2.3|E 0.4|E 2.1|P 2.0|O 1.4"}},
    };
    return cases;
}

CultureInfo CultureFor(GameLanguage language) {
    return CultureInfo::ForLanguage(language);
}

// Each first level gets its hand-made board, exactly, whatever the random source says, and the
// board can be cleared.
TEST(FixedBoardsTest, FirstLevelsGetTheirBoards) {
    for (const FixedCase& c : Cases()) {
        SCOPED_TRACE("level " + std::to_string(c.levelId) + (c.language == GameLanguage::English ? " EN" : " TR"));
        const auto words = Word::FromLevelWords(c.fileWords, CultureFor(c.language));
        GameBoardGenerationCore core(c.language);
        // A different seed per level; the expected picture takes no account of it, so a board that
        // depended on random draws would show up here.
        Engine::Random::Instance().Seed(static_cast<uint64_t>(c.levelId) + 100);
        core.MakeRun(words, c.levelId);
        EXPECT_EQ(Picture(core.Board()), c.picture) << core.Board().ToString();
        EXPECT_EQ(core.LastRunAttempts(), 1);

        // The board is written into the grid sized from the words.
        core.SetBoardSize(words);
        EXPECT_EQ(core.Board().Width(), core.MaxWidth());
        EXPECT_EQ(core.Board().Height(), core.MaxHeight());

        std::set<int> ids;
        for (const Word& w : words) ids.insert(w.id);
        // Tries the orders in which words can be found. On Turkish level 0, KOLTUK goes first and
        // H falls six rows to row 0, which completes SEHPA from right to left. Removing SEHPA
        // empties column 2, so the right part of YATAK slides over and that word becomes straight
        // too.
        EXPECT_TRUE(CanBeCleared(core.Board().OccupiedCells(), ids));
        EXPECT_EQ(GameBoardGenerationCore::FixedBoardWords(c.language, c.levelId).value().size(), words.size());
    }
}

TEST(FixedBoardsTest, OtherLevelsAndShufflesAreGenerated) {
    const auto& level2 = Cases()[2];
    const auto turkishWords = Word::FromLevelWords(level2.fileWords, CultureInfo::Turkish());
    struct Case {
        const char* name;
        GameLanguage language;
        int specialLevelNumber;
        std::vector<Word> words;
    };
    // The same three words, but "soğuk" now has id 0 and "kar" id 1, so the ids no longer fit the
    // fixed picture.
    std::vector<Word> reordered = Word::FromLevelWords({"soğuk", "kar", "ocak"}, CultureInfo::Turkish());
    // The remaining words keep ids 0 and 2, leaving a gap that generation has to cope with.
    std::vector<Word> partlySolved = {turkishWords[0], turkishWords[2]};  // word 1 already found
    const std::vector<Case> cases = {
        {"shuffle", GameLanguage::Turkish, -1, turkishWords},
        {"English level 2", GameLanguage::English, 2, turkishWords},
        {"Turkish level 7", GameLanguage::Turkish, 7, turkishWords},
        {"words in another order", GameLanguage::Turkish, 2, reordered},
        {"some words solved", GameLanguage::Turkish, 2, partlySolved},
    };
    for (const Case& c : cases) {
        GameBoardGenerationCore core(c.language);
        bool sawOtherBoard = false;
        // A generated board could match the fixed one by chance, so up to 20 seeds are tried and
        // the first different board ends the search. Each board made on the way must still be
        // sound for its words.
        for (uint64_t seed = 1; seed <= 20 && !sawOtherBoard; ++seed) {
            Engine::Random::Instance().Seed(seed);
            core.MakeRun(c.words, c.specialLevelNumber);
            sawOtherBoard = Picture(core.Board()) != level2.picture;
            EXPECT_TRUE(GameBoardGenerationCore::IsSoundBoard(core.Board(), c.words)) << c.name;
        }
        EXPECT_TRUE(sawOtherBoard) << c.name;
    }
    // Both are the first level number past the table for their language: English has only level 0,
    // Turkish levels 0 to 6.
    EXPECT_FALSE(GameBoardGenerationCore::FixedBoardWords(GameLanguage::English, 1).has_value());
    EXPECT_FALSE(GameBoardGenerationCore::FixedBoardWords(GameLanguage::Turkish, 7).has_value());
}

}  // namespace
