// The executable never reports success for work it did not do: a screenshot or dump that could not
// be written, an autoplay run with no level to play or cut short by --frames, a data folder it must
// not use. Each ends with a non-zero status and one line saying why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;
using Engine::Testing::TempFolder;
using ::testing::HasSubstr;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game with a shell command line; stdout goes where redirect says (a file of its own unless
// given), stderr is collected.
GameRun RunGame(const TempFolder& folder, const std::string& args, const std::string& redirect = "") {
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + VK_VOKARIN_EXE + " " +
                            args + " " + (redirect.empty() ? "> " + out.string() : redirect) + " 2> " + err.string();
    const int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

// The lines of text that are not the game's own log lines (errors and warnings along the way).
std::vector<std::string> PlainLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.starts_with("vokarin: error:") && !line.starts_with("vokarin: warning:")) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A copy of the game's assets (links to the real ones) whose Turkish level list is replaced.
fs::path AssetsWithLevelList(const TempFolder& folder, const std::string& list) {
    const fs::path real = VK_SOURCE_DIR "/assets";
    const fs::path root = folder / "assets";
    // Links all of from's entries into to except the one named keep, which becomes a real folder.
    auto mirror = [](const fs::path& from, const fs::path& to, const std::string& keep) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != keep) fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    mirror(real, root, "Data");
    mirror(real / "Data", root / "Data", "LevelData");
    mirror(real / "Data/LevelData", root / "Data/LevelData", "DefaultMechanics");
    mirror(real / "Data/LevelData/DefaultMechanics", root / "Data/LevelData/DefaultMechanics", "LevelData.json");
    std::ofstream(root / "Data/LevelData/DefaultMechanics/LevelData.json") << list;
    return root;
}

TEST(FailureExitTest, ADumpThatCannotBeWrittenFailsWithOneLine) {
    TempFolder folder;
    const GameRun r = RunGame(folder, "--dump-state --data-dir " + (folder / "d").string(), "> /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(PlainLines(r.err), ::testing::ElementsAre(HasSubstr("could not write the state dump")));
}

TEST(FailureExitTest, AScreenshotOnAFullDiskFailsAndLeavesNoCutFile) {
    TempFolder folder;
    TestSupport::SmallDisk disk(folder / "disk", 48 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path shot = disk.Path() / "shot.png";
    const GameRun r = RunGame(
        folder, "--headless --frames 5 --screenshot " + shot.string() + " --data-dir " + (folder / "d").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(PlainLines(r.err), ::testing::ElementsAre(HasSubstr("could not write the screenshot")));
    EXPECT_TRUE(fs::is_empty(disk.Path())) << "a cut PNG or a temporary was left";
}

TEST(FailureExitTest, AutoplayWithNoPlayableLevelStopsWithOneLine) {
    TempFolder folder;
    const std::string data = (folder / "d").string();
    // A returning player whose next level has an empty word: the menu's play button starts nothing.
    ASSERT_EQ(RunGame(folder, "--headless --seed 7 --autoplay 1 --data-dir " + data).status, 0);
    const fs::path assets =
        AssetsWithLevelList(folder,
                            "{\"levels\":[{\"levelId\":0,\"topic\":\"A\",\"words\":[\"KEDI\",\"KOPEK\",\"AT\"]},"
                            "{\"levelId\":1,\"topic\":\"B\",\"words\":[\"EV\",\"\"]}]}");
    const GameRun r =
        RunGame(folder, "--headless --seed 7 --autoplay 2 --assets " + assets.string() + " --data-dir " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(PlainLines(r.err), ::testing::ElementsAre(HasSubstr("no level can be played: level 1")));
    EXPECT_THAT(r.err, HasSubstr("LevelData.json, level 1 cannot be played: word 1 is empty"));
}

TEST(FailureExitTest, AutoplayCutShortByFramesFailsWithItsSummary) {
    TempFolder folder;
    const GameRun r =
        RunGame(folder, "--headless --seed 7 --autoplay 3 --frames 60 --data-dir " + (folder / "d").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(PlainLines(r.err),
                ::testing::ElementsAre(AllOf(HasSubstr("stopped by --frames after 60 frames"),
                                             HasSubstr("0 of 3 levels played"), HasSubstr("0 levels, "))));
}

TEST(FailureExitTest, ADataFolderOpenToEveryUserIsRefused) {
    TempFolder folder;
    const fs::path data = folder / "shared";
    fs::create_directories(data);
    ::chmod(data.c_str(), 0777);
    const GameRun r = RunGame(folder, "--dump-state --data-dir " + data.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(PlainLines(r.err), ::testing::ElementsAre(HasSubstr("can be written by every user")));
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));
}

}  // namespace
