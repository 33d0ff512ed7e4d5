/*
 * Checks that ParseRecord turns JSON text into C++ records and that DumpCompact turns them back
 * into text. The records declared first cover nested lists, optional parts, numbers of several
 * widths, an enum, a map and private fields, and each names its fields once through a macro. The
 * reading tests then look at defaults, at values of the wrong kind and at text that isn't JSON,
 * where the error message and the mapping flag tell the last two apart. The writing tests compare
 * whole strings, so the order of fields and the form of numbers are part of what is fixed here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Json.h"

namespace JsonTestRecords {

// The ids start at -1 rather than 0, so a test can tell a key that was missing from one that was
// read as zero.
struct Letter {
    int wordId = -1;
    int letterId = -1;
    std::string letter = " ";
    int row = 0;
    int col = 0;
};
// The names listed here are both the members and the JSON keys, and their order is the order of
// output. Renaming a member changes the stored format.
VK_JSON_FIELDS(Letter, wordId, letterId, letter, row, col)

struct Board {
    std::vector<Letter> letters;
};
// Stands before Level, which holds a Board, so the mapping of the inner record is known before the
// outer one needs it.
VK_JSON_FIELDS(Board, letters)

struct Level {
    int levelId = 0;
    std::string topic;
    std::vector<std::string> words;
    // A level without a board is valid. An empty optional stays apart from a board that is there
    // but has no letters.
    std::optional<Board> board;
};
VK_JSON_FIELDS(Level, levelId, topic, words, board)

struct LevelData {
    std::vector<Level> levels;
};
VK_JSON_FIELDS(LevelData, levels)

enum class Mechanic { Default = 1, Falling = 2 };

// One field for each kind of value the mapping has to handle. Most defaults differ from zero, so a
// field that was wrongly cleared shows.
struct Settings {
    bool sound = true;
    float volume = 1.0f;
    double scale = 1.0;
    int64_t stamp = 0;
    uint8_t small = 0;
    Mechanic mechanic = Mechanic::Default;
    // Starts non-empty so that a kept default, a stored empty list and a list added to the default
    // give three different results.
    std::vector<int> ids{0};
    std::map<std::string, int> counts;
    std::optional<int> limit;
};
VK_JSON_FIELDS(Settings, sound, volume, scale, stamp, small, mechanic, ids, counts, limit)

// Field order here is not alphabetical, so a sorting writer would show.
struct Player {
    int coins = 240;
    int gems = 0;
    int currentLevelId = 0;
    int currentLevelEnglishId = 0;
    int currentDailyPuzzleId = 0;
    int currentBonusLevelId = 0;
    std::vector<int> availableThemeIds{0};
    int foundExtraLetterCount = 0;
    int extraHintCount = 2;
    int extraShuffleCount = 2;
    int extraRevealCount = 2;
    int wordCount = 0;
    int brainRank = 0;
    int tickets = 0;
    int points = 0;
};
VK_JSON_FIELDS(Player, coins, gems, currentLevelId, currentLevelEnglishId, currentDailyPuzzleId, currentBonusLevelId,
               availableThemeIds, foundExtraLetterCount, extraHintCount, extraShuffleCount, extraRevealCount, wordCount,
               brainRank, tickets, points)

class Sealed {
public:
    int Value() const { return value; }

private:
    int value = 3;
    // The friend form stands inside the class because the mapping has to reach a private member.
    // The public form used for the other records stands outside.
    VK_JSON_FIELDS_FRIEND(Sealed, value)
};

}  // namespace JsonTestRecords

namespace {

using namespace JsonTestRecords;
using Engine::DumpCompact;
using Engine::ParseRecord;
using ::testing::HasSubstr;

// One Level type serves both shapes: plain word lists, and levels with a board of letters. Unknown
// keys are skipped, and a word that occurs twice stays in the list twice.
TEST(JsonRecordTest, ReadsBothLevelFileShapes) {
    auto list = ParseRecord<LevelData>(R"({"levels":[
        {"levelId":0,"topic":"Hayvanlar","words":["kedi","köpek","kedi"]},
        {"levelId":1,"topic":"Renkler","words":[],"unknownKey":{"x":1}}]})");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->levels.size(), 2u);
    EXPECT_EQ(list->levels[0].words, (std::vector<std::string>{"kedi", "köpek", "kedi"}));
    EXPECT_EQ(list->levels[1].topic, "Renkler");
    EXPECT_FALSE(list->levels[0].board.has_value());

    // The second letter leaves out letterId, row and col, to show what a partly filled record
    // becomes.
    auto falling = ParseRecord<Level>(R"({"levelId":7,"topic":"T","words":["AB"],"board":{"letters":[
        {"wordId":0,"letterId":1,"letter":"B","row":0,"col":1},{"wordId":0,"letter":"A"}]}})");
    ASSERT_TRUE(falling.has_value());
    ASSERT_TRUE(falling->board.has_value());
    ASSERT_EQ(falling->board->letters.size(), 2u);
    EXPECT_EQ(falling->board->letters[0].col, 1);
    // Missing keys keep the record's own defaults, not zero.
    EXPECT_EQ(falling->board->letters[1].letterId, -1);
    EXPECT_EQ(falling->board->letters[1].row, 0);

    // An empty list of letters still makes a board, while null leaves the optional empty.
    auto empty = ParseRecord<Level>(R"({"board":{"letters":[]}})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->board.has_value() && empty->board->letters.empty());
    EXPECT_FALSE(ParseRecord<Level>(R"({"board":null})")->board.has_value());
}

TEST(JsonRecordTest, MissingAndNullKeepDefaultsWhereTheKindAllowsIt) {
    // Null counts as missing for a list, a map and an optional. For a plain integer it is an
    // error, as the levelId case in the next test shows.
    auto s = ParseRecord<Settings>(R"({"ids":null,"counts":null,"limit":null})");
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->sound);
    EXPECT_EQ(s->ids, std::vector<int>{0});
    EXPECT_FALSE(s->limit.has_value());

    auto t = ParseRecord<Settings>(
        R"({"sound":false,"volume":3,"scale":0.5,"stamp":-9007199254740993,"small":255,"mechanic":2,"ids":[],)"
        R"("counts":{"a":1},"limit":4})");
    ASSERT_TRUE(t.has_value());
    EXPECT_FALSE(t->sound);
    EXPECT_EQ(t->volume, 3.0f);  // an integer is a fine float
    // This is -(2^53 + 1), which a double can't hold. Reading it by way of a double would give
    // -9007199254740992.
    EXPECT_EQ(t->stamp, -9007199254740993LL);
    // 255 is the largest value of a uint8_t; 256 and -1 are refused in the next test.
    EXPECT_EQ(t->small, 255);
    // Enums are stored as their number, so 2 is Falling, and the name "Falling" as a string is
    // refused.
    EXPECT_EQ(t->mechanic, Mechanic::Falling);
    EXPECT_TRUE(t->ids.empty());  // a stored list replaces the default one
    EXPECT_EQ(t->counts.at("a"), 1);
    EXPECT_EQ(t->limit, 4);
}

// Valid JSON with a value of the wrong kind must give no record at all, set the mapping flag and
// say where the value sits.
TEST(JsonRecordTest, WrongKindsAreMappingErrorsNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* problem;
    };
    // The path is built from keys and zero-based indexes: in the third level, after two empty
    // ones, the second word is 'levels[2].words[1]'. 1.0 is refused for an integer although it is
    // whole. 2147483648 and -2147483649 lie one step outside the range of a 32-bit int.
    const std::vector<Case> cases = {
        {R"({"levels":[{"levelId":1.5}]})", "'levels[0].levelId'", "expected an integer, got a fractional number"},
        {R"({"levels":[{"levelId":1.0}]})", "'levels[0].levelId'", "expected an integer"},
        {R"({"levels":[{"levelId":"1"}]})", "'levels[0].levelId'", "expected an integer, got a string"},
        {R"({"levels":[{"levelId":null}]})", "'levels[0].levelId'", "expected an integer, got null"},
        {R"({"levels":[{"levelId":2147483648}]})", "'levels[0].levelId'", "out of range"},
        {R"({"levels":[{"levelId":-2147483649}]})", "'levels[0].levelId'", "out of range"},
        {R"({"levels":[{"topic":5}]})", "'levels[0].topic'", "expected a string, got an integer"},
        {R"({"levels":[{},{},{"words":["a",3]}]})", "'levels[2].words[1]'", "expected a string"},
        {R"({"levels":[{"words":"kedi"}]})", "'levels[0].words'", "expected an array, got a string"},
        {R"({"levels":[{"board":[]}]})", "'levels[0].board'", "expected an object, got an array"},
        {R"({"levels":[{"board":{"letters":[{},{"row":"2"}]}}]})", "'levels[0].board.letters[1].row'", "an integer"},
        {R"({"levels":{}})", "'levels'", "expected an array, got an object"},
        {R"([])", "", "expected an object, got an array"},
        {R"(null)", "", "expected an object, got null"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Starts as false, so the check passes only if ParseRecord sets it.
        bool mapping = false;
        EXPECT_FALSE(ParseRecord<LevelData>(c.json, &error, &mapping).has_value()) << c.json;
        EXPECT_TRUE(mapping) << c.json;
        EXPECT_THAT(error, HasSubstr(c.field)) << c.json;
        EXPECT_THAT(error, HasSubstr(c.problem)) << c.json;
    }

    // The text is a part of the message, either the problem or the field. 1e300 is a valid double
    // but far above the largest float, about 3.4e38, so it is refused rather than turned into
    // infinity.
    const std::vector<std::pair<const char*, const char*>> settingsCases = {
        {R"({"sound":1})", "expected a boolean, got an integer"},
        {R"({"volume":"loud"})", "expected a number, got a string"},
        {R"({"volume":1e300})", "out of range for a float"},
        {R"({"small":256})", "out of range"},
        {R"({"small":-1})", "out of range"},
        {R"({"mechanic":"Falling"})", "expected an integer"},
        {R"({"counts":{"a":true}})", "'counts.a'"},
        {R"({"limit":"4"})", "'limit'"},
    };
    for (const auto& [json, text] : settingsCases) {
        std::string error;
        bool mapping = false;
        EXPECT_FALSE(ParseRecord<Settings>(json, &error, &mapping).has_value()) << json;
        EXPECT_TRUE(mapping) << json;
        EXPECT_THAT(error, HasSubstr(text)) << json;
    }
}

TEST(JsonRecordTest, UnreadableTextIsAParseErrorNotAMappingError) {
    // The last text begins with a complete object, so the parser must also reject what follows the
    // end of the value.
    for (const char* text : {"", "{", "{\"levels\":[}", "levels", "{\"a\":1} trailing"}) {
        std::string error;
        // Starts as true, the opposite of the expected result, so ParseRecord has to clear the
        // flag and can't just leave it alone.
        bool mapping = true;
        EXPECT_FALSE(ParseRecord<LevelData>(text, &error, &mapping).has_value()) << text;
        EXPECT_FALSE(mapping) << text;
        EXPECT_THAT(error, HasSubstr("parse error")) << text;
    }
}

TEST(JsonRecordTest, CompactOutputFollowsDeclarationOrder) {
    Player player;
    // Two fields are moved off their defaults, so the output has to come from the object and not
    // from a fresh record.
    player.availableThemeIds = {0, 3};
    player.tickets = 5;
    const std::string expected =
        R"({"coins":240,"gems":0,"currentLevelId":0,"currentLevelEnglishId":0,"currentDailyPuzzleId":0,)"
        R"("currentBonusLevelId":0,"availableThemeIds":[0,3],"foundExtraLetterCount":0,"extraHintCount":2,)"
        R"("extraShuffleCount":2,"extraRevealCount":2,"wordCount":0,"brainRank":0,"tickets":5,"points":0})";
    EXPECT_EQ(DumpCompact(player), expected);
    auto back = ParseRecord<Player>(expected);
    ASSERT_TRUE(back.has_value());
    // Reading the text and writing it again must give the same characters, so loading and saving a
    // record doesn't change its stored form.
    EXPECT_EQ(DumpCompact(*back), expected);

    Settings s;
    // As a double, 0.1f is about 0.10000000149. The expected "0.1" holds only if the float is
    // written in its own shortest form.
    s.volume = 0.1f;
    s.mechanic = Mechanic::Falling;
    // The whole number 1.0 keeps its decimal point, an empty map is written as {}, and the unset
    // limit is left out instead of being written as null.
    EXPECT_EQ(DumpCompact(s),
              R"({"sound":true,"volume":0.1,"scale":1.0,"stamp":0,"small":0,"mechanic":2,"ids":[0],"counts":{}})");
    Level level;
    // The braces fill the board's list with one letter, whose five values follow the declaration
    // order of Letter.
    level.board = Board{{Letter{0, 0, "A", 1, 2}}};
    EXPECT_EQ(DumpCompact(level),
              R"({"levelId":0,"topic":"","words":[],"board":{"letters":[{"wordId":0,"letterId":0,"letter":"A",)"
              R"("row":1,"col":2}]}})");
}

TEST(JsonRecordTest, PrivateFieldsThroughTheFriendForm) {
    // The default is 3, so 8 can only come from the text.
    auto sealed = ParseRecord<Sealed>(R"({"value":8})");
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(sealed->Value(), 8);
    EXPECT_EQ(DumpCompact(*sealed), R"({"value":8})");
}

}  // namespace
