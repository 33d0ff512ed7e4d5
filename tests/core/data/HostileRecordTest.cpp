// The player's record and files against what a hostile or damaged install holds: impossible values,
// a damaged extra-words file, unplayable levels, amounts at the edge of their range, and the
// shipped codec that every old record was written with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/Hasher.h"
#include "core/data/SaveSystem.h"
#include "core/models/LevelCheck.h"
#include "core/utils/Saturating.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Core::Data::DataManager;
using Core::Data::Player;
using Core::Enums::GameLanguage;
using TARVO::Utils::Hasher;
using TARVO::Utils::SaveSystem;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Adds a way to plant an arbitrary record under the player's key and a way to find files by the
// start of their name, for copies whose full name a test cannot know beforehand.
class HostileRecordTest : public DataTesting::DataFixture {
protected:
    // Returns the cipher text as well, so a test can later compare a kept copy with exactly what
    // was stored. The JSON is not checked here, which is what lets impossible values through.
    std::string StoreRecord(const std::string& json) {
        const std::string cipher = *Hasher::DoMeFavor(json);
        prefs->SetString("AnalyticUserId", cipher);
        return cipher;
    }
    // Looks only at the top level of the data folder. Directory order is unspecified, so callers
    // should check the number of results before relying on an index.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dataFolder.Path()))
            if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
        return out;
    }
};

