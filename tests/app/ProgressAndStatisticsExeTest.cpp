// Progress export and import, statistics and the link hand-over, through the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/crypto/Sha1.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using TestSupport::RunGame;
using TestSupport::RunResult;

// A file that can't be opened comes back as an empty string. The callers then parse it without
// exceptions, so a dump that was never written shows up as a failed parse.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// game process is started. Existing content is replaced, and binary mode keeps the bytes exactly
// as given.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Each test works in its own temporary folder, where named subfolders stand for separate players'
// data folders. The helpers start the real game on such a subfolder, so state passes from one step
// to the next only through what the game saved there.
class ProgressExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and the test name keeps the tests
        // within one process apart.
        dir = fs::temp_directory_path() / ("vk-prog-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed earlier run may have left a folder of the same name, and its saves would count
        // as existing progress.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Only builds the path; the folder itself is not created here, so a test can hand the game a
    // folder that does not exist yet.
    std::string Folder(const char* name) const { return (dir / name).string(); }
    // Starts a separate process to print the state, so the result is what a new start reads from
    // the folder. Output that is not JSON gives a discarded value instead of an exception.
    Json Dump(const char* folder) {
        RunResult r = RunGame("--data-dir " + Folder(folder) + " --dump-state");
        EXPECT_EQ(r.status, 0) << r.output;
        return Json::parse(r.output, nullptr, false);
    }
    // Levels by the bot, so the record, the words and the figures are not the defaults.
    RunResult Play(const char* folder, int levels) {
        // The fixed seed keeps the play repeatable. The number after --autoplay is how many levels
        // to play in this run, not the level to reach.
        std::string args = "--headless --seed 7 --autoplay ";
        args += std::to_string(levels);
        args += " --data-dir ";
        args += Folder(folder);
        return RunGame(args);
    }
    // Counts the backups an import leaves behind, by file name prefix.
    size_t Backups(const char* folder) const {
        size_t n = 0;
        // Iterating over a missing folder would throw, so a folder that was never created counts
        // as having no backups.
        if (!fs::exists(dir / folder)) return 0;
        for (const auto& e : fs::directory_iterator(dir / folder))
            if (e.path().filename().string().rfind("progress-backup-", 0) == 0) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(ProgressExeTest, ExportThenImportIntoANewFolderGivesTheSameState) {
    ASSERT_EQ(Play("a", 1).status, 0);
    const fs::path file = dir / "moved.vokarin";
    RunResult exported = RunGame("--data-dir " + Folder("a") + " --export-save " + file.string());
    ASSERT_EQ(exported.status, 0) << exported.output;

    RunResult imported = RunGame("--data-dir " + Folder("b") + " --import-save " + file.string());
    ASSERT_EQ(imported.status, 0) << imported.output;
    // It says what it replaces before it does.
    EXPECT_NE(imported.output.find("will replace yours"), std::string::npos) << imported.output;
    EXPECT_NE(imported.output.find("Coins"), std::string::npos);
    // One backup is expected even though folder b held no progress before the import.
    EXPECT_EQ(Backups("b"), 1u);

    // Both states are taken before b is played further, because the last check compares b's next
    // level with this value of a.
    const Json a = Dump("a"), b = Dump("b");
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["player"], b["player"]);
    EXPECT_EQ(a["playerSource"], b["playerSource"]);
    EXPECT_EQ(a["statistics"], b["statistics"]);
    // Two empty sets of figures would also be equal, so this makes sure that real ones were
    // carried over.
    EXPECT_GT(b["statistics"]["levelsSolved"].get<int>(), 0);
    // A key absent from a dump reads as null, so one absent from both sides counts as equal.
    for (const char* key :
         {"currentLanguage", "gameMechanics", "currentThemeId", "isBrainSystemAvailable", "dailyPuzzleLastPlayedDate",
          "muteMusic", "muteSounds", "isLightTutorialSeen", "dictionaryMasterTotalWordCount"})
        EXPECT_EQ(a["preferences"].value(key, Json()), b["preferences"].value(key, Json())) << key;
    // The new folder goes on from where the old one stood.
    ASSERT_EQ(Play("b", 1).status, 0);
    EXPECT_EQ(Dump("b")["player"]["currentLevelId"], a["player"]["currentLevelId"].get<int>() + 1);
}

TEST_F(ProgressExeTest, DamagedTruncatedOrForeignFilesAreRefusedAndChangeNothing) {
    ASSERT_EQ(Play("a", 1).status, 0);
    const fs::path good = dir / "good.vokarin";
    ASSERT_EQ(RunGame("--data-dir " + Folder("a") + " --export-save " + good.string()).status, 0);
    const std::string text = ReadText(good);
    // "coins": 240 becomes 940 (same length) without a new checksum.
    std::string edited = text;
    const size_t coins = edited.find("\"coins\": 2");
    ASSERT_NE(coins, std::string::npos);
    // The searched text has nine characters before the digit (quotes, name, colon and space), so
    // offset 9 is the 2 itself.
    edited[coins + 9] = '9';
    ASSERT_NE(edited, text);
    std::string newer = text;
    const size_t version = newer.find("\"version\": 1");
    ASSERT_NE(version, std::string::npos);
    // Offset 11 is the digit after the quoted name, colon and space. The expected answer names the
    // newer version, not damage.
    newer[version + 11] = '7';
    // Each case pairs file content with the message it must produce. The binary case gives its
    // length of 16 explicitly, since a plain C string would end at the first zero byte, after 8
    // characters.
    const struct {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"truncated", text.substr(0, text.size() / 2), "damaged or incomplete"},
        {"edited", edited, "damaged or incomplete"},
        {"empty", "", "not a Vokarin progress file"},
        {"foreign-json", "{\"format\":\"another-game\",\"coins\":100}", "not a Vokarin progress file"},
        {"foreign-binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a Vokarin progress file"},
        {"newer", newer, "newer version"},
    };
    // Another player's progress goes in first, so that a refused import has something to spoil.
    const Json before = Dump("a");
    // All cases run against the same folder, so the state has to survive every refusal in turn,
    // not just the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bad = dir / (std::string(c.name) + ".vokarin");
        WriteText(bad, c.content);
        RunResult r = RunGame("--data-dir " + Folder("a") + " --import-save " + bad.string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("nothing was changed"), std::string::npos) << r.output;
        EXPECT_EQ(Dump("a"), before);
        // A refused file must be turned down before a backup is made.
        EXPECT_EQ(Backups("a"), 0u);
    }
    // This path was never written. It fails with the same status as a bad file but with its own
    // message.
    RunResult missing = RunGame("--data-dir " + Folder("a") + " --import-save " + (dir / "nowhere.vokarin").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("could not be read"), std::string::npos) << missing.output;
}

