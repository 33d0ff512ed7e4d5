#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/ThemeStoreData.h"
#include "core/enums/GameMechanics.h"
#include "core/models/Level.h"

namespace Core::Data {

// What there is to play, read from the resources: the user's game mechanic, the level lists (or,
// for falling words, the folders of level files) and the theme catalogue. A level that cannot be
// played reads as missing, with one error line naming its file.
class LevelCatalogue {
public:
    // Resource folders and files.
    static constexpr std::string_view DefaultMechanicsFolder = "Data/LevelData/DefaultMechanics";
    static constexpr std::string_view TurkishLevelsFile = "LevelData.json";
    static constexpr std::string_view EnglishLevelsFile = "LevelDataEnglish.json";
    static constexpr std::string_view DailyPuzzlesFile = "DailyPuzzlesData.json";
    static constexpr std::string_view FallingWordsDailyFolder = "Data/LevelData/FallingWordsMechanicsV3/FWDailyLevels";
    static constexpr std::string_view ThemeStoreFolder = "Data/ThemeStoreData";
    static constexpr std::string_view ThemeStoreFile = "ThemeStoreData.json";
    static constexpr std::string_view ThemeStoreFileSegmentB = "ThemeStoreData2.json";

    // The stored mechanic, else the one the experiment segment gives (then stored).
    static Enums::GameMechanics GetUsersGameMechanics();
    // Decides the mechanic for the rest of the run; asked from everywhere through the next call.
    static void DecideGameMechanics();
    static bool IsFallingWordsMechanics();

    void LoadLevels();
    void LoadThemes();

    int LevelsCount();
    int DailyLevelsCount();
    // The level or daily puzzle at this index, if it exists and can be played.
    std::optional<Models::Level> LevelAt(int id) const;
    std::optional<Models::Level> DailyPuzzleAt(int id) const;
    const std::string& GetFallingWordsNormalPath() const { return fallingWordsNormalPath; }
    const std::string& GetFallingWordsDailyLevelPath() const { return fallingWordsDailyLevelPath; }

    const std::vector<Theme>& Themes() const { return themeData; }
    // The first theme with this id, or null.
    const Theme* ThemeById(int id) const;
    // 1 + the position of the first theme with this id, 0 when there is none.
    int ThemeIndexById(int id) const;

private:
    void CountLevelsIfNeeded();

    static inline Enums::GameMechanics gameMechanics = Enums::GameMechanics::DefaultMechanics;
    std::vector<Models::Level> levels;
    std::vector<Models::Level> dailyPuzzles;
    std::string fallingWordsNormalPath;
    std::string fallingWordsDailyLevelPath;
    int levelsCount = -1;
    int dailyLevelsCount = -1;
    std::vector<Theme> themeData;
};

}  // namespace Core::Data
