#pragma once

#include <string>
#include <string_view>

#include "core/data/Player.h"

namespace Core::Data {

// The game state for --dump-state, as indented JSON:
//   {"player": {...the fifteen values...} or null, "playerSource": "...", "preferences": {...}}
// "playerSource" says where the record came from: "live" (the running data manager), "stored"
// (decrypted from the preferences store), "legacy" (only the old save file holds one), "new" (nothing
// stored yet) or "unreadable" (then "playerError" says why). "preferences" holds the main keys that
// are present, by name. Nothing is written anywhere: a dump never migrates, repairs or backs up.
std::string DumpState();
std::string DumpState(const Player& player, std::string_view playerSource);

}  // namespace Core::Data
