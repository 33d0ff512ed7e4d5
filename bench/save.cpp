// How long one save of the player record takes: the record as JSON, encrypted, and committed to
// the preferences store durably (the store syncs before it reports success). Saves happen after
// every found word, so they must stay far below a frame.
//
// The store lives in a fresh folder under the current directory (a real disk, so the syncs cost
// what they cost for a player), removed at the end.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/data/Hasher.h"
#include "core/data/Player.h"
#include "engine/storage/Json.h"
#include "engine/storage/SqlitePreferences.h"

namespace {

std::string PlayerJson(int coins) {
    Core::Data::Player player;
    player.AddCoins(coins);
    return Engine::DumpCompact(player);
}

void BM_EncryptPlayerRecord(benchmark::State& state) {
    const std::string json = PlayerJson(240);
    for (auto _ : state) benchmark::DoNotOptimize(TARVO::Utils::Hasher::DoMeFavor(json));
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_EncryptPlayerRecord);

void BM_DecryptPlayerRecord(benchmark::State& state) {
    const std::string cipher = *TARVO::Utils::Hasher::DoMeFavor(PlayerJson(240));
    for (auto _ : state) benchmark::DoNotOptimize(TARVO::Utils::Hasher::ThankYou(cipher));
}
BENCHMARK(BM_DecryptPlayerRecord);

// One save as the game makes it: JSON, encrypt, durable commit of the new value.
void BM_OnePlayerSave(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::current_path() / "bench_save_data";
    std::filesystem::remove_all(folder);
    {
        auto prefs = Engine::SqlitePreferences::Open(folder);
        int coins = 0;
        for (auto _ : state) {
            // A new value each time, as a real save writes what changed.
            const std::string json = PlayerJson(++coins);
            const auto cipher = TARVO::Utils::Hasher::DoMeFavor(json);
            if (!cipher || !prefs->SetString("AnalyticUserId", *cipher)) {
                state.SkipWithError("save failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OnePlayerSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
