/*
 * Checks how FileReader turns JSON files into level records and what it logs when it cannot. Each
 * test writes its files into a temporary folder of its own, reads them back through a Resources
 * object rooted there and compares the resulting optional. Printer output is redirected into a
 * list for the length of a test, so a good read can be shown to log nothing and a failed one to
 * log exactly one line. The last test goes through the shared Resources instance instead of the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/FileReader.h"
#include "core/models/LevelData.h"
#include "engine/core/Printer.h"
#include "engine/storage/Resources.h"

namespace {

using Core::Models::FileReader;
using Core::Models::Letter;
using Core::Models::Level;
using Core::Models::LevelData;

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the folder name, so two tests of this fixture never write into
        // the same folder.
        root = std::filesystem::temp_directory_path() /
               ("vk_filereader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Data" / "LevelData");
        resources.SetRoot(root);
        // The line arrives as a view, so it is copied into a string to stay valid after the call.
        // The lambda holds this, which is why TearDown must put the old sink back before the
        // fixture is destroyed.
        previousSink = Engine::Printer::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Engine::Printer::SetSink(previousSink);
        std::filesystem::remove_all(root);
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a reader opens it. Folders are not created here: the path must lie in one that SetUp
    // made.
    void WriteFile(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    std::filesystem::path root;
    Engine::Resources resources;
    Engine::Printer::Sink previousSink;
    std::vector<std::string> lines;
};

TEST_F(FileReaderTest, LevelListLoadsWithOrWithoutExtensionAndWithoutBoards) {
    // The second level carries a field named "extra" that the expected record has no place for; it
    // must be skipped and not fail the read.
    WriteFile("Data/LevelData/LevelData.json",
              R"({"levels":[{"levelId":0,"topic":"Ev","words":["koltuk","yatak","sehpa"]},)"
              R"({"levelId":1,"topic":"Sayılar","words":["dokuz"],"extra":true}]})");
    for (const char* name : {"LevelData", "LevelData.json"}) {
        const auto data = FileReader::GetDataFromFile<LevelData>(name, "Data/LevelData", resources);
        ASSERT_TRUE(data.has_value()) << name;
        ASSERT_EQ(data->levels.size(), 2u);
        EXPECT_EQ(data->levels[0].topic, "Ev");
        EXPECT_EQ(data->levels[0].words, (std::vector<std::string>{"koltuk", "yatak", "sehpa"}));
        EXPECT_EQ(data->levels[1].levelId, 1);
        EXPECT_EQ(data->levels[1].topic, "Sayılar");
        // A level without a "board" key gives an empty optional, not a board with no letters.
        for (const Level& level : data->levels) EXPECT_FALSE(level.board.has_value());
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(FileReaderTest, FallingWordsLevelKeepsItsBoard) {
    WriteFile("Data/LevelData/Fw3.json",
              R"({"levelId":3,"topic":"Kış","words":["kar"],"board":{"letters":[)"
              R"({"wordId":0,"letterId":0,"letter":"K","row":0,"col":2},{"wordId":0,"letterId":1,"letter":"Ş"}]}})");
    WriteFile("Data/LevelData/FwEmpty.json", R"({"levelId":4,"topic":"Boş","words":[],"board":{"letters":[]}})");

    const auto level = FileReader::GetDataFromFile<Level>("Fw3.json", "Data/LevelData", resources);
    ASSERT_TRUE(level.has_value());
    ASSERT_TRUE(level->board.has_value());
    ASSERT_EQ(level->board->letters.size(), 2u);
    // The constructor takes the letter, the word id and the letter id; the column is set
    // separately and the row stays 0.
    Letter first("K", 0, 0);
    first.col = 2;
    EXPECT_EQ(level->board->letters[0], first);
    EXPECT_EQ(level->board->letters[1], Letter("Ş", 0, 1)) << "missing row and col stay 0";

    const auto empty = FileReader::GetDataFromFile<Level>("FwEmpty", "Data/LevelData", resources);
    ASSERT_TRUE(empty.has_value());
    // An empty letter list still counts as a board, which keeps it distinct from a level that has
    // none.
    ASSERT_TRUE(empty->board.has_value());
    EXPECT_TRUE(empty->board->letters.empty());
}

TEST_F(FileReaderTest, FailuresAreLoggedAndGiveNoRecord) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* prefix;
        const char* mentions;
    };
    // The prefix tells two kinds of failure apart: well-formed JSON with a value of the wrong type
    // gives "JSON ERROR", while cut-off text or a missing file gives plain "ERROR".
    const std::vector<Case> cases = {
        {"WrongKind", R"({"levels":[{"levelId":"zero","topic":"Ev","words":[]}]})",
         "<color=red>JSON ERROR</color> occured - ", "levelId"},
        {"NotAList", R"({"levels":{"levelId":0}})", "<color=red>JSON ERROR</color> occured - ", "levels"},
        {"Broken", R"({"levels":[{"levelId":0,)", "<color=red>ERROR</color> occured - ", ""},
        {"Missing", nullptr, "<color=red>ERROR</color> occured - ", "Data/LevelData/Missing"},
    };
    for (const Case& c : cases) {
        // Without this, the count of one line would include messages from earlier cases.
        lines.clear();
        if (c.text) WriteFile(std::string("Data/LevelData/") + c.name + ".json", c.text);
        const auto data = FileReader::GetDataFromFile<LevelData>(c.name, "Data/LevelData", resources);
        EXPECT_FALSE(data.has_value()) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test.
        EXPECT_EQ(lines[0].rfind(c.prefix, 0), 0u) << lines[0];
        // Searching for an empty string succeeds at position 0, so the "Broken" case accepts any
        // message text after its prefix.
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

TEST_F(FileReaderTest, ExtensionIsRemovedWhereverItStands) {
    EXPECT_EQ(FileReader::WithoutJsonExtension("LevelData.json"), "LevelData");
    // Both occurrences go, the one in the middle too: "Level" + "Data" remains.
    EXPECT_EQ(FileReader::WithoutJsonExtension("Level.jsonData.json"), "LevelData");
    EXPECT_EQ(FileReader::WithoutJsonExtension("LevelData"), "LevelData");
}

TEST_F(FileReaderTest, DefaultResourcesAreUsedWithoutARunningEngine) {
    WriteFile("Data/LevelData/Tiny.json", R"({"levels":[{"levelId":0,"topic":"T","words":["a"]}]})");
    Engine::Resources& shared = Engine::Resources::Instance();
    const auto previousRoot = shared.Root();
    shared.SetRoot(root);
    const auto data = FileReader::GetDataFromFile<LevelData>("Tiny", "Data/LevelData");
    // The shared instance outlives this test, so its root is restored before the first ASSERT,
    // which would leave the function on failure.
    shared.SetRoot(previousRoot);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->levels.at(0).words.at(0), "a");
}

}  // namespace
