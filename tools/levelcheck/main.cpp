// levelcheck: checks the shipped level lists of the default mechanic and the falling-words level
// files (their boards must never get stuck).
//
//   levelcheck [--assets DIR] [--runs N] [--seed N] [--file PATH] [--quiet]
//
// Prints each finding on one line (stderr) and a summary (stdout). Exits 0 when nothing is wrong,
// 1 when a level breaks a rule, 2 on a bad command line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/storage/Resources.h"
#include "game/levelcheck/FallingWordsLevelChecker.h"
#include "game/levelcheck/LevelChecker.h"
#include "tools/common/ToolOptions.h"

namespace {

using GameSystem::LevelCheck::FallingWordsLevelChecker;
using GameSystem::LevelCheck::IssueSeverity;
using GameSystem::LevelCheck::LevelChecker;
using GameSystem::LevelCheck::LevelCheckIssue;
using GameSystem::LevelCheck::LevelCheckOptions;
using GameSystem::LevelCheck::LevelFileKind;
using GameSystem::LevelCheck::LevelFileRules;

constexpr int ExitFindings = 1;
constexpr int ExitUsage = 2;
// More runs than this would take hours on the whole set and tell nothing new.
constexpr std::uint64_t MaxRuns = 100000;

struct Options {
    std::string assets;
    std::string file;
    LevelCheckOptions check;
    bool quiet = false;
    bool help = false;
};

// A single falling-words level file, told by its name.
bool IsFallingWordsFileName(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.rfind("FallingWordsLevel", 0) == 0 || name.rfind("FWDailyLevel", 0) == 0;
}

struct UsageError {
    std::string message;
};

void PrintUsage() {
    std::cout << "usage: levelcheck [--assets DIR] [--runs N] [--seed N] [--file PATH] [--quiet]\n"
                 "  --assets DIR  asset folder (default: the game's own)\n"
                 "  --runs N      first boards generated per level for the stuck-board rate (default "
              << LevelCheckOptions{}.runs
              << "; 0 skips it)\n"
                 "  --seed N      seed of those boards (default "
              << LevelCheckOptions{}.seed
              << ")\n"
                 "  --file PATH   check only this file; its name tells its kind (LevelData.json,\n"
                 "                LevelDataEnglish.json, DailyPuzzlesData.json, or a falling-words\n"
                 "                level FallingWordsLevel<id>.json / FWDailyLevel<id>.json)\n"
                 "  --quiet       print errors only\n";
}

std::uint64_t ParseNumber(std::string_view option, std::string_view text, std::uint64_t max) {
    if (text.empty() || text.size() > 20) throw UsageError{std::string(option) + " needs a whole number"};
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw UsageError{std::string(option) + " needs a whole number, not '" + std::string(text) + "'"};
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10)
            throw UsageError{std::string(option) + " is too large (at most " + std::to_string(max) + ")"};
        value = value * 10 + digit;
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    std::string runs;
    std::string seed;
    try {
        options.help = !Tools::ToolOptions()
                            .Value("--assets", &options.assets)
                            .Value("--file", &options.file)
                            .Value("--runs", &runs)
                            .Value("--seed", &seed)
                            .Switch("--quiet", &options.quiet)
                            .Parse(argc, argv);
    } catch (const Tools::ToolOptionError& e) {
        throw UsageError{e.what()};
    }
    if (!runs.empty()) options.check.runs = static_cast<int>(ParseNumber("--runs", runs, MaxRuns));
    if (!seed.empty()) options.check.seed = ParseNumber("--seed", seed, std::numeric_limits<std::uint64_t>::max());
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::optional<LevelFileKind> fileKind;
    std::filesystem::path assetRoot;
    try {
        options = ParseOptions(argc, argv);
        if (options.help) {
            PrintUsage();
            return 0;
        }
        assetRoot = Engine::Resources::FindRoot(options.assets);
        if (!std::filesystem::is_directory(assetRoot)) {
            throw UsageError{"no asset folder at '" + assetRoot.string() + "'"};
        }
        if (!options.file.empty() && !IsFallingWordsFileName(options.file)) {
            fileKind = LevelFileRules::KindFromFileName(options.file);
            if (!fileKind) {
                throw UsageError{"cannot tell the kind of '" + options.file +
                                 "' from its name (LevelData.json, LevelDataEnglish.json or DailyPuzzlesData.json)"};
            }
        }
    } catch (const UsageError& e) {
        std::cerr << "levelcheck: " << e.message << "\n";
        return ExitUsage;
    }

    const auto started = std::chrono::steady_clock::now();
    LevelChecker checker(assetRoot, options.check);
    FallingWordsLevelChecker fallingWords(assetRoot);
    const bool fallingWordsFileOnly = !options.file.empty() && !fileKind;
    if (fallingWordsFileOnly) {
        std::ifstream in(options.file, std::ios::binary);
        std::ostringstream text;
        if (in.is_open()) text << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            std::cerr << "levelcheck: cannot read '" << options.file << "'\n";
            return ExitUsage;
        }
        const std::string name = std::filesystem::path(options.file).filename().string();
        const std::size_t digits = name.find_first_of("0123456789");
        const int id = digits == std::string::npos ? -1 : std::atoi(name.c_str() + digits);
        fallingWords.CheckLevelText(options.file, text.str(), id);
    } else if (fileKind) {
        checker.CheckFile(options.file, *fileKind);
    } else {
        checker.CheckShippedFiles();
        fallingWords.CheckShippedFolders();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (const LevelCheckIssue& issue : checker.Issues()) {
        if (options.quiet && issue.severity != IssueSeverity::Error) continue;
        std::cerr << issue.ToString() << "\n";
    }
    for (const LevelCheckIssue& issue : fallingWords.Issues()) std::cerr << issue.ToString() << "\n";
    if (!options.quiet) {
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%.1f", seconds);
        if (!fallingWordsFileOnly) std::cout << checker.SummaryText();
        if (fallingWordsFileOnly) {
            std::cout << "levelcheck: falling words: " << options.file << ": " << fallingWords.ErrorCount() << " error"
                      << (fallingWords.ErrorCount() == 1 ? "" : "s") << "\n";
        } else if (!fileKind) {
            std::cout << fallingWords.SummaryText();
        }
        std::cout << "levelcheck: checked in " << elapsed << " s\n";
    }
    return checker.ErrorCount() + fallingWords.ErrorCount() > 0 ? ExitFindings : 0;
}
