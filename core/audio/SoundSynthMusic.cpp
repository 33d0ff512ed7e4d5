// The four music pieces: a small sequencer that plays written-out parts (lead melody, pad chords,
// plucked bass, chord stabs and soft percussion) through the instruments of SynthDsp, with an echo
// on the lead and a shared stereo reverb, and folds every tail back onto the start of the loop.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/audio/SoundSynth.h"
#include "core/audio/SoundSynthNotation.h"
#include "core/audio/SynthDsp.h"

namespace Core::Audio {

using namespace Dsp;
using namespace Notation;

namespace {

enum class Instrument { Bell, Marimba, Harp, Flute, EPiano, Pad, Bass, Kick, Brush, Hat, Shaker, Block };

struct DrumPart {
    Instrument instrument;
    std::string_view pattern;  // one bar of steps: 'x' full, 'o' soft, '.' rest
    float gain;
    float pan;
};

struct PieceSpec {
    std::string_view name;
    std::string_view character;
    float bpm;
    int beatsPerBar;
    int bars;
    std::vector<std::string_view> chords;     // pad voicing per bar, repeated over the bars
    std::vector<std::string_view> bassRoots;  // bass root per bar, repeated likewise
    std::string_view melody;                  // "A4/1.5 C5/0.5 ..." in beats, '-' rests, '|' bar lines

    Instrument lead;
    float leadGain;
    float leadPan;
    float leadReverb;
    float echoBeats;
    float echoFeedback;
    float echoWet;

