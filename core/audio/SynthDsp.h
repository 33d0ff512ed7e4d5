#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The small signal kit the game's sounds and music are built from: table oscillators, additive and
// FM voices with envelopes, filtered noise, plucked strings, an echo and a small stereo reverb.
// Everything is deterministic (noise comes from seeded generators), so a sound is the same on
// every run and every machine.
namespace Core::Audio::Dsp {

inline constexpr int kRate = 44100;
using Buffer = std::vector<float>;

size_t Frames(double seconds);
float MidiToHz(float midi);

// sin(2 pi * phase) from a table; phase in turns, any value.
float SinTurns(float phase);

// Rise linearly over attack, fall toward sustain with time constant decay; once hold seconds have
// passed (counted from the start) fall toward silence with time constant release.
struct Envelope {
    float attack = 0.004f;
    float decay = 0.25f;
    float sustain = 0.0f;
    float hold = 10.0f;
    float release = 0.08f;

    // Seconds until the envelope is below -50 dB.
    float Length() const;
};

// An envelope by its times and sustain level; a plucked sound needs only the first two.
inline Envelope Env(float attack, float decay, float sustain = 0.0f, float hold = 10.0f, float release = 0.08f) {
    return Envelope{attack, decay, sustain, hold, release};
}

struct Partial {
    float ratio = 1.0f;  // of the voice's frequency
    float amp = 1.0f;
    float decay = 0.0f;  // extra fall of this partial alone (time constant); 0 keeps it with the envelope
};

// One note: a sum of sine partials, optionally phase-modulated by a sine at fmRatio x frequency.
struct Voice {
    float freq = 440.0f;
    float glideTo = 0.0f;           // Hz the pitch slides toward; 0 holds it
    float glideTime = 0.1f;         // time constant of the slide
    std::vector<Partial> partials;  // empty: the plain fundamental; at most 8 are played
    float fmRatio = 0.0f;           // 0: no modulation
    float fmIndex = 0.0f;           // peak index in radians
    float fmDecay = 0.0f;           // time constant of the index's fall; 0 keeps it steady
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in (over the same time)
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;  // 0..1
    Envelope env;
    float gain = 1.0f;
};

enum class FilterMode { LowPass, BandPass, HighPass };

// White noise through a state-variable filter whose cutoff slides from cutoff toward cutoffTo.
struct Noise {
    FilterMode mode = FilterMode::BandPass;
    float cutoff = 2000.0f;
    float cutoffTo = 0.0f;   // 0 holds the cutoff
    float sweepTime = 0.1f;  // time constant of the slide
    float q = 0.8f;
    Envelope env;
    float gain = 1.0f;
    uint32_t seed = 1;
};

// A plucked string (Karplus-Strong with fractional tuning).
struct Pluck {
    float freq = 220.0f;
    float seconds = 1.0f;     // rendered length
    float t60 = 1.2f;         // seconds until the string has fallen by 60 dB
    float brightness = 0.5f;  // 0 dull .. 1 bright pick
    float gain = 1.0f;
    uint32_t seed = 7;
};

// Add a sound into out starting at frame start; out grows when the sound runs past its end.
void AddVoice(Buffer& out, size_t start, const Voice& voice);
void AddNoise(Buffer& out, size_t start, const Noise& noise);
void AddPluck(Buffer& out, size_t start, const Pluck& pluck);
// Adds src scaled by gain at start; grows out as needed.
void Mix(Buffer& out, const Buffer& src, size_t start, float gain = 1.0f);

// Feedback echo in place: the buffer grows by the echo's tail.
void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, float damping = 0.3f);
// One-pole filters in place.
void LowPass(Buffer& buffer, float cutoff);
void HighPass(Buffer& buffer, float cutoff);

// A four-line feedback delay network: a mono send in, a stereo pair out (added into left/right,
// which grow to hold the tail).
struct ReverbSettings {
    float size = 1.0f;      // scales the delay lengths
    float t60 = 1.2f;       // seconds until the tail has fallen by 60 dB
    float damping = 0.35f;  // 0 bright .. 1 dark tail
    float wet = 0.2f;
};
void ReverbInto(const Buffer& send, Buffer& left, Buffer& right, const ReverbSettings& settings);
// The same for a mono sound, in place.
void ReverbMono(Buffer& buffer, const ReverbSettings& settings);

// Soft saturation: nearly linear for small values, never past +-1 (a Pade approximant of tanh,
// exact enough below |x| = 3 and flat beyond).
inline float SoftClip(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Makes a clip ready to hear: exactly seconds long, DC removed, softly clipped, faded at both ends
// against clicks and scaled to the given peak.
void FinishClip(Buffer& buffer, float seconds, float peak = 0.89f);

// While alive, the calling thread treats denormal floats as zero. Decaying tails (envelopes,
// reverb lines) otherwise sink into denormals, which some CPUs handle a hundred times slower.
class DenormalGuard {
public:
    DenormalGuard();
    ~DenormalGuard();
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned int saved = 0;
};

// While alive, nothing on the calling thread renders past the given frame: a clip that is cut to
// its length anyway does not pay for the tails it would throw away.
class RenderLimit {
public:
    explicit RenderLimit(size_t frames);
    ~RenderLimit();
    RenderLimit(const RenderLimit&) = delete;
    RenderLimit& operator=(const RenderLimit&) = delete;

private:
    size_t saved;
};

// Small deterministic generator for noise and humanising.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // -1..1
    float Bipolar() { return static_cast<float>(static_cast<int32_t>(Next())) * (1.0f / 2147483648.0f); }
    // 0..1
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

private:
    uint32_t state;
};

}  // namespace Core::Audio::Dsp
