// A small stand-in for libFuzzer where it is not available: runs every file of the seed corpus,
// then a number of random mutations of them, through the target. A crash ends the process as it
// would under libFuzzer (and the sanitizers name the fault in a sanitizer build); the input that
// was running is saved first as crash-<n> in the working folder.
//
//   fuzz_<target> <corpus folder> [-runs=N] [-seed=S] [-max_len=L]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

std::string current;

void SaveCurrent(int signal) {
    const std::string name = "crash-" + std::to_string(signal);
    if (FILE* out = std::fopen(name.c_str(), "wb")) {
        std::fwrite(current.data(), 1, current.size(), out);
        std::fclose(out);
    }
    std::fprintf(stderr, "fuzz: the target crashed (signal %d); the input is in %s\n", signal, name.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Run(const std::string& input) {
    current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(current.data()), current.size());
}

// Values that tend to sit on the edges of length and count checks.
constexpr uint32_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

std::string Mutate(std::string input, const std::vector<std::string>& corpus, std::mt19937_64& rng, size_t maxLen) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    const int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 8) {
            case 0:  // flip a bit
                if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // set a byte
                if (!input.empty()) input[pick(input.size())] = static_cast<char>(rng());
                break;
            case 2:  // insert bytes
                input.insert(pick(input.size() + 1), std::string(1 + pick(8), static_cast<char>(rng())));
                break;
            case 3:  // erase a run
                if (!input.empty()) {
                    const size_t at = pick(input.size());
                    input.erase(at, 1 + pick(std::min<size_t>(16, input.size() - at)));
                }
                break;
            case 4: {  // an edge value, little-endian, over four bytes
                if (input.size() < 4) break;
                const uint32_t v = kInteresting[pick(std::size(kInteresting))];
                const size_t at = pick(input.size() - 3);
                for (int i = 0; i < 4; ++i) input[at + i] = static_cast<char>(v >> (8 * i));
                break;
            }
            case 5:  // copy a chunk elsewhere
                if (input.size() > 2) {
                    const size_t from = pick(input.size());
                    const std::string chunk = input.substr(from, 1 + pick(32));
                    input.insert(pick(input.size() + 1), chunk);
                }
                break;
            case 6:  // cut the end
                input.resize(pick(input.size() + 1));
                break;
            case 7: {  // splice with another seed
                const std::string& other = corpus[pick(corpus.size())];
                input = input.substr(0, pick(input.size() + 1)) + other.substr(pick(other.size() + 1));
                break;
            }
        }
    }
    if (input.size() > maxLen) input.resize(maxLen);
    return input;
}

long Option(int argc, char** argv, const char* name, long fallback) {
    const size_t length = std::strlen(name);
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') return std::atol(argv[i] + length + 1);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [-runs=N] [-seed=S] [-max_len=L]\n", argv[0]);
        return 2;
    }
    const long runs = Option(argc, argv, "-runs", 2000);
    const long seed = Option(argc, argv, "-seed", 1);
    const size_t maxLen = static_cast<size_t>(Option(argc, argv, "-max_len", 65536));
    std::vector<std::string> corpus;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (ec || corpus.empty()) {
        std::fprintf(stderr, "fuzz: no seed files in %s\n", argv[1]);
        return 2;
    }
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, SaveCurrent);

    for (const std::string& input : corpus) Run(input);
    Run({});
    std::mt19937_64 rng(static_cast<uint64_t>(seed));
    for (long i = 0; i < runs; ++i) Run(Mutate(corpus[rng() % corpus.size()], corpus, rng, maxLen));
    std::printf("fuzz: %zu seeds and %ld mutations passed\n", corpus.size(), runs);
    return 0;
}
