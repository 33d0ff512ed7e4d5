#include <array>

#include "core/audio/SoundSynthClips.h"
#include "core/audio/SoundSynthVoices.h"

// The brain challenge's clips: checkpoint pops, its appearance, break, victory and counter.

namespace Core::Audio::SynthClips {

using namespace Dsp;
using namespace SynthVoices;

Buffer BrainCheckpointPop(int index) {
    Buffer b;
    const std::array<float, 3> roots{523.25f, 659.25f, 783.99f};
    const float hz = roots[static_cast<size_t>(index)];
    Voice bubble = Sine(hz * 0.6f, 0.05f, 0.85f, 0.001f);
    bubble.glideTo = hz * 1.1f;
    bubble.glideTime = 0.012f;
    bubble.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.15f, 0.02f}};
    AddVoice(b, 0, bubble);
    Voice second = Sine(hz * 1.5f * 0.6f, 0.03f, 0.35f, 0.001f);
    second.glideTo = hz * 1.5f;
    second.glideTime = 0.01f;
    AddVoice(b, At(0.05), second);
    return b;
}

// The brain rising into view: a deep swell that glides up under a warm chord, with glassy sparkles
// climbing over it.
Buffer BrainAppearance() {
    Buffer b;
    Voice swell = Sine(98.0f, 0.7f, 0.55f, 0.3f);
    swell.glideTo = 196.0f;
    swell.glideTime = 0.6f;
    swell.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.0f}};
    AddVoice(b, 0, swell);
    for (float hz : {293.66f, 369.99f, 440.0f}) AddVoice(b, At(0.1), Pad(hz, 0.4f, 0.14f, 0.35f));
    const std::array<float, 5> sparkle{880.0f, 1108.73f, 1318.51f, 1760.0f, 2217.46f};
    for (size_t i = 0; i < sparkle.size(); ++i)
        AddVoice(b, At(0.25 + 0.09 * static_cast<double>(i)), Glass(sparkle[i], 0.3f, 0.16f));
    ReverbMono(b, Room(0.35f, 1.0f));
    return b;
}

Buffer BrainBreak() {
    Buffer b;
    AddNoise(b, 0, NoiseBurst(FilterMode::HighPass, 3000.0f, Env(0.0005f, 0.02f), 0.7f, 171));
    AddVoice(b, 0, Glass(1800.0f, 0.25f, 0.45f));
    AddVoice(b, At(0.02), Glass(2650.0f, 0.18f, 0.3f));
    AddVoice(b, 0, Sine(110.0f, 0.08f, 0.5f));
    ReverbMono(b, Room(0.3f, 0.9f));
    return b;
}

Buffer BrainVictory() {
    Buffer b;
    for (float hz : {261.63f, 329.63f, 392.0f, 523.25f}) AddVoice(b, 0, Brass(hz, 0.7f, 0.26f));
    AddVoice(b, At(0.1), Bell(1046.5f, 0.5f, 0.3f));
    AddVoice(b, At(0.14), Bell(1568.0f, 0.45f, 0.2f));
    ReverbMono(b, Room(0.4f, 1.5f, 1.0f));
    return b;
}

Buffer BrainCounter() {
    Buffer b;
    for (int i = 0; i < 21; ++i) AddVoice(b, At(0.055 * i), Marimba(i % 2 == 0 ? 1200.0f : 1500.0f, 0.015f, 0.45f));
    return b;
}

}  // namespace Core::Audio::SynthClips
