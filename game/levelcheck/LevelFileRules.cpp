#include <filesystem>

#include "game/levelcheck/LevelChecker.h"

// What differs between the three level lists: names, language, ramp and repeat limits.
namespace GameSystem::LevelCheck {

using Core::Enums::GameLanguage;

namespace {

// The ramps of the level editors, one table per file. The Turkish tables are the ones in the
// LevelData README. The English list has no written ramp: its table keeps the Turkish letter limits
// and allows one word more in levels 30-59 (4 to 5) and 151-219 (5 to 8), as the English editor
// builds those levels.
const std::vector<LevelFileRules>& AllRules() {
    static const std::vector<LevelFileRules> rules = [] {
        LevelFileRules turkish;
        turkish.kind = LevelFileKind::TurkishNormal;
        turkish.fileName = "LevelData.json";
        turkish.description = "Turkish normal levels";
        turkish.allowListName = "allowlist-tr.txt";
        turkish.blockListName = "blocklist-tr.txt";
        turkish.language = GameLanguage::Turkish;
        turkish.ramp = {
            {0, 9, 3, 3, 3, 5},     {10, 29, 3, 4, 3, 6},   {30, 59, 4, 4, 3, 7},   {60, 99, 4, 5, 3, 7},
            {100, 150, 5, 6, 3, 8}, {151, 219, 5, 7, 3, 9}, {220, 449, 6, 8, 3, 9}, {450, -1, 6, 8, 4, 9},
        };
        // KOLTUK has six letters and levels 5 and 6 four words: their boards say so.
        turkish.rampExemptLevels = {0, 5, 6};
        turkish.hasFixedBoards = true;
        turkish.forbidsEnglishOnlyLetters = true;

        LevelFileRules english = turkish;
        english.kind = LevelFileKind::EnglishNormal;
        english.fileName = "LevelDataEnglish.json";
        english.description = "English normal levels";
        english.allowListName = "allowlist-en.txt";
        english.blockListName = "blocklist-en.txt";
        english.language = GameLanguage::English;
        english.ramp = {
            {0, 9, 3, 3, 3, 5},     {10, 29, 3, 4, 3, 6},   {30, 59, 4, 5, 3, 7},   {60, 99, 4, 5, 3, 7},
            {100, 150, 5, 6, 3, 8}, {151, 219, 5, 8, 3, 9}, {220, 449, 6, 8, 3, 9}, {450, -1, 6, 8, 4, 9},
        };
        english.rampExemptLevels = {};
        english.forbidsEnglishOnlyLetters = false;

        LevelFileRules daily = turkish;
        daily.kind = LevelFileKind::TurkishDaily;
        daily.fileName = "DailyPuzzlesData.json";
        daily.description = "Turkish daily puzzles";
        // A little harder than a normal level around level 50, the same every day.
        daily.ramp = {{0, -1, 5, 6, 4, 7}};
        daily.rampExemptLevels = {};
        daily.hasFixedBoards = false;
        daily.topicsUnique = true;
        return std::vector<LevelFileRules>{turkish, english, daily};
    }();
    return rules;
}

}  // namespace

const LevelFileRules& LevelFileRules::For(LevelFileKind kind) {
    for (const LevelFileRules& rules : AllRules()) {
        if (rules.kind == kind) return rules;
    }
    return AllRules().front();
}

std::optional<LevelFileKind> LevelFileRules::KindFromFileName(std::string_view path) {
    const std::string name = std::filesystem::path(std::string(path)).filename().string();
    for (const LevelFileRules& rules : AllRules()) {
        if (rules.fileName == name) return rules.kind;
    }
    return std::nullopt;
}

const LevelBand* LevelFileRules::BandFor(int level) const {
    for (const LevelBand& band : ramp) {
        if (band.Contains(level)) return &band;
    }
    return nullptr;
}

}  // namespace GameSystem::LevelCheck
