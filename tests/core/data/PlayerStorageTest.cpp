// Loading, saving and migrating the player record, and what happens when the store fails.

#include <gtest/gtest.h>

#include <string>

#include "core/data/DataManager.h"
#include "core/data/Hasher.h"
#include "core/data/SaveSystem.h"
#include "engine/storage/Json.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::DataManager;
using Core::Data::Player;
using TARVO::Utils::Hasher;
using TARVO::Utils::SaveSystem;

// Reads and writes the player's record as plain JSON on top of the encrypted store, so tests can
// state expected contents directly.
class PlayerStorageTest : public DataTesting::DataFixture {
protected:
    // Gives a marker text instead of failing when the record cannot be decrypted, so a comparison
    // simply fails and shows why.
    std::string StoredJson() {
        const auto json = Hasher::ThankYou(prefs->GetString("AnalyticUserId"));
        return json ? *json : "<does not decrypt>";
    }
    void StoreJson(const std::string& json) { prefs->SetString("AnalyticUserId", *Hasher::DoMeFavor(json)); }
    // Returns the name of the key that holds the latest unreadable record, not its contents; empty
    // when nothing was set aside.
    std::string BackupKey() { return prefs->GetString("AnalyticUserId.unreadable-latest"); }
};

TEST_F(PlayerStorageTest, AFirstStartGivesANewPlayerAndStoresNothingUntilTheFirstChange) {
    prefs->SetString("ticket_system_exp", "B");
    DataManager* manager = StartServices();
    const Player& player = manager->GetPlayer();
    EXPECT_EQ(player.GetCoins(), 240);
    EXPECT_EQ(player.GetHintCount(), 2);
    EXPECT_EQ(player.GetTickets(), 15);
    EXPECT_EQ(player.GetAvailableThemeIds(), (std::vector<int32_t>{0}));
    // Starting up does not write the new player. The key appears with the first change, here
    // AddCoins, which saves at once.
    EXPECT_FALSE(prefs->HasKey("AnalyticUserId"));

    manager->AddCoins(10);
    EXPECT_EQ(StoredJson(), Engine::DumpCompact(manager->GetPlayer()));
    EXPECT_TRUE(ReportsNamed("JsonLoadError").empty());
    EXPECT_TRUE(ReportsNamed("JsonSaveError").empty());
}

TEST_F(PlayerStorageTest, AStoredRecordIsWhatTheNextStartLoads) {
    StoreJson("{\"coins\":1234,\"currentLevelId\":7,\"extraRevealCount\":9}");
    DataManager* manager = StartServices();
    EXPECT_EQ(manager->GetPlayer().GetCoins(), 1234);
    EXPECT_EQ(manager->GetPlayer().GetCurrentLevelId(), 7);
    EXPECT_EQ(manager->GetPlayer().GetRevealCount(), 9);
    // Fields that the JSON does not name take the record's own defaults: 2 hints and 0 tickets.
    EXPECT_EQ(manager->GetPlayer().GetHintCount(), 2);
    EXPECT_EQ(manager->GetPlayer().GetTickets(), 0);
}

TEST_F(PlayerStorageTest, EmptyOrNullStoredRecordsGiveANewPlayerWithoutAnError) {
    // Both forms count as having no player yet: an empty value that is never a cipher text, and a
    // valid cipher text whose JSON is null. Neither is reported or set aside.
    for (const bool asNull : {false, true}) {
        if (asNull)
            StoreJson("null");
        else
            prefs->SetString("AnalyticUserId", "");
        EXPECT_EQ(DataManager::Load(), DataManager::GenerateNewPlayer());
    }
    EXPECT_TRUE(ReportsNamed("JsonLoadError").empty());
    EXPECT_TRUE(BackupKey().empty());
}

