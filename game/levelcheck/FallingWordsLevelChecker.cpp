/*
 * Checks falling-words level files and gathers what it finds as issues and per-folder summaries. A
 * folder check matches file names to level numbers, then passes each readable file's text through
 * stages: JSON shape, level record, words, cells, paths on the starting board, and finally play. A
 * stage that later ones depend on ends the check of that file when it fails. The play stage uses
 * the board rules, which remove found words, let cells fall and look for a board with nothing left
 * to swipe. The summary text reads the gathered results, so it belongs after the folder checks.
 */
#include "game/levelcheck/FallingWordsLevelChecker.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/localization/CultureInfo.h"
#include "core/models/FileReader.h"
#include "core/models/LevelData.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "engine/text/Utf8.h"
#include "game/board/availability/FallingWordsAvailableWordChecker.h"
#include "game/levelcheck/LevelCheckText.h"

namespace GameSystem::LevelCheck {

using Core::Localization::CultureInfo;
using Core::Models::Letter;
using Core::Models::Level;
using Core::Models::Word;
using FallingWords::FallingWordsAvailableWordChecker;

namespace {

// Validity is tested before decoding, and emptiness separately, because all_of is true for an
// empty range and would let an empty text pass.
bool IsBoardLetterText(std::string_view text) {
    if (!Engine::Utf8::IsValid(text)) return false;
    const std::u32string codePoints = Engine::Utf8::Decode(text);
    return !codePoints.empty() && std::all_of(codePoints.begin(), codePoints.end(), IsAlphabetLetter);
}

// "FallingWordsLevel12.json" -> 12; none for any other name (leading zeros included).
std::optional<int> LevelIdFromName(const std::string& name, const std::string& prefix) {
    constexpr std::string_view Extension = ".json";
    // The length test demands at least one character between prefix and extension. It also keeps
    // the two from overlapping in a short name, so the subtraction that sizes the digits cannot
    // wrap.
    if (name.size() <= prefix.size() + Extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - Extension.size());
    // Six digits at most keeps the number at 999999 or below, which std::stoi can convert without
    // throwing.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // "0" is accepted but "07" is not, so a level number has exactly one valid file name within a
    // folder.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    return std::stoi(digits);
}

// The ids are used directly as positions in words, so they must come from the same list.
std::string WordList(const std::vector<Word>& words, const std::vector<int>& ids) {
    if (ids.empty()) return "nothing";
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + words[ids[i]].word;
    return text;
}

bool IsInteger(const Engine::OrderedJson& value) {
    return value.is_number_integer();
}

// The exact keys the level files carry, with the kind of value each must hold.
bool CheckKeys(const Engine::OrderedJson& object,
               const std::vector<std::pair<std::string, bool (*)(const Engine::OrderedJson&)>>& keys,
               const std::string& what, const std::function<void(std::string)>& error) {
    // Problems are gathered rather than ending the check at the first, so one run reports them
    // together. A misspelt key gives two errors: the expected key is missing and the misspelt one
    // is unknown.
    bool ok = true;
    for (const auto& [key, test] : keys) {
        // The presence test has to come first: object is const, so object[key] cannot add a
        // missing key and must not be asked for one.
        if (!object.contains(key)) {
            error(what + " has no \"" + key + "\" key");
            ok = false;
        } else if (!test(object[key])) {
            error(what + ": \"" + key + "\" holds the wrong kind of value");
            ok = false;
        }
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == it.key(); });
        if (!known) {
            error(what + " has the unknown key \"" + it.key() + "\"");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Board rules

std::vector<Letter> FallingWordsBoardRules::RemoveWord(const std::vector<Letter>& cells, int wordId) {
    // Positions are collected from the board as it was before the fall, so the order of the cells
    // in the list does not affect the result.
    std::vector<std::pair<int, int>> removed;  // (row, col)
    for (const Letter& cell : cells)
        if (cell.wordId == wordId) removed.emplace_back(cell.row, cell.col);
    std::vector<Letter> kept;
    kept.reserve(cells.size() - removed.size());
    for (const Letter& cell : cells) {
        if (cell.wordId == wordId) continue;
        Letter moved = cell;
        // A cell drops by one for each removed cell below it in its column: from row 4, with rows
        // 1 and 3 removed, it lands on row 2. The comparison uses the old cell.row; with the
        // already lowered moved.row, the removal at row 3 would be missed once the cell had
        // dropped to 3.
        for (const auto& [row, col] : removed)
            if (col == cell.col && row < cell.row) --moved.row;
        kept.push_back(std::move(moved));
    }
    return kept;
}

// Looks for a path by depth-first search with backtracking over the cells that carry this word's
// id. Equal letters belonging to other words do not count. Cells are matched by their letter and
// not by letterId, so in a word with two A cells either one may serve as the first A.
bool FallingWordsBoardRules::CanPlayerSwipe(const std::vector<Letter>& cells, const Word& word) {
    const std::vector<std::string> letters = word.Letters();
    std::vector<const Letter*> own;
    for (const Letter& cell : cells)
        if (cell.wordId == word.id) own.push_back(&cell);
    // A selection that counts covers exactly the word's own cells, so it is a path through all of them.
    if (own.size() != letters.size() || own.empty()) return false;
    std::vector<bool> used(own.size(), false);
    // Held in a std::function because the lambda has to call itself. depth is the number of
    // letters placed so far, and last is the cell of the latest one, null before the first.
    std::function<bool(std::size_t, const Letter*)> extend = [&](std::size_t depth, const Letter* last) {
        if (depth == letters.size()) return true;
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (used[i] || own[i]->letter != letters[depth]) continue;
            // Row and column distance must add up to exactly 1, so diagonal cells (1 + 1 = 2) are
            // not neighbours. The first letter has no predecessor and may start on any matching
            // cell.
            if (last && std::abs(last->row - own[i]->row) + std::abs(last->col - own[i]->col) != 1) continue;
            used[i] = true;
            if (extend(depth + 1, own[i])) return true;
            // Frees the cell again so that another branch can use it at a different place in the
            // word.
            used[i] = false;
        }
        return false;
    };
    return extend(0, nullptr);
}

// Walks the boards that arise as words are found and stops at the first one where the game would
// list nothing while words remain. Small levels are walked through every reachable set of found
// words, larger ones through seeded random orders. In found, bit w stands for words[w], so 5 means
// that words 0 and 2 are found. The cells' wordId must be the word's position in the list, since w
// is also what RemoveWord receives.
FallingWordsBoardRules::PlayOutcome FallingWordsBoardRules::PlayEveryOrder(const std::vector<Word>& words,
                                                                           const std::vector<Letter>& cells,
                                                                           std::uint64_t seed) {
    PlayOutcome outcome;
    const int count = static_cast<int>(words.size());

    // A state is a set of found words. Cells fall only by the found cells below them, so the board
    // of a set does not depend on the order in which its words were found.
    struct State {
        std::vector<Letter> board;
        std::vector<int> foundOrder;
    };
    // Marks the found words as solved in a copy, so that the word list handed to Find agrees with
    // the board that goes with it.
    const auto wordsFor = [&](std::uint64_t found) {
        std::vector<Word> state = words;
        for (int w = 0; w < count; ++w) state[w].isSolved = (found >> w) & 1;
        return state;
    };
    const auto leftOf = [&](std::uint64_t found) {
        std::vector<int> left;
        for (int w = 0; w < count; ++w)
            if (!((found >> w) & 1)) left.push_back(w);
        return left;
    };
    // False when the game would list nothing to swipe on this board while words remain.
    const auto visit = [&](std::uint64_t found, const State& state) {
        // The exhaustive walk counts a set of found words once. Sampled runs start over from the
        // full board, so the same set can be counted again.
        ++outcome.statesSeen;
        // With no words left the level is finished, which must not be mistaken for being stuck.
        if (leftOf(found).empty()) return true;
        if (!FallingWordsAvailableWordChecker::Find(wordsFor(found), state.board).empty()) return true;
        outcome.neverStuck = false;
        // Records one order that leads to the stuck board, as an example for the error message;
        // other orders may lead there too.
        outcome.foundBeforeStuck = state.foundOrder;
        outcome.leftWhenStuck = leftOf(found);
        return false;
    };

    if (count <= MaxWordsWalkedExhaustively) {
        std::unordered_map<std::uint64_t, State> seen;
        // Taken from the back, so the walk goes deep first. Sets are entered in seen when they are
        // pushed, which keeps a set from being queued twice.
        std::vector<std::uint64_t> frontier{0};
        seen.emplace(0, State{cells, {}});
        while (!frontier.empty()) {
            const std::uint64_t found = frontier.back();
            frontier.pop_back();
            const State state = seen.at(found);
            if (!visit(found, state)) return outcome;
            for (int w : leftOf(found)) {
                const std::uint64_t next = found | (std::uint64_t{1} << w);
                // Set 5 can be reached from 1 by finding word 2 and from 4 by finding word 0; the
                // second arrival is skipped here. The lookup stands before the path search because
                // it is the cheaper test.
                if (seen.count(next) || !CanPlayerSwipe(state.board, words[w])) continue;
                State after{RemoveWord(state.board, w), state.foundOrder};
                after.foundOrder.push_back(w);
                seen.emplace(next, std::move(after));
                frontier.push_back(next);
            }
        }
        return outcome;
    }

    // From here on neverStuck speaks for the sampled orders alone, and this flag tells the caller
    // so.
    outcome.exhaustive = false;
    // One generator serves all runs, so they draw different orders, while the same seed replays
    // the same series. The standard leaves the algorithm of uniform_int_distribution open, so
    // another standard library may pick other orders.
    std::mt19937_64 random(seed);
    for (int run = 0; run < SampledOrders; ++run) {
        std::uint64_t found = 0;
        State state{cells, {}};
        while (true) {
            if (!visit(found, state)) return outcome;
            std::vector<int> swipeable;
            for (int w : leftOf(found))
                if (CanPlayerSwipe(state.board, words[w])) swipeable.push_back(w);
            // Reached when the words are used up as well as when none of those left can be swiped.
            // It must stand before the draw, where size() - 1 would wrap on an empty list.
            if (swipeable.empty()) break;
            const int w = swipeable[std::uniform_int_distribution<std::size_t>(0, swipeable.size() - 1)(random)];
            state.board = RemoveWord(state.board, w);
            state.foundOrder.push_back(w);
            found |= std::uint64_t{1} << w;
        }
    }
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// Level files

const std::vector<FallingWordsFolder>& FallingWordsLevelChecker::ShippedFolders() {
    static const std::vector<FallingWordsFolder> folders = {
        {"Data/LevelData/FallingWordsMechanics/FWLevels", "FallingWordsLevel"},
        {"Data/LevelData/FallingWordsMechanicsV3/FWLevelsB", "FallingWordsLevel"},
        {"Data/LevelData/FallingWordsMechanicsV3/FWLevelsC", "FallingWordsLevel"},
        {"Data/LevelData/FallingWordsMechanicsV3/FWLevelsD", "FallingWordsLevel"},
        {"Data/LevelData/FallingWordsMechanicsV3/FWDailyLevels", "FWDailyLevel"},
    };
    return folders;
}

FallingWordsLevelChecker::FallingWordsLevelChecker(std::filesystem::path assetRootIn)
    : assetRoot(std::move(assetRootIn)) {}

// Counts afresh on each call, which lets CheckFolder compare the number before and after a file to
// see whether that file added errors.
int FallingWordsLevelChecker::ErrorCount() const {
    return static_cast<int>(std::count_if(issues.begin(), issues.end(),
                                          [](const LevelCheckIssue& i) { return i.severity == IssueSeverity::Error; }));
}

void FallingWordsLevelChecker::Error(const std::string& file, int level, const std::string& topic,
                                     const std::string& word, std::string message) {
    issues.push_back(LevelCheckIssue{IssueSeverity::Error, file, level, topic, word, std::move(message)});
}

void FallingWordsLevelChecker::CheckShippedFolders() {
    for (const FallingWordsFolder& folder : ShippedFolders()) CheckFolder(folder);
}

// Works in three passes: collect the valid names, report gaps in the numbering, then check the
// contents. A summary is stored even for a missing folder, so that SummaryText can list it as not
// found.
void FallingWordsLevelChecker::CheckFolder(const FallingWordsFolder& folder) {
    FallingWordsSummary summary;
    summary.folder = folder.folder;
    const std::filesystem::path path = assetRoot / folder.folder;
    if (!std::filesystem::is_directory(path)) {
        Error(folder.folder, -1, "", "", "folder not found");
        summaries.push_back(summary);
        return;
    }
    summary.found = true;
    // The game counts every resource in the folder as a level and loads them by number.
    std::map<int, std::string> byId;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        const std::string name = entry.path().filename().string();
        // A subfolder is refused even when its name looks like a level file.
        const std::optional<int> id = entry.is_regular_file() ? LevelIdFromName(name, folder.filePrefix) : std::nullopt;
        if (!id) {
            Error(folder.folder + "/" + name, -1, "", "",
                  "is not a level file (the game counts everything in this folder as a level; names are " +
                      folder.filePrefix + "<id>.json)");
            continue;
        }
        // Directory order is unspecified; the map sorts by number, so the files are checked in
        // level order. No entry is lost to a duplicate key, since a number has a single accepted
        // name.
        byId.emplace(*id, name);
    }
    if (byId.empty()) Error(folder.folder, -1, "", "", "holds no level files");
    // Numbering starts at 0 and must run without gaps to the highest number present: files 0, 1
    // and 3 give one error, for level 2. The emptiness test protects rbegin().
    for (int id = 0; !byId.empty() && id <= byId.rbegin()->first; ++id) {
        if (!byId.count(id)) {
            Error(folder.folder, id, "", "",
                  "level file " + folder.filePrefix + std::to_string(id) +
                      ".json is missing; the levels after it are never reached");
        }
    }
    Engine::Resources resources(assetRoot);
    for (const auto& [id, name] : byId) {
        const std::string file = folder.folder + "/" + name;
        const std::optional<std::string> text = ReadWholeFile(path / name);
        if (!text) {
            Error(file, id, "", "", "cannot be read");
            continue;
        }
        const std::size_t before = static_cast<std::size_t>(ErrorCount());
        if (CheckLevelText(file, *text, id, &summary) < 0) continue;
        // The comparison with the game's loader is made just for files that added no error of
        // their own, so a faulty file is not reported a second time.
        if (static_cast<std::size_t>(ErrorCount()) != before) continue;
        // The game reads the file through its own loader; it must see the same level.
        const std::optional<Level> loaded =
            Core::Models::FileReader::GetDataFromFile<Level>(name, folder.folder, resources);
        // One record comes through the loader by file name, the other from the text read above. A
        // failure to produce either counts as a mismatch.
        const std::optional<Level> parsed = Engine::ParseRecord<Level>(*text);
        if (!loaded || !parsed || !(*loaded == *parsed))
            Error(file, id, "", "", "the game's level loader does not read the same level from it");
    }
    summaries.push_back(summary);
}

// Returns -1 when the text cannot be turned into a level record, otherwise the number of words,
// even if errors were reported; whether the level passed shows in the issues. A negative
// expectedLevelId skips the comparison with the file name, and summary may be null.
int FallingWordsLevelChecker::CheckLevelText(const std::string& file, std::string_view text, int expectedLevelId,
                                             FallingWordsSummary* summary) {
    // Both error lambdas capture level and topic by reference, so messages written after the
    // record is read carry its own id and topic.
    int level = expectedLevelId;
    std::string topic;
    const auto error = [&](std::string message) { Error(file, level, topic, "", std::move(message)); };
    const auto wordError = [&](const std::string& word, std::string message) {
        Error(file, level, topic, word, std::move(message));
    };

    Engine::OrderedJson json;
    try {
        json = Engine::OrderedJson::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error(std::string("is not valid JSON: ") + e.what());
        return -1;
    }
    if (!json.is_object()) {
        error("must be one level object");
        return -1;
    }
    const auto isString = [](const Engine::OrderedJson& v) { return v.is_string(); };
    const auto isStringList = [](const Engine::OrderedJson& v) {
        return v.is_array() && std::all_of(v.begin(), v.end(), [](const auto& w) { return w.is_string(); });
    };
    const auto isObject = [](const Engine::OrderedJson& v) { return v.is_object(); };
    const std::function<void(std::string)> shapeError = error;
    if (!CheckKeys(json, {{"levelId", IsInteger}, {"topic", isString}, {"words", isStringList}, {"board", isObject}},
                   "the level", shapeError))
        return -1;
    // Depends on the key check above having passed: json is not const here, so json["board"] would
    // add a missing key instead of failing.
    if (!CheckKeys(json["board"], {{"letters", [](const Engine::OrderedJson& v) { return v.is_array(); }}}, "\"board\"",
                   shapeError))
        return -1;
    bool cellsOk = true;
    const auto& letterList = json["board"]["letters"];
    for (std::size_t i = 0; i < letterList.size(); ++i) {
        const std::string what = "letter " + std::to_string(i);
        if (!letterList[i].is_object()) {
            error(what + " is not an object");
            cellsOk = false;
            continue;
        }
        // With &= the keys are checked for this letter even after an earlier one failed, so the
        // faults of the whole list are reported together.
        cellsOk &= CheckKeys(letterList[i],
                             {{"wordId", IsInteger},
                              {"letterId", IsInteger},
                              {"letter", isString},
                              {"row", IsInteger},
                              {"col", IsInteger}},
                             what, shapeError);
    }
    if (!cellsOk) return -1;

    Level record;
    try {
        record = Engine::ReadJson<Level>(json);
    } catch (const Engine::JsonMappingError& e) {
        error("does not fit the level record: " + std::string(e.what()));
        return -1;
    }
    topic = record.topic;
    // Compared before level takes the record's value, so the mismatch is filed under the file's
    // number. For file 12 holding levelId 13, this error is listed under 12 and the later ones
    // under 13.
    if (expectedLevelId >= 0 && record.levelId != expectedLevelId)
        error("has levelId " + std::to_string(record.levelId) + "; its file name says " +
              std::to_string(expectedLevelId));
    level = record.levelId;
    if (topic.empty()) error("has no topic");
    if (record.words.size() < 2) error("has fewer than 2 words");

    // The game upper-cases the words with the game language's rules and compares the board's
    // letters with them, so the file must already hold the Turkish upper case (i -> İ, ı -> I).
    const CultureInfo turkish = CultureInfo::Turkish();
    bool wordsOk = true;
    std::set<std::string> seenWords;
    for (const std::string& word : record.words) {
        // Comparing a word with its own Turkish upper case catches wrong casing: "KiŞ" would
        // become "KİŞ" and is refused. The letter test comes first, so the length below is counted
        // on valid UTF-8.
        if (!IsBoardLetterText(word) || turkish.ToUpper(word) != word) {
            wordError(word, "must be upper-case letters of the game's alphabet (Turkish casing)");
            wordsOk = false;
        } else if (Engine::Utf8::CodePointCount(word) < 2) {
            wordError(word, "has fewer than 2 letters");
            wordsOk = false;
        }
        // A repeated word is an error but leaves wordsOk as it is, so the board checks still run
        // for the level.
        if (!seenWords.insert(word).second) wordError(word, "appears twice in the level");
    }
    const std::vector<Word> words = Word::FromLevelWords(record.words, turkish);
    const std::vector<Letter>& cells = record.board->letters;

    // Cells: one letter each, inside the board area, resting on the bottom row or on a letter.
    std::map<std::pair<int, int>, int> byPosition;  // (row, col) -> index
    std::map<std::pair<int, int>, int> byIdentity;  // (wordId, letterId) -> index
    // Starting at -1 makes a board without cells come out as 0 columns by 0 rows.
    int maxRow = -1;
    int maxCol = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Letter& cell = cells[i];
        const std::string where = "letter " + std::to_string(i) + " (row " + std::to_string(cell.row) + ", col " +
                                  std::to_string(cell.col) + ")";
        if (Engine::Utf8::CodePointCount(cell.letter) != 1 || !IsBoardLetterText(cell.letter) ||
            turkish.ToUpper(cell.letter) != cell.letter) {
            error(where + ": \"" + cell.letter + "\" is not one upper-case letter");
            cellsOk = false;
        }
        // Such a cell enters neither map, so it does not affect the board size, and the letter it
        // stands for may be reported as not on the board as well.
        if (cell.row < 0 || cell.col < 0) {
            error(where + ": row and col must not be negative");
            cellsOk = false;
            continue;
        }
        if (!byPosition.emplace(std::make_pair(cell.row, cell.col), static_cast<int>(i)).second) {
            error(where + ": a second letter in the same cell");
            cellsOk = false;
        }
        maxRow = std::max(maxRow, cell.row);
        maxCol = std::max(maxCol, cell.col);
        // Must come before words[cell.wordId]; the letterId test below guards
        // letters[cell.letterId] in the same way.
        if (cell.wordId < 0 || cell.wordId >= static_cast<int>(words.size())) {
            error(where + ": wordId " + std::to_string(cell.wordId) + " is not a word of the level");
            cellsOk = false;
            continue;
        }
        const Word& word = words[cell.wordId];
        const std::vector<std::string> letters = word.Letters();
        if (cell.letterId < 0 || cell.letterId >= static_cast<int>(letters.size())) {
            wordError(word.word, where + ": letterId " + std::to_string(cell.letterId) + " is outside the word");
            cellsOk = false;
            continue;
        }
        if (!byIdentity.emplace(std::make_pair(cell.wordId, cell.letterId), static_cast<int>(i)).second) {
            wordError(word.word,
                      where + ": letter " + std::to_string(cell.letterId) + " of the word is on the board twice");
            cellsOk = false;
        }
        if (letters[cell.letterId] != cell.letter) {
            wordError(word.word, where + ": holds \"" + cell.letter + "\" but letter " + std::to_string(cell.letterId) +
                                     " of the word is \"" + letters[cell.letterId] + "\"");
            cellsOk = false;
        }
    }
    for (const auto& [position, index] : byPosition) {
        const auto [row, col] = position;
        // Looking one row down is enough, because the cell below gets the same test. With rows 0,
        // 2 and 3 filled in a column, just the letter on row 2 is reported, since row 3 rests on
        // it.
        if (row > 0 && !byPosition.count({row - 1, col})) {
            error("letter " + std::to_string(index) + " (row " + std::to_string(row) + ", col " + std::to_string(col) +
                  ") floats: the cell below it is empty");
            cellsOk = false;
        }
    }
    // Rows and columns count from 0, hence the + 1. An oversized board does not clear cellsOk, so
    // it still goes through the path and play checks.
    if (maxCol + 1 > MaxColumns || maxRow + 1 > MaxRows) {
        error("board is " + std::to_string(maxCol + 1) + " columns by " + std::to_string(maxRow + 1) +
              " rows; the board area takes at most " + std::to_string(MaxColumns) + " by " + std::to_string(MaxRows));
    }
    for (const Word& word : words) {
        const int length = word.Length();
        for (int letterId = 0; letterId < length; ++letterId) {
            // Together with the duplicate test above, this ensures that a word has one cell for
            // each of its letters, the count CanPlayerSwipe requires.
            if (!byIdentity.count({word.id, letterId})) {
                wordError(word.word, "letter " + std::to_string(letterId) + " is not on the board");
                cellsOk = false;
            }
        }
    }
    // Counted before the early returns below, so levels with faulty cells or words are included;
    // files that gave no record are not.
    if (summary) {
        ++summary->levels;
        summary->words += static_cast<int>(words.size());
        summary->maxColumns = std::max(summary->maxColumns, maxCol + 1);
        summary->maxRows = std::max(summary->maxRows, maxRow + 1);
    }
    // The path and play checks need sound words and a complete board; without them they would
    // mostly repeat the errors already reported.
    if (!cellsOk || !wordsOk) return static_cast<int>(words.size());

