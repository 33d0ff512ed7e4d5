#include "core/audio/SynthDsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define VK_SYNTH_HAS_MXCSR 1
#endif

namespace Core::Audio::Dsp {

namespace {

constexpr int kTableBits = 11;
constexpr int kTableSize = 1 << kTableBits;
constexpr int kTableMask = kTableSize - 1;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct SineTable {
    std::array<float, kTableSize + 1> values{};
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i)
            values[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
    }
};

const SineTable& Table() {
    static const SineTable table;
    return table;
}

// The inner-loop sine: linear interpolation in a 2048-entry table (error below -90 dB of full scale
// after the interpolation, far under anything audible in these sounds).
inline float FastSin(const float* table, float phase) {
    float x = phase * static_cast<float>(kTableSize);
    int i = static_cast<int>(x);
    if (x < static_cast<float>(i)) --i;
    const float frac = x - static_cast<float>(i);
    i &= kTableMask;
    const float a = table[i];
    return a + frac * (table[i + 1] - a);
}

// The same for a 32-bit phase (a full turn is 2^32): wraps for free and needs no float-to-int.
inline float FastSinFixed(const float* table, uint32_t phase) {
    const uint32_t i = phase >> (32 - kTableBits);
    const float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / (1u << (32 - kTableBits)));
    const float a = table[i];
    return a + frac * (table[i + 1] - a);
}

constexpr size_t kMaxPartials = 8;

thread_local size_t renderLimit = std::numeric_limits<size_t>::max();

// How many of wanted frames from start lie before the render limit.
size_t Budget(size_t start, size_t wanted) {
    if (start >= renderLimit) return 0;
    return std::min(wanted, renderLimit - start);
}

inline float PerSampleFactor(float timeConstant) {
    if (!(timeConstant > 0.0f)) return 0.0f;
    return std::exp(-1.0f / (timeConstant * static_cast<float>(kRate)));
}

void EnsureSize(Buffer& out, size_t size) {
    if (out.size() < size) out.resize(size, 0.0f);
}

// Steps an envelope one frame at a time with recurrences instead of exp per frame.
class EnvelopeRunner {
public:
    explicit EnvelopeRunner(const Envelope& e)
        : attackFrames(std::max(1.0f, e.attack * kRate)),
          holdFrames(static_cast<size_t>(std::max(0.0f, e.hold) * kRate)),
          sustain(e.sustain),
          decayFactor(PerSampleFactor(e.decay)),
          releaseFactor(PerSampleFactor(e.release)) {}

    float Next() {
        const float rise = frame < attackFrames ? static_cast<float>(frame) / attackFrames : 1.0f;
        const float value = rise * level;
        if (frame < holdFrames)
            level = sustain + (level - sustain) * decayFactor;
        else
            level *= releaseFactor;
        ++frame;
        return value;
    }

private:
    float attackFrames;
    size_t holdFrames;
    float sustain;
    float decayFactor;
    float releaseFactor;
    float level = 1.0f;
    size_t frame = 0;
};

// Topology-preserving state-variable filter (stable under fast cutoff changes).
class StateVariableFilter {
public:
    void Set(float cutoff, float q) {
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * kRate);
        const float g = std::tan(std::numbers::pi_v<float> * cutoff / kRate);
        k = 1.0f / std::max(q, 0.05f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Process(float v0, FilterMode mode) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::BandPass:
                return v1;
            case FilterMode::HighPass:
                return v0 - k * v1 - v2;
        }
        return v2;
    }

private:
    float k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

}  // namespace

DenormalGuard::DenormalGuard() {
#ifdef VK_SYNTH_HAS_MXCSR
    saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040u);  // flush-to-zero and denormals-are-zero
#endif
}

DenormalGuard::~DenormalGuard() {
#ifdef VK_SYNTH_HAS_MXCSR
    _mm_setcsr(saved);
#endif
}

RenderLimit::RenderLimit(size_t frames) : saved(renderLimit) {
    renderLimit = frames;
}

RenderLimit::~RenderLimit() {
    renderLimit = saved;
}

size_t Frames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<size_t>(seconds * kRate + 0.5);
}

float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

float SinTurns(float phase) {
    return FastSin(Table().values.data(), phase);
}

