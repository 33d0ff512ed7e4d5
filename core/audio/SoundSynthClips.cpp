#include "core/audio/SoundSynthClips.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/audio/SoundSynthVoices.h"

// The interface, board and reward clips.

namespace Core::Audio::SynthClips {

using namespace Dsp;
using namespace SynthVoices;

Buffer ButtonClick() {
    Buffer b;
    Voice tick = Sine(1650.0f, 0.016f, 0.9f, 0.0008f);
    tick.glideTo = 1150.0f;
    tick.glideTime = 0.015f;
    AddVoice(b, 0, tick);
    AddVoice(b, 0, Sine(430.0f, 0.02f, 0.45f, 0.001f));
    AddNoise(b, 0, NoiseBurst(FilterMode::BandPass, 3800.0f, Env(0.0005f, 0.005f), 0.5f, 11, 1.4f));
    return b;
}

Buffer TopicPreview() {
    Buffer b;
    AddNoise(b, 0,
             Sweep(FilterMode::BandPass, 500.0f, 5200.0f, 0.22f, Env(0.22f, 0.2f, 0.3f, 0.34f, 0.1f), 0.35f, 21, 1.3f));
    AddVoice(b, At(0.27), Bell(783.99f, 0.32f, 0.32f));
    AddVoice(b, At(0.30), Bell(1174.66f, 0.28f, 0.22f));
    LowPass(b, 7000.0f);
    ReverbMono(b, Room(0.35f, 1.0f));
    return b;
}

Buffer WrongAttempt() {
    Buffer b;
    Voice first;
    first.freq = 329.63f;
    first.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.05f}, {3.0f, 0.12f, 0.04f}};
    first.fmRatio = 1.0f;
    first.fmIndex = 0.7f;
    first.fmDecay = 0.08f;
    first.env = Env(0.006f, 0.14f, 0.0f, 0.1f, 0.035f);
    first.gain = 0.8f;
    AddVoice(b, 0, first);
    Voice second = first;
    second.freq = 261.63f;
    second.glideTo = 246.94f;
    second.glideTime = 0.08f;
    second.env = Env(0.006f, 0.16f, 0.0f, 0.2f, 0.05f);
    AddVoice(b, At(0.14), second);
    LowPass(b, 2400.0f);
    return b;
}

// An extra word is a find, not a miss: a quick marimba "ta-ding" rising a fourth and then a
// fifth, with a soft bell on top; unlike the level word's pop and whoop and the dictionary chime.
Buffer ExtraWord() {
    Buffer b;
    AddVoice(b, 0, Marimba(783.99f, 0.12f, 0.55f));
    AddVoice(b, At(0.075), Marimba(1046.5f, 0.14f, 0.55f));
    AddVoice(b, At(0.15), Marimba(1567.98f, 0.28f, 0.5f));
    AddVoice(b, At(0.15), Bell(3135.96f, 0.25f, 0.12f));
    ReverbMono(b, Room(0.22f, 0.6f));
    return b;
}

Buffer DictionaryMaster() {
    Buffer b;
    Voice pop = Sine(600.0f, 0.04f, 0.6f, 0.001f);
    pop.glideTo = 1250.0f;
    pop.glideTime = 0.014f;
    AddVoice(b, 0, pop);
    AddVoice(b, At(0.015), Bell(1046.5f, 0.22f, 0.45f));
    AddVoice(b, At(0.045), Bell(1318.5f, 0.22f, 0.38f));
    AddVoice(b, At(0.075), Bell(1568.0f, 0.26f, 0.34f));
    ReverbMono(b, Room(0.25f, 0.7f));
    return b;
}

Buffer Instruction() {
    Buffer b;
    // A vibraphone: bar partials with the motor's slow tremolo.
    auto vibes = [](float hz, float gain) {
        Voice v;
        v.freq = hz;
        v.partials = {{1.0f, 1.0f, 0.0f}, {2.76f, 0.3f, 0.1f}, {5.4f, 0.1f, 0.05f}};
        v.tremoloRate = 5.5f;
        v.tremoloDepth = 0.18f;
        v.env = Env(0.002f, 0.32f);
        v.gain = gain;
        return v;
    };
    AddVoice(b, 0, vibes(1318.5f, 0.6f));
    AddVoice(b, At(0.17), vibes(1046.5f, 0.65f));
    ReverbMono(b, Room(0.3f, 1.0f));
    return b;
}

