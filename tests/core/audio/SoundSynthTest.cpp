#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/SoundSynth.h"

namespace {

using Core::Audio::MusicPiece;
using Core::Audio::SoundSynth;
using Core::Audio::SynthClip;

// Every sound the game's screens, board and celebrations ask for by name.
std::vector<std::string> NamesTheGamePlays() {
    std::vector<std::string> names{"ButtonClick",      "TopicPreview",         "WrongAttempt",
                                   "DictionaryMaster", "Instruction",          "RewardDialog",
                                   "SliderProgress",   "NotEnoughCoin",        "Shuffle",
                                   "CoinEarn",         "BoardOpening",         "WhoopDictionaryMaster",
                                   "FinishNextButton", "CorrectWhoop",         "CorrectPop",
                                   "ThemeChange",      "DailyHeaderSlide",     "DailyHeaderPop",
                                   "VictoryUnlock",    "CelebrationStarFade",  "HintSound",
                                   "Reveal",           "PremiumFinishedDrums", "BonusCoinPot1",
                                   "RewardX2Counter",  "WordExplosion",        "Sparkle",
                                   "RewardIntro",      "BravoGreeting",        "BrainAppearance",
                                   "BrainBreak",       "BrainVictory",         "BrainCounter"};
    for (int i = 1; i <= 3; ++i) names.push_back(std::string("BrainCheckpointPop") + std::to_string(i));
    for (int i = 1; i <= 10; ++i) names.push_back(std::string("Blob") + std::to_string(i));
    for (int i = 1; i <= 10; ++i) names.push_back(std::string("Combo") + std::to_string(i));
    return names;
}

struct Levels {
    double peak = 0.0, mean = 0.0, rms = 0.0;
    bool finite = true;
};

Levels Measure(const std::vector<float>& samples) {
    Levels l;
    double sum = 0.0, squares = 0.0;
    for (float s : samples) {
        l.finite = l.finite && std::isfinite(s);
        l.peak = std::max(l.peak, static_cast<double>(std::fabs(s)));
        sum += s;
        squares += static_cast<double>(s) * s;
    }
    l.mean = sum / static_cast<double>(samples.size());
    l.rms = std::sqrt(squares / static_cast<double>(samples.size()));
    return l;
}

// Normalised correlation over the common start: 1 for the same sound, whatever its level.
double Similarity(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? std::fabs(ab) / std::sqrt(aa * bb) : 0.0;
}

// Loudness in 10 ms windows: two clips with the same envelope and a different pitch still differ
// in their samples, so this is the stricter check of "sounds alike".
std::vector<double> Envelope(const std::vector<float>& samples) {
    constexpr size_t kWindow = 441;
    std::vector<double> envelope;
    for (size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        double squares = 0.0;
        for (size_t i = start; i < start + kWindow; ++i) squares += static_cast<double>(samples[i]) * samples[i];
        envelope.push_back(std::sqrt(squares / kWindow));
    }
    return envelope;
}

class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clips = new std::vector<SynthClip>(SoundSynth::RenderAllClips()); }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    static std::vector<SynthClip>* clips;
};
std::vector<SynthClip>* SoundSynthTest::clips = nullptr;

TEST_F(SoundSynthTest, EveryNameTheGamePlaysIsMadeAndInTheDefaultSoundList) {
    std::set<std::string> made;
    for (const SynthClip& clip : *clips) EXPECT_TRUE(made.insert(clip.name).second) << "twice: " << clip.name;
    Core::Audio::AudioManager manager;  // not in a scene: only its default lists are read
    for (const std::string& name : NamesTheGamePlays()) {
        EXPECT_TRUE(made.count(name)) << name << " is not synthesised";
        const auto* sound = manager.FindSound(name);
        ASSERT_NE(sound, nullptr) << name << " is not in the sound list";
        EXPECT_TRUE(made.count(sound->clip)) << name;
        EXPECT_GT(sound->volume, 0.0f);
        EXPECT_LE(sound->volume, 1.0f);
    }
    ASSERT_FALSE(manager.fireworkSounds.empty());
    for (const auto& firework : manager.fireworkSounds) EXPECT_TRUE(made.count(firework.clip)) << firework.name;
    EXPECT_NE(manager.FindSound(Core::Audio::AudioManager::BackgroundMusic), nullptr);
    EXPECT_TRUE(SoundSynth::RenderClip("NoSuchSound").Empty());
}

