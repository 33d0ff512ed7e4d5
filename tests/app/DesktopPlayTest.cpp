// Desktop play through the real executable: the keyboard, click-click, back that goes to the
// dialog first, and the window's size, full screen and memory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::RunResult;

// The environment words first, as these tests read best.
RunResult RunGame(const std::string& env, const std::string& args) {
    return TestSupport::RunGame(args, env);
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string bytes = Read(path);
    if (bytes.size() < 24) return {0, 0};
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

class DesktopPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk-desktop-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (const char* keep = std::getenv("VK_SCREENSHOT_DIR"))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().extension() == ".png")
                    fs::copy_file(
                        entry.path(),
                        fs::path(keep) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                          "-" + entry.path().filename().string()),
                        fs::copy_options::overwrite_existing);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Level 0 by keyboard and mouse clicks, level 1 by typing its Turkish words in lower case
// (sekiz must become SEKİZ and sıfır SIFIR under the Turkish rules), with Backspace, Tab and
// Escape on the way; then back on the menu Escape closes the settings dialog and nothing else.
TEST_F(DesktopPlayTest, KeyboardAndClicksPlayTwoLevelsAndEscapeClosesTheDialogFirst) {
    const fs::path script = dir / "play.txt";
    const fs::path levelOne = dir / "level1.json";
    const fs::path typing = dir / "typing.json";
    const fs::path escaped = dir / "escaped.json";
    const fs::path finished = dir / "finished.json";
    const fs::path settings = dir / "settings.json";
    const fs::path closed = dir / "closed.json";
    std::ofstream(script) << "wait 7.5\n"
                             "type koltuk\n"
                             "key enter\n"
                             "wait 1.5\n"
                             "click 0 4      # SEHPA, reversed in the bottom row: its last cell\n"
                             "click 0 0      # and its first\n"
                             "wait 1.5\n"
                             "type yatakk    # the second k continues no run and is dropped\n"
                             "key backspace\n"
                             "key backspace\n"
                             "type ak\n"
                             "key enter\n"
                             "wait 5\n"
                             "tap NextLevelButton\n"
                             "wait 6\n"
                             "dump "
                          << levelOne.string()
                          << "\n"
                             "type s         # every S on the board is a run of one; Tab moves on\n"
                             "key tab\n"
                             "key shift+tab\n"
                             "key backspace\n"
                             "type seki\n"
                             "wait 0.2\n"
                             "dump "
                          << typing.string()
                          << "\n"
                             "key escape     # clears the letters, stays in the level\n"
                             "wait 1\n"
                             "dump "
                          << escaped.string()
                          << "\n"
                             "type sekiz\n"
                             "key enter\n"
                             "wait 1.5\n"
                             "type dokuz\n"
                             "key enter\n"
                             "wait 1.5\n"
                             "type sıfır\n"
                             "key enter\n"
                             "wait 4\n"
                             "dump "
                          << finished.string()
                          << "\n"
                             "key escape\n"
                             "wait 2\n"
                             "tap SettingsButton\n"
                             "wait 1\n"
                             "dump "
                          << settings.string()
                          << "\n"
                             "key escape\n"
                             "wait 1\n"
                             "dump "
                          << closed.string() << "\n";
    RunResult r =
        RunGame("", "--headless --seed 5 --script " + script.string() + " --data-dir " + (dir / "d").string());
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string one = Read(levelOne);
    EXPECT_NE(one.find("\"levelId\": 1"), std::string::npos) << one;
    const std::string typed = Read(typing);
    EXPECT_NE(typed.find("\"selection\": \"SEKİ\""), std::string::npos) << typed.substr(0, 400);
    const std::string afterEscape = Read(escaped);
    EXPECT_NE(afterEscape.find("\"selection\": \"\""), std::string::npos);
    EXPECT_NE(afterEscape.find("\"screen\": \"Game\""), std::string::npos);
    const std::string done = Read(finished);
    EXPECT_NE(done.find("\"currentLevelId\": 2"), std::string::npos) << done.substr(0, 600);
    EXPECT_NE(done.find("\"gameState\": 3"), std::string::npos);
    const std::string withDialog = Read(settings);
    EXPECT_NE(withDialog.find("\"screen\": \"Menu\""), std::string::npos);
    EXPECT_NE(withDialog.find("\"open\": true"), std::string::npos);
    const std::string dialogClosed = Read(closed);
    EXPECT_NE(dialogClosed.find("\"open\": false"), std::string::npos);
    EXPECT_NE(dialogClosed.find("\"screen\": \"Menu\""), std::string::npos);
    // The key closed the dialog; it did not also start the menu's quit window.
    EXPECT_EQ(r.output.find("quit"), std::string::npos) << r.output;
}

