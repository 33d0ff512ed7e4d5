/*
 * Runs StraightRunSearch and copies its internal lists into results that own their data. Find and
 * IsStuck load the words and then search, on a search object kept per thread; BuildRuns uses a
 * fresh one.
 */
#include "game/board/availability/StraightRunFinder.h"

#include "engine/core/Printer.h"
#include "game/board/availability/StraightRunSearch.h"

namespace GameSystem::UI::Board {

using Core::Models::Letter;
using Core::Models::Word;

namespace {

// Each thread keeps its own search, so repeated checks of one level reuse the split words and the
// working lists.
StraightRunSearch& ThreadSearch() {
    // One object per thread lets threads search at the same time without sharing lists. The next
    // search on the thread overwrites them, so results are copied out first.
    thread_local StraightRunSearch search;
    return search;
}

std::vector<StraightRun> RunsOf(const StraightRunSearch& search, const std::vector<Letter>& cells) {
    std::vector<StraightRun> runs;
    runs.reserve(search.Runs().size());
    for (const StraightRunSearch::Run& run : search.Runs()) {
        StraightRun out;
        out.vertical = run.vertical;
        // A run is a slice of one flat list: first 3 and length 4 mean entries 3 to 6.
        const auto first = search.RunCells().begin() + static_cast<long>(run.first);
        out.cells.assign(first, first + static_cast<long>(run.length));
        for (std::size_t index : out.cells) out.text += cells[index].letter;
        runs.push_back(std::move(out));
    }
    return runs;
}

}  // namespace

std::vector<StraightRun> StraightRunFinder::BuildRuns(const std::vector<Letter>& cells) {
    // Without words nothing is matched and only the runs are built; the thread's own search keeps
    // its words.
    StraightRunSearch search;
    search.Search(cells);
    return RunsOf(search, cells);
}

StraightRunResult StraightRunFinder::Find(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    StraightRunSearch& search = ThreadSearch();
    // Has to come before Search, which matches against whatever words were loaded last.
    search.SetWords(words);
    search.Search(cells);
    StraightRunResult result;
    result.runs = RunsOf(search, cells);
    result.words.reserve(search.Matches().size());
    for (const StraightRunSearch::Match& found : search.Matches()) {
        StraightRunMatch match;
        match.wordId = found.wordId;
        match.cells.reserve(found.length);
        for (std::size_t k = 0; k < found.length; ++k) match.cells.push_back(search.MatchCell(found, k));
        result.words.push_back(std::move(match));
    }
    return result;
}

StraightRunResult StraightRunFinder::FindAndLog(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    StraightRunResult result = Find(words, cells);
    Engine::Printer::Print(LinesLogText(result));
    Engine::Printer::Print(AvailableLogText(result, cells));
    return result;
}

bool StraightRunFinder::IsStuck(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    StraightRunSearch& search = ThreadSearch();
    search.SetWords(words);
    // Stops at the first match, since one swipeable word is enough to answer.
    search.Search(cells, true);
    return search.Matches().empty();
}

std::string StraightRunFinder::LinesLogText(const StraightRunResult& result) {
    std::string text = "LINES: ";
    for (const StraightRun& run : result.runs) text += run.text + ", ";
    return text;
}

// The matches hold indices, so `cells` must be the list that was searched.
std::string StraightRunFinder::AvailableLogText(const StraightRunResult& result, const std::vector<Letter>& cells) {
    std::string text = "COUNT: " + std::to_string(result.words.size()) + " - AVAILABLE WORDS: ";
    for (const StraightRunMatch& match : result.words) {
        text += std::to_string(match.wordId) + ":";
        for (std::size_t index : match.cells) text += cells[index].letter;
        text += " | ";
    }
    return text;
}

}  // namespace GameSystem::UI::Board
