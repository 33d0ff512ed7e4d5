#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/sdl/SdlPlatform.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::RunGame;
using TestSupport::RunResult;

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk-exe-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ExecutableTest, BadFlagsExitTwoWithOneLine) {
    for (const char* args : {"--bogus", "--frames x", "--window 5", "--lang fr"}) {
        RunResult r = RunGame(args);
        EXPECT_EQ(r.status, 2) << args;
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    }
}

TEST_F(ExecutableTest, HelpAndVersion) {
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--screenshot"), std::string::npos);
    RunResult version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("vokarin ", 0), 0u);
}

TEST_F(ExecutableTest, HeadlessScreenshotNeedsNoDisplay) {
    fs::path png = dir / "out.png";
    RunResult r =
        RunGame("--headless --frames 10 --screenshot " + png.string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.status, 0) << r.output;
    Engine::PixelBuffer pixels;
    ASSERT_TRUE(Engine::LoadPngPixels(png.string(), pixels)) << "not a readable PNG";
    EXPECT_EQ(pixels.width, 540);
    EXPECT_EQ(pixels.height, 960);
    // A drawn screen, not an empty surface: many colours, and the middle unlike the corner.
    std::set<uint32_t> colours(pixels.argb.begin(), pixels.argb.end());
    EXPECT_GT(colours.size(), 50u);
    EXPECT_NE(pixels.argb[static_cast<size_t>(480) * 540 + 270], pixels.argb[0]);
}

TEST_F(ExecutableTest, ScriptErrorsStopWithLineNumberAndStatusTwo) {
    fs::path script = dir / "bad.txt";
    std::ofstream(script) << "wait 0.1\nfly 1 2\n";
    RunResult r = RunGame("--headless --script " + script.string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The whole game, headless: the bot plays three levels through the real pointer path, and the
// saved record counts them for the language that was played.
TEST_F(ExecutableTest, AutoplayedLevelsAreSavedForTheirLanguage) {
    struct Case {
        const char* lang;
        const char* counter;
        const char* other;
    };
    for (Case c : {Case{"tr", "\"currentLevelId\": 3", "\"currentLevelEnglishId\": 0"},
                   Case{"en", "\"currentLevelEnglishId\": 3", "\"currentLevelId\": 0"}}) {
        std::string data = (dir / c.lang).string();
        RunResult play =
            RunGame(std::string("--headless --seed 7 --autoplay 3 --lang ") + c.lang + " --data-dir " + data);
        EXPECT_EQ(play.status, 0) << play.output;
        EXPECT_NE(play.output.find("autoplay: 3 levels, "), std::string::npos) << play.output;
        RunResult dump = RunGame("--dump-state --data-dir " + data);
        EXPECT_EQ(dump.status, 0);
        EXPECT_NE(dump.output.find(c.counter), std::string::npos) << dump.output;
        EXPECT_NE(dump.output.find(c.other), std::string::npos) << dump.output;
    }
    // Started again, the player is on the menu: the bot plays on from there (it used to wait forever).
    std::string data = (dir / "tr").string();
    RunResult again = RunGame("--headless --seed 8 --autoplay 1 --data-dir " + data);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("autoplay: level 3 finished"), std::string::npos) << again.output;
    EXPECT_NE(RunGame("--dump-state --data-dir " + data).output.find("\"currentLevelId\": 4"), std::string::npos);
}

}  // namespace

namespace {

// A new player's first session, the way a person plays it, then a restart: the splash, level 0's
// fixed board through the pointer (KOLTUK first, it frees the rest; SEHPA reversed in the bottom
// row; then YATAK), the finish screen and its next-level button, level 1's topic and board, back
// to the menu, the music switched off in the settings, and the game closed. Started again, the
// player is on the menu with level 1 next and the music still off.
TEST_F(ExecutableTest, FirstSessionThroughTheFinishToTheMenuAndBackAfterARestart) {
    fs::path finished = dir / "finished.json";
    fs::path menu = dir / "menu.json";
    fs::path restarted = dir / "restarted.json";
    fs::path shot = dir / "finish.png";
    fs::path first = dir / "first.txt";
    fs::path second = dir / "second.txt";
    std::ofstream(first) << "wait 7.5\n"
                            "drag 5 2 0 2   # KOLTUK, top down\n"
                            "wait 1.5\n"
                            "drag 0 4 0 0   # SEHPA, right to left\n"
                            "wait 1.5\n"
                            "drag 0 0 0 4   # YATAK\n"
                            "wait 5\n"
                            "screenshot "
                         << shot.string()
                         << "\n"
                            "dump "
                         << finished.string()
                         << "\n"
                            "tap NextLevelButton\n"
                            "wait 4\n"
                            "key back\n"
                            "wait 1.5\n"
                            "tap SettingsButton\n"
                            "wait 1\n"
                            "tap MusicToggle\n"
                            "wait 0.5\n"
                            "tap CloseButton\n"
                            "wait 1\n"
                            "dump "
                         << menu.string() << "\n";
    std::ofstream(second) << "wait 6\n"
                             "dump "
                          << restarted.string() << "\n";
    const std::string data = " --data-dir " + (dir / "d").string();
    RunResult r = RunGame("--headless --seed 5 --script " + first.string() + data);
    ASSERT_EQ(r.status, 0) << r.output;
    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string atFinish = read(finished);
    EXPECT_NE(atFinish.find("\"gameState\": 3"), std::string::npos) << atFinish;
    EXPECT_NE(atFinish.find("\"NextLevelButton\""), std::string::npos) << atFinish;
    EXPECT_NE(atFinish.find("\"currentLevelId\": 1"), std::string::npos);
    EXPECT_TRUE(fs::exists(shot));
    const std::string onMenu = read(menu);
    EXPECT_NE(onMenu.find("\"screen\": \"Menu\""), std::string::npos) << onMenu;
    EXPECT_NE(onMenu.find("\"muteMusic\": 1"), std::string::npos) << onMenu;

    RunResult again = RunGame("--headless --seed 5 --script " + second.string() + data);
    ASSERT_EQ(again.status, 0) << again.output;
    const std::string afterRestart = read(restarted);
    EXPECT_NE(afterRestart.find("\"screen\": \"Menu\""), std::string::npos) << afterRestart;
    EXPECT_NE(afterRestart.find("\"currentLevelId\": 1"), std::string::npos) << afterRestart;
    EXPECT_NE(afterRestart.find("\"muteMusic\": 1"), std::string::npos) << afterRestart;
}

}  // namespace
