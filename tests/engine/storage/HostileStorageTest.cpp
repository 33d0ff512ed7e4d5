// The storage layer against a hostile or failing data folder: planted links, folders of other
// users, a disk that fills up, stores laid out by someone else, leftovers of killed writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;
using Engine::PrefsStoreState;
using Engine::SqlitePreferences;
using Engine::Testing::TempFolder;
using ::testing::HasSubstr;
using TestSupport::SmallDisk;

// A file that can't be opened reads as an empty string, because a failed stream yields no
// characters, so a missing file shows up as a mismatch in the comparisons below.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the test goes on. Old content is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Goes to SQLite directly, past SqlitePreferences, so a test can prepare a store with a layout of
// its choice. sqlite3_exec runs the statements of the string one after another, split at the
// semicolons. A failed open leaves this helper, not the test that called it.
void RawExec(const fs::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// The error_code form of file_size doesn't throw, so a log that doesn't exist at the moment simply
// counts as 0 bytes.
uintmax_t SizeOr0(const fs::path& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// A value about the size of the encrypted player record, different on every call.
std::string RecordLike(int n) {
    // The number in front keeps the values apart, since the letters alone repeat for numbers 26
    // apart. For n = 0 the text starts as "0:" with size 2, so the first letter is 'A' + 14, an
    // 'O', and the next, at size 3, is 'A' + 21, a 'V'. The result is exactly 700 characters long.
    std::string text = std::to_string(n) + ":";
    while (text.size() < 700) text += static_cast<char>('A' + (text.size() * 7 + n) % 26);
    return text;
}

// Each round plants one link between the creation of the folder and the opening of the store, so
// it is Open that meets the link. The victim lies outside the data folder, and its bytes are
// compared at the end.
TEST(HostileStorageTest, PlantedLinksInTheDataFolderAreRefusedAndTheirTargetsUntouched) {
    struct Case {
        const char* name;
        const char* entry;
        bool hardLink;
    };
    // SQLite opens the "-wal" and "-shm" files itself, under names derived from the database file,
    // so links under those names matter as much as one in place of the store.
    for (const Case& c : {Case{"lock file as a symbolic link", SqlitePreferences::kLockFileName, false},
                          Case{"lock file as a hard link", SqlitePreferences::kLockFileName, true},
                          Case{"store as a symbolic link", SqlitePreferences::kFileName, false},
                          Case{"store as a hard link", SqlitePreferences::kFileName, true},
                          Case{"store's log as a symbolic link", "prefs.sqlite3-wal", false},
                          Case{"store's log index as a hard link", "prefs.sqlite3-shm", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path data = folder / "data";
        ASSERT_TRUE(Engine::DataFolder::Ensure(data));
        const fs::path victim = folder / "victim.txt";
        WriteFile(victim, "the player's own file\n");
        // A hard link looks like a regular file and shows only in the link count, so it needs a
        // different check from a symbolic link. Both names must be on one file system, which the
        // shared temporary folder provides.
        if (c.hardLink)
            ASSERT_EQ(::link(victim.c_str(), (data / c.entry).c_str()), 0);
        else
            fs::create_symlink(victim, data / c.entry);

        auto store = SqlitePreferences::Open(data);
        // Open still returns an object when it refuses the folder. The test asks only that it
        // isn't Ready, gives a reason and fails its writes.
        EXPECT_NE(store->State(), PrefsStoreState::Ready);
        EXPECT_THAT(store->OpenError(), ::testing::AnyOf(HasSubstr("link"), HasSubstr("plain file")));
        EXPECT_FALSE(store->SetInt("coins", 1));
        // The store is closed before the victim is read, so a write made while closing would be
        // caught too.
        store.reset();
        EXPECT_EQ(ReadFile(victim), "the player's own file\n");
    }
}

TEST(HostileStorageTest, TheDataFolderFileHelpersRefuseLinks) {
    TempFolder folder;
    const fs::path victim = folder / "victim.txt";
    WriteFile(victim, "mine\n");
    fs::create_symlink(victim, folder / "analytics.jsonl");
    std::string error;
    // The link points at an existing, writable file, so a plain append would succeed and change
    // it. Failure here has to come from the check for links.
    EXPECT_FALSE(AtomicFile::AppendOwnFile(folder / "analytics.jsonl", "{\"event\":1}\n", &error));
    EXPECT_FALSE(AtomicFile::ReadOwnFile(folder / "analytics.jsonl", &error).has_value());
    EXPECT_THAT(error, HasSubstr("symbolic link"));
    EXPECT_EQ(ReadFile(victim), "mine\n");
    // Without a link both work as usual.
    EXPECT_TRUE(AtomicFile::AppendOwnFile(folder / "log.jsonl", "a\n"));
    // The second append shows that the file is extended rather than replaced.
    EXPECT_TRUE(AtomicFile::AppendOwnFile(folder / "log.jsonl", "b\n"));
    EXPECT_EQ(AtomicFile::ReadOwnFile(folder / "log.jsonl").value_or(""), "a\nb\n");
}

TEST(HostileStorageTest, DataFolderIsPrivateAndOneOfAnotherUserOrOpenToAllIsRefused) {
    TempFolder folder;
    // Neither "new" nor "vokarin" exists yet, so Ensure has to create the parent as well.
    const fs::path made = folder / "new" / "vokarin";
    std::string error;
    ASSERT_TRUE(Engine::DataFolder::Ensure(made, &error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0700 gives access
    // to the owner and to nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(made.c_str(), 0777);
    EXPECT_FALSE(Engine::DataFolder::Ensure(made, &error));
    EXPECT_THAT(error, HasSubstr("every user"));
    // Open checks the folder as well, so a caller that skips Ensure still gets a store that
    // reports Unwritable.
    EXPECT_EQ(SqlitePreferences::Open(made)->State(), PrefsStoreState::Unwritable);
    ::chmod(made.c_str(), 0700);
    // The same folder is accepted again once its mode is restored, so the refusal depends on the
    // present mode and isn't remembered.
    EXPECT_TRUE(Engine::DataFolder::Ensure(made, &error)) << error;

    if (::geteuid() == 0) {  // only root can give a folder away
        ASSERT_EQ(::chown(made.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(Engine::DataFolder::Ensure(made, &error));
        EXPECT_THAT(error, HasSubstr("another user"));
        ASSERT_EQ(::chown(made.c_str(), 0, 0), 0);
    }
}

TEST(HostileStorageTest, TheLogStaysSmallOverManySavesAndIsEmptiedAtClose) {
    TempFolder folder;
    const fs::path wal = folder / (std::string(SqlitePreferences::kFileName) + "-wal");
    uintmax_t largest = 0;
    {
        // The inner scope closes the store at its end, and the check for an emptied log below
        // relies on that.
        auto store = SqlitePreferences::Open(folder.Path());
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(store->SetString("AnalyticUserId", RecordLike(i))) << store->LastError();
            ASSERT_TRUE(store->SetInt("CurrentLevelIdForTest", i));
            // The size is sampled after every round, because the log can shrink again and its
            // final size would hide a peak.
            largest = std::max(largest, SizeOr0(wal));
        }
    }
    // Without the limits the log grew by a page or two a save, past 800 KB over 40 levels.
    EXPECT_LT(largest, 160u * 1024) << "largest log " << largest;
    // SizeOr0 gives 0 for a removed log as well as for an empty one, so either way of closing
    // passes.
    EXPECT_EQ(SizeOr0(wal), 0u);
    // Reading the last record through a new store shows that its value outlived the emptying of
    // the log.
    EXPECT_EQ(SqlitePreferences::Open(folder.Path())->GetString("AnalyticUserId"), RecordLike(299));
}

TEST(HostileStorageTest, ANearlyFullDiskKeepsSavingAndAFailedSaveWorksOnceThereIsRoom) {
    TempFolder folder;
    SmallDisk disk(folder / "disk", 256 * 1024);
    // Without a mounted disk there is no real size limit to run into, so the test is skipped
    // rather than passed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why() << "; the size-cap test of the store covers full writes";
    const fs::path data = disk.Path() / "vokarin";
    ASSERT_TRUE(Engine::DataFolder::Ensure(data));
    auto store = SqlitePreferences::Open(data);
    ASSERT_EQ(store->State(), PrefsStoreState::Ready) << store->OpenError();

    // Most of the disk taken by other files, leaving the store some 140 KB (its log index alone
    // takes 32 KB).
    const fs::path filler = disk.Path() / "filler";
    WriteFile(filler, std::string(110 * 1024, 'f'));
    // 200 records of 700 bytes come to about 137 KB, more than the roughly 108 KB left beside the
    // log index. The loop therefore passes only if the store reuses its space instead of letting
    // old records pile up.
    for (int level = 0; level < 200; ++level) {
        ASSERT_TRUE(store->SetString("AnalyticUserId", RecordLike(level)))
            << "level " << level << ": " << store->LastError();
        ASSERT_TRUE(store->SetInt("CurrentLevelIdForTest", level));
    }

    // Now truly full: the save fails and the old value stays.
    {
        std::ofstream more(filler, std::ios::binary | std::ios::app);
        const std::string block(4096, 'g');
        // 64 blocks of 4096 bytes make 256 KB, the size of the whole disk, so the space runs out
        // before the count does. The loop stops when the stream fails.
        for (int i = 0; i < 64 && more; ++i) more.write(block.data(), block.size());
    }
    // A small record might still fit into pages the store already owns. 64 KB needs new room,
    // which the disk no longer has.
    const std::string big(64 * 1024, 'b');
    EXPECT_FALSE(store->SetString("AnalyticUserId", big));
    EXPECT_NE(store->LastError(), "");
    EXPECT_EQ(store->GetString("AnalyticUserId"), RecordLike(199));

    fs::remove(filler);
    // The same store object must recover, without being opened again, once space is free.
    EXPECT_TRUE(store->SetString("AnalyticUserId", big)) << store->LastError();
    store.reset();
    EXPECT_EQ(SqlitePreferences::Open(data)->GetString("AnalyticUserId"), big);
}

TEST(HostileStorageTest, OurStoreWithAnotherTableLayoutIsMovedAsideAndAFreshOneSaves) {
    const std::string id = std::to_string(SqlitePreferences::kApplicationId);
    // The first layout has other column names, the second lacks the value column, and the third
    // has the right names but is a view, which SQLite doesn't let an INSERT write to.
    for (const std::string& layout :
         {std::string("CREATE TABLE prefs(k TEXT, v)"), std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY)"),
          std::string("CREATE TABLE t(a); CREATE VIEW prefs AS SELECT a AS key, a AS value FROM t")}) {
        SCOPED_TRACE(layout);
        TempFolder folder;
        const fs::path db = folder / SqlitePreferences::kFileName;
        // The application id marks the file as the store's own, so it is the table layout that is
        // put to the test and not the origin of the file.
        RawExec(db, "PRAGMA application_id=" + id + "; " + layout);

        auto store = SqlitePreferences::Open(folder.Path());
        ASSERT_EQ(store->State(), PrefsStoreState::Ready) << store->OpenError();
        ASSERT_TRUE(store->MovedAsidePath().has_value());
        EXPECT_TRUE(store->SetInt("coins", 12)) << store->LastError();
        store.reset();
        // A second opening finds the fresh store under the usual name, with the value saved in it.
        EXPECT_EQ(SqlitePreferences::Open(folder.Path())->GetInt("coins"), 12);
    }
    // Our own layout, non-strict as an early build wrote it, is kept with its values.
    TempFolder folder;
    RawExec(folder / SqlitePreferences::kFileName,
            "PRAGMA application_id=" + id +
                "; CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY NOT NULL); INSERT INTO prefs VALUES('coins', 5)");
    auto store = SqlitePreferences::Open(folder.Path());
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_TRUE(store->SetInt("coins", 6));
}

TEST(HostileStorageTest, TemporariesLeftByAKilledWriteAreRemovedAtStart) {
    TempFolder folder;
    // Carries the id of the running process, so it could belong to a write still under way and
    // must stay.
    const std::string own = "notifications.json.tmp-" + std::to_string(::getpid()) + "-0";
    const std::vector<std::string> stale = {"notifications.json.tmp-99999-0", "dictionaryExtraWords.save.tmp-12-7"};
    // These come close to the pattern without matching it: "notes.tmp-abc" has no numbers after
    // the dash, and "tmp-1-2" has no file name in front.
    const std::vector<std::string> kept = {"notes.tmp-abc", "player.save", "tmp-1-2", own};
    for (const auto& name : stale) WriteFile(folder / name, "half");
    for (const auto& name : kept) WriteFile(folder / name, "keep");

    // Opening the store is what triggers the removal; the test calls no separate cleanup.
    auto store = SqlitePreferences::Open(folder.Path());
    ASSERT_EQ(store->State(), PrefsStoreState::Ready);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(ReadFile(folder / name), "keep") << name;
}

TEST(HostileStorageTest, AWriteIsOnTheDiskBeforeItTakesTheFilesName) {
    TempFolder folder;
    std::vector<std::string> steps;
    // The observer is shared by all of AtomicFile and refers to a local vector, so the previous
    // one must be put back before this test ends.
    auto previous =
        AtomicFile::SetStepObserver([&](std::string_view step, const fs::path&) { steps.emplace_back(step); });
    std::string error;
    EXPECT_TRUE(AtomicFile::Write(folder / "a.save", "content", &error)) << error;
    AtomicFile::SetStepObserver(std::move(previous));
    // The content is synced before the rename, so after a crash the final name can't lead to
    // half-written bytes. The folder is synced last, because the rename itself is a change to the
    // folder.
    EXPECT_THAT(steps, ::testing::ElementsAre("create", "write", "sync", "close", "rename", "sync-folder"));
    EXPECT_EQ(ReadFile(folder / "a.save"), "content");
}

TEST(HostileStorageTest, AReadOnlyDiskKeepsReadsAndFailsWritesUntilItIsWritable) {
    TempFolder folder;
    SmallDisk disk(folder / "disk", 1024 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why() << "; the read-only-folder test covers other users";
    const fs::path data = disk.Path() / "vokarin";
    // Open creates the folder here, as nothing called Ensure before. The temporary store is gone
    // at the end of the statement, so the disk isn't in use when it turns read-only.
    ASSERT_TRUE(SqlitePreferences::Open(data)->SetInt("coins", 9));
    ASSERT_TRUE(disk.SetReadOnly(true));

    auto store = SqlitePreferences::Open(data);
    // Unwritable doesn't mean unusable: reads go on giving the stored value, also after a failed
    // write.
    EXPECT_EQ(store->State(), PrefsStoreState::Unwritable);
    EXPECT_EQ(store->GetInt("coins"), 9);
    EXPECT_FALSE(store->SetInt("coins", 10));
    EXPECT_NE(store->LastError(), "");
    EXPECT_EQ(store->GetInt("coins"), 9);

    ASSERT_TRUE(disk.SetReadOnly(false));
    // The state found at opening isn't final, as the same object saves again once the disk accepts
    // writes.
    EXPECT_TRUE(store->SetInt("coins", 10)) << store->LastError();
    store.reset();
    EXPECT_EQ(SqlitePreferences::Open(data)->GetInt("coins"), 10);
}

}  // namespace