Buffer RewardDialog() {
    Buffer b;
    AddVoice(b, 0, Pad(523.25f, 0.5f, 0.16f, 0.25f));
    AddVoice(b, 0, Pad(783.99f, 0.5f, 0.12f, 0.25f));
    const std::array<float, 5> notes{523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (size_t i = 0; i < notes.size(); ++i)
        AddVoice(b, At(0.07 * static_cast<double>(i)), Bell(notes[i], 0.3f + 0.05f * static_cast<float>(i), 0.34f));
    Echo(b, 0.11f, 0.25f, 0.2f);
    ReverbMono(b, Room(0.3f, 1.1f));
    return b;
}

Buffer SliderProgress() {
    Buffer b;
    Voice rise;
    rise.freq = 392.0f;
    rise.glideTo = 880.0f;
    rise.glideTime = 0.3f;
    rise.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.18f, 0.0f}};
    rise.env = Env(0.05f, 1.0f, 0.8f, 0.62f, 0.06f);
    rise.gain = 0.3f;
    AddVoice(b, 0, rise);
    for (int i = 0; i < 9; ++i) {
        const float hz = PentatonicHz(i, 72);
        AddVoice(b, At(0.07 * i), Marimba(hz, 0.04f, 0.35f));
    }
    ReverbMono(b, Room(0.2f, 0.6f));
    return b;
}

Buffer NotEnoughCoin() {
    Buffer b;
    auto bonk = [](float hz) {
        Voice v;
        v.freq = hz;
        v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 0.03f}};
        v.fmRatio = 1.0f;
        v.fmIndex = 2.0f;
        v.fmDecay = 0.05f;
        v.env = Env(0.004f, 0.08f, 0.0f, 0.1f, 0.03f);
        v.gain = 0.8f;
        return v;
    };
    AddVoice(b, 0, bonk(220.0f));
    AddVoice(b, At(0.15), bonk(185.0f));
    LowPass(b, 1600.0f);
    return b;
}

Buffer Shuffle() {
    Buffer b;
    Rng rng(31);
    double t = 0.02;
    for (int i = 0; i < 15; ++i) {
        // The riffle swells and fades like cards leaving a thumb.
        const float shape = std::sin(3.14159f * static_cast<float>(i + 1) / 16.0f);
        AddNoise(b, At(t),
                 NoiseBurst(FilterMode::BandPass, 2600.0f + 1800.0f * rng.Unit(), Env(0.0005f, 0.007f),
                            0.5f + 0.5f * shape, 100u + static_cast<uint32_t>(i), 1.1f));
        t += 0.024 + 0.014 * rng.Unit();
    }
    AddVoice(b, 0, Sine(190.0f, 0.03f, 0.35f));
    AddVoice(b, At(t + 0.01), Sine(160.0f, 0.035f, 0.45f));
    LowPass(b, 8000.0f);
    return b;
}

Buffer CoinEarn() {
    Buffer b;
    auto coin = [](float hz, float decay, float hold) {
        Voice v;
        v.freq = hz;
        v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.45f, 0.1f}, {3.0f, 0.22f, 0.06f}, {4.0f, 0.1f, 0.04f}};
        v.env = Env(0.001f, decay, 0.0f, hold, 0.03f);
        v.gain = 0.6f;
        return v;
    };
    AddVoice(b, 0, coin(987.77f, 0.08f, 0.07f));
    AddVoice(b, At(0.075), coin(1318.5f, 0.22f, 10.0f));
    ReverbMono(b, Room(0.15f, 0.5f));
    return b;
}

Buffer BoardOpening() {
    Buffer b;
    for (int i = 0; i < 9; ++i) {
        const bool last = i == 8;
        AddVoice(b, At(0.055 * i),
                 Marimba(PentatonicHz(i, 60), last ? 0.4f : 0.22f, 0.5f + 0.03f * static_cast<float>(i)));
    }
    ReverbMono(b, Room(0.28f, 0.9f));
    return b;
}

Buffer WhoopDictionaryMaster() {
    Buffer b;
    Voice whoop;
    whoop.freq = 350.0f;
    whoop.glideTo = 1400.0f;
    whoop.glideTime = 0.11f;
    whoop.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.25f, 0.0f}};
    whoop.vibratoRate = 9.0f;
    whoop.vibratoDepth = 0.3f;
    whoop.env = Env(0.02f, 0.3f, 0.0f, 0.26f, 0.05f);
    whoop.gain = 0.55f;
    AddVoice(b, 0, whoop);
    AddNoise(
        b, 0,
        Sweep(FilterMode::BandPass, 800.0f, 6000.0f, 0.12f, Env(0.03f, 0.1f, 0.2f, 0.25f, 0.05f), 0.15f, 41, 1.5f));
    LowPass(b, 8000.0f);
    return b;
}

