#include <utility>

#include "core/audio/SoundSynthClips.h"
#include "core/audio/SoundSynthVoices.h"

// The firework bursts: a whistle or pops, a boom and a crackling tail.

namespace Core::Audio::SynthClips {

using namespace Dsp;
using namespace SynthVoices;

namespace {

Buffer Crackle(Buffer b, double from, double to, int count, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double t = from + (to - from) * rng.Unit();
        AddNoise(b, At(t),
                 NoiseBurst(FilterMode::BandPass, 2500.0f + 3000.0f * rng.Unit(), Env(0.0003f, 0.004f),
                            0.12f + 0.18f * rng.Unit(), seed + static_cast<uint32_t>(i) + 1));
    }
    return b;
}

Buffer Boom(Buffer b, double t, uint32_t seed, float gain) {
    AddNoise(b, At(t), Sweep(FilterMode::LowPass, 1600.0f, 200.0f, 0.12f, Env(0.002f, 0.2f), gain, seed, 0.8f));
    Voice low = Sine(90.0f, 0.18f, gain * 0.8f, 0.002f);
    low.glideTo = 40.0f;
    low.glideTime = 0.1f;
    AddVoice(b, At(t), low);
    return b;
}

}  // namespace

Buffer Firework(int variant) {
    Buffer b;
    switch (variant) {
        case 1: {
            Voice whistle;
            whistle.freq = 600.0f;
            whistle.glideTo = 1900.0f;
            whistle.glideTime = 0.15f;
            whistle.env = Env(0.05f, 0.2f, 0.0f, 0.28f, 0.04f);
            whistle.gain = 0.12f;
            AddVoice(b, 0, whistle);
            b = Boom(std::move(b), 0.33, 181, 0.9f);
            b = Crackle(std::move(b), 0.42, 0.95, 28, 182);
            break;
        }
        case 2:
            b = Boom(std::move(b), 0.0, 191, 1.0f);
            b = Crackle(std::move(b), 0.08, 0.8, 40, 192);
            break;
        default:
            for (int i = 0; i < 3; ++i) b = Boom(std::move(b), 0.16 * i, 201u + static_cast<uint32_t>(i), 0.6f);
            b = Crackle(std::move(b), 0.4, 1.0, 18, 205);
            for (int i = 0; i < 5; ++i)
                AddVoice(b, At(0.45 + 0.09 * i), Bell(2600.0f + 300.0f * static_cast<float>(i), 0.08f, 0.1f));
            break;
    }
    LowPass(b, 7000.0f);
    ReverbMono(b, Room(0.3f, 1.2f, 1.2f));
    return b;
}

}  // namespace Core::Audio::SynthClips