TEST_F(PlayerStorageTest, AnUnreadableRecordIsKeptAsideAndReportedOnce) {
    // Each text fails at a different stage: decryption, mapping to the player's fields, and JSON
    // parsing. They share one report prefix and the same treatment.
    for (const std::string& garbage : {std::string("definitely not a record"),
                                       *Hasher::DoMeFavor("{\"coins\":\"lots\"}"),  // decrypts, does not map
                                       *Hasher::DoMeFavor("{\"coins\":12")}) {      // decrypts, not JSON
        SCOPED_TRACE(garbage);
        reports.clear();
        // Dropped together with the old reports, so what an earlier round left behind cannot
        // satisfy the checks of this one.
        prefs->DeleteKey("AnalyticUserId.unreadable-latest");
        now += std::chrono::seconds(5);
        prefs->SetString("AnalyticUserId", garbage);

        const Player loaded = DataManager::Load();
        EXPECT_EQ(loaded, DataManager::GenerateNewPlayer());
        const auto loadErrors = ReportsNamed("JsonLoadError");
        ASSERT_EQ(loadErrors.size(), 1u);
        EXPECT_EQ(FieldText(loadErrors[0], "errorMessage").rfind("Decrypted player JSON mapping failed: ", 0), 0u);
        EXPECT_EQ(FieldText(loadErrors[0], "isTestUser"), "false");
        EXPECT_EQ(FieldText(loadErrors[0], "currentAppVersion"), "1.30.00");
        EXPECT_EQ(FieldText(loadErrors[0], "initialInstallAppVersion"), "0.0");

        // The text is recoverable under a key of its own, and stays under its own key until a save.
        ASSERT_EQ(BackupKey().rfind("AnalyticUserId.unreadable-", 0), 0u);
        EXPECT_EQ(prefs->GetString(BackupKey()), garbage);
        EXPECT_EQ(prefs->GetString("AnalyticUserId"), garbage);
        // This save replaces the garbage under the main key, so from here on the copy is the only
        // place it can be recovered from.
        ASSERT_TRUE(DataManager::Save(loaded, "CoinIncreased"));
        EXPECT_EQ(prefs->GetString(BackupKey()), garbage);
    }
}

TEST_F(PlayerStorageTest, AnUnreadableRecordThatCannotBeKeptAsideIsNotOverwritten) {
    prefs->SetString("AnalyticUserId", "garbage from an older build");
    prefs->FailWrites(true, "disk full");
    DataManager* manager = StartServices();
    // With writes failing, the copy cannot be made, so the old text has to stay where it is. The
    // change lives on in memory and is marked as unsaved.
    manager->AddCoins(5);
    EXPECT_TRUE(manager->HasUnsavedChanges());
    EXPECT_EQ(prefs->GetString("AnalyticUserId"), "garbage from an older build");

    prefs->FailWrites(false);
    manager->AddCoins(5);
    EXPECT_FALSE(manager->HasUnsavedChanges());
    // The next change first sets the old text aside and then stores the player; saving without
    // that copy would lose the text.
    EXPECT_EQ(prefs->GetString(BackupKey()), "garbage from an older build");
    EXPECT_EQ(StoredJson(), Engine::DumpCompact(manager->GetPlayer()));
    // 240 from the start plus 5 twice: the coins added while nothing could be written are in the
    // record as well.
    EXPECT_EQ(manager->GetCoins(), 250);
}

TEST_F(PlayerStorageTest, AFailedSaveKeepsMemoryAndTheStoredRecordAndTheNextSaveCatchesUp) {
    DataManager* manager = StartServices();
    manager->AddCoins(60);
    // The record as stored with 300 coins, to show that later failing saves leave it untouched.
    const std::string before = prefs->GetString("AnalyticUserId");

    prefs->FailWrites(true, "database or disk is full");
    manager->AddCoins(100);
    manager->DecreaseHintCount();
    // 240 + 60 + 100: the change counts in memory although its save failed.
    EXPECT_EQ(manager->GetCoins(), 400);
    EXPECT_EQ(manager->GetHintCount(), 1);
    EXPECT_TRUE(manager->HasUnsavedChanges());
    EXPECT_EQ(prefs->GetString("AnalyticUserId"), before);
    const auto saveErrors = ReportsNamed("JsonSaveError");
    // One report for each failed save, each naming the change that caused it.
    ASSERT_EQ(saveErrors.size(), 2u);
    EXPECT_EQ(FieldText(saveErrors[0], "errorMessage"),
              "Encrypted player JSON saving failed: + database or disk is full | Source: CoinIncreased");
    EXPECT_EQ(FieldText(saveErrors[1], "errorMessage"),
              "Encrypted player JSON saving failed: + database or disk is full | Source: HintDecreased");
    EXPECT_TRUE(LogHas("Encrypted player JSON saving failed: + database or disk is full | Source: HintDecreased"));

    // Once the disk has room, pausing the app is enough to get the changes stored.
    prefs->FailWrites(false);
    runtime->ApplicationPause(true);
    EXPECT_FALSE(manager->HasUnsavedChanges());
    // Loading again gives the player in memory, so both missed changes were stored by a single
    // save.
    EXPECT_EQ(DataManager::Load(), manager->GetPlayer());
}

