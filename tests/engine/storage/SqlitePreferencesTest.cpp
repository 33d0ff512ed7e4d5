#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/PrefsBurst.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

using Engine::PrefsStoreState;
using Engine::SqlitePreferences;
using Engine::Testing::TempFolder;
using ::testing::HasSubstr;

// First column of the first row, read through a connection of its own.
std::string RawQuery(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    std::string result = "<no row>";
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            result = std::string("<error ") + sqlite3_errmsg(raw) + ">";
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return result;
}

void RawExec(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::filesystem::path> BrokenFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.broken-")) out.push_back(entry.path());
    return out;
}

class LogCapture {
public:
    LogCapture() {
        previous = Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~LogCapture() { Engine::Log::SetSink(std::move(previous)); }
    std::vector<std::string> errors;

private:
    Engine::Log::Sink previous;
};

using TestSupport::ChildProcess;

TEST(SqlitePreferencesTest, ValuesSurviveReopeningWithTheirStoredTypes) {
    TempFolder folder;
    {
        auto store = SqlitePreferences::Open(folder.Path());
        ASSERT_EQ(store->State(), PrefsStoreState::Ready) << store->OpenError();
        ASSERT_TRUE(store->SetInt("coins", 240));
        ASSERT_TRUE(store->SetFloat("volume", 0.25f));
        ASSERT_TRUE(store->SetString("AnalyticUserId", "cipher+/="));
        ASSERT_TRUE(store->SetInt("gone", 1));
        ASSERT_TRUE(store->DeleteKey("gone"));
        // Committed means visible to any other reader at once, not only after close.
        EXPECT_EQ(RawQuery(store->StorePath(), "SELECT value FROM prefs WHERE key='coins'"), "240");
    }
    const auto db = folder.Path() / SqlitePreferences::kFileName;
    EXPECT_EQ(RawQuery(db, "PRAGMA application_id"), std::to_string(SqlitePreferences::kApplicationId));
    EXPECT_EQ(RawQuery(db, "PRAGMA user_version"), std::to_string(SqlitePreferences::kSchemaVersion));
    EXPECT_EQ(RawQuery(db, "PRAGMA journal_mode"), "wal");
    EXPECT_THAT(RawQuery(db, "SELECT sql FROM sqlite_schema WHERE name='prefs'"), HasSubstr("STRICT"));
    EXPECT_EQ(RawQuery(db,
                       "SELECT group_concat(key || ':' || typeof(value), ' ') FROM "
                       "(SELECT * FROM prefs ORDER BY key)"),
              "AnalyticUserId:text coins:integer volume:real");

    auto store = SqlitePreferences::Open(folder.Path());
    ASSERT_EQ(store->State(), PrefsStoreState::Ready);
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    EXPECT_EQ(store->GetInt("coins"), 240);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("AnalyticUserId"), "cipher+/=");
    EXPECT_EQ(store->GetString("coins", "d"), "d");
    EXPECT_FALSE(store->HasKey("gone"));
    ASSERT_TRUE(store->DeleteAll());
    store.reset();
    EXPECT_FALSE(SqlitePreferences::Open(folder.Path())->HasKey("coins"));
}

