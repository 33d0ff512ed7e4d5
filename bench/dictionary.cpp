// The extra-word dictionary: reading the shipped word list (done once, on a worker, at start-up)
// and the lookup every wrong swipe of three or more letters makes on the main thread, which must
// stay far below a frame (20 ms at 50 fps).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/dictionary/DictionaryMaster.h"
#include "core/dictionary/DictionaryWordList.h"

namespace {

using Core::Logic::DictionaryWordList;

const Core::Logic::DictionaryWordSet& Words() {
    static const Core::Logic::DictionaryWordSet words = DictionaryWordList::Load(VK_BENCH_ASSETS).words;
    return words;
}

void BM_LoadWordList(benchmark::State& state) {
    for (auto _ : state) {
        auto result = DictionaryWordList::Load(VK_BENCH_ASSETS);
        benchmark::DoNotOptimize(result.words.size());
    }
    state.counters["words"] = static_cast<double>(Words().size());
}
BENCHMARK(BM_LoadWordList)->Unit(benchmark::kMillisecond);

// One swipe's question: lower-case the upper-case board letters, then look the word up.
void BM_LookupSwipe(benchmark::State& state) {
    const std::vector<std::string> swipes = {"KEDİ", "IŞIK", "KUŞE", "ZZZQX", "KELİMELER", "ÇAĞDAŞ", "YATAK", "LKJH"};
    const auto& words = Words();
    size_t i = 0;
    for (auto _ : state) {
        const std::string lower = Core::Logic::DictionaryMaster::Normalise(swipes[i++ % swipes.size()]);
        benchmark::DoNotOptimize(words.count(lower));
    }
}
BENCHMARK(BM_LookupSwipe);

}  // namespace

BENCHMARK_MAIN();