TEST_F(ProgressExeTest, StatisticsMatchWhatAnAutoplayRunDid) {
    RunResult played = Play("a", 2);
    ASSERT_EQ(played.status, 0) << played.output;
    int levels = -1, words = -1;
    // The bot also prints lines starting with "autoplay: " for single levels, so the last match is
    // taken to reach the summary.
    const size_t summary = played.output.rfind("autoplay: ");
    ASSERT_NE(summary, std::string::npos) << played.output;
    ASSERT_EQ(std::sscanf(played.output.c_str() + summary, "autoplay: %d levels, %d words", &levels, &words), 2)
        << played.output;
    const Json state = Dump("a");
    // The coin check below takes 240 as the balance a new player starts with: with 30 earned and
    // 10 spent, the balance must be 260, and 260 - 240 equals 30 - 10.
    const Json& stats = state["statistics"];
    EXPECT_EQ(stats["levelsSolved"], levels);
    EXPECT_EQ(stats["wordsFound"], words);
    EXPECT_EQ(stats["dailyPuzzlesSolved"], 0);
    // Every coin that came or went is counted: the balance moved by exactly earned - spent.
    EXPECT_EQ(stats["coinsEarned"].get<int>() - stats["coinsSpent"].get<int>(),
              state["player"]["coins"].get<int>() - 240);
    // The exact combo depends on the play, so only its bounds are checked: at least one word, and
    // no more than all the words found.
    EXPECT_GE(stats["longestCombo"].get<int>(), 1);
    EXPECT_LE(stats["longestCombo"].get<int>(), words);
    EXPECT_GT(stats["secondsPlayed"].get<int>(), 0);
    // A second run adds to the figures instead of starting them again.
    ASSERT_EQ(Play("a", 1).status, 0);
    EXPECT_EQ(Dump("a")["statistics"]["levelsSolved"], levels + 1);
}