Buffer FinishNextButton() {
    Buffer b;
    Voice pop = Sine(300.0f, 0.05f, 0.7f, 0.001f);
    pop.glideTo = 900.0f;
    pop.glideTime = 0.018f;
    AddVoice(b, 0, pop);
    AddVoice(b, At(0.03), Bell(1567.98f, 0.16f, 0.4f));
    AddVoice(b, At(0.05), Bell(2349.3f, 0.12f, 0.18f));
    ReverbMono(b, Room(0.18f, 0.5f));
    return b;
}

Buffer CorrectWhoop() {
    Buffer b;
    AddNoise(
        b, 0,
        Sweep(FilterMode::BandPass, 500.0f, 5000.0f, 0.12f, Env(0.06f, 0.12f, 0.3f, 0.2f, 0.05f), 0.85f, 51, 2.0f));
    Voice tone;
    tone.freq = 520.0f;
    tone.glideTo = 1040.0f;
    tone.glideTime = 0.1f;
    tone.env = Env(0.05f, 0.15f, 0.0f, 0.2f, 0.05f);
    tone.gain = 0.22f;
    AddVoice(b, 0, tone);
    LowPass(b, 7000.0f);
    return b;
}

Buffer CorrectPop() {
    Buffer b;
    Voice pop;
    pop.freq = 1400.0f;
    pop.glideTo = 700.0f;
    pop.glideTime = 0.012f;
    pop.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 0.015f}};
    pop.env = Env(0.001f, 0.035f);
    pop.gain = 0.85f;
    AddVoice(b, 0, pop);
    AddNoise(b, 0, NoiseBurst(FilterMode::HighPass, 6000.0f, Env(0.0003f, 0.003f), 0.3f, 61));
    return b;
}

Buffer ThemeChange() {
    Buffer b;
    for (int i = 0; i < 11; ++i) {
        Pluck p;
        p.freq = PentatonicHz(i, 72);
        p.seconds = 1.2f;
        p.t60 = 0.9f;
        p.brightness = 0.45f;
        p.gain = 0.4f;
        p.seed = 70u + static_cast<uint32_t>(i);
        AddPluck(b, At(0.035 * i), p);
    }
    AddVoice(b, At(0.4), Bell(2093.0f, 0.35f, 0.2f));
    AddVoice(b, At(0.43), Bell(2637.0f, 0.3f, 0.14f));
    ReverbMono(b, Room(0.42f, 1.5f, 1.0f));
    return b;
}

Buffer DailyHeaderSlide() {
    Buffer b;
    AddNoise(b, 0,
             Sweep(FilterMode::LowPass, 3200.0f, 500.0f, 0.2f, Env(0.1f, 0.2f, 0.2f, 0.3f, 0.06f), 0.9f, 81, 1.0f));
    Voice tone;
    tone.freq = 700.0f;
    tone.glideTo = 440.0f;
    tone.glideTime = 0.2f;
    tone.env = Env(0.08f, 0.3f, 0.0f, 0.3f, 0.05f);
    tone.gain = 0.15f;
    AddVoice(b, 0, tone);
    return b;
}

Buffer DailyHeaderPop() {
    Buffer b;
    Voice pop = Sine(500.0f, 0.03f, 0.8f, 0.001f);
    pop.glideTo = 1150.0f;
    pop.glideTime = 0.01f;
    AddVoice(b, 0, pop);
    AddVoice(b, At(0.012), Sine(2300.0f, 0.012f, 0.15f));
    return b;
}

Buffer VictoryUnlock() {
    Buffer b;
    AddVoice(b, 0, Brass(392.0f, 0.08f, 0.4f));
    AddVoice(b, At(0.1), Brass(523.25f, 0.08f, 0.4f));
    AddVoice(b, At(0.2), Brass(659.25f, 0.08f, 0.4f));
    for (float hz : {523.25f, 659.25f, 783.99f}) AddVoice(b, At(0.32), Brass(hz, 0.55f, 0.32f));
    AddVoice(b, At(0.32), Bell(1568.0f, 0.4f, 0.15f));
    ReverbMono(b, Room(0.35f, 1.2f, 1.0f));
    return b;
}

