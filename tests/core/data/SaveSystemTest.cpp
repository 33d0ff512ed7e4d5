/*
 * Checks the files SaveSystem keeps for the player record and the extra words: where they lie,
 * what reads back from them, and how missing, damaged or unwritable ones are reported. Tests put
 * bytes in place through the encoders or build them by hand, then read them with the Load and
 * Decode calls. A failed player load has to show up in the log or print output and also in the
 * "saveSystemLoadingErrorLog" preference. Folder and store are global settings, so a test that
 * redirects one must point it back before relying on the usual files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/data/SaveSystem.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::DictionaryExtraWords;
using Core::Data::Player;
using TARVO::Utils::SaveSystem;

class SaveSystemTest : public DataTesting::DataFixture {
protected:
    // The file names are spelled out here instead of asking SaveSystem, so a load finds these
    // files only if it looks under the same names.
    std::filesystem::path PlayerFile() const { return dataFolder / "player.save"; }
    std::filesystem::path WordsFile() const { return dataFolder / "dictionaryExtraWords.save"; }

    // Moves several fields away from their constructor values, so a field lost on the way makes
    // the comparison fail. Each call builds an equal record, which lets a test encode one and
    // compare the result with another.
    static Player SomePlayer() {
        Player player;
        player.AddCoins(555);
        player.AddThemeId(4);
        player.LevelPassed(Core::Enums::GameLanguage::English);
        player.SetInitialTickets(9);
        return player;
    }
};

// Saves already on a device are found by these exact names, so changing one would make them look
// missing.
TEST_F(SaveSystemTest, FilesLiveInTheDataFolderUnderTheirOldNames) {
    EXPECT_EQ(SaveSystem::PlayerFilePath(), dataFolder.Path().string() + "/player.save");
    EXPECT_EQ(SaveSystem::DictionaryExtraWordsFilePath(), dataFolder.Path().string() + "/dictionaryExtraWords.save");
}

TEST_F(SaveSystemTest, WithoutAnExplicitFolderTheFilesSitNextToTheStore) {
    Engine::Testing::TempFolder storeFolder;
    std::shared_ptr<Engine::IPreferences> store = Engine::SqlitePreferences::Open(storeFolder.Path());
    Engine::Preferences::Install(store);
    // An empty path clears the explicit folder, and the location then follows the store installed
    // just above.
    Core::Data::PersistentDataPath::Set({});
    EXPECT_EQ(SaveSystem::PlayerFilePath(), storeFolder.Path().string() + "/player.save");
    // The store opened here belongs to this test's own folder, so the fixture's store is put back
    // before that folder goes out of scope.
    Engine::Preferences::Install(prefs);
}

TEST_F(SaveSystemTest, ExtraWordsRoundTripThroughTheFile) {
    // The Turkish letters take more than one byte in UTF-8, which would expose a length counted in
    // letters. The empty word must come back as an entry of its own.
    const DictionaryExtraWords words{{"kedi", "köpek", "ığdır", ""}};
    std::string error;
    ASSERT_TRUE(SaveSystem::SaveDictionaryExtraWords(words, &error)) << error;
    EXPECT_EQ(SaveSystem::LoadDictionaryExtraWords(), words);

    // This save replaces the longer list. An empty list has to load as an empty record, which is
    // different from the empty optional of a failed load.
    ASSERT_TRUE(SaveSystem::SaveDictionaryExtraWords(DictionaryExtraWords{}));
    EXPECT_EQ(SaveSystem::LoadDictionaryExtraWords(), DictionaryExtraWords{});
}

TEST_F(SaveSystemTest, LegacyPlayerFileReadsBackEveryField) {
    DataTesting::WriteText(PlayerFile(), SaveSystem::EncodePlayer(SomePlayer()));
    EXPECT_EQ(SaveSystem::LoadPlayerData(), SomePlayer());
    EXPECT_FALSE(prefs->HasKey("saveSystemLoadingErrorLog"));
}

TEST_F(SaveSystemTest, AMissingPlayerFileIsLoggedAndRemembered) {
    EXPECT_FALSE(SaveSystem::LoadPlayerData());
    EXPECT_TRUE(PrintHas("Save file not found in " + PlayerFile().string() + " - "));
    // The bare message, not the composed line, waits for the start-up report.
    const std::string stored = prefs->GetString("saveSystemLoadingErrorLog");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("Save file not found"), std::string::npos);

    EXPECT_FALSE(SaveSystem::LoadDictionaryExtraWords());
    EXPECT_TRUE(PrintHas("Save file not found in " + WordsFile().string()));
}

// Each case expects a different word in the stored message, which shows that the intended check
// refused the file and not some other one.
TEST_F(SaveSystemTest, DamagedFilesAreUnreadableNeverHalfRead) {
    const std::string good = SaveSystem::EncodePlayer(SomePlayer());
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "too short"},
        {"foreign", [] { return std::string("this is not a save file at all"); }, "magic"},
        {"truncated", [&] { return good.substr(0, good.size() - 7); }, "length"},
        {"flipped byte",
         [&] {
             std::string b = good;
             // One flipped bit in the middle leaves the header and the total length intact, so
             // only the checksum can notice it.
             b[b.size() / 2] ^= 0x20;
             return b;
         },
         "checksum"},
        {"newer version",
         [&] {
             std::string b = good;
             // Byte 4 is the low byte of the version, right after the four magic letters. The
             // checksum is not renewed here, yet the message must name the version, so the version
             // has to be checked before the checksum.
             b[4] = 2;
             return b;
         },
         "version"},
        {"other record", [] { return SaveSystem::EncodeDictionaryExtraWords({{"a"}}); }, "DictionaryExtraWords"},
    };
    for (const Case& c : cases) {
        // The stored message and the log outlast a single load, so both are cleared or an earlier
        // case could satisfy the checks of this one.
        prefs->DeleteKey("saveSystemLoadingErrorLog");
        logLines.clear();
        DataTesting::WriteText(PlayerFile(), c.bytes());
        EXPECT_FALSE(SaveSystem::LoadPlayerData()) << c.name;
        EXPECT_TRUE(LogHas("Error occured during PlayerData load: ")) << c.name;
        EXPECT_NE(prefs->GetString("saveSystemLoadingErrorLog").find(c.messagePart), std::string::npos)
            << c.name << ": " << prefs->GetString("saveSystemLoadingErrorLog");
    }

    DataTesting::WriteText(WordsFile(), good);  // a player record where the words belong
    EXPECT_FALSE(SaveSystem::LoadDictionaryExtraWords());
    EXPECT_TRUE(LogHas("Error occured during DictionaryExtraWords load: "));
}

TEST_F(SaveSystemTest, AFieldOfTheWrongKindSpoilsTheRecordAndUnknownFieldsAreSkipped) {
    std::string error;
    // Hand-built payloads: type name, field count, fields.
    auto frame = [](const std::string& payload) {
        // The frame is the magic letters, a two-byte version, the payload length, the payload and
        // a CRC, with numbers stored low byte first.
        std::string out = "VKSV";
        out += '\x01';
        // Appended as a character on purpose, because a string literal holding only a zero byte
        // would add nothing.
        out += '\x00';
        const uint32_t n = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) out += static_cast<char>(n >> (8 * i));
        out += payload;
        // Taken before its own four bytes are appended, so it covers the magic, version, length
        // and payload.
        const uint32_t crc = SaveSystem::Crc32(out);
        for (int i = 0; i < 4; ++i) out += static_cast<char>(crc >> (8 * i));
        return out;
    };
    // A string is its byte count in four bytes followed by the bytes, so "coins" becomes 5, 0, 0,
    // 0 and then five letters.
    auto str = [](const std::string& s) {
        std::string out;
        const uint32_t n = static_cast<uint32_t>(s.size());
        for (int i = 0; i < 4; ++i) out += static_cast<char>(n >> (8 * i));
        return out + s;
    };
    auto i32 = [](int32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return out;
    };

    // Each field is a name, a kind byte and a value. Kind 3 is a count followed by that many
    // strings, and kind 1 is a 32-bit number. The reader must step over the whole unknown list to
    // find coins at the right place.
    const std::string skipped =
        str("Player") + i32(2) + str("futureField") + '\x03' + i32(1) + str("x") + str("coins") + '\x01' + i32(77);
    const auto player = SaveSystem::DecodePlayer(frame(skipped), &error);
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(player->GetCoins(), 77);
    EXPECT_EQ(player->GetHintCount(), 2);  // absent: the constructor's value
    EXPECT_EQ(player->GetTickets(), 0);

    // Kind 3 with a count of 0 is a complete field, so the refusal comes from the kind and not
    // from missing bytes.
    const std::string wrongKind = str("Player") + i32(1) + str("coins") + '\x03' + i32(0);
    EXPECT_FALSE(SaveSystem::DecodePlayer(frame(wrongKind), &error));
    EXPECT_NE(error.find("coins"), std::string::npos);

    // The count promises 2^30 ids, about 4 GiB, but the payload ends right after it. The reader
    // has to refuse it, not trust the number.
    const std::string hugeCount = str("Player") + i32(1) + str("availableThemeIds") + '\x02' + i32(1 << 30);
    EXPECT_FALSE(SaveSystem::DecodePlayer(frame(hugeCount), &error));
}

TEST_F(SaveSystemTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    ASSERT_TRUE(SaveSystem::SaveDictionaryExtraWords({{"eski"}}));
    const std::string before = DataTesting::ReadText(WordsFile());

    // A data folder that is a file: nothing can be created in it, even as root.
    const auto blocked = dataFolder / "blocked";
    DataTesting::WriteText(blocked, "x");
    Core::Data::PersistentDataPath::Set(blocked);
    std::string error;
    EXPECT_FALSE(SaveSystem::SaveDictionaryExtraWords({{"yeni"}}, &error));
    EXPECT_FALSE(error.empty());

    // Load reads from the current folder, so it must point back here before the old words can be
    // checked.
    Core::Data::PersistentDataPath::Set(dataFolder.Path());
    EXPECT_EQ(DataTesting::ReadText(WordsFile()), before);
    EXPECT_EQ(SaveSystem::LoadDictionaryExtraWords(), DictionaryExtraWords{{"eski"}});
}

}  // namespace