TEST_F(ProgressExeTest, SettingsImportShowsTheFileAndReplacesOnlyWhenConfirmed) {
    ASSERT_EQ(Play("a", 1).status, 0);
    const fs::path exported = dir / "a.vokarin";
    ASSERT_EQ(RunGame("--data-dir " + Folder("a") + " --export-save " + exported.string()).status, 0);
    // Someone else's progress: more coins and levels, sealed with a checksum that fits.
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(ReadText(exported));
    // The ordered JSON type keeps the keys as they stand in the file. Sorted keys would give other
    // bytes, and so another checksum. Edits to the content must come before the checksum is
    // computed.
    file["content"]["player"]["coins"] = 999;
    file["content"]["player"]["currentLevelId"] = 7;
    std::string checksum;
    // The checksum is the SHA-1 of the content dumped without whitespace, written as lowercase
    // hex.
    for (uint8_t b : Engine::Crypto::Sha1(file["content"].dump())) {
        static const char* digits = "0123456789abcdef";
        // The high half of the byte goes first: 0xAF gives 10, then 15, so "af".
        checksum += digits[b >> 4];
        checksum += digits[b & 15];
    }
    // The file is later written with indentation, which does not break the seal because the sum is
    // taken over the compact form.
    file["checksum"] = checksum;
    const fs::path home = dir / "home";
    fs::create_directories(home / "Documents");
    const fs::path target = home / "Documents" / "vokarin-progress.vokarin";
    // Points the game's home at the test folder, so the import button finds the file placed there
    // and not one of the user's own.
    const std::string env = "HOME=" + home.string() + " XDG_DOCUMENTS_DIR=";
    const Json before = Dump("a");

    // A cut-short file: explained, nothing changes.
    WriteText(target, file.dump(1).substr(0, 300));
    const fs::path refused = dir / "refused.json", shown = dir / "shown.json", done = dir / "done.json";
    const std::string open = "wait 3\ntap SettingsButton\nwait 1.5\ntap ImportProgressButton\nwait 1.5\n";
    std::string first = open;
    // The dump comes before the tap on OkButton, while the refusal is still on screen and its
    // buttons can be listed.
    first += "dump " + refused.string() + "\ntap OkButton\nwait 1\n";
    WriteText(dir / "s1.txt", first);
    ASSERT_EQ(RunGame("--headless --data-dir " + Folder("a") + " --script " + (dir / "s1.txt").string(), env).status,
              0);
    const Json r = Json::parse(ReadText(refused), nullptr, false);
    EXPECT_NE(r["buttons"].dump().find("OkButton"), std::string::npos);
    // The settings dialog's ImportProgressButton does not contain this text, so a match could only
    // be the confirming button.
    EXPECT_EQ(r["buttons"].dump().find("ImportButton"), std::string::npos);
    EXPECT_EQ(Dump("a")["player"], before["player"]);
    EXPECT_EQ(Backups("a"), 0u);

    // A good file: shown first, cancelled once (nothing changes), then imported.
    WriteText(target, file.dump(1));
    std::string second = open;
    second += "dump " + shown.string() + "\ntap CancelButton\nwait 1\n";
    // Drops the first 7 characters, "wait 3" and its line break: the game is already running, so
    // the second pass needs no start-up wait.
    second += open.substr(7);
    second += "tap ImportButton\nwait 1\ntap OkButton\nwait 4\n";
    second += "dump " + done.string() + "\n";
    WriteText(dir / "s2.txt", second);
    RunResult run = RunGame("--headless --data-dir " + Folder("a") + " --script " + (dir / "s2.txt").string(), env);
    ASSERT_EQ(run.status, 0) << run.output;
    const Json s = Json::parse(ReadText(shown), nullptr, false), d = Json::parse(ReadText(done), nullptr, false);
    EXPECT_NE(s["buttons"].dump().find("ImportButton"), std::string::npos) << s["buttons"].dump();
    // With the confirmation still open, the record must be the old one.
    EXPECT_EQ(s["player"], before["player"]);
    EXPECT_EQ(d["player"]["coins"], 999);
    // Taking over a record is neither earning nor spending.
    EXPECT_EQ(d["statistics"]["coinsEarned"], before["statistics"]["coinsEarned"]);
    // The record jumps to level 7, but levels that were not played here must not count as solved.
    EXPECT_EQ(d["statistics"]["levelsSolved"], before["statistics"]["levelsSolved"]);
    EXPECT_EQ(d["screen"], "Menu");
    // Read again by a new process, so the imported record was saved and not just shown.
    EXPECT_EQ(Dump("a")["player"], file["content"]["player"]);
    // Only the confirmed import leaves a backup; the refused and the cancelled ones add none.
    EXPECT_EQ(Backups("a"), 1u);
}

