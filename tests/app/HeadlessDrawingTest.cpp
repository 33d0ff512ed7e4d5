// Headless runs draw pixels only for the frames something reads, and wait for the game's own
// background work: the same script must give the same frames either way, on a busy machine too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/SdlPlatform.h"

namespace {

namespace fs = std::filesystem;

const char* const kShots[] = {"level", "finish", "menu", "dialog"};

class HeadlessDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk_headless_draw_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The first level solved, its finish, back to the menu and the settings dialog open.
    fs::path Run(const std::string& name, const std::string& flags) {
        const fs::path out = dir / name;
        fs::create_directories(out);
        const fs::path script = out / "script.txt";
        std::ofstream(script) << "wait 7.5\n"
                              << "screenshot " << (out / "level.png").string() << "\n"
                              << "drag 5 2 0 2\nwait 1.5\ndrag 0 4 0 0\nwait 1.5\ndrag 0 0 0 4\nwait 5\n"
                              << "screenshot " << (out / "finish.png").string() << "\n"
                              << "tap NextLevelButton\nwait 4\nkey back\nwait 1.5\n"
                              << "screenshot " << (out / "menu.png").string() << "\n"
                              << "tap SettingsButton\nwait 1\n"
                              << "screenshot " << (out / "dialog.png").string() << "\n"
                              << "dump " << (out / "state.json").string() << "\n";
        const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + VK_VOKARIN_EXE +
                                " --headless --seed 5 " + flags + " --script " + script.string() + " --data-dir " +
                                (out / "data").string() + " >" + (out / "log.txt").string() + " 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        return out;
    }

    // The state without the install time, the one wall-clock value in it.
    static std::string State(const fs::path& out) {
        std::ifstream in(out / "state.json");
        std::string line, kept;
        while (std::getline(in, line))
            if (line.find("appInstallTimeStamp") == std::string::npos) kept += line + "\n";
        return kept;
    }

    // Share of pixels whose channels differ by more than 8 of 255.
    static double DifferentShare(const fs::path& a, const fs::path& b) {
        Engine::PixelBuffer pa, pb;
        if (!Engine::LoadPngPixels(a.string(), pa) || !Engine::LoadPngPixels(b.string(), pb)) return 1.0;
        if (pa.width != pb.width || pa.height != pb.height) return 1.0;
        size_t differ = 0;
        for (size_t i = 0; i < pa.argb.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((pa.argb[i] >> shift) & 0xFF) -
                             static_cast<int>((pb.argb[i] >> shift) & 0xFF)) > 8) {
                    ++differ;
                    break;
                }
        return static_cast<double>(differ) / static_cast<double>(pa.argb.size());
    }

    fs::path dir;
};

TEST_F(HeadlessDrawingTest, FramesDrawnOnlyWhenReadMatchFramesDrawnEveryTime) {
    const fs::path lazy = Run("lazy", "");
    const fs::path full = Run("full", "--draw-every-frame");
    EXPECT_EQ(State(lazy), State(full));
    for (const char* shot : kShots)
        EXPECT_LT(DifferentShare(lazy / (std::string(shot) + ".png"), full / (std::string(shot) + ".png")), 0.002)
            << shot;
}

TEST_F(HeadlessDrawingTest, TheSameScriptGivesTheSameRunOnABusyMachine) {
    const fs::path quiet = Run("quiet", "");
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency()) * 2;
    for (unsigned i = 0; i < threads; ++i)
        busy.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    const fs::path loaded = Run("loaded", "");
    // Drawn every frame, pictures and text made in the background must not arrive later in a
    // busy run than in a quiet one.
    const fs::path loadedFull = Run("loaded-full", "--draw-every-frame");
    stop = true;
    for (auto& t : busy) t.join();
    EXPECT_EQ(State(quiet), State(loaded));
    EXPECT_EQ(State(quiet), State(loadedFull));
    for (const char* shot : kShots) {
        const std::string png = std::string(shot) + ".png";
        EXPECT_EQ(DifferentShare(quiet / png, loaded / png), 0.0) << shot;
        EXPECT_LT(DifferentShare(quiet / png, loadedFull / png), 0.002) << shot << ", drawn every frame";
    }
}

}  // namespace
