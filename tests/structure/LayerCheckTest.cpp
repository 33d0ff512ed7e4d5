/*
 * Checks the layer rules on the real source tree and on a small made-up one. The first test fails
 * with a list of the offending includes, so its output shows what to mend. The second writes files
 * with known violations to a temporary folder and compares the whole report, and the last tries
 * the path and permission lookups directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/structure/LayerCheck.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the scan reads it.
    std::ofstream(file) << text;
}

TEST(LayerCheckTest, ShippedTreeKeepsItsLayers) {
    const auto violations = Structure::FindLayerViolations(VK_SOURCE_DIR);
    std::string report;
    for (const auto& v : violations) report += v.Describe() + "\n";
    EXPECT_TRUE(violations.empty()) << "includes that point up a layer:\n" << report;
}

TEST(LayerCheckTest, UpwardIncludeIsReportedWithFileAndLine) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("vk_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write(root / "core/ads/Ads.cpp", "#include \"core/ads/Ads.h\"\n\n#include \"ui/dialogs/Dialogs.h\"\n");
    Write(root / "game/board/Board.cpp", "#include \"device/Haptics.h\"\n#include \"core/data/Data.h\"\n");
    Write(root / "engine/scene/Node.cpp", "#include <SDL.h>\n#include \"engine/sdl/SdlRenderer.h\"\n");
    Write(root / "ui/Menu.cpp", "#include \"game/board/Board.h\"\n#include \"app/App.h\"\n");
    // Breaks no rule, as tests is not a layer folder, and so must be missing from the report.
    Write(root / "tests/AnyTest.cpp", "#include \"app/App.h\"\n");

    const auto found = Structure::FindLayerViolations(root);
    std::vector<std::string> described;
    for (const auto& v : found) described.push_back(v.Describe());
    // Expected in path order, not in the order the files were written.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "core/ads/Ads.cpp:3: includes ui/dialogs/Dialogs.h",
                             "engine/scene/Node.cpp:1: includes <SDL.h>",
                             "engine/scene/Node.cpp:2: includes engine/sdl/SdlRenderer.h",
                             "game/board/Board.cpp:1: includes device/Haptics.h",
                             "ui/Menu.cpp:2: includes app/App.h",
                         }));
    fs::remove_all(root);
}

TEST(LayerCheckTest, LayerTable) {
    struct Case {
        const char* path;
        const char* layer;
    };
    for (const Case& c : {Case{"engine/sdl/SdlRenderer.cpp", "engine/sdl"}, Case{"engine/scene/Node.h", "engine"},
                          Case{"core/data/DataManager.h", "core"}, Case{"ui/Palette.h", "ui"},
                          Case{"tests/ui/X.cpp", ""}, Case{"tools/levelcheck/main.cpp", ""}, Case{"README.md", ""}})
        EXPECT_EQ(Structure::LayerOf(c.path), c.layer) << c.path;
    EXPECT_TRUE(Structure::MayInclude("ui", "game"));
    EXPECT_FALSE(Structure::MayInclude("game", "ui"));
    EXPECT_FALSE(Structure::MayInclude("device", "game"));
    EXPECT_FALSE(Structure::MayInclude("core", "engine/sdl"));
}

}  // namespace