float Envelope::Length() const {
    // -50 dB: quieter than that a tail is lost under anything else playing.
    constexpr float kSixtyDb = 5.76f;
    const float released = std::max(0.0f, hold) + release * kSixtyDb;
    if (sustain <= 0.001f) return attack + std::min(decay * kSixtyDb, released);
    return attack + released;
}

void AddVoice(Buffer& out, size_t start, const Voice& voice) {
    const float* table = Table().values.data();
    const size_t frames = Budget(start, Frames(voice.env.Length()));
    if (frames == 0) return;
    EnsureSize(out, start + frames);

    static const std::vector<Partial> kFundamental{Partial{}};
    const std::vector<Partial>& partials = voice.partials.empty() ? kFundamental : voice.partials;
    const size_t count = std::min(partials.size(), kMaxPartials);
    std::array<uint32_t, kMaxPartials> phase{};
    std::array<float, kMaxPartials> amp{}, ampFactor{}, ratio{};
    for (size_t p = 0; p < count; ++p) {
        // Partials past the top of hearing only alias; they are left out.
        const float top = partials[p].ratio * std::max(voice.freq, voice.glideTo);
        amp[p] = top < 0.45f * kRate ? partials[p].amp : 0.0f;
        ampFactor[p] = partials[p].decay > 0.0f ? PerSampleFactor(partials[p].decay) : 1.0f;
        ratio[p] = partials[p].ratio;
        // Spread the starting phases a little so stacked partials do not all peak together.
        phase[p] = static_cast<uint32_t>(p) * 0x23456789u;
    }

    // Copies of what the inner loops read, so stores into out cannot make the compiler reload them.
    EnvelopeRunner env(voice.env);
    const float gain = voice.gain;
    float freq = voice.freq;
    const bool gliding = voice.glideTo > 0.0f;
    const float glideFactor = gliding ? PerSampleFactor(voice.glideTime) : 1.0f;
    const float glideTarget = gliding ? voice.glideTo : voice.freq;
    const float vibratoDepth = voice.vibratoDepth;
    const float vibratoStep = voice.vibratoRate / kRate;
    const bool steadyPitch = !gliding && vibratoDepth <= 0.0f;
    const bool fm = voice.fmRatio > 0.0f;
    const float fmRatio = voice.fmRatio;
    float fmIndex = voice.fmIndex / kTwoPi;  // in turns
    const float fmFactor = voice.fmDecay > 0.0f ? PerSampleFactor(voice.fmDecay) : 1.0f;
    const float tremoloDepth = voice.tremoloDepth;
    const float tremoloStep = voice.tremoloRate / kRate;
    uint32_t fmPhase = 0;
    float vibPhase = 0.0f, tremPhase = 0.0f;
    const size_t vibDelayFrames = Frames(voice.vibratoDelay);
    constexpr float kSemitone = 0.057762f;           // ln(2) / 12, for 2^(x/12) ~ 1 + x * this for small x
    constexpr float kTurns = 4294967296.0f / kRate;  // Hz -> phase steps per frame
    constexpr float kFixed = 4294967296.0f;

    // Frames go in blocks: first the per-frame controls (envelope, pitch, modulation), then each
    // partial over the whole block, whose lookups do not wait on each other.
    constexpr size_t kBlock = 64;
    std::array<float, kBlock> level{}, hz{}, sum{};
    static const std::array<float, kBlock> kRamp = [] {
        std::array<float, kBlock> ramp{};
        for (size_t j = 0; j < kBlock; ++j) ramp[j] = static_cast<float>(j);
        return ramp;
    }();
    std::array<float, kMaxPartials> ampFactorBlock{};
    for (size_t p = 0; p < count; ++p) ampFactorBlock[p] = std::pow(ampFactor[p], static_cast<float>(kBlock));
    std::array<uint32_t, kBlock> mod{};
    for (size_t base = 0; base < frames; base += kBlock) {
        const size_t n = std::min(kBlock, frames - base);
        for (size_t j = 0; j < n; ++j) {
            float l = env.Next() * gain;
            if (tremoloDepth > 0.0f) {
                l *= 1.0f - tremoloDepth * 0.5f * (1.0f + FastSin(table, tremPhase));
                tremPhase += tremoloStep;
                if (tremPhase >= 1.0f) tremPhase -= 1.0f;
            }
            level[j] = l;
            float f = freq;
            if (vibratoDepth > 0.0f) {
                const size_t i = base + j;
                float depth = vibratoDepth;
                if (i < 2 * vibDelayFrames)
                    depth *= i < vibDelayFrames
                                 ? 0.0f
                                 : static_cast<float>(i - vibDelayFrames) / static_cast<float>(vibDelayFrames);
                f *= 1.0f + depth * kSemitone * FastSin(table, vibPhase);
                vibPhase += vibratoStep;
                if (vibPhase >= 1.0f) vibPhase -= 1.0f;
            }
            hz[j] = f;
            if (fm) {
                mod[j] = static_cast<uint32_t>(static_cast<int64_t>(fmIndex * FastSinFixed(table, fmPhase) * kFixed));
                fmPhase += static_cast<uint32_t>(static_cast<int64_t>(f * fmRatio * kTurns));
                fmIndex *= fmFactor;
            } else {
                mod[j] = 0;
            }
            if (gliding) freq = glideTarget + (freq - glideTarget) * glideFactor;
        }
        sum.fill(0.0f);
        for (size_t p = 0; p < count; ++p) {
            // A partial's own decay is a straight line across the block (from its value now to the
            // one a block later): no multiply chain from frame to frame in the inner loop.
            const float a = amp[p];
            if (a == 0.0f) continue;
            const float da = (a * ampFactorBlock[p] - a) * (1.0f / kBlock);
            uint32_t ph = phase[p];
            if (steadyPitch) {
                const auto step = static_cast<uint32_t>(static_cast<int64_t>(hz[0] * ratio[p] * kTurns));
                for (size_t j = 0; j < n; ++j) {
                    sum[j] += (a + da * kRamp[j]) * FastSinFixed(table, ph + mod[j]);
                    ph += step;
                }
            } else {
                const float r = ratio[p] * kTurns;
                for (size_t j = 0; j < n; ++j) {
                    sum[j] += (a + da * kRamp[j]) * FastSinFixed(table, ph + mod[j]);
                    ph += static_cast<uint32_t>(static_cast<int64_t>(hz[j] * r));
                }
            }
            amp[p] = a * ampFactorBlock[p];
            phase[p] = ph;
        }
        float* dst = out.data() + start + base;
        for (size_t j = 0; j < n; ++j) dst[j] += level[j] * sum[j];
    }
}

