/*
 * Turns the collected file summaries, notes and issues into one console text and changes nothing.
 * One pass over the summaries writes each file's lines while adding its levels, words and board
 * runs to running totals and copying its stuck levels into one shared list. That list is then
 * ranked across files, so the closing line can name the worst levels of the whole check. The
 * checks must have run first, since the figures are taken from the summaries as they stand.
 */
#include <algorithm>
#include <utility>

#include "game/levelcheck/LevelCheckText.h"
#include "game/levelcheck/LevelChecker.h"

// The console summary: per-file lines, the notes of checks that could not run, and the total.
namespace GameSystem::LevelCheck {

std::string LevelChecker::SummaryText() const {
    std::string text;
    int levels = 0;
    int words = 0;
    long long runs = 0;
    long long stuck = 0;
    std::vector<std::pair<std::string, StuckBoardCount>> worst;
    for (const LevelFileSummary& summary : summaries) {
        const LevelFileRules& rules = LevelFileRules::For(summary.kind);
        text += summary.file + " (" + rules.description + "): ";
        // A file that was not read adds nothing to the totals, yet the closing line still counts
        // it, because the file count there is summaries.size().
        if (!summary.loaded) {
            text += "not read\n";
            continue;
        }
        text += std::to_string(summary.levelCount) + " levels, " + std::to_string(summary.wordCount) + " words (" +
                std::to_string(summary.distinctWords) + " distinct), " + std::to_string(summary.distinctTopics) +
                " distinct topics";
        // In both figures -1 stands for no value: the topic distance then prints words instead,
        // and the daily figure is left out.
        if (summary.kind != LevelFileKind::TurkishDaily) {
            text += ", smallest topic distance " + (summary.smallestTopicDistance < 0
                                                        ? std::string("none (no topic comes back)")
                                                        : std::to_string(summary.smallestTopicDistance));
        } else if (summary.mostSharedWithNormal >= 0) {
            text += ", at most " + std::to_string(summary.mostSharedWithNormal) +
                    " word(s) shared with any one normal level";
        }
        if (summary.longestWordLetters > 0) {
            text += ", longest " + summary.longestWord + " (" + std::to_string(summary.longestWordLetters) +
                    " letters, level " + std::to_string(summary.longestWordLevel) + ")";
        }
        text += "\n";
        if (summary.boardRuns > 0) {
            text += "  first board stuck in " + std::to_string(summary.stuckRuns) + " of " +
                    std::to_string(summary.boardRuns) + " runs (" + Percent(summary.StuckRate()) + ")";
            if (!summary.stuckLevels.empty()) {
                text += "; worst:";
                // The file's list was ranked when it was checked, so its first entries are the
                // worst. With 5 allowed and 3 stuck levels, min gives 3 and the index stays in
                // range.
                const int shown = std::min<int>(options.worstLevelsShown, static_cast<int>(summary.stuckLevels.size()));
                for (int i = 0; i < shown; ++i) {
                    const StuckBoardCount& level = summary.stuckLevels[i];
                    text += " level " + std::to_string(level.level) + " " + Percent(level.Rate()) +
                            (i + 1 < shown ? "," : "");
                }
            }
            text += "\n";
        }
        levels += summary.levelCount;
        words += summary.wordCount;
        runs += summary.boardRuns;
        stuck += summary.stuckRuns;
        for (const StuckBoardCount& level : summary.stuckLevels) worst.emplace_back(summary.file, level);
    }
    // Stable, so levels with equal rates keep the order of the files and, within one file, the
    // order already set there.
    std::stable_sort(worst.begin(), worst.end(),
                     [](const auto& a, const auto& b) { return a.second.Rate() > b.second.Rate(); });
    for (const std::string& note : notes) text += "note: " + note + "\n";

    text += "levelcheck: " + std::to_string(summaries.size()) + " file" + (summaries.size() == 1 ? "" : "s") + ", " +
            std::to_string(levels) + " levels, " + std::to_string(words) + " words";
    if (runs > 0) {
        // The rate pools the runs instead of averaging the files: 1 of 200 and 5 of 200 give 6 of
        // 400, printed as 1.50%.
        text += "; first board stuck in " + std::to_string(stuck) + " of " + std::to_string(runs) + " runs (" +
                Percent(runs > 0 ? static_cast<double>(stuck) / runs : 0.0) + ")";
        if (worst.empty()) {
            text += ", no level ever stuck";
        } else {
            text += ", worst:";
            const int shown = std::min<int>(options.worstLevelsShown, static_cast<int>(worst.size()));
            for (int i = 0; i < shown; ++i) {
                text += " " + worst[i].first + " level " + std::to_string(worst[i].second.level) + " " +
                        Percent(worst[i].second.Rate()) + (i + 1 < shown ? "," : "");
            }
        }
    } else {
        // Reached whenever no file recorded a board run.
        text += "; stuck-board check skipped";
    }
    text += "; " + std::to_string(ErrorCount()) + " error" + (ErrorCount() == 1 ? "" : "s") + ", " +
            std::to_string(WarningCount()) + " warning" + (WarningCount() == 1 ? "" : "s") + "\n";
    return text;
}

}  // namespace GameSystem::LevelCheck