TEST(SqlitePreferencesTest, KilledWriterLeavesEveryKeyWithACompleteValue) {
    using namespace Engine::Testing;
    TempFolder folder;
    std::mt19937 random(std::random_device{}());
    // Kill points spread over the burst, and over the time inside one write; each round goes on
    // with the store the last one left.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = round * 100000;
        ChildProcess writer({VK_BIN_PREFS_WRITER, folder.Path().string(), std::to_string(first), "99999"});
        ASSERT_TRUE(writer.Started());
        ASSERT_EQ(writer.ReadLine(), "ready");
        std::map<int, int> lastReported;  // slot -> index of its last write known to have returned
        const int killAfter = 1 + round * 2;
        for (int seen = 0; seen < killAfter; ++seen) {
            auto line = writer.ReadLine();
            ASSERT_TRUE(line.has_value());
            const int i = std::stoi(*line);
            lastReported[i % kBurstSlots] = i;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        writer.Kill();

        auto store = SqlitePreferences::Open(folder.Path());
        ASSERT_EQ(store->State(), PrefsStoreState::Ready) << store->OpenError();
        ASSERT_FALSE(store->MovedAsidePath().has_value());
        EXPECT_EQ(RawQuery(store->StorePath(), "PRAGMA quick_check"), "ok");
        for (const auto& [slot, reported] : lastReported) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const int number = store->GetInt(BurstIntKey(slot), -1);
            EXPECT_GE(number, reported);
            EXPECT_EQ(number % kBurstSlots, slot);
            const std::string text = store->GetString(BurstTextKey(slot));
            const int textIndex = std::atoi(text.c_str());
            EXPECT_GE(textIndex, reported);
            EXPECT_EQ(textIndex % kBurstSlots, slot);
            EXPECT_TRUE(text == BurstText(textIndex)) << "torn text of " << text.size() << " bytes";
        }
    }
}

TEST(SqlitePreferencesTest, UnreadableStoreIsMovedAsideAndAnEmptyOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& db)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const auto& db) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xFF);
             WriteFile(db, bytes);
         }},
        {"short text", [](const auto& db) { WriteFile(db, "coins=240\n"); }},
        {"another program's database",
         [](const auto& db) { RawExec(db, "PRAGMA application_id=42; CREATE TABLE prefs(key TEXT, value);"); }},
        {"our store with damaged pages",
         [](const auto& db) {
             {
                 auto store = SqlitePreferences::Open(db.parent_path());
                 for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'v'));
             }
             std::string bytes = ReadFile(db);
             ASSERT_GT(bytes.size(), 4096u * 6);
             for (size_t k = 4096 * 2; k < 4096 * 5; k += 7) bytes[k] = '\x5A';
             WriteFile(db, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto db = folder.Path() / SqlitePreferences::kFileName;
        c.make(db);
        const std::string original = ReadFile(db);

        LogCapture log;
        auto store = SqlitePreferences::Open(folder.Path());
        ASSERT_EQ(store->State(), PrefsStoreState::Ready) << store->OpenError();
        EXPECT_FALSE(store->HasKey("key1"));
        ASSERT_TRUE(store->MovedAsidePath().has_value());
        EXPECT_THAT(store->MovedAsidePath()->filename().string(), HasSubstr("prefs.sqlite3.broken-"));
        EXPECT_EQ(ReadFile(*store->MovedAsidePath()), original);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_THAT(log.errors[0], HasSubstr(store->MovedAsidePath()->string()));
        EXPECT_EQ(log.errors[0].find('\n'), std::string::npos) << "one line: " << log.errors[0];

        ASSERT_TRUE(store->SetInt("coins", 3));
        store.reset();
        auto again = SqlitePreferences::Open(folder.Path());
        EXPECT_EQ(again->GetInt("coins"), 3);
        EXPECT_FALSE(again->MovedAsidePath().has_value());
        EXPECT_EQ(BrokenFiles(folder.Path()).size(), 1u);
    }
}

TEST(SqlitePreferencesTest, StoreKilledBeforeItsFirstCommitIsReusedNotMovedAside) {
    TempFolder folder;
    const auto db = folder.Path() / SqlitePreferences::kFileName;
    RawExec(db, "PRAGMA journal_mode=WAL;");  // a header, no id, no tables
    LogCapture log;
    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(store->State(), PrefsStoreState::Ready);
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(store->SetInt("coins", 1));
}