void AddNoise(Buffer& out, size_t start, const Noise& noise) {
    const size_t frames = Budget(start, Frames(noise.env.Length()));
    if (frames == 0) return;
    EnsureSize(out, start + frames);
    Rng rng(noise.seed);
    StateVariableFilter filter;
    float cutoff = noise.cutoff;
    const bool sweeping = noise.cutoffTo > 0.0f;
    const float sweepFactor = sweeping ? PerSampleFactor(noise.sweepTime) : 1.0f;
    // Retuning every 16 frames keeps the sweep smooth at a fraction of the cost of a tan per frame.
    constexpr size_t kRetune = 16;
    const float blockFactor = std::pow(sweepFactor, static_cast<float>(kRetune));
    filter.Set(cutoff, noise.q);
    EnvelopeRunner env(noise.env);
    for (size_t i = 0; i < frames; ++i) {
        if (sweeping && i % kRetune == 0 && i > 0) {
            cutoff = noise.cutoffTo + (cutoff - noise.cutoffTo) * blockFactor;
            filter.Set(cutoff, noise.q);
        }
        out[start + i] += noise.gain * env.Next() * filter.Process(rng.Bipolar(), noise.mode);
    }
}

void AddPluck(Buffer& out, size_t start, const Pluck& pluck) {
    const size_t frames = Budget(start, Frames(pluck.seconds));
    if (frames == 0 || !(pluck.freq > 20.0f)) return;
    EnsureSize(out, start + frames);

    // Loop delay = N whole frames + 0.5 (the averaging filter) + d (the tuning allpass).
    const float period = static_cast<float>(kRate) / pluck.freq;
    auto length = static_cast<size_t>(std::max(2.0f, std::floor(period - 0.5f)));
    float d = period - static_cast<float>(length) - 0.5f;
    if (d < 0.1f && length > 2) {
        --length;
        d += 1.0f;
    }
    const float c = (1.0f - d) / (1.0f + d);
    const float loss = std::pow(0.001f, 1.0f / (pluck.freq * std::max(pluck.t60, 0.01f)));

    std::vector<float> line(length);
    Rng rng(pluck.seed);
    const float smooth = 0.08f + 0.9f * std::clamp(pluck.brightness, 0.0f, 1.0f);
    float y = 0.0f, mean = 0.0f;
    for (float& v : line) {
        y += smooth * (rng.Bipolar() - y);
        v = y;
        mean += y;
    }
    mean /= static_cast<float>(length);
    float peak = 1e-6f;
    for (float& v : line) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    for (float& v : line) v /= peak;

    // Two gentle low-passes that follow the pitch: the loop filter alone leaves the pick's top
    // harmonics ringing, which sounds like wire rather than gut or wood.
    const float toneCutoff = std::min(12000.0f, pluck.freq * (4.0f + 12.0f * std::clamp(pluck.brightness, 0.0f, 1.0f)));
    const float tone = 1.0f - std::exp(-kTwoPi * toneCutoff / kRate);
    float toneA = 0.0f, toneB = 0.0f;

    float previous = 0.0f, apIn = 0.0f, apOut = 0.0f;
    size_t index = 0;
    for (size_t i = 0; i < frames; ++i) {
        const float current = line[index];
        const float averaged = 0.5f * (current + previous);
        previous = current;
        const float tuned = c * averaged + apIn - c * apOut;
        apIn = averaged;
        apOut = tuned;
        line[index] = tuned * loss;
        if (++index == length) index = 0;
        toneA += tone * (current - toneA);
        toneB += tone * (toneA - toneB);
        out[start + i] += pluck.gain * toneB;
    }
}

