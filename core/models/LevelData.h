#pragma once

#include <vector>

#include "core/models/Board.h"
#include "core/models/Letter.h"
#include "core/models/Level.h"
#include "engine/storage/Json.h"

namespace Core::Models {

// The root object of a level-list file: the levels in play order. The level at position n is the
// one played for level id (or daily-puzzle id) n.
struct LevelData {
    std::vector<Level> levels;

    bool operator==(const LevelData&) const = default;
};

// JSON mapping of the level-file records, by field name. A missing key keeps the field's default,
// so a normal list (no "board" keys) loads with every board absent. Include this header wherever a
// level record is read or written.
VK_JSON_FIELDS(Letter, wordId, letterId, letter, row, col)
VK_JSON_FIELDS(Board, letters)
VK_JSON_FIELDS(Level, levelId, topic, words, board)
VK_JSON_FIELDS(LevelData, levels)

}  // namespace Core::Models