Buffer CelebrationStarFade() {
    Buffer b;
    Rng rng(91);
    for (int i = 0; i < 9; ++i) {
        const float hz = PentatonicHz(14 - i, 72) * (1.0f + 0.004f * rng.Bipolar());
        AddVoice(b, At(0.07 * i), Bell(hz, 0.09f, 0.35f * (1.0f - 0.06f * static_cast<float>(i))));
    }
    Echo(b, 0.09f, 0.3f, 0.25f);
    ReverbMono(b, Room(0.3f, 1.0f));
    return b;
}

Buffer HintSound() {
    Buffer b;
    auto shimmer = [](float hz, float gain) {
        Voice v = Bell(hz, 0.3f, gain);
        v.fmRatio = 3.01f;
        v.fmIndex = 1.3f;
        v.fmDecay = 0.2f;
        v.tremoloRate = 7.0f;
        v.tremoloDepth = 0.1f;
        return v;
    };
    AddVoice(b, 0, shimmer(880.0f, 0.5f));
    AddVoice(b, At(0.06), shimmer(1318.5f, 0.42f));
    ReverbMono(b, Room(0.3f, 0.9f));
    return b;
}

Buffer Reveal() {
    Buffer b;
    Voice sweep;
    sweep.freq = 500.0f;
    sweep.glideTo = 2000.0f;
    sweep.glideTime = 0.22f;
    sweep.env = Env(0.05f, 0.3f, 0.0f, 0.32f, 0.06f);
    sweep.gain = 0.22f;
    AddVoice(b, 0, sweep);
    AddNoise(b, 0,
             Sweep(FilterMode::HighPass, 3000.0f, 9000.0f, 0.2f, Env(0.15f, 0.2f, 0.0f, 0.35f, 0.1f), 0.05f, 101));
    for (float hz : {1046.5f, 1318.5f, 1568.0f}) AddVoice(b, At(0.34), Bell(hz, 0.4f, 0.26f));
    ReverbMono(b, Room(0.36f, 1.3f));
    return b;
}

Buffer PremiumFinishedDrums() {
    Buffer b;
    auto snare = [&b](double t, float gain, uint32_t seed) {
        AddNoise(b, At(t), NoiseBurst(FilterMode::BandPass, 1900.0f, Env(0.001f, 0.045f), gain, seed, 0.7f));
        AddVoice(b, At(t), Sine(190.0f, 0.035f, gain * 0.5f, 0.001f));
    };
    double t = 0.0, gap = 0.09;
    uint32_t seed = 110;
    for (int i = 0; t < 0.85; ++i) {
        snare(t, 0.3f + 0.5f * static_cast<float>(t / 0.85), seed++);
        t += gap;
        gap = std::max(0.034, gap * 0.9);
    }
    Voice kick = Sine(120.0f, 0.2f, 1.0f, 0.001f);
    kick.glideTo = 45.0f;
    kick.glideTime = 0.05f;
    AddVoice(b, At(0.9), kick);
    AddNoise(b, At(0.9), NoiseBurst(FilterMode::HighPass, 5000.0f, Env(0.001f, 0.18f), 0.2f, 130));
    snare(0.9, 0.9f, 131);
    LowPass(b, 10000.0f);
    ReverbMono(b, Room(0.25f, 0.8f));
    return b;
}

Buffer BonusCoinPot() {
    Buffer b;
    Rng rng(141);
    for (int i = 0; i < 14; ++i) {
        Voice ping;
        ping.freq = 2000.0f + 1500.0f * rng.Unit();
        ping.partials = {{1.0f, 1.0f, 0.0f}, {2.7f, 0.3f, 0.03f}};
        ping.fmRatio = 3.7f;
        ping.fmIndex = 1.8f;
        ping.fmDecay = 0.03f;
        ping.env = Env(0.001f, 0.06f + 0.08f * rng.Unit());
        ping.gain = 0.25f + 0.2f * rng.Unit();
        AddVoice(b, At(0.75 * rng.Unit()), ping);
    }
    AddVoice(b, 0, Sine(160.0f, 0.06f, 0.4f));
    ReverbMono(b, Room(0.2f, 0.6f));
    return b;
}