    // Every word must be swipeable on the starting board.
    const auto startList = FallingWordsAvailableWordChecker::Find(words, cells);
    bool allPaths = true;
    for (const Word& word : words) {
        const bool listed =
            std::any_of(startList.begin(), startList.end(), [&](const auto& entry) { return entry.wordId == word.id; });
        if (!listed) {
            wordError(word.word, "is not a path of neighbouring cells in letter order on the starting board");
            allPaths = false;
        }
    }
    // Play starts from a board where every word can be swiped, so a later stuck board is due to
    // the falling of cells.
    if (!allPaths) return static_cast<int>(words.size());

    // The seed comes from the level id, so a level that is sampled gets the same orders on each
    // run with the same build, and a stuck order that was reported can be found again.
    const FallingWordsBoardRules::PlayOutcome outcome =
        FallingWordsBoardRules::PlayEveryOrder(words, cells, static_cast<std::uint64_t>(level) + 1);
    // The walk ends at the first stuck board, so for such a level this adds just the boards seen
    // up to that point.
    if (summary) summary->statesSeen += outcome.statesSeen;
    if (!outcome.neverStuck) {
        error("the board gets stuck after finding " + WordList(words, outcome.foundBeforeStuck) +
              ": no word can be swiped while " + WordList(words, outcome.leftWhenStuck) + " remain");
    }
    return static_cast<int>(words.size());
}

// Writes one line per checked folder in the order of checking, then a total. A folder that was not
// found counts among the folders of the total but adds no levels or boards.
std::string FallingWordsLevelChecker::SummaryText() const {
    std::string text;
    int levels = 0;
    long long states = 0;
    for (const FallingWordsSummary& summary : summaries) {
        text += summary.folder + ": ";
        if (!summary.found) {
            text += "not found\n";
            continue;
        }
        text += std::to_string(summary.levels) + " levels, " + std::to_string(summary.words) + " words, boards up to " +
                std::to_string(summary.maxColumns) + " columns by " + std::to_string(summary.maxRows) + " rows, " +
                std::to_string(summary.statesSeen) + " boards played\n";
        levels += summary.levels;
        states += summary.statesSeen;
    }
    // The error count covers the issues of all folders checked so far, and the plural endings
    // follow the numbers: "1 folder", "5 folders", "0 errors".
    text += "levelcheck: falling words: " + std::to_string(summaries.size()) + " folder" +
            (summaries.size() == 1 ? "" : "s") + ", " + std::to_string(levels) + " levels, " + std::to_string(states) +
            " boards played in every order the words can be found; " + std::to_string(ErrorCount()) + " error" +
            (ErrorCount() == 1 ? "" : "s") + "\n";
    return text;
}

}  // namespace GameSystem::LevelCheck