    float padGain;
    std::string_view bassPattern;  // steps per bar: 'R' root, 'F' fifth, 'O' octave, '.' rest
    float bassGain;
    std::string_view stabPattern;  // steps per bar: 'x' held stab, 'o' short stab; empty for none
    Instrument stabInstrument;
    float stabGain;
    std::vector<DrumPart> drums;
    ReverbSettings reverb;
};

// ---------------------------------------------------------------------------------------------
// Instruments.

void FadeTail(Buffer& b, size_t frames) {
    frames = std::min(frames, b.size());
    for (size_t i = 0; i < frames; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(frames);
}

Buffer RenderNote(Instrument instrument, int midi, float hold, int variant) {
    Buffer b;
    const float hz = MidiToHz(static_cast<float>(midi));
    const auto seed = static_cast<uint32_t>(1000 + 97 * midi + 13 * variant);
    switch (instrument) {
        case Instrument::Bell: {
            Voice v;
            v.freq = hz;
            const float decay = std::min(1.1f, 0.45f + 0.35f * hold);
            v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.22f, decay * 0.4f}, {3.0f, 0.07f, decay * 0.25f}};
            v.fmRatio = 3.5f;
            v.fmIndex = 0.9f;
            v.fmDecay = 0.1f;
            v.env = Env(0.005f, decay, 0.0f, hold + 0.3f, 0.25f);
            AddVoice(b, 0, v);
            break;
        }
        case Instrument::Marimba: {
            Voice v;
            v.freq = hz;
            v.partials = {{1.0f, 1.0f, 0.0f}, {3.93f, 0.2f, 0.03f}, {9.2f, 0.04f, 0.012f}};
            v.env = Env(0.0015f, 0.3f + 0.1f * std::min(hold, 1.5f), 0.0f, 10.0f, 0.1f);
            AddVoice(b, 0, v);
            break;
        }
        case Instrument::Harp: {
            Pluck p;
            p.freq = hz;
            p.seconds = hold + 0.9f;
            p.t60 = 1.6f;
            p.brightness = 0.55f;
            p.seed = seed;
            AddPluck(b, 0, p);
            FadeTail(b, Frames(0.3));
            break;
        }
        case Instrument::Flute: {
            Voice v;
            v.freq = hz;
            v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 0.0f}, {3.0f, 0.07f, 0.0f}};
            v.vibratoRate = 5.0f;
            v.vibratoDepth = 0.14f;
            v.vibratoDelay = 0.2f;
            v.env = Env(0.06f, 1.6f, 0.8f, hold, 0.1f);
            AddVoice(b, 0, v);
            Noise breath;
            breath.mode = FilterMode::BandPass;
            breath.cutoff = std::min(hz * 2.0f, 9000.0f);
            breath.q = 2.0f;
            breath.env = Env(0.03f, 0.15f, 0.35f, hold, 0.08f);
            breath.gain = 0.09f;
            breath.seed = seed;
            AddNoise(b, 0, breath);
            break;
        }
        case Instrument::EPiano: {
            Voice v;
            v.freq = hz;
            v.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.12f, 0.3f}, {14.0f, 0.025f, 0.01f}};
            v.fmRatio = 1.0f;
            v.fmIndex = 1.7f;
            v.fmDecay = 0.35f;
            v.tremoloRate = 4.5f;
            v.tremoloDepth = 0.15f;
            v.env = Env(0.002f, 1.2f, 0.3f, hold, 0.22f);
            AddVoice(b, 0, v);
            break;
        }
        case Instrument::Pad: {
            // A twin partial a few cents sharp beats slowly against the fundamental: the pad's movement.
            Voice v;
            v.freq = hz;
            v.partials = {{1.0f, 0.55f, 0.0f}, {1.0035f, 0.45f, 0.0f}, {2.0f, 0.15f, 0.0f}};
            v.env = Env(0.6f, 1.5f, 0.8f, hold, 0.4f);
            AddVoice(b, 0, v);
            break;
        }
        case Instrument::Bass: {
            Pluck p;
            p.freq = hz;
            p.seconds = hold + 0.08f;
            p.t60 = 1.3f;
            p.brightness = 0.28f;
            p.seed = seed;
            p.gain = 0.8f;
            AddPluck(b, 0, p);
            Voice sub;
            sub.freq = hz;
            sub.env = Env(0.004f, 0.5f, 0.45f, hold, 0.05f);
            sub.gain = 0.45f;
            AddVoice(b, 0, sub);
            b.resize(Frames(hold + 0.08f), 0.0f);
            FadeTail(b, Frames(0.08));
            break;
        }
        case Instrument::Kick: {
            Voice v;
            v.freq = 130.0f;
            v.glideTo = 48.0f;
            v.glideTime = 0.035f;
            v.env = Env(0.001f, 0.14f, 0.0f, 10.0f, 0.05f);
            AddVoice(b, 0, v);
            Noise click;
            click.cutoff = 1200.0f;
            click.env = Env(0.0005f, 0.003f, 0.0f, 10.0f, 0.01f);
            click.gain = 0.15f;
            click.seed = seed;
            AddNoise(b, 0, click);
            break;
        }
        case Instrument::Brush: {
            Noise n;
            n.cutoff = 2500.0f;
            n.q = 0.6f;
            n.env = Env(0.003f, 0.08f, 0.0f, 10.0f, 0.05f);
            n.gain = 0.8f;
            n.seed = seed;
            AddNoise(b, 0, n);
            Voice body;
            body.freq = 190.0f;
            body.env = Env(0.001f, 0.03f, 0.0f, 10.0f, 0.02f);
            body.gain = 0.2f;
            AddVoice(b, 0, body);
            break;
        }
        case Instrument::Hat: {
            Noise n;
            n.mode = FilterMode::HighPass;
            n.cutoff = 7500.0f;
            n.env = Env(0.0008f, 0.022f, 0.0f, 10.0f, 0.02f);
            n.gain = 0.8f;
            n.seed = seed;
            AddNoise(b, 0, n);
            break;
        }
        case Instrument::Shaker: {
            Noise n;
            n.cutoff = 6500.0f;
            n.q = 0.9f;
            n.env = Env(0.006f, 0.03f, 0.0f, 10.0f, 0.02f);
            n.gain = 1.0f;
            n.seed = seed;
            AddNoise(b, 0, n);
            break;
        }
        case Instrument::Block: {
            Voice v;
            v.freq = 900.0f;
            v.partials = {{1.0f, 1.0f, 0.0f}, {2.71f, 0.35f, 0.01f}};
            v.env = Env(0.0008f, 0.035f, 0.0f, 10.0f, 0.02f);
            AddVoice(b, 0, v);
            break;
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Sequencer.

class PieceRenderer {
public:
    explicit PieceRenderer(const PieceSpec& recipe)
        : recipe(recipe),
          beatFrames(2 * static_cast<size_t>(std::lround(60.0 / recipe.bpm * kRate / 2.0))),
          barFrames(beatFrames * static_cast<size_t>(recipe.beatsPerBar)),
          loopFrames(barFrames * static_cast<size_t>(recipe.bars)),
          rng(0xC0FFEEu + static_cast<uint32_t>(recipe.bpm * 10)) {}

    SynthClip Render(const std::atomic<bool>* cancel) {
        auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
        const float beatSeconds = static_cast<float>(beatFrames) / kRate;

        // Room for the loop and every tail, made once: growing these per note would copy them over and over.
        for (Buffer* bus : {&left, &right, &reverbSend, &echoBus}) bus->reserve(loopFrames + Frames(8.0));
        for (Buffer* bus : {&left, &right, &reverbSend, &echoBus}) bus->resize(loopFrames, 0.0f);
        PlayMelody(beatSeconds);
        for (int bar = 0; bar < recipe.bars; ++bar) {
            if (cancelled()) return {};
            PlayBar(bar, beatSeconds);
        }
        if (cancelled()) return {};

        Echo(echoBus, recipe.echoBeats * beatSeconds, recipe.echoFeedback, recipe.echoWet, 0.35f);
        AddStereo(echoBus, 0, 1.0f, recipe.leadPan, recipe.leadReverb);
        ReverbInto(reverbSend, left, right, recipe.reverb);
        if (cancelled()) return {};
        return Finish();
    }

private:
    const Buffer& Note(Instrument instrument, int midi, float hold, int variant = 0) {
        const int holdKey = static_cast<int>(std::lround(hold * 100.0f));
        auto key = std::make_tuple(static_cast<int>(instrument), midi, holdKey, variant);
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.emplace(key, RenderNote(instrument, midi, static_cast<float>(holdKey) / 100.0f, variant)).first;
        return it->second;
    }

    // The pad's chord for a bar as one buffer, made once per distinct chord.
    const Buffer& PadChord(int bar, const std::vector<int>& chord, float seconds) {
        const size_t index = static_cast<size_t>(bar) % recipe.chords.size();
        auto it = padChords.find(index);
        if (it != padChords.end()) return it->second;
        Buffer sum;
        for (int midi : chord) Mix(sum, Note(Instrument::Pad, midi, seconds), 0);
        return padChords.emplace(index, std::move(sum)).first->second;
    }

    void AddStereo(const Buffer& note, size_t start, float gain, float pan, float reverb) {
        // Equal-power pan: -1 left .. 1 right.
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
        const float gl = gain * std::cos(angle) * 1.41421f, gr = gain * std::sin(angle) * 1.41421f, gs = gain * reverb;
        const size_t end = start + note.size();
        for (Buffer* bus : {&left, &right, &reverbSend})
            if (bus->size() < end) bus->resize(end, 0.0f);
        float* l = left.data() + start;
        float* r = right.data() + start;
        float* s = reverbSend.data() + start;
        for (size_t i = 0; i < note.size(); ++i) {
            l[i] += gl * note[i];
            r[i] += gr * note[i];
            s[i] += gs * note[i];
        }
    }

    void PlayMelody(float beatSeconds) {
        for (const MelodyNote& note : ParseMelody(recipe.melody)) {
            if (note.midi < 0) continue;
            const auto onBeat = static_cast<size_t>(std::lround(note.beat * static_cast<double>(beatFrames)));
            // A little human looseness in time and touch; downbeats lean in.
            const auto jitter = static_cast<long>(rng.Bipolar() * 0.003f * kRate);
            const size_t start = onBeat + static_cast<size_t>(std::max(0L, jitter + static_cast<long>(Frames(0.004))));
            const bool downbeat = std::fmod(note.beat, static_cast<double>(recipe.beatsPerBar)) < 1e-6;
            const float velocity = (downbeat ? 1.05f : 0.92f) + 0.06f * rng.Bipolar();
            const float hold = static_cast<float>(note.beats) * beatSeconds * 0.92f;
            Mix(echoBus, Note(recipe.lead, note.midi, hold), start, recipe.leadGain * velocity);
        }
    }

    void PlayBar(int bar, float beatSeconds) {
        const size_t barStart = static_cast<size_t>(bar) * barFrames;
        const std::vector<int> chord = ParseChord(recipe.chords[static_cast<size_t>(bar) % recipe.chords.size()]);
        const int root = ParseNote(recipe.bassRoots[static_cast<size_t>(bar) % recipe.bassRoots.size()]);
        const float barSeconds = beatSeconds * static_cast<float>(recipe.beatsPerBar);

        if (recipe.padGain > 0.0f) AddStereo(PadChord(bar, chord, barSeconds), barStart, recipe.padGain, 0.0f, 0.5f);

        PlaySteps(recipe.bassPattern, barStart, [&](char c, size_t start, float stepsHeld, float stepSeconds) {
            const int midi = root + (c == 'F' ? 7 : c == 'O' ? 12 : 0);
            AddStereo(Note(Instrument::Bass, midi, std::max(0.08f, stepsHeld * stepSeconds - 0.03f)), start,
                      recipe.bassGain, 0.0f, 0.08f);
        });

        if (!recipe.stabPattern.empty())
            PlaySteps(recipe.stabPattern, barStart, [&](char c, size_t start, float stepsHeld, float stepSeconds) {
                const float hold = c == 'x' ? stepsHeld * stepSeconds * 0.9f : stepSeconds * 0.6f;
                for (size_t i = 0; i < chord.size(); ++i)
                    AddStereo(Note(recipe.stabInstrument, chord[i], hold),
                              start + Frames(0.006 * static_cast<double>(i)),
                              recipe.stabGain * (c == 'x' ? 1.0f : 0.7f), 0.3f - 0.2f * static_cast<float>(i), 0.3f);
            });

        for (const DrumPart& drum : recipe.drums) {
            PlaySteps(drum.pattern, barStart, [&](char c, size_t start, float, float) {
                const int variant = static_cast<int>(rng.Next() % 3);
                const float gain = drum.gain * (c == 'x' ? 1.0f : 0.55f) * (0.94f + 0.06f * rng.Bipolar());
                AddStereo(Note(drum.instrument, 60, 0.1f, variant), start, gain, drum.pan, 0.12f);
            });
        }
    }

    // Calls play(step char, start frame, steps until the next event or the bar's end, step length).
    template <class Play>
    void PlaySteps(std::string_view pattern, size_t barStart, Play play) {
        if (pattern.empty()) return;
        const size_t steps = pattern.size();
        const float stepSeconds = static_cast<float>(barFrames) / static_cast<float>(steps) / kRate;
        for (size_t s = 0; s < steps; ++s) {
            if (pattern[s] == '.') continue;
            size_t next = s + 1;
            while (next < steps && pattern[next] == '.') ++next;
            play(pattern[s], barStart + s * barFrames / steps, static_cast<float>(next - s), stepSeconds);
        }
    }

    SynthClip Finish() {
        // Whatever rings past the loop's end is heard again at its start: fold it back so the
        // seam is seamless.
        for (Buffer* channel : {&left, &right}) {
            channel->resize(std::max(channel->size(), loopFrames), 0.0f);
            for (size_t i = loopFrames; i < channel->size(); ++i)
                (*channel)[(i - loopFrames) % loopFrames] += (*channel)[i];
            channel->resize(loopFrames);
            double sum = 0.0;
            for (float s : *channel) sum += s;
            const auto mean = static_cast<float>(sum / static_cast<double>(loopFrames));
            for (float& s : *channel) s -= mean;
        }
        float peak = 1e-9f;
        for (size_t i = 0; i < loopFrames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        const float drive = 1.1f / peak;
        SynthClip clip;
        clip.name = std::string(recipe.name);
        clip.channels = 2;
        clip.samples.resize(2 * loopFrames);
        float outPeak = 1e-9f;
        for (size_t i = 0; i < loopFrames; ++i) {
            clip.samples[2 * i] = SoftClip(left[i] * drive);
            clip.samples[2 * i + 1] = SoftClip(right[i] * drive);
            outPeak = std::max({outPeak, std::fabs(clip.samples[2 * i]), std::fabs(clip.samples[2 * i + 1])});
        }
        // The clipper is symmetric but the music is not: take out the little offset it leaves.
        for (size_t c = 0; c < 2; ++c) {
            double sum = 0.0;
            for (size_t i = c; i < clip.samples.size(); i += 2) sum += clip.samples[i];
            const auto mean = static_cast<float>(sum / static_cast<double>(loopFrames));
            for (size_t i = c; i < clip.samples.size(); i += 2) clip.samples[i] -= mean;
        }
        outPeak = 1e-9f;
        for (float s : clip.samples) outPeak = std::max(outPeak, std::fabs(s));
        const float scale = 0.85f / outPeak;
        for (float& s : clip.samples) s *= scale;
        return clip;
    }

    const PieceSpec& recipe;
    const size_t beatFrames;
    const size_t barFrames;
    const size_t loopFrames;
    Rng rng;
    Buffer left, right, reverbSend, echoBus;
    std::map<std::tuple<int, int, int, int>, Buffer> cache;
    std::map<size_t, Buffer> padChords;
};

// ---------------------------------------------------------------------------------------------
// The pieces.

ReverbSettings Hall(float wet, float t60, float size) {
    ReverbSettings r;
    r.wet = wet;
    r.t60 = t60;
    r.size = size;
    r.damping = 0.45f;
    return r;
}

const PieceSpec& RecipeFor(MusicPiece piece) {
    static const PieceSpec menu{
        "MusicMenu",
        "calm F-major lullaby: bell melody with echoes over a slow pad, plucked bass and a whisper of shaker",
        80.0f,
        4,
        12,
        {"F3 A3 C4 E4", "E3 A3 C4 E4", "F3 Bb3 D4 F4", "E3 G3 C4 D4"},
        {"F2", "A2", "Bb2", "C3"},
        "A4/1.5 C5/0.5 D5/1 C5/1 | A4/2 G4/1 -/1 | F4/1 G4/1 A4/1 D5/1 | C5/3 -/1 |"
        "A4/1.5 C5/0.5 F5/1 D5/1 | C5/2 A4/1 G4/1 | F4/1 D5/1 C5/1 A4/1 | G4/3 -/1 |"
        "-/2 C5/1 D5/1 | C5/1 A4/1 G4/2 | F4/1 G4/1 A4/2 | G4/2 -/2",
        Instrument::Bell,
        0.55f,
        0.15f,
        0.45f,
        1.5f,
        0.32f,
        0.3f,
        0.22f,
        "R...F...",
        0.5f,
        "",
        Instrument::EPiano,
        0.0f,
        {{Instrument::Shaker, ".o.o.o.o", 0.12f, 0.4f}},
        Hall(0.32f, 2.2f, 1.3f)};
    static const PieceSpec game1{
        "MusicGame1",
        "bright C-major bounce: marimba tune, syncopated plucked bass, soft kick, brush and hats",
        104.0f,
        4,
        16,
        {"C4 E4 G4", "B3 D4 G4", "C4 E4 A4", "C4 F4 A4"},
        {"C3", "G2", "A2", "F2"},
        "E5/0.5 G5/0.5 A5/0.5 G5/0.5 E5/1 D5/1 | D5/0.5 E5/0.5 G5/1 D5/1 -/1 |"
        "C5/0.5 E5/0.5 A5/1 G5/0.5 E5/0.5 C5/1 | A4/1 C5/1 D5/1.5 -/0.5 |"
        "E5/0.5 G5/0.5 A5/0.5 G5/0.5 E5/1 D5/1 | D5/0.5 E5/0.5 G5/1 D5/1 -/1 |"
        "C5/0.5 E5/0.5 A5/1 G5/0.5 E5/0.5 C5/1 | A4/1 C5/0.5 D5/0.5 C5/2 |"
        "G5/1.5 E5/0.5 G5/1 A5/1 | G5/2 D5/1 E5/1 | E5/1.5 C5/0.5 E5/1 G5/1 | A5/2 G5/1 -/1 |"
        "E5/0.5 G5/0.5 A5/0.5 G5/0.5 E5/1 D5/1 | D5/0.5 E5/0.5 G5/1 D5/1 -/1 |"
        "C5/0.5 E5/0.5 A5/1 G5/0.5 E5/0.5 C5/1 | D5/1 E5/1 G5/2",
        Instrument::Marimba,
        0.6f,
        -0.15f,
        0.3f,
        0.75f,
        0.25f,
        0.22f,
        0.12f,
        "R..RR.F.",
        0.55f,
        ".x...x..",
        Instrument::Harp,
        0.1f,
        {{Instrument::Kick, "x...x...", 0.5f, 0.0f},
         {Instrument::Brush, "..o...o.", 0.22f, 0.1f},
         {Instrument::Hat, ".o.o.o.o", 0.14f, 0.35f}},
        Hall(0.22f, 1.5f, 1.0f)};
    static const PieceSpec game2{
        "MusicGame2",
        "light G-major waltz: harp melody, 'oom-pah-pah' harp chords, woodblock on the one",
        132.0f,
        3,
        24,
        {"B3 D4 G4", "B3 D4 G4", "B3 E4 G4", "B3 E4 G4", "C4 E4 G4", "C4 E4 G4", "A3 D4 F#4", "A3 D4 F#4"},
        {"G2", "G2", "E2", "E2", "C3", "C3", "D3", "D3"},
        "B4/2 D5/1 | E5/2 D5/1 | B4/2 G4/1 | A4/3 | E5/2 G5/1 | E5/2 D5/1 | A4/2 B4/1 | D5/3 |"
        "D5/1 E5/1 G5/1 | E5/2 D5/1 | B4/1 D5/1 E5/1 | B4/3 | G4/2 A4/1 | B4/2 E5/1 | D5/2 A4/1 | A4/3 |"
        "B4/3 | D5/3 | E5/3 | B4/3 | G4/3 | E5/3 | D5/3 | -/3",
        Instrument::Harp,
        0.55f,
        0.2f,
        0.35f,
        1.0f,
        0.2f,
        0.2f,
        0.14f,
        "R..",
        0.55f,
        ".oo",
        Instrument::Harp,
        0.16f,
        {{Instrument::Block, "x..", 0.16f, -0.3f}, {Instrument::Shaker, ".oo", 0.08f, 0.4f}},
        Hall(0.28f, 1.8f, 1.1f)};
    static const PieceSpec game3{
        "MusicGame3",
        "mellow Bb-major groove: breathy flute over electric-piano stabs, walking plucked bass, brushed beat",
        90.0f,
        4,
        12,
        {"Bb3 D4 F4 A4", "Bb3 Eb4 G4", "Bb3 D4 G4", "A3 C4 F4"},
        {"Bb2", "Eb2", "G2", "F2"},
        "D5/1.5 F5/0.5 G5/1 F5/1 | G5/2 Bb5/1 G5/1 | F5/1 D5/1 G5/1 F5/1 | C5/3 -/1 |"
        "D5/1 F5/1 Bb5/1.5 G5/0.5 | G5/1.5 F5/0.5 D5/2 | D5/1 C5/1 Bb4/1 D5/1 | C5/2 -/2 |"
        "F5/2 D5/1 F5/1 | G5/3 F5/1 | D5/1.5 C5/0.5 Bb4/1 G4/1 | C5/2 D5/1 -/1",
        Instrument::Flute,
        0.42f,
        -0.15f,
        0.4f,
        1.5f,
        0.25f,
        0.18f,
        0.08f,
        "R..R..F.",
        0.55f,
        "x..o....",
        Instrument::EPiano,
        0.16f,
        {{Instrument::Kick, "x....x..", 0.45f, 0.0f},
         {Instrument::Brush, "..x...x.", 0.25f, 0.1f},
         {Instrument::Shaker, "oooooooo", 0.07f, 0.45f}},
        Hall(0.3f, 1.9f, 1.2f)};
    switch (piece) {
        case MusicPiece::Menu:
            return menu;
        case MusicPiece::Game1:
            return game1;
        case MusicPiece::Game2:
            return game2;
        case MusicPiece::Game3:
            return game3;
    }
    return menu;
}

}  // namespace

std::string_view SoundSynth::MusicName(MusicPiece piece) {
    return RecipeFor(piece).name;
}

std::string_view SoundSynth::MusicCharacter(MusicPiece piece) {
    return RecipeFor(piece).character;
}

SynthClip SoundSynth::RenderMusic(MusicPiece piece, const std::atomic<bool>* cancel) {
    DenormalGuard denormals;
    PieceRenderer renderer(RecipeFor(piece));
    return renderer.Render(cancel);
}

}  // namespace Core::Audio