TEST_F(PlayerStorageTest, AFullDiskOnTheRealStoreFailsTheSaveAndRecovers) {
    Engine::Testing::TempFolder folder;
    std::shared_ptr<Engine::SqlitePreferences> store = Engine::SqlitePreferences::Open(folder.Path());
    ASSERT_EQ(store->State(), Engine::PrefsStoreState::Ready);
    // The static save and load calls go through the installed store, so it must be in place before
    // the services start.
    Engine::Preferences::Install(store);
    DataManager* manager = StartServices();
    manager->AddCoins(1);

    // No room to grow: once the record outgrows its page, its saves fail as on a full disk.
    ASSERT_TRUE(store->SetSizeLimit(1));
    // Every id adds ten digits and a comma, so 400 of them put about 4,400 bytes into the JSON,
    // and more once encrypted and encoded. Each call saves, and the later ones no longer fit.
    for (int id = 1000000000; id < 1000000400; ++id) manager->AddThemeIdToAvailableThemes(id);
    const size_t failures = ReportsNamed("JsonSaveError").size();
    EXPECT_GT(failures, 0u);
    EXPECT_TRUE(manager->HasUnsavedChanges());
    // The 400 added ids plus theme 0 of a new player: memory keeps them all, whichever saves
    // failed.
    EXPECT_EQ(manager->GetAvailableThemeIds().size(), 401u);

    ASSERT_TRUE(store->SetSizeLimit(0));
    // A save writes the whole player and not just the change, so one that succeeds brings all the
    // earlier ids along.
    manager->AddCoins(1);
    EXPECT_FALSE(manager->HasUnsavedChanges());
    EXPECT_EQ(ReportsNamed("JsonSaveError").size(), failures);
    // Puts the fixture's store back before this one is released, so the installed store is again
    // the one the fixture knows.
    Engine::Preferences::Install(prefs);
    store.reset();

    // Reopened from the disk, the record is the whole one.
    auto reopened = Engine::SqlitePreferences::Open(folder.Path());
    const auto json = Hasher::ThankYou(reopened->GetString("AnalyticUserId"));
    ASSERT_TRUE(json);
    const auto player = Engine::ParseRecord<Player>(*json);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetAvailableThemeIds().size(), 401u);
    // 240 + 1 + 1: the coin from before the limit and the one from after it.
    EXPECT_EQ(player->GetCoins(), 242);
}

TEST_F(PlayerStorageTest, AnUnwritableDataFolderFailsSavesUntilItIsFixed) {
    Engine::Testing::TempFolder folder;
    // Something in the store's place that can never become a database: writes fail even as root.
    std::filesystem::create_directory(folder / Engine::SqlitePreferences::kFileName);
    std::shared_ptr<Engine::SqlitePreferences> store = Engine::SqlitePreferences::Open(folder.Path());
    // Opening does not fail outright: it still returns a store, whose state says that it cannot
    // write, so the game can start and play from memory.
    ASSERT_EQ(store->State(), Engine::PrefsStoreState::Unwritable);
    Engine::Preferences::Install(store);

    DataManager* manager = StartServices();
    manager->AddCoins(30);
    manager->AddRevealCount(1);
    // Two changes, two attempted saves, two reports.
    EXPECT_EQ(ReportsNamed("JsonSaveError").size(), 2u);
    EXPECT_EQ(manager->GetCoins(), 270);
    EXPECT_EQ(manager->GetRevealCount(), 3);

    std::filesystem::remove(folder / Engine::SqlitePreferences::kFileName);
    // The same store object recovers: with the obstacle gone, the next save succeeds without
    // reopening, and it carries the coins and the reveal from before.
    manager->DecreaseShuffleCount();
    EXPECT_FALSE(manager->HasUnsavedChanges());
    Engine::Preferences::Install(prefs);
    store.reset();

    auto reopened = Engine::SqlitePreferences::Open(folder.Path());
    const auto json = Hasher::ThankYou(reopened->GetString("AnalyticUserId"));
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, Engine::DumpCompact(manager->GetPlayer()));
}

