/*
 * Chooses between two ways of storing levels and serves levels, daily puzzles, counts and themes
 * from the chosen one. With the default mechanic, LoadLevels reads whole lists into memory and the
 * lookups index them; with falling words it only picks folders, and each lookup reads one file.
 * The mechanic is static and shared by all instances, so DecideGameMechanics has to run before
 * LoadLevels, and LoadLevels before any count or lookup. Levels from either path pass through
 * Playable, which holds back those that fail the level check.
 */
#include "core/data/LevelCatalogue.h"

#include <algorithm>
#include <exception>
#include <set>

#include "core/data/Constants.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/GameContext.h"
#include "core/models/FileReader.h"
#include "core/models/LevelCheck.h"
#include "core/models/LevelData.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"

namespace Core::Data {

namespace {

using AbTesting::Experiment;
using AbTesting::ExperimentVariants;

constexpr Engine::Color kErrorColour{1.0f, 0.0f, 0.0f, 1.0f};

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

// Prefers the resources of the running Runtime and uses the shared instance when there is no
// runtime or it has none.
Engine::Resources& CurrentResources() {
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
        if (Engine::Resources* resources = runtime->GetResources()) return *resources;
    }
    return Engine::Resources::Instance();
}

// The level when it can be played; otherwise nothing, as for a level whose file cannot be read,
// and one error line per level and run naming the file and the level.
std::optional<Models::Level> Playable(std::optional<Models::Level> level, std::string_view folder,
                                      const std::string& file, int position) {
    if (!level) return level;
    const std::string problem = Models::LevelCheck::Problem(*level);
    if (problem.empty()) return level;
    static std::set<std::string> reported;
    const std::string message = Models::LevelCheck::Describe(std::string(folder) + "/" + file, position, problem);
    // The full message is the key: asking again for the same broken level is still refused but
    // logs nothing more, while a different problem or position gets its own line.
    if (reported.insert(message).second) Engine::Log::Error(message);
    return std::nullopt;
}

}  // namespace

Enums::GameMechanics LevelCatalogue::GetUsersGameMechanics() {
    Engine::IPreferences& prefs = Prefs();
    if (prefs.HasKey(PrefKeys::GameMechanics)) {
        const int stored = prefs.GetInt(PrefKeys::GameMechanics);
        // A stored number that matches neither mechanic is ignored; the choice is then made afresh
        // and overwrites it.
        if (stored == static_cast<int>(Enums::GameMechanics::DefaultMechanics) ||
            stored == static_cast<int>(Enums::GameMechanics::FallingWordsMechanics))
            return static_cast<Enums::GameMechanics>(stored);
    }
    const Enums::GameMechanics chosen = ExperimentVariants::Current().IsInAnyFallingWordsSegment()
                                            ? Enums::GameMechanics::FallingWordsMechanics
                                            : Enums::GameMechanics::DefaultMechanics;
    // Once stored, the choice wins over the experiment, so a later change of segment does not move
    // the user to the other mechanic.
    prefs.SetInt(PrefKeys::GameMechanics, static_cast<int>(chosen));
    return chosen;
}

bool LevelCatalogue::IsFallingWordsMechanics() {
    return gameMechanics == Enums::GameMechanics::FallingWordsMechanics;
}

// Until this runs, IsFallingWordsMechanics reports the default mechanic. Calling it after
// LoadLevels could switch the mechanic while the folders or lists for the other one are loaded.
void LevelCatalogue::DecideGameMechanics() {
    gameMechanics = GetUsersGameMechanics();
}

void LevelCatalogue::LoadLevels() {
    // -1 means "not counted yet". Without this reset a reload would keep reporting the counts of
    // the previous lists or folders.
    levelsCount = -1;
    dailyLevelsCount = -1;
    levels.clear();
    dailyPuzzles.clear();
    if (IsFallingWordsMechanics()) {
        const AbTesting::IExperimentVariants& variants = ExperimentVariants::Current();
        const int fw3 = variants.GetSegment(Experiment::FallingWords3);
        // The order of these tests decides for users in both experiments. FallingWords3 B wins
        // over everything, but FallingWords2 B comes before FallingWords3 D: a user in both of
        // those gets FWLevelsC, not FWLevelsD. Anyone matching no branch gets the plain FWLevels
        // folder.
        if (fw3 == AbTesting::SegmentB) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsB";
        } else if (fw3 == AbTesting::SegmentC || variants.IsInSegment(Experiment::FallingWords2, AbTesting::SegmentB)) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsC";
        } else if (fw3 == AbTesting::SegmentD) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsD";
        } else {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanics/FWLevels";
        }
        fallingWordsDailyLevelPath = std::string(FallingWordsDailyFolder);
        // No level file is read here; levels and dailyPuzzles stay empty, and LevelAt and
        // DailyPuzzleAt open files on demand.
        return;
    }
    if (GameContext::Language() == Enums::GameLanguage::English) {
        if (auto data =
                Models::FileReader::GetDataFromFile<Models::LevelData>(EnglishLevelsFile, DefaultMechanicsFolder))
            levels = std::move(data->levels);
        // English returns before the daily puzzles are read, so its daily count is 0 and
        // DailyPuzzleAt finds nothing.
        return;
    }
    // The two files are independent: if one cannot be read, its list stays empty and the other
    // still loads.
    if (auto data = Models::FileReader::GetDataFromFile<Models::LevelData>(TurkishLevelsFile, DefaultMechanicsFolder))
        levels = std::move(data->levels);
    if (auto data = Models::FileReader::GetDataFromFile<Models::LevelData>(DailyPuzzlesFile, DefaultMechanicsFolder))
        dailyPuzzles = std::move(data->levels);
}

