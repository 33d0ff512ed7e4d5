#pragma once

#include <vector>

#include "core/models/Letter.h"

namespace Core::Models {

// A ready-made starting board (falling-words level files): every occupied cell, in any order.
struct Board {
    std::vector<Letter> letters;

    bool operator==(const Board&) const = default;
};

}  // namespace Core::Models
