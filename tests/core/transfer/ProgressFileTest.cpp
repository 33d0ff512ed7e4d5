/*
 * Checks moving a player's progress through a file: capture, write, parse, and apply with a
 * backup. A snapshot holds the player record, the extra words and a chosen set of preferences. The
 * damage tests start from one good file, change a single value and recompute the checksum, so that
 * the checks on the values themselves are reached. Applying is checked from both sides: the new
 * state is captured again, and the backup is read back and compared with the state before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/stats/PlayerStatistics.h"
#include "core/transfer/ProgressFile.h"
#include "engine/crypto/Sha1.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Transfer::ReadError;
using Json = nlohmann::ordered_json;

// Writes two lower-case digits per byte, high half first: 0xa3 gives 10 and 3, so "a3", and 0x0f
// keeps its leading zero as "0f".
std::string Hex(const Engine::Crypto::Sha1Digest& d) {
    std::string out;
    for (uint8_t b : d) {
        static const char* digits = "0123456789abcdef";
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class ProgressFileTest : public DataTesting::DataFixture {
protected:
    // A file whose content was changed and whose checksum was made to fit again: only the content
    // checks can stop it.
    static std::string Resealed(const std::string& text, const std::function<void(Json&)>& edit) {
        Json file = Json::parse(text);
        edit(file["content"]);
        // The checksum covers the compact dump of "content" alone. ordered_json keeps the keys in
        // file order, so the text hashed here matches the text a reader gets by dumping the same
        // content.
        file["checksum"] = Hex(Engine::Crypto::Sha1(file["content"].dump()));
        return file.dump();
    }
};

TEST_F(ProgressFileTest, ARoundTripKeepsRecordWordsAndTravellingPreferencesOnly) {
    prefs->SetInt("currentLanguage", 2);
    prefs->SetInt("muteMusic", 1);
    prefs->SetInt(Core::Stats::StatKeys::WordsFound, 41);
    prefs->SetString(Core::Stats::StatKeys::DailyStreakLastDate, "5/20/2024");
    // The counterpart of the keys above: it is set before the capture but must not appear in the
    // snapshot.
    prefs->SetString("uuid", "not-for-another-computer");
    std::optional<Core::Transfer::ProgressSnapshot> now = Core::Transfer::CaptureCurrent();
    ASSERT_TRUE(now);
    // The words are put into the snapshot directly, including one with a non-ASCII letter, so the
    // round trip has something to lose.
    now->extraWords.wordList = {"elma", "şeker"};
    Core::Transfer::ReadResult back = Core::Transfer::Parse(Core::Transfer::Serialise(*now));
    ASSERT_TRUE(back.snapshot) << back.detail;
    EXPECT_EQ(back.snapshot->player, now->player);
    EXPECT_EQ(back.snapshot->extraWords, now->extraWords);
    EXPECT_EQ(back.snapshot->preferences["currentLanguage"], 2);
    EXPECT_EQ(back.snapshot->preferences[std::string(Core::Stats::StatKeys::WordsFound)], 41);
    EXPECT_FALSE(back.snapshot->preferences.contains("uuid"));
}

TEST_F(ProgressFileTest, ContentThatPassesTheChecksumIsStillCheckedValueByValue) {
    std::optional<Core::Transfer::ProgressSnapshot> now = Core::Transfer::CaptureCurrent();
    ASSERT_TRUE(now);
    // Resealed parses this text afresh on each call, so one case's edit never carries over into
    // the next.
    const std::string good = Core::Transfer::Serialise(*now);
    const struct {
        const char* name;
        std::function<void(Json&)> edit;
    } cases[] = {
        {"negative coins", [](Json& c) { c["player"]["coins"] = -5; }},
        {"coins as text", [](Json& c) { c["player"]["coins"] = "240"; }},
        {"missing field", [](Json& c) { c["player"].erase("tickets"); }},
        {"extra field", [](Json& c) { c["player"]["cheat"] = 1; }},
        {"themes unsorted",
         [](Json& c) {
             // 3 after 5 breaks the ascending order. Theme 0 is present, so the order is the only
             // fault; its absence has a case of its own.
             c["player"]["availableThemeIds"] = {0, 5, 3};
         }},
        {"theme 0 lost", [](Json& c) { c["player"]["availableThemeIds"] = {2}; }},
        {"letter counter at the limit", [](Json& c) { c["player"]["foundExtraLetterCount"] = 50; }},
        {"word with a comma", [](Json& c) { c["extraWords"] = {"a,b"}; }},
        {"word twice",
         [](Json& c) {
             c["extraWords"] = {"elma", "elma"};
         }},
        {"unknown preference", [](Json& c) { c["preferences"]["AnalyticUserId"] = "x"; }},
        {"language 3", [](Json& c) { c["preferences"]["currentLanguage"] = 3; }},
        {"flag 2", [](Json& c) { c["preferences"]["muteSounds"] = 2; }},
        {"date that is no date", [](Json& c) { c["preferences"]["dailyPuzzleLastPlayedDate"] = "yesterday"; }},
        {"a part missing", [](Json& c) { c.erase("extraWords"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Core::Transfer::ReadResult r = Core::Transfer::Parse(Resealed(good, c.edit));
        EXPECT_FALSE(r.snapshot);
        // The same error is expected for each kind of bad value; the detail text is what tells
        // them apart.
        EXPECT_EQ(r.error, ReadError::Damaged);
        EXPECT_FALSE(r.detail.empty());
    }
    // The control case: resealing with no edit still parses, so the refusals above come from the
    // edits and not from the rebuilt checksum.
    EXPECT_TRUE(Core::Transfer::Parse(Resealed(good, [](Json&) {})).snapshot);
}

TEST_F(ProgressFileTest, ApplyKeepsACopyAndReplacesEveryTravellingKey) {
    // This key is missing from the incoming snapshot, while the levels-solved key is in both.
    // Together they show that Apply removes as well as overwrites.
    prefs->SetInt("muteHaptics", 1);
    prefs->SetInt(Core::Stats::StatKeys::LevelsSolved, 9);
    // Captured before Apply, as it is what the backup is compared with at the end.
    std::optional<Core::Transfer::ProgressSnapshot> before = Core::Transfer::CaptureCurrent();
    ASSERT_TRUE(before);
    Core::Transfer::ProgressSnapshot incoming;
    incoming.player.AddCoins(1000);
    incoming.preferences[std::string(Core::Stats::StatKeys::LevelsSolved)] = 3;
    std::filesystem::path backup;
    std::string error;
    ASSERT_TRUE(Core::Transfer::Apply(incoming, dataFolder.Path(), &backup, &error)) << error;
    EXPECT_EQ(prefs->GetInt(Core::Stats::StatKeys::LevelsSolved), 3);
    // A key the file does not have is not left over from the old progress.
    EXPECT_FALSE(prefs->HasKey("muteHaptics"));
    std::optional<Core::Transfer::ProgressSnapshot> after = Core::Transfer::CaptureCurrent();
    ASSERT_TRUE(after);
    // Compared with the incoming player and not with 1000, so the coins a new record starts with
    // do not matter.
    EXPECT_EQ(after->player.GetCoins(), incoming.player.GetCoins());
    // The backup goes through the normal file reader, which shows that it is itself a valid
    // progress file.
    Core::Transfer::ReadResult kept = Core::Transfer::ReadFile(backup);
    ASSERT_TRUE(kept.snapshot) << kept.detail;
    EXPECT_EQ(kept.snapshot->player, before->player);
    EXPECT_EQ(kept.snapshot->preferences, before->preferences);
}

}  // namespace
