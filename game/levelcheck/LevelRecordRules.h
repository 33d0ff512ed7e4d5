#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/LevelData.h"
#include "game/levelcheck/LevelChecker.h"

// The rules one level record must meet on its own: the file's shape, the topic, the alphabet and
// the form of each word.
namespace GameSystem::LevelCheck {

// One word of a level, as the game will show it.
struct LevelWord {
    std::string text;   // as written in the file
    std::string upper;  // upper-cased with the file's language
    int letters = 0;
    bool lettersOk = true;
};

// Where a file's checks put their findings: severity, level (-1 = the file), topic, word, message.
using IssueSink = std::function<void(IssueSeverity, int, const std::string&, const std::string&, std::string)>;

// The JSON must be the shape the level editors write (one key "levels"; each level exactly
// levelId, topic and words) and must map onto the game's own records. None when it cannot be read
// as levels at all.
std::optional<Core::Models::LevelData> ReadLevelRecords(std::string_view text, const IssueSink& report);

void CheckTopic(const LevelFileRules& rules, const Core::Localization::CultureInfo& culture, int level,
                const std::string& topic, const IssueSink& report);

// The level's words upper-cased as the game does it, each checked against the alphabet.
std::vector<LevelWord> ReadWords(const LevelFileRules& rules, const Core::Localization::CultureInfo& culture, int level,
                                 const Core::Models::Level& record, const IssueSink& report);

// No word twice in a level, and none hidden inside another (BAL next to BALMUMU).
void CheckWordsWithinLevel(int level, const std::string& topic, const std::vector<LevelWord>& words,
                           const IssueSink& report);

}  // namespace GameSystem::LevelCheck
