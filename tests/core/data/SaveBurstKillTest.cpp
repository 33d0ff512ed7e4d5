// A process killed in the middle of a burst of saves leaves the record it last saved or the one it
// was saving, never a broken one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/data/Hasher.h"
#include "core/data/Player.h"
#include "core/data/SaveCodecSettings.h"
#include "engine/storage/Json.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

using TestSupport::ChildProcess;

// The coin balance of the record in the folder; fails the test if it does not decrypt and read.
std::optional<int> StoredCoins(const std::filesystem::path& folder) {
    auto store = Engine::SqlitePreferences::Open(folder);
    EXPECT_EQ(store->State(), Engine::PrefsStoreState::Ready) << store->OpenError();
    std::string error;
    const auto json = TARVO::Utils::Hasher::ThankYou(store->GetString("AnalyticUserId"),
                                                     Core::Data::SaveCodecSettings::Defaults(), &error);
    EXPECT_TRUE(json) << error;
    if (!json) return std::nullopt;
    const auto player = Engine::ParseRecord<Core::Data::Player>(*json, &error);
    EXPECT_TRUE(player) << error << ": " << *json;
    if (!player) return std::nullopt;
    return player->GetCoins();
}

TEST(SaveBurstKillTest, AKilledBurstLeavesTheLastOrThePreviousRecord) {
    Engine::Testing::TempFolder folder;
    std::mt19937 random(std::random_device{}());
    std::optional<int> expectedStart;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess burst({VK_BIN_SAVE_BURST, folder.Path().string(), "1000000"});
        ASSERT_TRUE(burst.Started());
        const auto ready = burst.ReadLine();
        ASSERT_TRUE(ready && ready->rfind("ready ", 0) == 0) << ready.value_or("<nothing>");
        const int start = std::stoi(ready->substr(6));
        // Each start continues from exactly what the last kill left.
        if (expectedStart) {
            EXPECT_EQ(start, *expectedStart);
        }

        int confirmed = start;
        const int killAfter = std::uniform_int_distribution<int>(1, 60)(random);
        for (int seen = 0; seen < killAfter; ++seen) {
            const auto line = burst.ReadLine();
            ASSERT_TRUE(line.has_value());
            ASSERT_EQ(std::stoi(*line), confirmed + 1);
            confirmed = std::stoi(*line);
        }
        // Land anywhere inside the next save, not only between two.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        burst.Kill();
        while (const auto line = burst.ReadLine(200)) {
            if (*line == "done" || line->rfind("failed", 0) == 0) {
                FAIL() << *line;
            }
            confirmed = std::stoi(*line);
        }

        const std::optional<int> stored = StoredCoins(folder.Path());
        ASSERT_TRUE(stored);
        EXPECT_TRUE(*stored == confirmed || *stored == confirmed + 1)
            << "stored " << *stored << ", last confirmed " << confirmed;
        expectedStart = stored;
    }
}

}  // namespace