Buffer RewardX2Counter() {
    Buffer b;
    for (int i = 0; i < 15; ++i)
        AddVoice(b, At(0.058 * i), Marimba(880.0f * std::exp2(static_cast<float>(i) / 12.0f), 0.025f, 0.5f));
    AddVoice(b, At(0.87), Bell(1760.0f, 0.12f, 0.5f));
    return b;
}

Buffer WordExplosion() {
    Buffer b;
    AddNoise(b, 0, Sweep(FilterMode::LowPass, 4500.0f, 300.0f, 0.1f, Env(0.002f, 0.15f), 0.9f, 151, 0.9f));
    Voice thump = Sine(140.0f, 0.12f, 0.8f, 0.001f);
    thump.glideTo = 50.0f;
    thump.glideTime = 0.05f;
    AddVoice(b, 0, thump);
    AddVoice(b, At(0.05), Glass(2400.0f, 0.08f, 0.08f));
    ReverbMono(b, Room(0.22f, 0.7f));
    return b;
}

Buffer Sparkle() {
    Buffer b;
    Rng rng(161);
    for (int i = 0; i < 12; ++i)
        AddVoice(b, At(0.5 * rng.Unit()), Bell(3000.0f + 3000.0f * rng.Unit(), 0.05f, 0.2f + 0.15f * rng.Unit()));
    AddNoise(b, 0, NoiseBurst(FilterMode::HighPass, 8000.0f, Env(0.2f, 0.15f, 0.0f, 0.3f, 0.1f), 0.05f, 162));
    ReverbMono(b, Room(0.35f, 0.9f));
    return b;
}

Buffer RewardIntro() {
    Buffer b;
    for (float hz : {523.25f, 659.25f, 783.99f}) {
        Voice p = Pad(hz, 0.6f, 0.12f, 0.35f);
        AddVoice(b, 0, p);
        p.freq = hz * 1.004f;  // detuned twin for width
        AddVoice(b, 0, p);
    }
    AddVoice(b, At(0.35), Bell(1046.5f, 0.4f, 0.35f));
    AddVoice(b, At(0.38), Bell(1568.0f, 0.35f, 0.25f));
    ReverbMono(b, Room(0.36f, 1.2f));
    return b;
}

Buffer BravoGreeting() {
    Buffer b;
    const std::array<float, 4> phrase{783.99f, 659.25f, 783.99f, 1046.5f};
    for (size_t i = 0; i < phrase.size(); ++i) {
        const bool last = i + 1 == phrase.size();
        AddVoice(b, At(0.12 * static_cast<double>(i)), Marimba(phrase[i], last ? 0.5f : 0.12f, 0.55f));
        AddVoice(b, At(0.12 * static_cast<double>(i)), Bell(phrase[i] * 2.0f, last ? 0.35f : 0.08f, 0.12f));
    }
    for (float hz : {523.25f, 659.25f}) AddVoice(b, At(0.36), Brass(hz, 0.45f, 0.2f));
    ReverbMono(b, Room(0.3f, 1.1f));
    return b;
}

// Water-drop blips climbing the pentatonic scale as the selection grows.
Buffer Blob(int index) {
    Buffer b;
    const float hz = PentatonicHz(index - 1, 72);
    Voice drop = Sine(hz, 0.03f, 0.85f, 0.001f);
    drop.glideTo = hz * 1.5f;
    drop.glideTime = 0.02f;
    AddVoice(b, 0, drop);
    AddVoice(b, 0, Sine(hz * 2.0f, 0.012f, 0.12f, 0.001f));
    return b;
}

// Bell notes that climb with the streak and grow from a single tone into an arpeggio.
Buffer Combo(int index) {
    Buffer b;
    const float hz = PentatonicHz(index + 2, 72);
    Voice root = Bell(hz, 0.22f, 0.55f);
    root.partials.push_back({4.0f, 0.04f * static_cast<float>(index), 0.05f});
    AddVoice(b, 0, root);
    if (index >= 4) AddVoice(b, At(0.05), Bell(hz * 1.4983f, 0.18f, 0.32f));
    if (index >= 7) AddVoice(b, At(0.1), Bell(hz * 2.0f, 0.16f, 0.28f));
    if (index >= 9) AddVoice(b, At(0.15), Bell(hz * 2.9966f, 0.14f, 0.2f));
    ReverbMono(b, Room(0.2f + 0.015f * static_cast<float>(index), 0.7f));
    return b;
}

}  // namespace Core::Audio::SynthClips
