#pragma once

// The burst of writes shared by tests/bin/prefs_writer and the test that kills it: write i goes to
// key slot i % kBurstSlots, as an int "n<slot>" = i and a string "s<slot>" = BurstText(i), long
// enough (about thirty database pages) that a kill often lands while a write is half done.

#include <string>

namespace Engine::Testing {

inline constexpr int kBurstSlots = 8;

inline std::string BurstIntKey(int slot) {
    return std::to_string(slot).insert(0, 1, 'n');
}
inline std::string BurstTextKey(int slot) {
    return std::to_string(slot).insert(0, 1, 's');
}

inline std::string BurstText(int i) {
    const std::string unit = std::to_string(i) + ",";
    std::string text = std::to_string(i) + ":";
    while (text.size() < 120000) text += unit;
    return text;
}

}  // namespace Engine::Testing
