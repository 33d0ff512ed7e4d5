// The extra-word dictionary: reading the shipped word list (done once, on a worker, at start-up)
// and the lookup every wrong swipe of three or more letters makes on the main thread, which must
// stay far below a frame (20 ms at 50 fps).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dictionary/DictionaryMaster.h"
#include "core/dictionary/DictionaryWordList.h"

namespace {

using Core::Logic::DictionaryWordList;

const Core::Logic::DictionaryWords& Words() {
    static const Core::Logic::DictionaryWords words = DictionaryWordList::Load(VK_BENCH_ASSETS).words;
    return words;
}

// Resident memory of the process in MB (Linux), to see what holding the loaded list costs.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Resident memory the loaded list holds after a thousand lookups. Every list loaded stays alive
// until the end, so a later repetition cannot reuse the memory of an earlier one.
void BM_ResidentMemory(benchmark::State& state) {
    static std::vector<Core::Logic::DictionaryWordListResult> kept;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        kept.push_back(DictionaryWordList::Load(VK_BENCH_ASSETS));
        int found = 0;
        for (int i = 0; i < 1000; ++i) found += kept.back().words.Contains("kelime" + std::to_string(i)) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        state.counters["resident_mb"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list with its index, as shipped.
void BM_LoadWordList(benchmark::State& state) {
    for (auto _ : state) {
        auto result = DictionaryWordList::Load(VK_BENCH_ASSETS);
        benchmark::DoNotOptimize(result.words.Size());
    }
    state.counters["words"] = static_cast<double>(Words().Size());
    state.counters["index_bytes"] = static_cast<double>(Words().IndexBytes());
}
BENCHMARK(BM_LoadWordList)->Unit(benchmark::kMillisecond);

// The list alone (an index that is missing or stale): the index is built from the text.
void BM_LoadWordListWithoutIndex(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vk_bench_dictionary";
    std::filesystem::create_directories(root / "Data/TDK");
    const std::filesystem::path link = root / "Data/TDK/tdk";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(std::filesystem::path(VK_BENCH_ASSETS) / "Data/TDK/tdk", link);
    for (auto _ : state) {
        auto result = DictionaryWordList::Load(root);
        benchmark::DoNotOptimize(result.words.Size());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadWordListWithoutIndex)->Unit(benchmark::kMillisecond);

const std::vector<std::string> kSwipes = {"KEDİ",  "IŞIK", "KUŞE",        "ZZZQX",     "KELİMELER", "ÇAĞDAŞ",
                                          "YATAK", "LKJH", "EVLERİMİZDE", "GELİYORUM", "WALKED",    "QUIZZES"};

// One swipe's question: lower-case the upper-case board letters, then look the word up.
void BM_LookupSwipe(benchmark::State& state) {
    const auto& words = Words();
    size_t i = 0;
    for (auto _ : state) {
        const std::string lower = Core::Logic::DictionaryMaster::Normalise(kSwipes[i++ % kSwipes.size()]);
        benchmark::DoNotOptimize(words.Contains(lower));
    }
}
BENCHMARK(BM_LookupSwipe);

// The lookup alone, on words already lower-cased.
void BM_LookupWord(benchmark::State& state) {
    const auto& words = Words();
    std::vector<std::string> lower;
    for (const std::string& swipe : kSwipes) lower.push_back(Core::Logic::DictionaryMaster::Normalise(swipe));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(words.Contains(lower[i++ % lower.size()]));
}
BENCHMARK(BM_LookupWord);

}  // namespace

BENCHMARK_MAIN();
