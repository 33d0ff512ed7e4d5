// The game killed at random moments while it plays (SIGKILL, as a crash, the OS or a pulled plug
// would), restarted on the same data folder each time: the saved level never goes back, every level
// the game said it finished is in the saved record, and the store always opens cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "core/data/Hasher.h"
#include "core/data/SaveCodecSettings.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Testing::TempFolder;
using TestSupport::ChildProcess;

constexpr int kKillsPerFolder = 12;
constexpr int kFolders = 2;  // played side by side, to keep the wall time down

struct Saved {
    bool ok = false;
    int level = -1;
    std::string problem;
};

// The Turkish level counter of the record stored in folder, read as the next start would read it.
Saved ReadSavedLevel(const std::filesystem::path& folder) {
    Saved saved;
    auto store = Engine::SqlitePreferences::Open(folder);
    if (store->State() != Engine::PrefsStoreState::Ready || store->MovedAsidePath()) {
        saved.problem = "the store did not open cleanly: " + store->OpenError();
        return saved;
    }
    if (!store->HasKey("AnalyticUserId")) {
        saved.ok = true;
        saved.level = 0;  // killed before the first save: nothing earned yet
        return saved;
    }
    std::string error;
    const auto json = TARVO::Utils::Hasher::ThankYou(store->GetString("AnalyticUserId"),
                                                     Core::Data::SaveCodecSettings::Defaults(), &error);
    if (!json) {
        saved.problem = "the stored record does not decrypt: " + error;
        return saved;
    }
    const auto record = nlohmann::json::parse(*json, nullptr, false);
    if (!record.is_object() || !record.contains("currentLevelId")) {
        saved.problem = "the stored record is not a record: " + *json;
        return saved;
    }
    saved.ok = true;
    saved.level = record["currentLevelId"].template get<int>();
    return saved;
}

struct FolderResult {
    int kills = 0;
    int lost = 0;
    int lastLevel = 0;
    std::string failure;
};

FolderResult KillAndRestart(const std::filesystem::path& folder, unsigned seed) {
    FolderResult result;
    std::mt19937 rng(seed);
    int savedBefore = 0;
    for (int round = 0; round < kKillsPerFolder; ++round) {
        ChildProcess game({VK_VOKARIN_EXE, "--headless", "--seed", std::to_string(seed + round), "--autoplay", "1000",
                           "--data-dir", folder.string()});
        if (!game.Started()) {
            result.failure = "the game did not start";
            return result;
        }
        // Every other round is killed at a random moment (start-up, a board, a finish screen); the
        // others just after a level is reported finished, while its saves and the next level's
        // start are on their way, so play moves on whatever the machine's speed.
        const bool afterALevel = round % 2 == 1;
        const auto deadline =
            Clock::now() + std::chrono::milliseconds(afterALevel ? 60000 : 100 + static_cast<int>(rng() % 2400));
        int finished = -1;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            const auto line = game.ReadLine(static_cast<int>(left));
            if (!line) break;
            const std::string prefix = "autoplay: level ";
            if (line->starts_with(prefix)) {
                finished = std::max(finished, std::atoi(line->c_str() + prefix.size()));
                if (afterALevel) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 300));
                    break;
                }
            }
        }
        game.Kill();
        ++result.kills;

        const Saved saved = ReadSavedLevel(folder);
        if (!saved.ok) {
            result.failure = "after kill " + std::to_string(round + 1) + ": " + saved.problem;
            return result;
        }
        // Going back loses what was saved before; being short of a reported level loses that level.
        const int expected = std::max(savedBefore, finished + 1);
        if (saved.level < expected) {
            result.lost += expected - saved.level;
            result.failure += "after kill " + std::to_string(round + 1) + " the saved level is " +
                              std::to_string(saved.level) + ", expected at least " + std::to_string(expected) + "; ";
        }
        savedBefore = std::max(savedBefore, saved.level);
    }
    result.lastLevel = savedBefore;
    return result;
}

TEST(KillTest, RandomKillsDuringPlayNeverLoseASavedLevel) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempFolder folders[kFolders];
    FolderResult results[kFolders];
    std::thread players[kFolders];
    for (int i = 0; i < kFolders; ++i)
        players[i] = std::thread([&, i] { results[i] = KillAndRestart(folders[i].Path(), 1000u * (i + 1)); });
    for (auto& player : players) player.join();

    int kills = 0, lost = 0, levels = 0;
    for (const FolderResult& r : results) {
        EXPECT_EQ(r.failure, "");
        kills += r.kills;
        lost += r.lost;
        levels += r.lastLevel;
    }
    EXPECT_GE(kills, 20);
    EXPECT_EQ(lost, 0);
    // Play went on between the kills: at least a level per round that waited for one.
    EXPECT_GE(levels, kFolders * kKillsPerFolder / 2);
}

}  // namespace