// A first window on a 1366x768 laptop fits it; F11 goes full screen and back, Alt+Enter too; the
// next run opens where the window was, in the state it was left.
TEST_F(DesktopPlayTest, WindowFitsTheScreenTogglesFullScreenAndIsRemembered) {
    const fs::path script = dir / "window.txt";
    const fs::path windowed = dir / "windowed.png";
    const fs::path full = dir / "full.png";
    const fs::path back = dir / "back.png";
    std::ofstream(script) << "wait 0.5\n"
                             "screenshot "
                          << windowed.string()
                          << "\n"
                             "key f11\n"
                             "wait 0.3\n"
                             "screenshot "
                          << full.string()
                          << "\n"
                             "key alt+enter\n"
                             "wait 0.3\n"
                             "screenshot "
                          << back.string()
                          << "\n"
                             "key f11\n"
                             "wait 0.2\n";
    const std::string data = " --data-dir " + (dir / "d").string();
    // A real window loads the system's video libraries, whose own start-up allocations the leak
    // checker of a sanitizer build would report as ours; the window's memory is checked here.
    const std::string laptop = "VOKARIN_DISPLAY_SIZE=1366x768 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
    RunResult r = RunGame(laptop, "--script " + script.string() + data);
    ASSERT_EQ(r.status, 0) << r.output;
    // 768 less room for the title bar, in the game's 9:16 shape.
    EXPECT_EQ(PngSize(windowed), std::make_pair(409, 728));
    const auto [fullWidth, fullHeight] = PngSize(full);
    EXPECT_GT(fullWidth, fullHeight) << "full screen covers the (landscape) screen";
    EXPECT_EQ(PngSize(back), std::make_pair(409, 728));
    const std::string memory = Read(dir / "d" / "window.json");
    EXPECT_NE(memory.find("\"width\": 409"), std::string::npos) << memory;
    EXPECT_NE(memory.find("\"fullscreen\": true"), std::string::npos) << memory;

    // Started again: full screen as it was left; F11 returns to the remembered window.
    std::ofstream(script) << "wait 0.3\n"
                             "screenshot "
                          << full.string()
                          << "\n"
                             "key f11\n"
                             "wait 0.3\n"
                             "screenshot "
                          << back.string() << "\n";
    r = RunGame(laptop, "--script " + script.string() + data);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(PngSize(full), std::make_pair(fullWidth, fullHeight));
    EXPECT_EQ(PngSize(back), std::make_pair(409, 728));
    // A size given on the command line wins over both.
    r = RunGame(laptop, "--window 300x500 --frames 3 --screenshot " + windowed.string() + data);
    EXPECT_EQ(PngSize(windowed), std::make_pair(300, 500));
}