void Mix(Buffer& out, const Buffer& src, size_t start, float gain) {
    if (src.empty()) return;
    EnsureSize(out, start + src.size());
    float* dst = out.data() + start;
    for (size_t i = 0; i < src.size(); ++i) dst[i] += gain * src[i];
}

void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet, float damping) {
    const size_t delay = std::max<size_t>(1, Frames(delaySeconds));
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    const float repeats = feedback > 0.01f ? std::log(0.001f) / std::log(feedback) : 1.0f;
    const size_t tail = std::min(Frames(3.0), static_cast<size_t>(repeats * static_cast<float>(delay)));
    buffer.resize(std::min(buffer.size() + tail, std::max(buffer.size(), renderLimit)), 0.0f);
    std::vector<float> line(delay, 0.0f);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 0.95f);
    float lp = 0.0f;
    size_t index = 0;
    for (float& sample : buffer) {
        lp += keep * (line[index] - lp);
        line[index] = sample + feedback * lp;
        sample += wet * lp;
        if (++index == delay) index = 0;
    }
}

void LowPass(Buffer& buffer, float cutoff) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    float y = 0.0f;
    for (float& s : buffer) {
        y += a * (s - y);
        s = y;
    }
}

void HighPass(Buffer& buffer, float cutoff) {
    const float a = std::exp(-kTwoPi * cutoff / kRate);
    float y = 0.0f, previous = 0.0f;
    for (float& s : buffer) {
        y = a * (y + s - previous);
        previous = s;
        s = y;
    }
}