TEST(SaturatingAmountsTest, SumsAndProductsStopAtTheEndsOfTheRange) {
    struct Case {
        int32_t value;
        int64_t amount;
        int32_t sum;
    };
    // The amount is 64 bits wide and has to be clamped, not cut down to 32 bits first: the low 32
    // bits of 2^40 are all zero, so a truncated sum would give 0 instead of kMax, and 10 instead
    // of kMin in the last case.
    for (const Case& c : {Case{5, 3, 8}, Case{kMax - 1, 5, kMax}, Case{kMax, kMax, kMax}, Case{kMin + 1, -5, kMin},
                          Case{0, int64_t{1} << 40, kMax}, Case{10, -(int64_t{1} << 40), kMin}})
        EXPECT_EQ(Core::Utils::SaturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
    // 1073741824 is 2^30, so doubling it gives 2^31, one more than kMax. The next line lands at
    // -2^31 - 2, two below kMin.
    EXPECT_EQ(Core::Utils::SaturatingMultiply(1073741824, 2), kMax);
    EXPECT_EQ(Core::Utils::SaturatingMultiply(-1073741825, 2), kMin);
    EXPECT_EQ(Core::Utils::SaturatingMultiply(40, 3), 120);

    Player player;
    player.AddCoins(kMax);
    // The second addition would overflow a plain int32 sum; the total has to stay at the end of
    // the range.
    player.AddCoins(kMax);
    EXPECT_EQ(player.GetCoins(), kMax);
    player.AddHintCount(kMax);
    player.AddShuffleCount(kMax);
    player.AddRevealCount(kMax);
    EXPECT_EQ(player.GetHintCount(), kMax);
    EXPECT_EQ(player.GetShuffleCount(), kMax);
    EXPECT_EQ(player.GetRevealCount(), kMax);
    player.SetInitialTickets(2);
    player.IncreaseTickets(kMax);
    // Tickets stop at their own cap, not at the end of the int32 range. The max with 2 covers a
    // cap below the two tickets the player already holds.
    EXPECT_EQ(player.GetTickets(), std::max(2, Core::Data::Constants::MaxTicketsCount()));
}

TEST_F(HostileRecordTest, ImpossibleStoredValuesReadAsZeroAndTheOriginalIsKeptAside) {
    // Four negative fields next to a valid one: the bad values are replaced one by one, and the 7
    // points must survive, so the record is not thrown away as a whole.
    const std::string original =
        StoreRecord("{\"coins\":-50,\"currentLevelId\":-3,\"tickets\":-1,\"extraHintCount\":-2,\"points\":7}");
    DataManager* manager = StartServices();
    const Player& player = manager->GetPlayer();
    EXPECT_EQ(player.GetCoins(), 0);
    EXPECT_EQ(player.GetCurrentLevelId(GameLanguage::Turkish), 0);
    EXPECT_EQ(player.GetTickets(), 0);
    EXPECT_EQ(player.GetHintCount(), 0);
    EXPECT_EQ(player.GetPoints(), 7);
    EXPECT_TRUE(LogHas("impossible values (coins=-50, currentLevelId=-3")) << ::testing::PrintToString(logLines);
    // This key holds the name of another key, and the copy lies under that one; hence the two
    // lookups.
    const std::string backupKey = prefs->GetString("AnalyticUserId.unreadable-latest");
    ASSERT_FALSE(backupKey.empty());
    EXPECT_EQ(prefs->GetString(backupKey), original);
}

TEST_F(HostileRecordTest, ALevelIdPastTheLastLevelKeepsItsMeaning) {
    StoreRecord("{\"currentLevelId\":100000,\"coins\":3}");
    DataManager* manager = StartServices();
    // A large id is not an impossible value. It is kept as stored, gives no next level, and causes
    // no copy to be set aside, unlike the negative id of the test above.
    EXPECT_EQ(manager->GetPlayer().GetCurrentLevelId(GameLanguage::Turkish), 100000);
    EXPECT_FALSE(manager->GetNextLevel());
    EXPECT_FALSE(prefs->HasKey("AnalyticUserId.unreadable-latest"));
}

TEST_F(HostileRecordTest, ADamagedExtraWordsFileIsKeptAsideReportedAndANewListSaved) {
    const fs::path file = SaveSystem::DictionaryExtraWordsFilePath();
    DataTesting::WriteText(file, "VKSV\x01\x00 this is not a word list");
    // Read back from the disk, so the later comparisons use exactly the bytes the load found.
    const std::string damaged = DataTesting::ReadText(file);

    // The load itself moves the damaged file: afterwards the original path is free and one file
    // with the unreadable prefix holds the same bytes.
    EXPECT_FALSE(SaveSystem::LoadDictionaryExtraWords().has_value());
    const auto kept = FilesStartingWith("dictionaryExtraWords.save.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(DataTesting::ReadText(kept[0]), damaged);
    EXPECT_TRUE(LogHas("kept it as " + kept[0].string()));
    EXPECT_FALSE(fs::exists(file));

    Core::Data::DictionaryExtraWords words;
    words.wordList = {"KALEM"};
    ASSERT_TRUE(SaveSystem::SaveDictionaryExtraWords(words));
    EXPECT_EQ(SaveSystem::LoadDictionaryExtraWords()->wordList, words.wordList);
    // Saving a new list must leave the kept copy alone.
    EXPECT_EQ(DataTesting::ReadText(kept[0]), damaged);
}

TEST(LevelCheckTest, WordsMustHaveLettersAndFitABoardRow) {
    using Core::Models::Level;
    using Core::Models::LevelCheck;
    struct Case {
        std::vector<std::string> words;
        const char* problem;  // empty: playable
    };
    // The limit counts letters, not bytes: twelve letters pass and thirteen are refused. Word
    // numbers in the message start at 0, so the empty second word of {"EV", ""} is word 1.
    for (const Case& c : {Case{{"KEDI", "KOPEK"}, ""}, Case{{"ŞİŞİŞİŞİŞİŞİ"}, ""},  // 12 letters, 24 bytes
                          Case{{}, "no words"}, Case{{"EV", ""}, "word 1 is empty"},
                          Case{{"ABCDEFGHIJKLM"}, "13 letters"}, Case{{std::string(5000, 'A')}, "5000 letters"}}) {
        Level level;
        level.words = c.words;
        const std::string problem = LevelCheck::Problem(level);
        // An empty expectation needs an exact comparison, since every string contains the empty
        // string and HasSubstr would pass for any problem.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << ::testing::PrintToString(c.words);
        else
            EXPECT_THAT(problem, ::testing::HasSubstr(c.problem));
    }
}

TEST_F(HostileRecordTest, AnUnplayableLevelIsRefusedWithItsFileAndPositionLikeAnUnreadableOne) {
    WriteAsset("Data/LevelData/DefaultMechanics/LevelData.json",
               "{\"levels\":[{\"levelId\":0,\"topic\":\"ok\",\"words\":[\"KEDI\"]},"
               "{\"levelId\":1,\"topic\":\"empty\",\"words\":[\"EV\",\"\"]},"
               "{\"levelId\":2,\"topic\":\"long\",\"words\":[\"" +
                   std::string(5000, 'A') + "\"]}]}");
    // One list serves all three rounds and only the stored level id changes, so one unplayable
    // level does not spoil the playable one beside it. The id is part of the expected log text, so
    // a line from round 1 cannot satisfy round 2.
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        StoreRecord("{\"currentLevelId\":" + std::to_string(id) + "}");
        DataManager* manager = StartServices();
        EXPECT_EQ(manager->GetNextLevel().has_value(), id == 0);
        if (id > 0)
            EXPECT_TRUE(LogHas("LevelData.json, level " + std::to_string(id) + " cannot be played"))
                << ::testing::PrintToString(logLines);
        // Takes down this round's manager and runs a step before the next StartServices.
        manager->GetNode()->Destroy();
        Step();
    }
}

// Every record an old install wrote was made with the shipped passphrase, salt and IV: a change to
// any of them would make every stored record unreadable.
TEST_F(HostileRecordTest, TheShippedCodecStillReadsAndWritesAFixedRecord) {
    const std::string json = "{\"coins\":240,\"currentLevelId\":12,\"tickets\":5}";
    // The same text, key and IV always give the same cipher text, so an exact comparison works.
    // The 45 bytes of JSON are padded to 48, which makes 64 base64 characters.
    const std::string cipher = "sPWmi6iL2AfBCXtVDDbvR39LRXfWVVCHSh8NMZiz7A20Kp0WnNiSbqQW0vqzt/GH";
    const auto settings = Core::Data::SaveCodecSettings::Defaults();
    std::string error;
    // On failure value_or puts the error message into the comparison, so the test output shows the
    // reason.
    EXPECT_EQ(Hasher::DoMeFavor(json, settings, &error).value_or(error), cipher);
    EXPECT_EQ(Hasher::ThankYou(cipher, settings, &error).value_or(error), json);
}

}  // namespace
