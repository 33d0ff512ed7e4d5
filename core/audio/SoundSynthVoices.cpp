#include "core/audio/SoundSynthVoices.h"

#include <algorithm>
#include <array>

namespace Core::Audio::SynthVoices {

using namespace Dsp;

Voice Sine(float hz, float decay, float gain, float attack) {
    Voice v;
    v.freq = hz;
    v.env = Env(attack, decay);
    v.gain = gain;
    return v;
}

Voice Bell(float hz, float decay, float gain) {
    Voice v;
    v.freq = hz;
    v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.28f, decay * 0.5f}, {3.0f, 0.1f, decay * 0.3f}};
    v.fmRatio = 3.5f;
    // High bells get less edge: their sidebands would land far up in the hiss.
    v.fmIndex = 0.8f * std::min(1.0f, 1200.0f / hz);
    v.fmDecay = 0.12f;
    v.env = Env(0.002f, decay);
    v.gain = gain;
    return v;
}

Voice Marimba(float hz, float decay, float gain) {
    Voice v;
    v.freq = hz;
    v.partials = {{1.0f, 1.0f, 0.0f}, {3.93f, 0.25f, 0.03f}, {9.2f, 0.06f, 0.012f}};
    v.env = Env(0.0015f, decay);
    v.gain = gain;
    return v;
}

Voice Glass(float hz, float decay, float gain) {
    Voice v;
    v.freq = hz;
    v.partials = {
        {1.0f, 1.0f, 0.0f}, {2.32f, 0.5f, decay * 0.6f}, {4.25f, 0.3f, decay * 0.4f}, {6.63f, 0.15f, decay * 0.25f}};
    v.env = Env(0.001f, decay);
    v.gain = gain;
    return v;
}

Voice Brass(float hz, float hold, float gain) {
    Voice v;
    v.freq = hz;
    v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.25f, 0.0f}};
    v.fmRatio = 1.0f;
    v.fmIndex = 2.4f;
    v.fmDecay = 0.22f;
    v.vibratoRate = 5.2f;
    v.vibratoDepth = 0.08f;
    v.vibratoDelay = 0.18f;
    v.env = Env(0.025f, 0.45f, 0.5f, hold, 0.14f);
    v.gain = gain;
    return v;
}

Voice Pad(float hz, float hold, float gain, float attack) {
    Voice v;
    v.freq = hz;
    v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.22f, 0.0f}, {3.0f, 0.06f, 0.0f}};
    v.tremoloRate = 4.5f;
    v.tremoloDepth = 0.12f;
    v.env = Env(attack, 0.8f, 0.75f, hold, 0.18f);
    v.gain = gain;
    return v;
}

Noise NoiseBurst(FilterMode mode, float cutoff, Envelope env, float gain, uint32_t seed, float q) {
    Noise n;
    n.mode = mode;
    n.cutoff = cutoff;
    n.env = env;
    n.gain = gain;
    n.seed = seed;
    n.q = q;
    return n;
}

Noise Sweep(FilterMode mode, float from, float to, float sweepTime, Envelope env, float gain, uint32_t seed, float q) {
    Noise n = NoiseBurst(mode, from, env, gain, seed, q);
    n.cutoffTo = to;
    n.sweepTime = sweepTime;
    return n;
}

size_t At(double seconds) {
    return Frames(seconds);
}

float PentatonicHz(int step, int baseMidi) {
    static constexpr std::array<int, 5> kDegrees{0, 2, 4, 7, 9};
    const int octave = step / 5;
    return MidiToHz(static_cast<float>(baseMidi + 12 * octave + kDegrees[static_cast<size_t>(step % 5)]));
}

ReverbSettings Room(float wet, float t60, float size, float damping) {
    ReverbSettings r;
    r.wet = wet;
    r.t60 = t60;
    r.size = size;
    r.damping = damping;
    return r;
}

}  // namespace Core::Audio::SynthVoices