TEST(SqlitePreferencesTest, FullDiskFailsTheWriteAndKeepsTheOldValue) {
    TempFolder folder;
    const std::string big(300000, 'x');
    {
        auto store = SqlitePreferences::Open(folder.Path());
        ASSERT_TRUE(store->SetString("AnalyticUserId", "record-1"));
        ASSERT_TRUE(store->SetSizeLimit(1));  // no room to grow: a full disk as SQLite sees it

        EXPECT_FALSE(store->SetString("AnalyticUserId", big));
        EXPECT_THAT(store->LastError(), HasSubstr("AnalyticUserId"));
        EXPECT_EQ(store->GetString("AnalyticUserId"), "record-1");
        EXPECT_FALSE(store->SetString("extra", big));
        EXPECT_FALSE(store->HasKey("extra"));
        EXPECT_EQ(store->State(), PrefsStoreState::Ready);

        ASSERT_TRUE(store->SetSizeLimit(0));
        EXPECT_TRUE(store->SetString("AnalyticUserId", big)) << store->LastError();
        EXPECT_EQ(store->LastError(), "");
    }
    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(store->GetString("AnalyticUserId"), big);
    EXPECT_FALSE(store->HasKey("extra"));
}

TEST(SqlitePreferencesTest, HeldWritesShowAtOnceAndReachTheDiskTogetherOnRelease) {
    TempFolder folder;
    const auto db = folder.Path() / SqlitePreferences::kFileName;
    auto store = SqlitePreferences::Open(folder.Path());
    ASSERT_TRUE(store->SetString("kept", "old"));
    ASSERT_TRUE(store->SetString("gone", "soon"));

    store->HoldWrites();
    EXPECT_TRUE(store->SetString("kept", "new"));
    EXPECT_TRUE(store->SetInt("count", 3));
    EXPECT_TRUE(store->SetInt("count", 4));
    EXPECT_TRUE(store->DeleteKey("gone"));
    EXPECT_TRUE(store->SetString("marker", "x"));
    EXPECT_TRUE(store->DeleteKey("marker"));
    // The getters see the held values; the disk does not yet.
    EXPECT_EQ(store->GetString("kept"), "new");
    EXPECT_EQ(store->GetInt("count"), 4);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(RawQuery(db, "SELECT value FROM prefs WHERE key='kept'"), "old");
    EXPECT_EQ(RawQuery(db, "SELECT count(*) FROM prefs WHERE key='count'"), "0");

    EXPECT_TRUE(store->ReleaseWrites()) << store->LastError();
    EXPECT_EQ(RawQuery(db, "SELECT value FROM prefs WHERE key='kept'"), "new");
    EXPECT_EQ(RawQuery(db, "SELECT value FROM prefs WHERE key='count'"), "4");
    EXPECT_EQ(RawQuery(db, "SELECT count(*) FROM prefs WHERE key IN ('gone','marker')"), "0");

    // Released, each write is on the disk when it returns again.
    ASSERT_TRUE(store->SetString("kept", "later"));
    EXPECT_EQ(RawQuery(db, "SELECT value FROM prefs WHERE key='kept'"), "later");
}

TEST(SqlitePreferencesTest, HeldWritesAreStoredWhenTheStoreClosesWithoutARelease) {
    TempFolder folder;
    {
        auto store = SqlitePreferences::Open(folder.Path());
        store->HoldWrites();
        ASSERT_TRUE(store->SetString("language", "tr"));
        ASSERT_TRUE(store->SetFloat("volume", 0.5f));
    }
    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(store->GetString("language"), "tr");
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
}

TEST(SqlitePreferencesTest, AHeldWriteTheDiskRefusesGoesBackAndTheRestAreStored) {
    TempFolder folder;
    const std::string big(300000, 'x');
    const auto db = folder.Path() / SqlitePreferences::kFileName;
    auto store = SqlitePreferences::Open(folder.Path());
    ASSERT_TRUE(store->SetString("AnalyticUserId", "record-1"));
    ASSERT_TRUE(store->SetSizeLimit(1));  // room for small changes in place only

    store->HoldWrites();
    EXPECT_TRUE(store->SetString("AnalyticUserId", big));
    EXPECT_TRUE(store->SetString("AnalyticUserId", "record-2"));
    EXPECT_TRUE(store->SetString("huge", big));
    EXPECT_FALSE(store->ReleaseWrites());
    EXPECT_THAT(store->LastError(), HasSubstr("huge"));
    // The key whose last value fits is stored; the one that never fits is what the disk holds.
    EXPECT_EQ(store->GetString("AnalyticUserId"), "record-2");
    EXPECT_EQ(RawQuery(db, "SELECT value FROM prefs WHERE key='AnalyticUserId'"), "record-2");
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_EQ(store->State(), PrefsStoreState::Ready);
}