// Fills in only the counts that are still -1. For falling words that means listing a folder, so
// the result is kept until the next LoadLevels; an empty folder counts as 0 and is not listed
// again.
void LevelCatalogue::CountLevelsIfNeeded() {
    if (levelsCount >= 0 && dailyLevelsCount >= 0) return;
    if (!IsFallingWordsMechanics()) {
        if (levelsCount < 0) levelsCount = static_cast<int>(levels.size());
        if (dailyLevelsCount < 0) dailyLevelsCount = static_cast<int>(dailyPuzzles.size());
        return;
    }
    Engine::Resources& resources = CurrentResources();
    if (levelsCount < 0) levelsCount = static_cast<int>(resources.ListFolder(fallingWordsNormalPath).size());
    if (dailyLevelsCount < 0)
        dailyLevelsCount = static_cast<int>(resources.ListFolder(fallingWordsDailyLevelPath).size());
    resources.UnloadUnused();
}

int LevelCatalogue::LevelsCount() {
    CountLevelsIfNeeded();
    return levelsCount;
}

int LevelCatalogue::DailyLevelsCount() {
    CountLevelsIfNeeded();
    return dailyLevelsCount;
}

std::optional<Models::Level> LevelCatalogue::LevelAt(int id) const {
    // An exception while a level is read or checked is printed and becomes nullopt, so the caller
    // sees it as a missing level.
    try {
        if (IsFallingWordsMechanics()) {
            // The id goes straight into the file name, so 7 reads FallingWordsLevel7.json; there
            // is no range check on this path. The position is given as 0 because each file holds a
            // single level.
            const std::string file = "FallingWordsLevel" + std::to_string(id) + ".json";
            return Playable(Models::FileReader::GetDataFromFile<Models::Level>(file, fallingWordsNormalPath),
                            fallingWordsNormalPath, file, 0);
        }
        // Valid ids run from 0 to size - 1: with 200 levels, 199 is the last and 200 is reported
        // as out of range.
        if (id < 0 || static_cast<size_t>(id) >= levels.size()) {
            Engine::Printer::Print("ERROR Level OutOfRange: level index " + std::to_string(id) +
                                       " is outside the list of " + std::to_string(levels.size()) + " levels",
                                   kErrorColour);
            return std::nullopt;
        }
        // The language serves only to name the file in a possible error line; the level itself
        // comes from the list that LoadLevels filled.
        const bool english = GameContext::Language() == Enums::GameLanguage::English;
        return Playable(levels[static_cast<size_t>(id)], DefaultMechanicsFolder,
                        std::string(english ? EnglishLevelsFile : TurkishLevelsFile), id);
    } catch (const std::exception& e) {
        Engine::Printer::Print(std::string("ERROR on falling level: ") + e.what(), kErrorColour);
    }
    return std::nullopt;
}

std::optional<Models::Level> LevelCatalogue::DailyPuzzleAt(int id) const {
    if (IsFallingWordsMechanics()) {
        const std::string file = "FWDailyLevel" + std::to_string(id) + ".json";
        return Playable(Models::FileReader::GetDataFromFile<Models::Level>(file, fallingWordsDailyLevelPath),
                        fallingWordsDailyLevelPath, file, 0);
    }
    // Unlike LevelAt, an id outside the list gives nullopt without printing an error.
    if (id < 0 || static_cast<size_t>(id) >= dailyPuzzles.size()) return std::nullopt;
    return Playable(dailyPuzzles[static_cast<size_t>(id)], DefaultMechanicsFolder, std::string(DailyPuzzlesFile), id);
}

void LevelCatalogue::LoadThemes() {
    const bool segmentB = ExperimentVariants::Current().IsInSegment(Experiment::ThemeOrder, AbTesting::SegmentB);
    // Only segment B gets the second file; the other segments and users in no segment share the
    // first.
    const std::string_view file = segmentB ? ThemeStoreFileSegmentB : ThemeStoreFile;
    // The catalogue may not be shipped yet: no themes then, and every theme lookup says "none".
    if (std::optional<ThemeStoreData> data =
            Models::FileReader::GetDataFromFile<ThemeStoreData>(file, ThemeStoreFolder)) {
        themeData = std::move(data->themes);
    } else {
        // Clearing keeps themes from an earlier load from surviving a failed one.
        themeData.clear();
    }
}

// The pointer leads into themeData, so it must not be kept across another LoadThemes, which
// replaces or clears the list.
const Theme* LevelCatalogue::ThemeById(int id) const {
    const auto it = std::find_if(themeData.begin(), themeData.end(), [id](const Theme& t) { return t.themeId == id; });
    return it == themeData.end() ? nullptr : &*it;
}

int LevelCatalogue::ThemeIndexById(int id) const {
    const auto it = std::find_if(themeData.begin(), themeData.end(), [id](const Theme& t) { return t.themeId == id; });
    // With theme ids 10, 20, 20, asking for 20 gives 2, from the first match at position 1. Adding
    // 1 leaves 0 free to mean "none", so subtract 1 before indexing Themes().
    return it == themeData.end() ? 0 : static_cast<int>(it - themeData.begin()) + 1;
}

}  // namespace Core::Data
