#pragma once

#include <string>

#include "core/models/Level.h"

namespace Core::Models {

// What makes a level unplayable although its file reads: a word with no letters can never be
// formed, and a word longer than a board row holds makes an unusable board (and a very long one
// makes every frame slow). The game treats such a level like one whose file cannot be read.
class LevelCheck {
public:
    // The longest word a board row holds; the level files' longest is 9.
    static constexpr int kMaxWordLetters = 12;

    // Why the level cannot be played, or empty when it can.
    static std::string Problem(const Level& level);
    // Problem(level) with the file and the level's position in it: "<file>, level <n>: <problem>".
    static std::string Describe(const std::string& file, int position, const std::string& problem);
};

}  // namespace Core::Models
