/*
 * Checks how Resources finds, lists and caches files below an assets folder, and how Templates
 * builds node trees from registered paths. The fixture fills a temporary folder with files chosen
 * for their clashes: the same name with two extensions, hidden files, and a folder named like a
 * text. Paths are given relative to the root, and those that would lead out of it are refused
 * before a file is read. The cache tests change files on the disk after loading them, so the
 * content returned tells whether it came from memory. Log output is caught by swapping the global
 * sink, which each test puts back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::Resources;
using Engine::Testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put("Data/LevelData/DefaultMechanics/LevelData.json", "{\"levels\":[]}");
        // Starts with the three bytes of the UTF-8 byte order mark, which LoadText is expected to
        // drop.
        Put("Data/TDK/tdk.txt", "\xEF\xBB\xBFkedi\nköpek\n");
        Put("Data/raw.bytes", "raw");
        Put("Data/Both.json", "json wins");
        Put("Data/Both.txt", "txt loses");
        Put("Data/Exact", "no extension");
        Put("Sprites/Coin.svg", "<svg/>");
        Put("Sprites/Coin.png", "png");
        Put("Sprites/Star.png", "png");
        // The hidden file and the one in a subfolder are there to be left out of the listing.
        Put("Sprites/.hidden.png", "x");
        Put("Sprites/Sub/Inner.png", "x");
        std::filesystem::create_directories(assets.Path() / "Data/Folder.json");  // a folder, not a text
        // Lies beside the assets folder, not in it, as the target for paths that climb out. Its
        // name contains the folder's own, so test runs with different folders don't collide.
        std::ofstream(assets.Path().parent_path() / (assets.Path().filename().string() + "-secret.json")) << "secret";
        resources.SetRoot(assets.Path());
    }
    // The file beside the folder isn't covered by the cleanup of TempFolder and is removed by
    // hand. The error_code keeps a failed removal from throwing.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(assets.Path().parent_path() / (assets.Path().filename().string() + "-secret.json"), ec);
    }
    // Makes missing parent folders first, as an ofstream creates the file but not the folders
    // above it.
    void Put(const std::string& path, const std::string& content) {
        std::filesystem::create_directories((assets.Path() / path).parent_path());
        std::ofstream(assets.Path() / path, std::ios::binary) << content;
    }

    TempFolder assets;
    // Starts with a root that holds nothing; SetUp points it at the real folder once the files are
    // there.
    Resources resources{"/nonexistent"};
};

TEST_F(ResourcesTest, TextsAreFoundWithOrWithoutTheirExtension) {
    // Doubled slashes and "./" parts don't matter. With both Both.json and Both.txt present, the
    // json file is chosen.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Data/LevelData/DefaultMechanics/LevelData", "{\"levels\":[]}"},
        {"Data/LevelData/DefaultMechanics/LevelData.json", "{\"levels\":[]}"},
        {"Data//LevelData/./DefaultMechanics/LevelData", "{\"levels\":[]}"},
        {"Data/TDK/tdk", "kedi\nköpek\n"},  // byte order mark dropped
        {"Data/raw", "raw"},
        {"Data/Both", "json wins"},
        {"Data/Exact", "no extension"},
    };
    for (const auto& [path, content] : cases) EXPECT_EQ(resources.LoadText(path), content) << path;

    std::string error;
    EXPECT_FALSE(resources.LoadText("Data/Missing", &error).has_value());
    EXPECT_THAT(error, HasSubstr("not found: Data/Missing"));
    // Data/Folder.json exists but is a directory, so a check for mere existence would wrongly
    // accept it.
    EXPECT_FALSE(resources.LoadText("Data/Folder").has_value());
}

TEST_F(ResourcesTest, FindFileTriesExtensionsInOrder) {
    EXPECT_EQ(resources.FindFile("Sprites/Coin", {".svg", ".png"}), assets.Path() / "Sprites/Coin.svg");
    // The order of the list decides, not the order on the disk, and an extension may be given
    // without its dot.
    EXPECT_EQ(resources.FindFile("Sprites/Coin", {"png", "svg"}), assets.Path() / "Sprites/Coin.png");
    EXPECT_EQ(resources.FindFile("Sprites/Star", {".svg", ".png"}), assets.Path() / "Sprites/Star.png");
    // With no extensions to try, the path is taken exactly as given.
    EXPECT_EQ(resources.FindFile("Sprites/Star.png", {}), assets.Path() / "Sprites/Star.png");
    EXPECT_FALSE(resources.FindFile("Sprites/Moon", {".svg", ".png"}).has_value());
}

TEST_F(ResourcesTest, ListFolderGivesSortedNamesOfFilesOnly) {
    // Coin.svg and Coin.png give one entry, because names are listed without their extension and
    // without repeats.
    EXPECT_THAT(resources.ListFolder("Sprites"), ElementsAre("Coin", "Star"));
    // The slash at the end makes no difference, and the folders LevelData, TDK and Folder.json are
    // left out. Capitals sort before small letters, which puts "raw" last.
    EXPECT_THAT(resources.ListFolder("Data/"), ElementsAre("Both", "Exact", "raw"));
    EXPECT_TRUE(resources.ListFolder("Nowhere").empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsAreRefused) {
    const std::string secret = "../" + assets.Path().filename().string() + "-secret.json";
    ASSERT_TRUE(std::filesystem::exists(assets.Path() / secret));  // the escape would work if allowed
    std::vector<std::string> logged;
    auto previous = Engine::Log::SetSink([&](Engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    // The explicit length 13 keeps the zero byte inside the string: 8 characters, the zero, then
    // ".txt". Without it the string would end at "Data/raw", a path that is allowed. "Data/.." is
    // refused too, although it leads only to the root itself.
    const std::vector<std::string> refused = {
        secret, "Data/../../x", "..", "/etc/passwd", std::string("Data/raw\0.txt", 13), "", "./", "Data/..",
    };
    // The check is tried by itself and through both ways of reaching a file, so a loader that
    // skipped it would show.
    for (const auto& path : refused) {
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
        EXPECT_FALSE(resources.LoadText(path).has_value()) << path;
        EXPECT_FALSE(resources.FindFile(path, {".json"}).has_value()) << path;
    }
    EXPECT_TRUE(resources.ListFolder("../").empty());
    Engine::Log::SetSink(std::move(previous));
    EXPECT_FALSE(logged.empty());
    EXPECT_TRUE(Resources::IsSafePath("Data/..name/x"));  // dots inside a name are fine
}

TEST_F(ResourcesTest, UnloadUnusedReleasesOnlyTextsNobodyHolds) {
    // The shared pointer is what marks a text as in use; while it lives, UnloadUnused must keep
    // the entry.
    auto held = resources.LoadTextShared("Data/raw");
    ASSERT_TRUE(held);
    EXPECT_EQ(resources.LoadTextShared("Data/raw.bytes"), held);  // one entry per file
    // LoadText gives out a copy but still leaves its text in the cache, which makes the count 2.
    ASSERT_TRUE(resources.LoadText("Data/Exact").has_value());
    EXPECT_EQ(resources.CachedCount(), 2u);

    Put("Data/raw.bytes", "changed");
    Put("Data/Exact", "changed too");
    // Only Data/Exact is released, as raw is still held. The next load of Exact therefore reads
    // the changed file, while raw still gives the old content.
    EXPECT_EQ(resources.UnloadUnused(), 1u);
    EXPECT_EQ(*resources.LoadTextShared("Data/raw"), "raw");  // still cached: it is held
    EXPECT_EQ(resources.LoadText("Data/Exact"), "changed too");
    // With the last holder gone the entry can be released, and the new content of the file
    // appears.
    held.reset();
    resources.UnloadUnused();
    EXPECT_EQ(*resources.LoadTextShared("Data/raw"), "changed");
}

TEST(TemplatesTest, InstantiateBuildsUnderTheParentOrLogsAnUnknownPath) {
    Engine::Node root("root");
    // The function gets the parent and returns the top node it built. Create attaches the new node
    // to that parent, so the tree is in place when Instantiate returns.
    Engine::Templates::Register("Prefabs/UiDialogs/TestDialog", [](Engine::Node* parent) {
        Engine::Node* dialog = Engine::Node::Create("TestDialog", parent);
        Engine::Node::Create("Title", dialog);
        return dialog;
    });
    EXPECT_TRUE(Engine::Templates::Has("Prefabs/UiDialogs/TestDialog"));
    Engine::Node* made = Engine::Templates::Instantiate("Prefabs/UiDialogs/TestDialog", &root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &root);
    EXPECT_NE(made->Find("Title"), nullptr);

    std::vector<std::string> logged;
    auto previous = Engine::Log::SetSink([&](Engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    // An unknown path gives null and one log line naming the path, so a wrong name can be traced.
    EXPECT_EQ(Engine::Templates::Instantiate("Prefabs/UiDialogs/Missing", &root), nullptr);
    Engine::Log::SetSink(std::move(previous));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("Prefabs/UiDialogs/Missing"));
    // Still the one dialog from before: the failed call added nothing to the parent.
    EXPECT_EQ(root.ChildCount(), 1u);
    // The registry outlives the test, so the entry is taken out to keep it from being seen by
    // others.
    Engine::Templates::Unregister("Prefabs/UiDialogs/TestDialog");
    EXPECT_FALSE(Engine::Templates::Has("Prefabs/UiDialogs/TestDialog"));
}

}  // namespace
