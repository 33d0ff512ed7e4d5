#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace Core::Audio {

// A synthesised sample in the mixer's 16-bit format. The music files written at build time and the
// pieces made at run time go through this one conversion, so both sound exactly alike.
inline int16_t ToPcm16(float sample) {
    if (!std::isfinite(sample)) sample = 0.0f;
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

inline std::vector<int16_t> ToPcm16(std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) { return ToPcm16(s); });
    return pcm;
}

}  // namespace Core::Audio
