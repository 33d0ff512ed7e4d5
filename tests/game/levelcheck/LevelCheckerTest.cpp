/*
 * Builds small level files in memory, breaks them in one place at a time, and checks what
 * LevelChecker reports about them. ValidLevels makes a level list that should yield no findings, a
 * test edits it, ToText turns it into JSON, and the checker's issues, summaries and summary text
 * are compared with the expected ones. The fixture class gives the checker an asset folder holding
 * a dictionary, to which tests add level files, allow-lists and block lists. Tests feed a single
 * text through Check, or write the shipped files first and then call CheckShippedFiles. The last
 * test runs on the real assets folder instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/dictionary/DictionaryIndex.h"
#include "core/localization/CultureInfo.h"
#include "core/models/LevelData.h"
#include "engine/storage/Json.h"
#include "game/levelcheck/LevelChecker.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Core::Localization::CultureInfo;
using Core::Logic::DictionaryIndex;
using Core::Models::Level;
using Core::Models::LevelData;
using GameSystem::LevelCheck::IssueSeverity;
using GameSystem::LevelCheck::LevelChecker;
using GameSystem::LevelCheck::LevelCheckIssue;
using GameSystem::LevelCheck::LevelCheckOptions;
using GameSystem::LevelCheck::LevelFileKind;
using GameSystem::LevelCheck::LevelFileRules;

// Four-letter words that exist only in the fixture dictionary; no two are equal and none holds
// another, so a fixture level breaks no rule until a test makes it.
std::string SyntheticWord(int n) {
    // Reads n as a mixed-radix number with digits of base 18, 5, 18 and 5, lowest first, so the
    // words stay distinct for n from 0 to 8099 and repeat after that. For example, n = 2000 gives
    // the digits 2, 1, 4, 1 and the word DEGE. Since consonants and vowels alternate and the
    // length is fixed, one word can hold another only by being equal to it. A negative n would
    // index outside the strings.
    static const std::string consonants = "BCDFGHJKLMNPRSTVYZ";
    static const std::string vowels = "AEIOU";
    std::string word;
    word += consonants[n % 18];
    word += vowels[(n / 18) % 5];
    word += consonants[(n / 90) % 18];
    word += vowels[(n / 1620) % 5];
    return word;
}

// Words the tests put into levels on top of the synthetic ones; all are in the fixture dictionary.
const std::vector<std::string> ExtraWords = {"BAL", "BALIK", "QAKA", "QUIZ", "ŞINAV"};

// The index is the level id, and the order inside a row counts too, because a fixed board is
// checked word by word against what is drawn for it. Rows 5 and 6 have four words although levels
// 0-9 otherwise take three; the valid fixtures still expect no finding for them.
const std::vector<std::vector<std::string>> TurkishFixedWords = {
    {"KOLTUK", "YATAK", "SEHPA"},       {"DOKUZ", "SIFIR", "SEKİZ"}, {"KAR", "SOĞUK", "OCAK"},
    {"GİTAR", "KEMAN", "DAVUL"},        {"LOKUM", "REÇEL", "SABUN"}, {"NİŞAN", "TEPSİ", "KAHVE", "ÇİÇEK"},
    {"TOPUK", "ÇİVİ", "DİKEN", "VİDA"},
};

// A valid file of `count` levels of the given kind: the fixed boards' words where they belong,
// then the fewest synthetic words each level's band allows, every topic different.
std::vector<Level> ValidLevels(LevelFileKind kind, int count, int firstWord = 0) {
    std::vector<Level> levels;
    // Advances only when a synthetic word is handed out, so the fixed boards use up no numbers: in
    // a Turkish normal file level 7 starts at firstWord and level 14 at firstWord + 21. Two files
    // built from firstWord values far enough apart share no synthetic words, which the tests on
    // shipped files rely on.
    int next = firstWord;
    for (int id = 0; id < count; ++id) {
        Level level;
        level.levelId = id;
        level.topic = "Konu " + std::to_string(id);
        if (kind == LevelFileKind::TurkishNormal && id < static_cast<int>(TurkishFixedWords.size())) {
            level.words = TurkishFixedWords[id];
        } else if (kind == LevelFileKind::EnglishNormal && id == 0) {
            level.words = {"APPLE", "MANGO", "PEACH"};
        } else {
            // The limits mirror the word count bands the checker enforces, so a change to those
            // bands has to be made here as well, or the valid fixtures stop being valid. Daily
            // levels take five words whatever their id.
            const int words = kind == LevelFileKind::TurkishDaily ? 5
                              : id < 30                           ? 3
                              : id < 100                          ? 4
                              : id < 220                          ? 5
                              : id < 450                          ? 6
                                                                  : 7;
            for (int k = 0; k < words; ++k) level.words.push_back(SyntheticWord(next++));
        }
        levels.push_back(level);
    }
    return levels;
}

// Word k of a valid fixture level, before a test changes it.
std::string WordOf(LevelFileKind kind, int level, int k) {
    // Building only level + 1 levels is enough, because words are handed out in id order and a
    // longer file starts with the same levels. WordOf(TurkishNormal, 8, 0) is synthetic word 3,
    // FABA, in a file of any length above 8. It assumes firstWord 0.
    return ValidLevels(kind, level + 1)[level].words[k];
}

std::string ToText(const std::vector<Level>& levels) {
    // Goes through the engine's own writer, so the text has the keys and value types of the level
    // records. Shapes the records cannot express are made later, by editing the JSON.
    LevelData data;
    data.levels = levels;
    return Engine::WriteJson(data).dump(2);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Replaces an existing file, which the dictionary index test needs when it writes two indexes
    // in turn to one path. Binary mode keeps the bytes as given, so no line ending is changed on
    // any platform, and the temporary stream is closed at the end of the statement, before a
    // checker reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

// An asset folder with a dictionary that knows every fixture word, and the given allow-lists.
class LevelCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One lower-case word per line. The 3000 synthetic words leave room above the highest
        // number a test uses, 2514 in the daily file of the block list test; a fixture that goes
        // past 2999 would fail with dictionary errors that have nothing to do with its rule.
        // GoogleTest makes a new fixture object for each test, so whatever one test writes or
        // removes here does not reach the next.
        std::string dictionary;
        const CultureInfo turkish = CultureInfo::Turkish();
        const CultureInfo english = CultureInfo::English();
        // One list for both languages, as the game's is: synthetic words with an I in both forms.
        for (int n = 0; n < 3000; ++n) {
            dictionary += turkish.ToLower(SyntheticWord(n)) + "\n";
            dictionary += english.ToLower(SyntheticWord(n)) + "\n";
        }
        for (const auto& words : TurkishFixedWords) {
            for (const std::string& word : words) dictionary += turkish.ToLower(word) + "\n";
        }
        for (const std::string& word : ExtraWords) dictionary += turkish.ToLower(word) + "\n";
        dictionary += "apple\nmango\npeach\n";
        WriteFile(folder / "Data/TDK/tdk", dictionary);
    }

    std::filesystem::path Root() const { return folder.Path(); }

    void WriteAllowList(const std::string& name, const std::string& text) {
        // Allow-lists lie one folder above the level files that WriteShipped writes.
        WriteFile(folder / ("Data/LevelData/" + name), text);
    }

    void WriteShipped(LevelFileKind kind, const std::string& text) {
        WriteFile(folder / ("Data/LevelData/DefaultMechanics/" + LevelFileRules::For(kind).fileName), text);
    }

    // Checks one file's text with the stuck-board runs off (they have their own tests).
    LevelChecker Check(LevelFileKind kind, const std::string& text, LevelCheckOptions options = NoRuns()) {
        // The text is handed over directly, so no level file has to exist in the folder; only the
        // dictionary and the lists are read from there. The name passed is the shipped one for
        // that kind, and the findings carry it as their file.
        LevelChecker checker(Root(), options);
        checker.CheckText(LevelFileRules::For(kind).fileName, text, kind);
        return checker;
    }

    static LevelCheckOptions NoRuns() {
        // Must stay static, since it serves as the default argument of Check and a default
        // argument cannot use a member of the current object. With zero runs no boards are
        // generated, so findings about stuck boards cannot mix with those of the rule under test.
        LevelCheckOptions options;
        options.runs = 0;
        return options;
    }

    static std::string Describe(const std::vector<LevelCheckIssue>& issues) {
        std::string text;
        // Used as the message of failed expectations, so that a failure lists the findings instead
        // of only a count.
        for (const LevelCheckIssue& issue : issues) text += issue.ToString() + "\n";
        return text;
    }

    Engine::Testing::TempFolder folder;
};

TEST_F(LevelCheckerTest, ValidFixturesOfEveryKindHaveNoFindings) {
    for (const LevelFileKind kind :
         {LevelFileKind::TurkishNormal, LevelFileKind::EnglishNormal, LevelFileKind::TurkishDaily}) {
        // 230 levels reach past the ids 30, 100 and 220, where the number of words changes, so
        // four of the five word counts in ValidLevels are covered here. The step at 450 has its
        // own test further down.
        const LevelChecker checker = Check(kind, ToText(ValidLevels(kind, 230)));
        EXPECT_TRUE(checker.Issues().empty()) << Describe(checker.Issues());
        ASSERT_EQ(checker.Summaries().size(), 1u);
        EXPECT_TRUE(checker.Summaries()[0].loaded);
        EXPECT_EQ(checker.Summaries()[0].levelCount, 230);
    }
}

// The list is read as the game reads it: through the index beside it when that index was made for
// this text, never through one made for another; without a list, one error instead of one per word.
TEST_F(LevelCheckerTest, DictionaryIsReadThroughTheGamesIndexedList) {
    const std::filesystem::path list = folder / "Data/TDK/tdk";
    std::ifstream in(list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string levels = ToText(ValidLevels(LevelFileKind::TurkishNormal, 30));
    // The second text is wrapped in std::string so that both pairs have the same type; the braced
    // list could not be deduced otherwise. The index of the other list knows only apple and mango,
    // so if the checker trusted it, the fixture's Turkish words would be reported as missing.
    for (const auto& [name, indexedText] :
         {std::pair{"index of this list", text}, std::pair{"index of another list", std::string("apple\nmango\n")}}) {
        WriteFile(folder / "Data/TDK/tdk.index", DictionaryIndex::Build(indexedText).Serialize(indexedText));
        const LevelChecker checker = Check(LevelFileKind::TurkishNormal, levels);
        EXPECT_TRUE(checker.Issues().empty()) << name << "\n" << Describe(checker.Issues());
    }

    // The index file from the last round stays behind, so this also shows that an index without
    // its list does not count as a dictionary. The 30 levels hold 92 words, and a checker that
    // went on looking them up would report far more than the single error expected.
    std::filesystem::remove(list);
    const LevelChecker checker = Check(LevelFileKind::TurkishNormal, levels);
    ASSERT_EQ(checker.Issues().size(), 1u) << Describe(checker.Issues());
    EXPECT_EQ(checker.Issues()[0].file, "Data/TDK/tdk");
    EXPECT_NE(checker.Issues()[0].message.find("cannot read the dictionary"), std::string::npos)
        << checker.Issues()[0].message;
}

// One edit to an otherwise valid file, and the finding it must cause. The edit runs on the level
// records before they become text, so it can only make changes the records can hold; damage to the
// JSON itself belongs in ShapeCase.
struct BrokenRuleCase {
    const char* name;
    LevelFileKind kind;
    std::function<void(std::vector<Level>&)> breakLevels;
    int level;             // where the finding must be
    std::string word;      // the word it must name, "" for the level as a whole
    std::string fragment;  // part of its message
};

TEST_F(LevelCheckerTest, EachBrokenRuleIsAnErrorNamingFileLevelAndWord) {
    constexpr auto TR = LevelFileKind::TurkishNormal;
    constexpr auto EN = LevelFileKind::EnglishNormal;
    constexpr auto DAILY = LevelFileKind::TurkishDaily;
    // Turkish cases meant for an ordinary level use level 7 or higher, because levels 0 to 6 are
    // fixed boards and changing their words would raise the fixed board finding as well. A case
    // may cause several findings, as long as they all sit on its own level and one of them
    // matches.
    const std::vector<BrokenRuleCase> cases = {
        {"id not its position", TR, [](auto& l) { l[8].levelId = 9; }, 8, "", "levelId is 9"},
        {"letter outside the alphabet", TR, [](auto& l) { l[7].words[1] = "KAFÉ"; }, 7, "KAFÉ",
         "outside the game's 32-letter alphabet"},
        {"combining dot instead of İ", TR, [](auto& l) { l[7].words[1] = "KEDI\u0307"; }, 7, "KEDI\u0307",
         "a combining mark"},
        {"English letter in a Turkish file", TR, [](auto& l) { l[7].words[1] = "QAKA"; }, 7, "QAKA", "Q, W or X"},
        {"word twice in a level", TR, [](auto& l) { l[8].words[2] = l[8].words[0]; }, 8, WordOf(TR, 8, 0),
         "appears twice"},
        {"word inside another", TR,
         [](auto& l) {
             // BAL and BALIK are both in the dictionary, and three words is what the band takes,
             // so containment is what is left to report. Number 2000 is free: the 230 Turkish
             // levels use synthetic words 0 to 1008 only, and a lower number could be reported as
             // a repeat.
             l[8].words = {"BAL", "BALIK", SyntheticWord(2000)};
         },
         8, "BAL", "contained in BALIK"},
        {"too many words for the band", TR, [](auto& l) { l[7].words.push_back(SyntheticWord(2001)); }, 7, "",
         "has 4 words; levels 0-9 take 3"},
        {"too few words for the band", TR, [](auto& l) { l[120].words.pop_back(); }, 120, "",
         "has 4 words; levels 100-150 take 5 to 6"},
        {"word too long for the band", TR, [](auto& l) { l[10].words[0] = "BALIKBAL"; }, 10, "BALIKBAL",
         "has 8 letters; levels 10-29 take words of 3 to 6"},
        {"daily word too short", DAILY, [](auto& l) { l[3].words[0] = "BAL"; }, 3, "BAL",
         "levels 0 and later take words of 4 to 7"},
        // Turkish casing: KIŞ and Kış are the same topic (an invariant lower-casing would make kiş).
        {"topic again too soon", TR,
         [](auto& l) {
             // Levels 20 and 50 are 30 apart, which is too close, while the summary test further
             // down accepts a distance of 41.
             l[20].topic = "Kış";
             l[50].topic = "KIŞ";
         },
         50, "", "topic already used by level 20, only 30 levels earlier"},
        {"daily topic twice", DAILY,
         [](auto& l) {
             // 79 levels apart, a distance that would do in a normal file; in the daily file a
             // topic may not come back at all. The two spellings differ only in case and must
             // still count as one topic.
             l[1].topic = "Meyveler";
             l[80].topic = "meyveler";
         },
         80, "", "every daily topic is different"},
        {"topic too long", TR, [](auto& l) { l[9].topic = "Bir Konu Adı Çok Uzun Olunca"; }, 9, "", "at most 24"},
        {"fixed board words out of order", TR, [](auto& l) { std::swap(l[3].words[0], l[3].words[1]); }, 3, "KEMAN",
         "fixed board is drawn for GİTAR, KEMAN, DAVUL"},
        {"English fixed board word changed", EN, [](auto& l) { l[0].words[2] = "QUIZ"; }, 0, "QUIZ",
         "drawn for APPLE, MANGO, PEACH"},
        {"word not in the dictionary", TR, [](auto& l) { l[9].words[0] = "ZZZZ"; }, 9, "ZZZZ", "not in the dictionary"},
        {"more slot rows than the board has", TR,
         [](auto& l) {
             l[7].words.clear();
             // The added B makes each word five letters long. The six rows in the message fit
             // three words to a row: five full rows and one word left over. These words also break
             // the word count band and are not in the dictionary, which is fine here, since those
             // findings fall on level 7 too.
             for (int k = 0; k < 16; ++k) l[7].words.push_back(SyntheticWord(2100 + k) + "B");
         },
         7, "", "need 6 slot rows of 22 letters"},
        // No word comes back anywhere in a list, however far apart.
        {"word twice in the list", TR, [](auto& l) { l[200].words[0] = l[10].words[0]; }, 200, WordOf(TR, 10, 0),
         "already used by level 10; a word appears once in this file"},
        {"English word twice in the list", EN, [](auto& l) { l[150].words[1] = l[60].words[2]; }, 150,
         WordOf(EN, 60, 2), "already used by level 60"},
        {"daily word twice", DAILY, [](auto& l) { l[70].words[0] = l[2].words[0]; }, 70, WordOf(DAILY, 2, 0),
         "appears once"},
    };
    for (const BrokenRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one edit never reaches the next. The file needs 230 levels
        // because the cases touch ids up to 200.
        std::vector<Level> levels = ValidLevels(c.kind, 230);
        c.breakLevels(levels);
        const LevelChecker checker = Check(c.kind, ToText(levels));
        const std::string& file = LevelFileRules::For(c.kind).fileName;
        const auto found = std::find_if(checker.Issues().begin(), checker.Issues().end(), [&](const auto& issue) {
            return issue.severity == IssueSeverity::Error && issue.file == file && issue.level == c.level &&
                   issue.word == c.word && issue.message.find(c.fragment) != std::string::npos;
        });
        EXPECT_NE(found, checker.Issues().end()) << Describe(checker.Issues());
        // One broken rule, one place: nothing is reported about the other levels.
        for (const LevelCheckIssue& issue : checker.Issues()) EXPECT_EQ(issue.level, c.level) << issue.ToString();
        // The expectation above does not stop the test, so the iterator has to be checked before
        // it is used.
        if (found != checker.Issues().end()) {
            const std::string line = found->ToString();
            // rfind with position 0 looks only at the start of the line, so a result of 0 means
            // the line begins with this text. The prefix for level 8 would also fit level 80, but
            // the search above has already matched the exact level.
            EXPECT_EQ(line.rfind("error: " + file + ": level " + std::to_string(c.level), 0), 0u) << line;
            if (!c.word.empty()) {
                EXPECT_NE(line.find("word " + c.word + ":"), std::string::npos) << line;
            }
        }
    }
}

// Like BrokenRuleCase, but the edit is made on the parsed JSON, so it can remove keys, add unknown
// ones or give a value the wrong type. There is no word to match, as these findings concern a key,
// a level or the file as a whole.
struct ShapeCase {
    const char* name;
    std::function<void(Engine::OrderedJson&)> breakJson;
    int level;  // -1 = the file as a whole
    std::string fragment;
};

TEST_F(LevelCheckerTest, FileShapeIsCheckedAgainstTheGameRecords) {
    const std::vector<ShapeCase> cases = {
        {"extra top-level key", [](auto& j) { j["version"] = 2; }, -1, "unexpected top-level key \"version\""},
        {"board in a generated level",
         [](auto& j) {
             j["levels"][9]["board"] = {{"letters", Engine::OrderedJson::array()}};
         },
         9, "has a \"board\" key"},
        {"missing topic", [](auto& j) { j["levels"][11].erase("topic"); }, 11, "has no \"topic\" key"},
        {"unknown level key", [](auto& j) { j["levels"][12]["difficulty"] = 3; }, 12, "unknown key \"difficulty\""},
        {"words not a list", [](auto& j) { j["levels"][4]["words"] = "KEDİ"; }, 4,
         "does not fit the level records: JSON field 'levels[4].words'"},
        {"fractional id", [](auto& j) { j["levels"][13]["levelId"] = 13.5; }, 13, "does not fit the level records"},
        {"no level list",
         [](auto& j) {
             // Replaces the whole document, leaving an object whose only key is "level" instead of
             // "levels".
             j = {{"level", Engine::OrderedJson::array()}};
         },
         -1, "with the key \"levels\""},
        {"empty level list", [](auto& j) { j["levels"] = Engine::OrderedJson::array(); }, -1, "has no levels"},
        {"levels not a list", [](auto& j) { j["levels"] = nullptr; }, -1, "must be a list of levels"},
        {"null level", [](auto& j) { j["levels"][6] = nullptr; }, 6, "is not a level object"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fifteen levels are enough, as the highest one a case touches is 13. The JSON is parsed
        // again for each case because the edits change it in place.
        Engine::OrderedJson json = Engine::OrderedJson::parse(ToText(ValidLevels(LevelFileKind::TurkishNormal, 15)));
        c.breakJson(json);
        const LevelChecker checker = Check(LevelFileKind::TurkishNormal, json.dump());
        const bool found = std::any_of(checker.Issues().begin(), checker.Issues().end(), [&](const auto& issue) {
            return issue.severity == IssueSeverity::Error && issue.level == c.level &&
                   issue.message.find(c.fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << Describe(checker.Issues());
        for (const LevelCheckIssue& issue : checker.Issues()) EXPECT_EQ(issue.level, c.level) << issue.ToString();
    }
    // Stands outside the table because the cases start from parsed JSON and this text cannot be
    // parsed. It must end in a single error, and the file still gets a summary, marked as not
    // loaded.
    const LevelChecker broken = Check(LevelFileKind::TurkishNormal, "{\"levels\": [");
    ASSERT_EQ(broken.ErrorCount(), 1);
    EXPECT_EQ(broken.Issues()[0].ToString().rfind("error: LevelData.json: is not valid JSON", 0), 0u);
    EXPECT_FALSE(broken.Summaries()[0].loaded);
}

TEST_F(LevelCheckerTest, AllowListsAreReviewedPerLanguageAndKeptShort) {
    std::vector<Level> turkish = ValidLevels(LevelFileKind::TurkishNormal, 20);
    turkish[12].words[1] = "DAMBIL";
    // Starting at 1500 keeps the daily words (1500 to 1549) apart from those of the Turkish normal
    // file (0 to 38), so no shared words show up among the findings.
    std::vector<Level> daily = ValidLevels(LevelFileKind::TurkishDaily, 10, 1500);
    // Used by the daily file alone. No finding is expected for it, so the Turkish allow-list must
    // cover both Turkish files, and a word in either one counts as use of its entry.
    daily[5].words[0] = "KİNOA";
    std::vector<Level> english = ValidLevels(LevelFileKind::EnglishNormal, 20);
    english[12].words[1] = "DAMBIL";  // the Turkish list does not speak for English
    WriteShipped(LevelFileKind::TurkishNormal, ToText(turkish));
    WriteShipped(LevelFileKind::TurkishDaily, ToText(daily));
    WriteShipped(LevelFileKind::EnglishNormal, ToText(english));
    WriteAllowList("allowlist-tr.txt",
                   "# reviewed words\n"
                   "DAMBIL   # dumbbell\n"
                   "KİNOA    # quinoa\n"
                   "LİÇİ     # lychee\n"
                   "YOYO\n"
                   "kaju     # cashew\n"
                   "BALIK    # fish\n");

    LevelChecker checker(Root(), NoRuns());
    checker.CheckShippedFiles();

    // A set, because the order of the findings is not part of this test. BALIK appears twice, once
    // for being in the dictionary and once for being unused, while YOYO and kaju get only the
    // error about how the entry is written and no warning that no level uses them.
    std::set<std::string> lines;
    for (const LevelCheckIssue& issue : checker.Issues()) lines.insert(issue.ToString());
    const std::set<std::string> expected = {
        "error: allowlist-tr.txt: word YOYO: line 5: has no '#' comment saying why it is a word",
        "error: allowlist-tr.txt: word kaju: line 6: is not written in upper case",
        "warning: allowlist-tr.txt: word BALIK: line 7: is in the dictionary already; the entry can go",
        "warning: allowlist-tr.txt: word BALIK: no level uses it; the entry can go",
        "warning: allowlist-tr.txt: word LİÇİ: no level uses it; the entry can go",
        "error: LevelDataEnglish.json: level 12 (Konu 12): word DAMBIL: is not in the dictionary (Data/TDK/tdk) nor "
        "in allowlist-en.txt",
    };
    EXPECT_EQ(lines, expected) << Describe(checker.Issues());
}

TEST_F(LevelCheckerTest, StuckFirstBoardsWarnAndFailOnlyWhenAlwaysStuck) {
    const std::vector<Level> levels = ValidLevels(LevelFileKind::TurkishNormal, 12);
    std::vector<int> specials;
    int levelEightCalls = 0;
    LevelCheckOptions options;
    options.runs = 10;
    // Stands in for generating a board and says whether that board is stuck, which makes the
    // counts below exact. It recognises a level by its first word, which works because the fixture
    // gives each level a different one and the checker passes the words in file order.
    options.probe = [&](Core::Enums::GameLanguage language, const std::vector<Core::Models::Word>& words, int special) {
        EXPECT_EQ(language, Core::Enums::GameLanguage::Turkish);
        // Keeps a value only when it differs from the one before, so the 50 calls with -1 for
        // levels 7 to 11 leave a single entry.
        if (specials.empty() || specials.back() != special) specials.push_back(special);
        if (words[0].word == levels[9].words[0]) return true;                        // never playable
        // The counter grows after the comparison, so calls 0, 4 and 8 of the ten are stuck, which
        // gives the 3 of 10 expected below.
        if (words[0].word == levels[8].words[0]) return levelEightCalls++ % 4 == 0;  // 3 of 10
        return false;
    };
    const LevelChecker checker = Check(LevelFileKind::TurkishNormal, ToText(levels), options);

    // The fixed boards of levels 0 to 6 are made once each; the game passes -1 from level 7 on.
    EXPECT_EQ(specials, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1}));
    const auto& summary = checker.Summaries().at(0);
    // Seven fixed boards once each and five ordinary levels ten times each make 57 runs. Of these
    // 13 are stuck, and 13 / 57 is the 22.81% in the summary text.
    EXPECT_EQ(summary.boardRuns, 7 * 1 + 5 * 10);
    EXPECT_EQ(summary.stuckRuns, 10 + 3);
    ASSERT_EQ(summary.stuckLevels.size(), 2u);
    // The summary lists the worst rate first, so level 9 with 100% comes before level 8 with 30%.
    // The issues below stay in level order.
    EXPECT_EQ(summary.stuckLevels[0].level, 9);
    EXPECT_EQ(summary.stuckLevels[1].level, 8);

    std::vector<std::string> lines;
    for (const LevelCheckIssue& issue : checker.Issues()) lines.push_back(issue.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "warning: LevelData.json: level 8 (Konu 8): the first board has no swipeable word in 3 of "
                         "10 runs (30.00%)",
                         "error: LevelData.json: level 9 (Konu 9): the first board has no swipeable word in every one "
                         "of 10 runs",
                     }));
    const std::string summaryText = checker.SummaryText();
    EXPECT_NE(summaryText.find("first board stuck in 13 of 57 runs (22.81%); worst: level 9 100.00%, level 8 30.00%"),
              std::string::npos)
        << summaryText;
}

TEST_F(LevelCheckerTest, GeneratedBoardsAreTheSameForTheSameSeed) {
    // No probe is set and the seed is left at its default in both checkers, so real boards are
    // generated twice from the same start. Two separate checkers are used so that the second
    // cannot carry on from the state of the first.
    LevelCheckOptions options;
    options.runs = 5;
    const std::string text = ToText(ValidLevels(LevelFileKind::TurkishNormal, 12));
    LevelChecker first(Root(), options);
    first.CheckText("LevelData.json", text, LevelFileKind::TurkishNormal);
    LevelChecker second(Root(), options);
    second.CheckText("LevelData.json", text, LevelFileKind::TurkishNormal);
    EXPECT_EQ(first.SummaryText(), second.SummaryText());
    // Seven fixed boards once and levels 7 to 11 five times each, 32 runs in all. The next line
    // counts only errors, so a board that is stuck in some of the runs would still be accepted.
    EXPECT_EQ(first.Summaries()[0].boardRuns, 7 + 5 * 5);
    EXPECT_EQ(first.ErrorCount(), 0) << Describe(first.Issues());
}

TEST_F(LevelCheckerTest, LevelsPastFourHundredFiftyTakeLongerWords) {
    struct RampCase {
        const char* name;
        std::function<void(std::vector<Level>&)> breakLevels;
        std::string word;
        std::string fragment;
    };
    // Level 455 has seven words in the fixture, so cutting it to five goes one below the minimum
    // of six. BAL is in the dictionary and four is the shortest length allowed there, so each case
    // breaks exactly one rule and the error count of 1 below holds.
    const std::vector<RampCase> cases = {
        {"five words", [](auto& l) { l[455].words.resize(5); }, "", "has 5 words; levels 450 and later take 6 to 8"},
        {"three letters", [](auto& l) { l[455].words[0] = "BAL"; }, "BAL",
         "has 3 letters; levels 450 and later take words of 4 to 9"},
    };
    // Both normal files follow the same bands. 460 levels reach synthetic word 2416 in English and
    // 2398 in Turkish, still within the 3000 the dictionary holds.
    for (const LevelFileKind kind : {LevelFileKind::TurkishNormal, LevelFileKind::EnglishNormal}) {
        // The band holds as written: 449 still takes six words.
        EXPECT_EQ(Check(kind, ToText(ValidLevels(kind, 460))).ErrorCount(), 0);
        for (const RampCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<Level> levels = ValidLevels(kind, 460);
            c.breakLevels(levels);
            const LevelChecker checker = Check(kind, ToText(levels));
            ASSERT_EQ(checker.ErrorCount(), 1) << Describe(checker.Issues());
            EXPECT_EQ(checker.Issues()[0].level, 455);
            EXPECT_EQ(checker.Issues()[0].word, c.word);
            EXPECT_NE(checker.Issues()[0].message.find(c.fragment), std::string::npos) << checker.Issues()[0].message;
        }
    }
}

TEST_F(LevelCheckerTest, SummaryGivesDistinctWordsTopicsAndTheSmallestTopicDistance) {
    std::vector<Level> levels = ValidLevels(LevelFileKind::TurkishNormal, 120);
    // The three spellings are one topic under Turkish casing, so 120 levels leave 118 distinct
    // topics. Distances count from the latest earlier use: 51 - 10 = 41 and 100 - 51 = 49.
    levels[10].topic = "Kış";
    levels[51].topic = "KIŞ";   // 41 apart: allowed, and the smallest distance
    levels[100].topic = "kış";  // 49 apart
    const LevelChecker checker = Check(LevelFileKind::TurkishNormal, ToText(levels));
    EXPECT_EQ(checker.ErrorCount(), 0) << Describe(checker.Issues());
    const auto& summary = checker.Summaries().at(0);
    EXPECT_EQ(summary.smallestTopicDistance, 41);
    EXPECT_EQ(summary.distinctTopics, 118);
    // Holds because the fixture repeats no word; one repeated word would make the distinct count
    // smaller than the total.
    EXPECT_EQ(summary.distinctWords, summary.wordCount);
    EXPECT_NE(checker.SummaryText().find("118 distinct topics, smallest topic distance 41"), std::string::npos)
        << checker.SummaryText();
}

TEST_F(LevelCheckerTest, DailyPuzzlesShareAtMostOneWordWithAnyNormalLevel) {
    std::vector<Level> normal = ValidLevels(LevelFileKind::TurkishNormal, 20);
    std::vector<Level> daily = ValidLevels(LevelFileKind::TurkishDaily, 6, 1500);
    // Level 2 shares two words in total but only one with each normal level, so it passes; the
    // limit counts per normal level, not per daily puzzle.
    daily[2].words[0] = normal[12].words[0];  // one word of level 12 and one of level 13: fine
    daily[2].words[1] = normal[13].words[0];
    daily[4].words[1] = normal[15].words[2];  // two words of level 15: a level the player knows
    daily[4].words[3] = normal[15].words[0];
    WriteShipped(LevelFileKind::TurkishNormal, ToText(normal));
    WriteShipped(LevelFileKind::TurkishDaily, ToText(daily));
    WriteShipped(LevelFileKind::EnglishNormal, ToText(ValidLevels(LevelFileKind::EnglishNormal, 5)));

    LevelChecker checker(Root(), NoRuns());
    checker.CheckShippedFiles();
    std::vector<std::string> errors;
    for (const LevelCheckIssue& issue : checker.Issues()) {
        if (issue.severity == IssueSeverity::Error) errors.push_back(issue.ToString());
    }
    // The shared words are named in the order they stand in the daily puzzle: position 1 holds the
    // third word of level 15 and position 3 its first.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"error: DailyPuzzlesData.json: level 4: shares 2 words with normal level 15 (" +
                                        normal[15].words[2] + ", " + normal[15].words[0] +
                                        "); a daily puzzle shares at most 1 with any normal level"}));
    EXPECT_EQ(checker.Summaries().at(2).mostSharedWithNormal, 2);
}

TEST_F(LevelCheckerTest, BlockedWordsAreErrorsAndAMissingBlockListIsANote) {
    std::vector<Level> turkish = ValidLevels(LevelFileKind::TurkishNormal, 20);
    // The start at 1500 matters for the next edit. Word 0 of Turkish level 14 is synthetic word
    // 21, which an English file starting at 0 would already have in level 8, and the checker would
    // then report a repeat in that file.
    std::vector<Level> english = ValidLevels(LevelFileKind::EnglishNormal, 20, 1500);
    turkish[11].words[1] = "BALIK";
    english[11].words[1] = turkish[14].words[0];  // not blocked in English: the lists are per language
    WriteShipped(LevelFileKind::TurkishNormal, ToText(turkish));
    WriteShipped(LevelFileKind::EnglishNormal, ToText(english));
    WriteShipped(LevelFileKind::TurkishDaily, ToText(ValidLevels(LevelFileKind::TurkishDaily, 3, 2500)));
    // Lower case with Turkish casing; a capital in the list still blocks the word.
    WriteFile(Root() / "Data/TDK/blocklist-tr.txt", "# offensive words\nbalık  # a fixture word\n" +
                                                        CultureInfo::Turkish().ToUpper(turkish[14].words[0]) + "\n");

    LevelChecker checker(Root(), NoRuns());
    checker.CheckShippedFiles();
    std::vector<std::string> errors;
    for (const LevelCheckIssue& issue : checker.Issues()) {
        if (issue.severity == IssueSeverity::Error) errors.push_back(issue.ToString());
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "error: LevelData.json: level 11 (Konu 11): word BALIK: is on the block list of offensive "
                          "words (Data/TDK/blocklist-tr.txt)",
                          "error: LevelData.json: level 14 (Konu 14): word " + turkish[14].words[0] +
                              ": is on the block list of offensive words (Data/TDK/blocklist-tr.txt)",
                      }));
    const std::string summary = checker.SummaryText();
    // A missing block list must not add an error, yet it has to stay visible, so it shows up as a
    // note in the summary text. The next line checks that the Turkish list, which exists, gets no
    // such note.
    EXPECT_NE(summary.find("note: no block list Data/TDK/blocklist-en.txt"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("blocklist-tr.txt; offensive"), std::string::npos) << summary;
}

TEST(LevelFileRulesTest, KindComesFromTheFileName) {
    // Only the last part of the path decides, and it has to match a known name including the
    // extension; anything else gives an empty optional, not a default kind.
    EXPECT_EQ(LevelFileRules::KindFromFileName("LevelData.json"), LevelFileKind::TurkishNormal);
    EXPECT_EQ(LevelFileRules::KindFromFileName("/tmp/x/LevelDataEnglish.json"), LevelFileKind::EnglishNormal);
    EXPECT_EQ(LevelFileRules::KindFromFileName("assets/DailyPuzzlesData.json"), LevelFileKind::TurkishDaily);
    EXPECT_EQ(LevelFileRules::KindFromFileName("LevelData"), std::nullopt);
    EXPECT_EQ(LevelFileRules::KindFromFileName("FallingWordsLevel3.json"), std::nullopt);
}

TEST(LevelCheckerShippedTest, ShippedLevelFilesPass) {
    LevelCheckOptions options;
    options.runs = 2;  // the full rate is the tool's job; here every level gets generated once or twice
    // Reads the real assets under the source folder that the build passes in as VK_SOURCE_DIR, so
    // this test can fail through a change to the level data alone, without any change to code.
    LevelChecker checker(std::filesystem::path(VK_SOURCE_DIR) / "assets", options);
    checker.CheckShippedFiles();
    std::string errors;
    // Only errors are collected and only they fail the test; warnings, such as a first board that
    // is stuck in some runs, are let through.
    for (const LevelCheckIssue& issue : checker.Issues()) {
        if (issue.severity == IssueSeverity::Error) errors += issue.ToString() + "\n";
    }
    EXPECT_EQ(checker.ErrorCount(), 0) << errors;
    // Stops the test when the number of files is wrong, since the lines below index the summaries.
    // The order is fixed, with the daily puzzles last.
    ASSERT_EQ(checker.Summaries().size(), 3u);
    for (const auto& summary : checker.Summaries()) EXPECT_TRUE(summary.loaded) << summary.file;
    EXPECT_GE(checker.Summaries()[0].levelCount, 600);
    EXPECT_GE(checker.Summaries()[1].levelCount, 600);
    EXPECT_GE(checker.Summaries()[2].levelCount, 365);
}

}  // namespace
