#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::AtomicFile;
using Engine::DataFolder;
using Engine::Testing::TempFolder;
using ::testing::HasSubstr;

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* nameIn, std::optional<std::string> value) : name(nameIn) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

size_t EntryCount(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(DataFolderTest, DefaultFollowsXdgDataHomeWhenItIsAbsolute) {
    ScopedEnv home("HOME", "/home/oyuncu");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/data/xdg/vokarin"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/oyuncu/.local/share/vokarin"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/oyuncu/.local/share/vokarin"));
        EXPECT_EQ(DataFolder::Resolve("/my/saves"), std::filesystem::path("/my/saves"));
        EXPECT_EQ(DataFolder::Resolve(""), DataFolder::DefaultPath());
    }
}

TEST(DataFolderTest, EnsureCreatesMissingParentsPrivately) {
    TempFolder temp;
    const auto folder = temp.Path() / "a" / "b" / "vokarin";
    const mode_t oldMask = ::umask(0);
    const bool made = DataFolder::Ensure(folder);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    for (const auto& dir : {temp.Path() / "a", temp.Path() / "a" / "b", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
    EXPECT_TRUE(DataFolder::Ensure(folder));  // already there

    ASSERT_TRUE(AtomicFile::Write(temp.Path() / "file", "x"));
    std::string error;
    EXPECT_FALSE(DataFolder::Ensure(temp.Path() / "file" / "vokarin", &error));
    EXPECT_THAT(error, HasSubstr("is not a folder"));
}

TEST(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder temp;
    const auto path = temp.Path() / "player.save";
    ASSERT_TRUE(AtomicFile::Write(path, std::string(100000, 'a')));
    ASSERT_TRUE(AtomicFile::Write(path, std::string("b\0c", 3)));
    EXPECT_EQ(AtomicFile::ReadAll(path), std::string("b\0c", 3));
    ASSERT_TRUE(AtomicFile::Write(path, ""));
    EXPECT_EQ(AtomicFile::ReadAll(path), "");
    EXPECT_EQ(EntryCount(temp.Path()), 1u);
}

TEST(AtomicFileTest, FailuresAreReportedAndKeepTheOldState) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(temp.Path() / "missing" / "f", "x", &error));
    EXPECT_THAT(error, HasSubstr("cannot create"));

    // A folder in the way of the rename: the write fails and nothing is left behind.
    std::filesystem::create_directory(temp.Path() / "taken");
    std::filesystem::create_directory(temp.Path() / "taken" / "inside");
    EXPECT_FALSE(AtomicFile::Write(temp.Path() / "taken", "x", &error));
    EXPECT_THAT(error, HasSubstr("cannot replace"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "taken" / "inside"));
    EXPECT_EQ(EntryCount(temp.Path()), 1u);

    EXPECT_FALSE(AtomicFile::ReadAll(temp.Path() / "nothing", &error).has_value());
    EXPECT_THAT(error, HasSubstr("cannot open"));
    EXPECT_FALSE(AtomicFile::ReadAll(temp.Path() / "taken", &error).has_value());
}

}  // namespace