TEST_F(PlayerStorageTest, ALegacyRecordMovesIntoTheStoreOnceAndTheFileIsNotReadAgain) {
    Player legacy;
    legacy.AddCoins(760);
    legacy.LevelPassed(Core::Enums::GameLanguage::Turkish);
    legacy.AddThemeId(3);
    const auto file = dataFolder / "player.save";
    DataTesting::WriteText(file, SaveSystem::EncodePlayer(legacy));

    // With no record under the preference key, Load reads the old file, returns that player and
    // stores it under the key in the same call.
    EXPECT_EQ(DataManager::Load(), legacy);
    EXPECT_EQ(StoredJson(), Engine::DumpCompact(legacy));
    EXPECT_TRUE(ReportsNamed("JsonSaveError").empty());
    EXPECT_FALSE(prefs->HasKey("saveSystemLoadingErrorLog"));

    // Left where it is, and never consulted again now that the key exists.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Spoiling the file shows that it is no longer read: a second read would leave a load message
    // in the log and an error key in the preferences.
    DataTesting::WriteText(file, "spoiled after the migration");
    EXPECT_EQ(DataManager::Load(), legacy);
    EXPECT_FALSE(LogHas("PlayerData load"));
    EXPECT_FALSE(prefs->HasKey("saveSystemLoadingErrorLog"));
}

TEST_F(PlayerStorageTest, AMigrationThatCannotBeSavedStillPlaysTheLegacyRecord) {
    Player legacy;
    legacy.AddCoins(10);
    DataTesting::WriteText(dataFolder / "player.save", SaveSystem::EncodePlayer(legacy));
    prefs->FailWrites(true, "read-only folder");
    // The failed save is reported but does not cost the player anything: the legacy record is
    // returned all the same.
    EXPECT_EQ(DataManager::Load(), legacy);
    const auto saveErrors = ReportsNamed("JsonSaveError");
    ASSERT_EQ(saveErrors.size(), 1u);
    EXPECT_NE(FieldText(saveErrors[0], "errorMessage").find("| Source: Migration"), std::string::npos);

    // Nothing was stored, so the next start migrates again.
    prefs->FailWrites(false);
    // The key was never written, so Load goes back to the file and this time stores the result.
    EXPECT_EQ(DataManager::Load(), legacy);
    EXPECT_EQ(StoredJson(), Engine::DumpCompact(legacy));
}

TEST_F(PlayerStorageTest, AFailedLegacyReadIsReportedAtStartOnlyForTheAffectedInstalls) {
    struct Case {
        int lastLevel;
        const char* initialVersion;
        bool reported;
    };
    // Both conditions must hold for a report: a level above 0 was reached, and the install began
    // at 1.16.00 and not at 1.15.00. The first two cases each break one of them.
    for (const Case& c : {Case{0, "1.16.00", false}, Case{12, "1.15.00", false}, Case{12, "1.16.00", true}}) {
        SCOPED_TRACE(std::to_string(c.lastLevel) + " " + c.initialVersion);
        // The failed read is handled at startup, so each case gets a new runtime, empty
        // preferences and a cleared list of reports.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->SetResources(resources.get());
        hub = nullptr;
        reports.clear();
        prefs->DeleteAll();
        prefs->SetInt("currentLevelIdForTest", c.lastLevel);
        prefs->SetString("initialInstallAppVersion", c.initialVersion);
        DataTesting::WriteText(dataFolder / "player.save", "broken file from an old install");
        StartServices();
        // Reporting takes two stages: the start leaves the error under this key, and the following
        // step picks it up and decides whether to send it.
        ASSERT_TRUE(prefs->HasKey("saveSystemLoadingErrorLog"));
        Step();
        // The key is removed whether or not a report was sent, so an install outside the affected
        // group does not carry it along.
        EXPECT_FALSE(prefs->HasKey("saveSystemLoadingErrorLog"));
        const auto sent = ReportsNamed("saveSystemError");
        ASSERT_EQ(sent.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(FieldText(sent[0], "errorMessage"), "not a save file (bad magic)");
            // The level comes from the preference currentLevelIdForTest, since the broken file
            // cannot supply one.
            EXPECT_EQ(FieldText(sent[0], "lastLevelId"), "12");
            EXPECT_EQ(FieldText(sent[0], "initialInstallAppVersion"), "1.16.00");
        }
    }
}

}  // namespace