TEST_F(SoundSynthTest, EveryClipIsShortCleanAndAudible) {
    for (const SynthClip& clip : *clips) {
        SCOPED_TRACE(clip.name);
        const auto* info = SoundSynth::Find(clip.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_NEAR(clip.Seconds(), info->seconds, 1e-3);
        EXPECT_GE(clip.Seconds(), 0.05);
        EXPECT_LE(clip.Seconds(), 1.2);
        const Levels levels = Measure(clip.samples);
        EXPECT_TRUE(levels.finite);
        EXPECT_LT(levels.peak, 0.99) << "clipping";
        EXPECT_GT(levels.peak, 0.5);
        EXPECT_LT(std::fabs(levels.mean), 1e-3) << "DC offset";
        EXPECT_GT(levels.rms, 0.05) << "too quiet";
        // Clicks at the edges: the first and last samples start from and return to silence.
        EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
    }
}

TEST_F(SoundSynthTest, NoTwoClipsSoundAlike) {
    std::vector<std::vector<double>> envelopes;
    for (const SynthClip& clip : *clips) envelopes.push_back(Envelope(clip.samples));
    for (size_t i = 0; i < clips->size(); ++i) {
        for (size_t j = i + 1; j < clips->size(); ++j) {
            const SynthClip& a = (*clips)[i];
            const SynthClip& b = (*clips)[j];
            EXPECT_LT(Similarity(a.samples, b.samples), 0.9) << a.name << " and " << b.name;
            if (a.samples.size() != b.samples.size()) continue;
            // Same length and same loudness curve: they must then differ in pitch or timbre.
            std::vector<float> ea(envelopes[i].begin(), envelopes[i].end()),
                eb(envelopes[j].begin(), envelopes[j].end());
            if (Similarity(ea, eb) > 0.999) {
                EXPECT_LT(Similarity(a.samples, b.samples), 0.5) << a.name << " and " << b.name;
            }
        }
    }
}

TEST_F(SoundSynthTest, ClipsAreTheSameOnEveryRender) {
    for (const char* name : {"Shuffle", "Sparkle", "ThemeChange", "Firework2"}) {
        const SynthClip again = SoundSynth::RenderClip(name);
        const auto it = std::find_if(clips->begin(), clips->end(), [&](const SynthClip& c) { return c.name == name; });
        ASSERT_NE(it, clips->end());
        EXPECT_EQ(again.samples, it->samples) << name;
    }
}

TEST(SoundSynthMusicTest, EachPieceIsADistinctSeamlessStereoLoop) {
    std::vector<SynthClip> pieces;
    for (MusicPiece piece : Core::Audio::kMusicPieces) {
        SynthClip clip = SoundSynth::RenderMusic(piece);
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(clip.name, SoundSynth::MusicName(piece));
        EXPECT_EQ(clip.channels, 2);
        EXPECT_GE(clip.Seconds(), 16.0);
        EXPECT_LE(clip.Seconds(), 40.0);
        const Levels levels = Measure(clip.samples);
        EXPECT_TRUE(levels.finite);
        EXPECT_LT(levels.peak, 0.99);
        EXPECT_LT(std::fabs(levels.mean), 1e-3);
        EXPECT_GT(levels.rms, 0.05);

        // The seam: the step from the last frame to the first is no bigger than the steps the
        // music takes anyway, and the loudness across it changes no more than it does across
        // the loop's other 10 ms boundaries (an unfolded tail would show as a drop there).
        for (size_t c = 0; c < 2; ++c) {
            std::vector<float> channel;
            for (size_t i = c; i < clip.samples.size(); i += 2) channel.push_back(clip.samples[i]);
            std::vector<float> steps;
            for (size_t i = 1; i < channel.size(); ++i) steps.push_back(std::fabs(channel[i] - channel[i - 1]));
            const size_t rank = steps.size() * 999 / 1000;
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(rank), steps.end());
            EXPECT_LE(std::fabs(channel.front() - channel.back()), steps[rank]) << "channel " << c;

            std::vector<float> twice(channel);
            twice.insert(twice.end(), channel.begin(), channel.end());
            std::vector<double> squares(twice.size() + 1, 0.0);
            for (size_t i = 0; i < twice.size(); ++i)
                squares[i + 1] = squares[i] + static_cast<double>(twice[i]) * twice[i];
            constexpr size_t kWindow = 441;
            const auto rmsAround = [&squares](size_t at) {
                const double before = std::sqrt((squares[at] - squares[at - kWindow]) / kWindow);
                const double after = std::sqrt((squares[at + kWindow] - squares[at]) / kWindow);
                return std::fabs(after - before);
            };
            double biggestJump = 0.0;
            for (size_t at = kWindow; at + kWindow < channel.size(); ++at)
                biggestJump = std::max(biggestJump, rmsAround(at));
            EXPECT_LE(rmsAround(channel.size()), biggestJump) << "channel " << c;
        }
        pieces.push_back(std::move(clip));
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_LT(Similarity(pieces[i].samples, pieces[j].samples), 0.5)
                << pieces[i].name << " and " << pieces[j].name;
}

TEST(SoundSynthMusicTest, ACancelledRenderEndsEmpty) {
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(SoundSynth::RenderMusic(MusicPiece::Game2, &cancel).Empty());
}

}  // namespace
