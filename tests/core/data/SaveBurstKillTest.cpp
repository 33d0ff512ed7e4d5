// A process killed in the middle of a burst of saves leaves the record it last saved or the one it
// was saving, never a broken one.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

extern char** environ;

namespace {

class BurstProcess {
public:
    explicit BurstProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        readFd = fds[0];
    }
    ~BurstProcess() {
        if (pid > 0) Kill();
        if (readFd >= 0) ::close(readFd);
    }
    BurstProcess(const BurstProcess&) = delete;
    BurstProcess& operator=(const BurstProcess&) = delete;

    std::optional<std::string> ReadLine(int timeoutMs = 30000) {
        for (;;) {
            if (auto nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            pollfd p{readFd, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(readFd, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    void Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int readFd = -1;
    std::string buffer;
};

// The coin balance of the record in the folder; fails the test if it does not decrypt and read.
std::optional<int> StoredCoins(const std::filesystem::path& folder) {
    auto store = Engine::SqlitePreferences::Open(folder);
    EXPECT_EQ(store->State(), Engine::PrefsStoreState::Ready) << store->OpenError();
    std::string error;
    const auto json = TARVO::Utils::Hasher::ThankYou(store->GetString("AnalyticUserId"), Core::Data::SaveCodecSettings::Defaults(), &error);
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
        BurstProcess burst({VK_BIN_SAVE_BURST, folder.Path().string(), "1000000"});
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
