#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/Board.h"

namespace Core::Models {

// One puzzle. A word's position in `words` is its id. `board` is only present in falling-words
// level files; the normal lists have their boards generated. JSON mapping: LevelData.h.
struct Level {
    int levelId = 0;
    std::string topic;
    std::vector<std::string> words;
    std::optional<Board> board;

    bool operator==(const Level&) const = default;
};

}  // namespace Core::Models
