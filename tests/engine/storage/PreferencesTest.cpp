/*
 * Runs one set of tests against both the in-memory and the SQLite store, so a difference between
 * the two shows as a failure in one of them. StoreMaker carries the way to build a store, and the
 * fixture calls it with a temporary folder made for that test. The tests after the shared set
 * cover what belongs to one side: simulated write failures of the memory store, and the global
 * access point that hands out the installed store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::IPreferences;
using Engine::MemoryPreferences;
using Engine::SqlitePreferences;
using Engine::Testing::TempFolder;

// The type rules every store must share, so game code tested on the in-memory store behaves the
// same on the disk.
struct StoreMaker {
    // Becomes the last part of the test name, so it must be unique and, by the rules of
    // GoogleTest, free of spaces and punctuation.
    const char* name;
    std::function<std::shared_ptr<IPreferences>(const TempFolder&)> make;
};

class PreferencesContractTest : public ::testing::TestWithParam<StoreMaker> {
protected:
    // Each test keeps the store in a local variable, so it is closed before the fixture removes
    // the folder.
    std::shared_ptr<IPreferences> Make() { return GetParam().make(folder); }
    TempFolder folder;
};

TEST_P(PreferencesContractTest, ValuesKeepTheirTypeAndOtherTypesReadAsDefault) {
    auto prefs = Make();
    ASSERT_TRUE(prefs->SetInt("coins", 240));
    ASSERT_TRUE(prefs->SetFloat("volume", 0.1f));
    // Letters outside ASCII, to show that UTF-8 text comes back byte for byte.
    ASSERT_TRUE(prefs->SetString("name", "Ağaç İı"));
    ASSERT_TRUE(prefs->SetString("one", "1"));

    EXPECT_EQ(prefs->GetInt("coins", -1), 240);
    EXPECT_EQ(prefs->GetFloat("volume", -1.0f), 0.1f);
    EXPECT_EQ(prefs->GetString("name", "x"), "Ağaç İı");

    // Another type reads as the default, as a missing key would, but the key is there.
    EXPECT_EQ(prefs->GetString("coins", "none"), "none");
    // An int isn't widened to a float, and below the string "1" isn't parsed into an int. The type
    // used for writing has to be the type used for reading.
    EXPECT_EQ(prefs->GetFloat("coins", 7.5f), 7.5f);
    EXPECT_EQ(prefs->GetInt("volume", 3), 3);
    EXPECT_EQ(prefs->GetInt("one", 9), 9);
    EXPECT_TRUE(prefs->HasKey("coins"));
    EXPECT_FALSE(prefs->HasKey("missing"));
    EXPECT_EQ(prefs->GetInt("missing", 5), 5);
    EXPECT_EQ(prefs->GetString("missing"), "");

    // A setter replaces the value whatever type it had.
    ASSERT_TRUE(prefs->SetString("coins", "many"));
    EXPECT_EQ(prefs->GetInt("coins", -1), -1);
    EXPECT_EQ(prefs->GetString("coins"), "many");
}

TEST_P(PreferencesContractTest, DeleteKeyAndDeleteAll) {
    auto prefs = Make();
    ASSERT_TRUE(prefs->SetInt("a", 1));
    ASSERT_TRUE(prefs->SetInt("b", 2));
    EXPECT_TRUE(prefs->DeleteKey("a"));
    // Deleting a key that doesn't exist counts as success, since the key is absent afterwards
    // either way.
    EXPECT_TRUE(prefs->DeleteKey("never-there"));
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetInt("b"), 2);
    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_FALSE(prefs->HasKey("b"));
}

TEST_P(PreferencesContractTest, ExtremeValuesAndNaN) {
    auto prefs = Make();
    const float inf = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(prefs->SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(prefs->SetInt("max", std::numeric_limits<int>::max()));
    // The smallest positive float there is; it would come back as 0 if a store rounded it away.
    ASSERT_TRUE(prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(prefs->SetFloat("inf", -inf));
    ASSERT_TRUE(prefs->SetString("empty", ""));
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs->GetFloat("inf"), -inf);
    EXPECT_TRUE(prefs->HasKey("empty"));
    // A stored empty string is a value, so the default isn't used.
    EXPECT_EQ(prefs->GetString("empty", "default"), "");

    ASSERT_TRUE(prefs->SetFloat("volume", 0.5f));
    // NaN is refused by both stores. SQLite turns a NaN into NULL, so it couldn't be read back.
    // The refusal leaves the earlier 0.5 in place and sets an error text.
    EXPECT_FALSE(prefs->SetFloat("volume", std::nanf("")));
    EXPECT_NE(prefs->LastError(), "");
    EXPECT_EQ(prefs->GetFloat("volume"), 0.5f);
}

// Each test runs once per maker and gets a name such as
// Stores/PreferencesContractTest.DeleteKeyAndDeleteAll/Memory. The memory store ignores the
// folder.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContractTest,
    ::testing::Values(StoreMaker{"Memory", [](const TempFolder&) { return std::make_shared<MemoryPreferences>(); }},
                      StoreMaker{"Sqlite",
                                 [](const TempFolder& folder) -> std::shared_ptr<IPreferences> {
                                     return SqlitePreferences::Open(folder.Path());
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Lets game code be tested against a failing store without a real full disk. All three kinds of
// write must fail and keep the old value.
TEST(MemoryPreferencesTest, FailedWritesChangeNothing) {
    MemoryPreferences prefs;
    ASSERT_TRUE(prefs.SetString("AnalyticUserId", "old"));
    prefs.FailWrites(true, "disk full");
    EXPECT_FALSE(prefs.SetString("AnalyticUserId", "new"));
    EXPECT_FALSE(prefs.DeleteKey("AnalyticUserId"));
    EXPECT_FALSE(prefs.DeleteAll());
    EXPECT_EQ(prefs.LastError(), "disk full");
    EXPECT_EQ(prefs.GetString("AnalyticUserId"), "old");
    prefs.FailWrites(false);
    EXPECT_TRUE(prefs.SetString("AnalyticUserId", "new"));
    // A successful write clears the text of the earlier failure, so LastError speaks of the latest
    // write.
    EXPECT_EQ(prefs.LastError(), "");
    EXPECT_EQ(prefs.GetString("AnalyticUserId"), "new");
}

TEST(PreferencesAccessTest, InstalledStoreIsTheInstance) {
    auto mine = std::make_shared<MemoryPreferences>();
    // Install returns the store that was in place. It is put back below, because the instance is
    // global and later tests in this process would otherwise write to this one.
    auto previous = Engine::Preferences::Install(mine);
    Engine::Preferences::Instance().SetInt("seen", 1);
    EXPECT_EQ(mine->GetInt("seen"), 1);
    EXPECT_TRUE(Engine::Preferences::IsInstalled());
    Engine::Preferences::Install(previous);
    EXPECT_NE(&Engine::Preferences::Instance(), mine.get());
}

}  // namespace