// A player who has finished the first three levels (the bot plays them once for the suite).
class LevelThreeTest : public DesktopPlayTest {
protected:
    static void SetUpTestSuite() {
        player = fs::temp_directory_path() / ("vk-desktop-level3-" + std::to_string(::getpid()));
        fs::remove_all(player);
        botResult = RunGame("", "--headless --seed 7 --autoplay 3 --data-dir " + player.string());
    }
    static void TearDownTestSuite() { fs::remove_all(player); }
    void SetUp() override {
        DesktopPlayTest::SetUp();
        ASSERT_EQ(botResult.status, 0) << botResult.output;
        fs::copy(player, dir / "d", fs::copy_options::recursive);
    }
    RunResult Play(const std::string& steps) {
        const fs::path script = dir / "script.txt";
        std::ofstream(script) << steps;
        return RunGame("", "--headless --seed 5 --script " + script.string() + " --data-dir " + (dir / "d").string());
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    static inline fs::path player;
    static inline RunResult botResult;
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Level 3 (ÇALGILAR): a wrong word (ADAV) and an extra word (RAT) typed on the board look
// different: red and shaking against the extra word's own colour and tick. The extra word's
// first-time message then closes with Escape, leaving the player in the level.
TEST_F(LevelThreeTest, AWrongWordAndAnExtraWordLookDifferent) {
    RunResult r = Play(
        "wait 3\n"
        "tap PlayButton\n"
        "wait 6\n"
        "type adav\n"
        "key enter\n"
        "wait 0.2\n"
        "screenshot " +
        Path("wrong.png") +
        "\n"
        "dump " +
        Path("wrong.json") +
        "\n"
        "wait 1.2\n"
        "type rat\n"
        "key enter\n"
        "wait 0.2\n"
        "screenshot " +
        Path("extra.png") +
        "\n"
        "dump " +
        Path("extra.json") +
        "\n"
        "wait 1.5\n"
        "dump " +
        Path("message.json") +
        "\n"
        "key escape\n"
        "wait 1\n"
        "dump " +
        Path("closed.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string atWrong = Read(Path("wrong.json"));
    ASSERT_NE(atWrong.find("\"levelId\": 3"), std::string::npos) << atWrong.substr(0, 300);
    EXPECT_EQ(Count(atWrong, "FaceWrong"), 4);
    EXPECT_EQ(Count(atWrong, "MarkExtra"), 0);
    const std::string atExtra = Read(Path("extra.json"));
    EXPECT_EQ(Count(atExtra, "MarkExtra"), 3);
    EXPECT_EQ(Count(atExtra, "FaceWrong"), 0);
    EXPECT_NE(Read(Path("wrong.png")), Read(Path("extra.png")));
    EXPECT_NE(Read(Path("message.json")).find("\"open\": true"), std::string::npos);
    const std::string afterEscape = Read(Path("closed.json"));
    EXPECT_NE(afterEscape.find("\"open\": false"), std::string::npos);
    EXPECT_NE(afterEscape.find("\"screen\": \"Game\""), std::string::npos);
}

// Every label on the menu, the settings dialog, the game screen and the dictionary dialog is at
// least 14 pixels high at the default window, with normal text, large text and high contrast;
// large text makes labels larger, and the settings survive a restart.
TEST_F(LevelThreeTest, NoTextUnderFourteenPixelsAndLargeTextIsLarger) {
    auto pass = [&](const std::string& tag) {
        return "wait 3\n"
               "dump " +
               Path(("menu-" + tag + ".json").c_str()) +
               "\n"
               "screenshot " +
               Path(("menu-" + tag + ".png").c_str()) +
               "\n"
               "tap SettingsButton\n"
               "wait 1\n"
               "dump " +
               Path(("settings-" + tag + ".json").c_str()) +
               "\n"
               "screenshot " +
               Path(("settings-" + tag + ".png").c_str()) +
               "\n"
               "key escape\n"
               "wait 1\n"
               "tap PlayButton\n"
               "wait 6\n"
               "dump " +
               Path(("game-" + tag + ".json").c_str()) +
               "\n"
               "screenshot " +
               Path(("game-" + tag + ".png").c_str()) +
               "\n"
               "tap DictionaryButton\n"
               "wait 1\n"
               "dump " +
               Path(("dictionary-" + tag + ".json").c_str()) +
               "\n"
               "screenshot " +
               Path(("dictionary-" + tag + ".png").c_str()) + "\n";
    };
    // Back to the menu and into the settings, where the next run's switches are set.
    const std::string toSettings = "key escape\nwait 1\nkey escape\nwait 1.5\ntap SettingsButton\nwait 1\n";
    RunResult normal = Play(pass("normal") + toSettings + "tap LargeTextToggle\nwait 0.5\n");
    ASSERT_EQ(normal.status, 0) << normal.output;
    RunResult large = Play(pass("large") + toSettings + "tap LargeTextToggle\ntap HighContrastToggle\nwait 0.5\n");
    ASSERT_EQ(large.status, 0) << large.output;
    RunResult contrast = Play(pass("contrast"));
    ASSERT_EQ(contrast.status, 0) << contrast.output;

    // The smallest label of a dump, by the "px" the layout gives it, and the size of one label.
    auto smallest = [](const std::string& dump, std::string* which) {
        float least = 1e9f;
        for (size_t at = dump.find("\"px\": "); at != std::string::npos; at = dump.find("\"px\": ", at + 1)) {
            const float px = std::stof(dump.substr(at + 6));
            if (px < least) {
                least = px;
                const size_t open = dump.rfind("\"text\": ", at);
                *which = dump.substr(open, at - open);
            }
        }
        return least;
    };
    for (const char* screen : {"menu", "settings", "game", "dictionary"}) {
        for (const char* tag : {"normal", "large", "contrast"}) {
            SCOPED_TRACE(std::string(screen) + " " + tag);
            const std::string dump = Read(Path((std::string(screen) + "-" + tag + ".json").c_str()));
            ASSERT_NE(dump.find("\"texts\""), std::string::npos);
            std::string which;
            EXPECT_GE(smallest(dump, &which), 14.0f) << which;
        }
    }
    // The play button's label, large against normal; and high contrast was kept.
    auto labelPx = [](const std::string& dump, const std::string& text) {
        const size_t at = dump.find("\"text\": \"" + text);
        return at == std::string::npos ? 0.0f : std::stof(dump.substr(dump.find("\"px\": ", at) + 6));
    };
    const float before = labelPx(Read(Path("menu-normal.json")), "Bulmaca 4");
    const float after = labelPx(Read(Path("menu-large.json")), "Bulmaca 4");
    EXPECT_GT(before, 0.0f);
    EXPECT_GT(after, before * 1.1f);
    EXPECT_EQ(labelPx(Read(Path("menu-contrast.json")), "Bulmaca 4"), before);
    EXPECT_NE(Read(Path("game-contrast.json")).find("\"highContrast\": 1"), std::string::npos);
    EXPECT_NE(Read(Path("game-contrast.json")).find("\"largeText\": 0"), std::string::npos);
}

// Without a mouse: Tab to the settings button and Enter open the dialog; Tab moves from the
// close button (top right) to the music switch, Space flips it; Escape closes the dialog.
TEST_F(LevelThreeTest, TabEnterAndSpaceWorkTheMenuAndASettingsSwitch) {
    RunResult r = Play(
        "wait 3\n"
        "key tab\n"
        "key enter\n"
        "wait 1\n"
        "key tab\n"
        "key tab\n"
        "wait 0.2\n"
        "key space\n"
        "wait 0.3\n"
        "dump " +
        Path("switched.json") +
        "\n"
        "key escape\n"
        "wait 1\n"
        "dump " +
        Path("closed.json") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string switched = Read(Path("switched.json"));
    EXPECT_NE(switched.find("\"open\": true"), std::string::npos);
    EXPECT_NE(switched.find("\"muteMusic\": 1"), std::string::npos);
    const std::string closed = Read(Path("closed.json"));
    EXPECT_NE(closed.find("\"open\": false"), std::string::npos);
    EXPECT_NE(closed.find("\"screen\": \"Menu\""), std::string::npos);
}

}  // namespace
