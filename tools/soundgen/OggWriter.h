#pragma once

#include <filesystem>
#include <string>

#include "core/audio/SoundSynth.h"

namespace Tools {

// Writes clip as Ogg Vorbis (variable bit rate, quality 0..1) to path, under a temporary name
// renamed into place, so a build stopped half way never leaves a truncated piece behind. The
// music ships this way: a tenth of the size of 16-bit WAV and still transparent at the quality
// the build uses. False, with why in *error, when the encoder or the file fails.
bool WriteOggVorbis(const std::filesystem::path& path, const Core::Audio::SynthClip& clip, float quality,
                    std::string* error);

}  // namespace Tools