TEST_F(ProgressExeTest, ALinkOpenedWhileTheGameRunsReachesIt) {
    const std::string data = Folder("live");
    const fs::path script = dir / "wait.txt", out = dir / "after.json";
    // The first copy stays up until the handed-over link has opened its reward dialog (or fails
    // after two minutes of game time), however fast or slow the machine runs it.
    WriteText(script, "waitfor ClaimButton 120\ndump " + out.string() + "\n");
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + VK_VOKARIN_EXE +
                            " --headless --data-dir " + data + " --script " + script.string() + " >/dev/null 2>&1";
    // The call blocks until the game exits, so it needs its own thread while this one starts the
    // second copies.
    std::thread first([cmd] { EXPECT_EQ(std::system(cmd.c_str()), 0); });
    const fs::path socket = fs::path(data) / "vokarin.sock";
    // The socket file shows that the first copy is up. The wait is at most 200 times 25 ms, which
    // is 5 seconds of sleeping.
    for (int i = 0; i < 200 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(socket));
    // Not one of ours: refused by the second copy, never sent.
    // Headless with a frame limit: a copy that found no running game must not stay up.
    const std::string second = "--headless --frames 5 --data-dir " + data;
    // Digits followed by letters are refused as a whole; the leading 12 is not taken as the
    // amount.
    EXPECT_EQ(RunGame(second + " 'vokarinpromo://coins/12abc'").status, 2);
    EXPECT_EQ(RunGame(second + " 'https://example.com/coins/5'").status, 2);
    RunResult handed = RunGame(second + " vokarinpromo://coins/77");
    EXPECT_EQ(handed.status, 0) << handed.output;
    EXPECT_NE(handed.output.find("handed to the running game"), std::string::npos) << handed.output;
    // The first copy writes its dump before it exits, so the file may only be read after this
    // join.
    first.join();
    const Json after = Json::parse(ReadText(out), nullptr, false);
    ASSERT_TRUE(after.is_object());
    EXPECT_TRUE(after["dialogs"]["open"].get<bool>());
    EXPECT_NE(after["buttons"].dump().find("ClaimButton"), std::string::npos) << after["buttons"].dump();
    EXPECT_FALSE(fs::exists(socket));  // gone with the game
}

}  // namespace
