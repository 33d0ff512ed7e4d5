#pragma once

// The instrument voices the named clips are made of, and the little helpers their recipes share.

#include <cstddef>
#include <cstdint>

#include "core/audio/SynthDsp.h"

namespace Core::Audio::SynthVoices {

// A plain sine note with a quick attack.
Dsp::Voice Sine(float hz, float decay, float gain, float attack = 0.002f);

// Struck metal: harmonic partials with a bright FM edge that dies quickly.
Dsp::Voice Bell(float hz, float decay, float gain);

// Wooden bar: the fundamental and the bar's inharmonic fourth-ish partial.
Dsp::Voice Marimba(float hz, float decay, float gain);

// Glass or crystal: widely spread inharmonic partials.
Dsp::Voice Glass(float hz, float decay, float gain);

// Soft brass: FM at 1:1 whose index falls, giving the bright blare at the start of each note.
Dsp::Voice Brass(float hz, float hold, float gain);

// Warm sustained tone with slow attack.
Dsp::Voice Pad(float hz, float hold, float gain, float attack = 0.3f);

// Filtered noise under an envelope.
Dsp::Noise NoiseBurst(Dsp::FilterMode mode, float cutoff, Dsp::Envelope env, float gain, uint32_t seed, float q = 0.8f);

// Filtered noise whose cutoff glides from one frequency to another.
Dsp::Noise Sweep(Dsp::FilterMode mode, float from, float to, float sweepTime, Dsp::Envelope env, float gain,
                 uint32_t seed, float q = 0.8f);

// The frame at a time in seconds.
size_t At(double seconds);

// C major pentatonic from C5 upward: the game's "rising" sounds climb it.
float PentatonicHz(int step, int baseMidi = 72);

// A room reverb: its wet share, decay time (T60), size and damping.
Dsp::ReverbSettings Room(float wet, float t60 = 0.8f, float size = 0.7f, float damping = 0.4f);

}  // namespace Core::Audio::SynthVoices