TEST(SqlitePreferencesTest, UnusableStorePathFailsWritesUntilItIsFixed) {
    TempFolder folder;
    const auto db = folder.Path() / SqlitePreferences::kFileName;
    std::filesystem::create_directory(db);  // something that is no database and cannot become one

    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(store->State(), PrefsStoreState::Unwritable);
    EXPECT_THAT(store->OpenError(), HasSubstr("not a regular file"));
    EXPECT_FALSE(store->SetInt("coins", 5));
    EXPECT_NE(store->LastError(), "");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_TRUE(std::filesystem::is_directory(db));  // not ours to move
    EXPECT_TRUE(BrokenFiles(folder.Path()).empty());

    std::filesystem::remove(db);
    EXPECT_TRUE(store->SetInt("coins", 5)) << store->LastError();
    EXPECT_EQ(store->State(), PrefsStoreState::Ready);
    store.reset();
    EXPECT_EQ(SqlitePreferences::Open(folder.Path())->GetInt("coins"), 5);
}

TEST(SqlitePreferencesTest, ReadOnlyFolderKeepsReadsAndFailsWrites) {
    TempFolder folder;
    ASSERT_TRUE(SqlitePreferences::Open(folder.Path())->SetInt("coins", 9));
    ::chmod(folder.Path().c_str(), 0500);
    if (::access(folder.Path().c_str(), W_OK) == 0) {
        ::chmod(folder.Path().c_str(), 0700);
        GTEST_SKIP() << "permissions do not bind root; "
                        "HostileStorageTest.AReadOnlyDiskKeepsReadsAndFailsWritesUntilItIsWritable covers this on a "
                        "read-only mount";
    }
    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(store->State(), PrefsStoreState::Unwritable);
    EXPECT_EQ(store->GetInt("coins"), 9);
    EXPECT_FALSE(store->SetInt("coins", 10));
    EXPECT_NE(store->LastError(), "");
    EXPECT_EQ(store->GetInt("coins"), 9);

    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_TRUE(store->SetInt("coins", 10)) << store->LastError();
    EXPECT_EQ(store->GetInt("coins"), 10);
}

TEST(SqlitePreferencesTest, SecondCopyFindsTheFolderLocked) {
    TempFolder folder;
    auto first = SqlitePreferences::Open(folder.Path());
    ASSERT_TRUE(first->SetInt("coins", 7));

    auto second = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(second->State(), PrefsStoreState::Locked);
    EXPECT_THAT(second->OpenError(), HasSubstr("another running copy"));
    EXPECT_FALSE(second->HasKey("coins"));
    EXPECT_FALSE(second->SetInt("coins", 8));
    EXPECT_FALSE(second->DeleteAll());
    EXPECT_THAT(second->LastError(), HasSubstr("another running copy"));

    ChildProcess other({VK_BIN_PREFS_WRITER, folder.Path().string(), "0", "10"});
    ASSERT_TRUE(other.Started());
    EXPECT_EQ(other.ReadLine(), "locked");
    EXPECT_EQ(other.Wait(), 3);

    EXPECT_EQ(first->GetInt("coins"), 7);
    second.reset();
    first.reset();
    auto third = SqlitePreferences::Open(folder.Path());
    EXPECT_EQ(third->State(), PrefsStoreState::Ready);
    EXPECT_EQ(third->GetInt("coins"), 7);
}

}  // namespace