void ReverbInto(const Buffer& send, Buffer& left, Buffer& right, const ReverbSettings& settings) {
    if (send.empty()) return;
    // Mutually prime lengths so the echoes of the four lines never line up into a flutter.
    constexpr std::array<size_t, 4> kBase{1153, 1399, 1693, 1999};
    const float size = std::clamp(settings.size, 0.2f, 3.0f);
    std::array<size_t, 4> length{};
    std::array<float, 4> g{};
    for (size_t l = 0; l < 4; ++l) {
        length[l] = std::max<size_t>(8, static_cast<size_t>(static_cast<float>(kBase[l]) * size));
        g[l] = std::pow(10.0f, -3.0f * static_cast<float>(length[l]) / (kRate * std::max(settings.t60, 0.05f)));
    }
    const size_t diffA = std::max<size_t>(1, static_cast<size_t>(142 * size));
    const size_t diffB = std::max<size_t>(1, static_cast<size_t>(379 * size));
    // One block holds every line back to back; plain locals below keep the loop in registers.
    std::vector<float> memory(length[0] + length[1] + length[2] + length[3] + diffA + diffB, 0.0f);
    float* d0 = memory.data();
    float* d1 = d0 + length[0];
    float* d2 = d1 + length[1];
    float* d3 = d2 + length[2];
    float* da = d3 + length[3];
    float* db = da + diffA;
    const size_t n0 = length[0], n1 = length[1], n2 = length[2], n3 = length[3];
    const float g0 = g[0], g1 = g[1], g2 = g[2], g3 = g[3];
    size_t i0 = 0, i1 = 0, i2 = 0, i3 = 0, ia = 0, ib = 0;
    float lp0 = 0.0f, lp1 = 0.0f, lp2 = 0.0f, lp3 = 0.0f;
    const float keep = 1.0f - std::clamp(settings.damping, 0.0f, 0.95f);
    constexpr float kDiffusion = 0.6f;

    const size_t frames =
        std::min(send.size() + Frames(std::min(settings.t60, 4.0f)), std::max(send.size(), renderLimit));
    EnsureSize(left, frames);
    EnsureSize(right, frames);
    float* outL = left.data();
    float* outR = right.data();
    const float* in = send.data();
    const size_t inFrames = send.size();
    const float wet = settings.wet * 0.5f;
    for (size_t i = 0; i < frames; ++i) {
        float x = i < inFrames ? in[i] : 0.0f;
        // Two allpass diffusers smear the onset so the tail starts dense, not as distinct taps.
        float delayed = da[ia];
        float v = x + kDiffusion * delayed;
        da[ia] = v;
        x = delayed - kDiffusion * v;
        if (++ia == diffA) ia = 0;
        delayed = db[ib];
        v = x + kDiffusion * delayed;
        db[ib] = v;
        x = delayed - kDiffusion * v;
        if (++ib == diffB) ib = 0;

        lp0 += keep * (d0[i0] - lp0);
        lp1 += keep * (d1[i1] - lp1);
        lp2 += keep * (d2[i2] - lp2);
        lp3 += keep * (d3[i3] - lp3);
        const float o0 = lp0 * g0, o1 = lp1 * g1, o2 = lp2 * g2, o3 = lp3 * g3;
        outL[i] += wet * (o0 + o2);
        outR[i] += wet * (o1 + o3);
        // A scaled Hadamard mix: energy-preserving, so the decay time holds.
        const float a = o0 + o1, b = o0 - o1, c = o2 + o3, e = o2 - o3;
        d0[i0] = 0.5f * (a + c) + x;
        d1[i1] = 0.5f * (b + e) - x;
        d2[i2] = 0.5f * (a - c) + x;
        d3[i3] = 0.5f * (b - e) - x;
        if (++i0 == n0) i0 = 0;
        if (++i1 == n1) i1 = 0;
        if (++i2 == n2) i2 = 0;
        if (++i3 == n3) i3 = 0;
    }
}

void ReverbMono(Buffer& buffer, const ReverbSettings& settings) {
    Buffer left, right;
    ReverbInto(buffer, left, right, settings);
    EnsureSize(buffer, left.size());
    for (size_t i = 0; i < left.size(); ++i) buffer[i] += 0.5f * (left[i] + right[i]);
}

void FinishClip(Buffer& buffer, float seconds, float peak) {
    const size_t frames = std::max<size_t>(1, Frames(seconds));
    buffer.resize(frames, 0.0f);

    auto removeMean = [&buffer] {
        double sum = 0.0;
        for (float s : buffer) sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(buffer.size()));
        for (float& s : buffer) s -= mean;
    };
    auto scaleToPeak = [&buffer](float target) {
        float top = 0.0f;
        for (float s : buffer) top = std::max(top, std::fabs(s));
        if (top < 1e-9f) return;
        const float k = target / top;
        for (float& s : buffer) s *= k;
    };

    HighPass(buffer, 25.0f);
    scaleToPeak(1.0f);
    for (float& s : buffer) s = SoftClip(1.2f * s);

    // Raised-cosine edges: 1.5 ms in, up to 25 ms out.
    const size_t fadeIn = std::min(frames / 4, Frames(0.0015));
    const size_t fadeOut = std::min(frames / 4, Frames(0.025));
    for (size_t i = 0; i < fadeIn; ++i)
        buffer[i] *=
            0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fadeIn));
    for (size_t i = 0; i < fadeOut; ++i)
        buffer[frames - 1 - i] *=
            0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fadeOut));
    removeMean();
    scaleToPeak(peak);
}

}  // namespace Core::Audio::Dsp
