#pragma once

#include <string>
#include <vector>

#include "game/levelcheck/LevelChecker.h"
#include "game/levelcheck/LevelRecordRules.h"

// The rules of a level's size: its band of the difficulty ramp, the slot rows above the board, and
// the hand-made boards of the first levels.
namespace GameSystem::LevelCheck {

void CheckRamp(const LevelFileRules& rules, int level, const std::string& topic, const std::vector<LevelWord>& words,
               const IssueSink& report);

// The slots above the board have five rows; the game cannot show a level that needs more.
void CheckSlotFit(int level, const std::string& topic, const std::vector<LevelWord>& words, const IssueSink& report);

// The hand-made boards carry word ids: their levels must hold exactly their words, in order.
void CheckFixedBoard(const LevelFileRules& rules, int level, const std::string& topic,
                     const std::vector<LevelWord>& words, const IssueSink& report);

}  // namespace GameSystem::LevelCheck
