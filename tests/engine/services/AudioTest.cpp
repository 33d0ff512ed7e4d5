#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"

namespace {

using namespace Engine;

std::vector<float> Sine(float hz, float seconds, int rate) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(2.0f * kPi * hz * static_cast<float>(i) / static_cast<float>(rate));
    return samples;
}

// A 16-bit PCM WAV file, as the game's sound files are.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& pcm, uint32_t rate, uint16_t channels) {
    const auto bytes = static_cast<uint32_t>(pcm.size() * 2);
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, channels);
    u32(out, rate);
    u32(out, rate * channels * 2);
    u16(out, static_cast<uint16_t>(channels * 2));
    u16(out, 16);
    out.write("data", 4);
    u32(out, bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// A scratch folder that goes with the test.
struct ScratchDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("vk_audio_test_" + std::to_string(getpid()));
    ScratchDir() { std::filesystem::create_directories(path); }
    ~ScratchDir() { std::filesystem::remove_all(path); }

    SdlAudio::FileFinder Finder() const {
        return [dir = path](std::string_view resource) -> std::optional<std::filesystem::path> {
            auto candidate = dir / (std::string(resource) + ".wav");
            if (std::filesystem::exists(candidate)) return candidate;
            return std::nullopt;
        };
    }
};

// ---- the fade clock ----

// A fade must land in the same place whatever the frame length, and must not overshoot on a long frame.
TEST(VolumeRampTest, EndsTheSameWhateverTheFrameLength) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.3f, 0.5f, 2.0f}) {
        VolumeRamp ramp(0.4f);
        ramp.RampTo(0.1f, 1.0f);
        int finishedSteps = 0;
        float elapsed = 0.0f;
        while (elapsed < 1.5f) {
            finishedSteps += ramp.Step(dt);
            elapsed += dt;
            EXPECT_GE(ramp.Value(), 0.1f - 1e-6f) << "dt " << dt;
            EXPECT_LE(ramp.Value(), 0.4f + 1e-6f) << "dt " << dt;
        }
        EXPECT_FLOAT_EQ(ramp.Value(), 0.1f) << "dt " << dt;
        EXPECT_EQ(finishedSteps, 1) << "dt " << dt;
        EXPECT_FALSE(ramp.IsRamping());
    }
}

TEST(VolumeRampTest, NewFadeStartsFromWhereTheOldOneGot) {
    VolumeRamp ramp(1.0f);
    ramp.RampTo(0.0f, 1.0f);
    ramp.Step(0.25f);
    EXPECT_FLOAT_EQ(ramp.Value(), 0.75f);
    ramp.RampTo(1.0f, 0.5f);
    ramp.Step(0.25f);
    EXPECT_FLOAT_EQ(ramp.Value(), 0.875f);
    ramp.RampTo(0.2f, 0.0f);  // no time: jumps
    EXPECT_FLOAT_EQ(ramp.Value(), 0.2f);
    EXPECT_FALSE(ramp.Step(0.1f));
}

// ---- pitch ----

TEST(PitchTest, QuantisesToHundredthsWithinThePlayableRange) {
    struct Case {
        float pitch;
        float expected;
    };
    for (Case c : std::vector<Case>{{1.0f, 1.0f},
                                    {1.004f, 1.0f},
                                    {1.237f, 1.24f},
                                    {0.1f, 0.25f},
                                    {9.0f, 4.0f},
                                    {0.0f, 1.0f},
                                    {-2.0f, 1.0f},
                                    {NAN, 1.0f},
                                    {INFINITY, 1.0f}})
        EXPECT_FLOAT_EQ(QuantisePitch(c.pitch), c.expected) << "pitch " << c.pitch;
}

TEST(PitchTest, ResamplingKeepsChannelsApartAndScalesTheLength) {
    // Left rises by 100 a frame, right falls by 100: any channel mix-up or off-by-one shows.
    std::vector<int16_t> stereo;
    for (int f = 0; f < 100; ++f) {
        stereo.push_back(static_cast<int16_t>(f * 100));
        stereo.push_back(static_cast<int16_t>(-f * 100));
    }
    auto same = ResampleInterleaved(stereo, 2, 1.0);
    EXPECT_EQ(same, stereo);

    auto up = ResampleInterleaved(stereo, 2, 2.0);  // an octave up: every other frame
    ASSERT_EQ(up.size(), 100u);
    EXPECT_EQ(up[2 * 10], 2000);
    EXPECT_EQ(up[2 * 10 + 1], -2000);

    auto down = ResampleInterleaved(stereo, 2, 0.5);  // an octave down: halfway frames in between
    ASSERT_EQ(down.size(), 400u);
    EXPECT_EQ(down[2 * 21], 1050);
    EXPECT_EQ(down[2 * 21 + 1], -1050);
    EXPECT_EQ(down[down.size() - 2], 9900);  // the tail holds the last frame, never reads past it

    EXPECT_EQ(ResampleInterleaved(std::vector<int16_t>(300, 1), 1, 1.0 / 3.0).size(), 900u);
    EXPECT_TRUE(ResampleInterleaved({}, 2, 1.5).empty());
    EXPECT_TRUE(ResampleInterleaved(stereo, 2, 0.0).empty());
}

// ---- the null service ----

TEST(NullAudioServiceTest, RecordsWhatWouldPlay) {
    NullAudioService audio;
    VoiceId click = audio.PlayClip("ButtonClick");
    VoiceId blob = audio.PlayClip("Blob3", 0.6f, 1.2345f);
    audio.PlayClip("ButtonClick", 7.0f);  // volumes are kept to 0..1
    EXPECT_EQ(audio.PlayClip("", 1.0f), kNoVoice);

    ASSERT_EQ(audio.PlayedClips().size(), 3u);
    EXPECT_NE(click, blob);
    EXPECT_EQ(audio.PlayedClips()[1].name, "Blob3");
    EXPECT_FLOAT_EQ(audio.PlayedClips()[1].volume, 0.6f);
    EXPECT_FLOAT_EQ(audio.PlayedClips()[1].pitch, 1.23f);
    EXPECT_EQ(audio.PlayedClips()[1].voice, blob);
    EXPECT_FLOAT_EQ(audio.PlayedClips()[2].volume, 1.0f);
    EXPECT_EQ(audio.PlayCount("ButtonClick"), 2);

    audio.PlayMusic("MusicMenu", 0.4f, true);
    audio.PlayMusic("MusicGame1", 0.4f, false);
    ASSERT_EQ(audio.PlayedMusicPieces().size(), 2u);
    EXPECT_EQ(audio.CurrentMusic(), "MusicGame1");
    EXPECT_FALSE(audio.IsMusicLooping());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
}

TEST(NullAudioServiceTest, MusicFadesAndStopsOnTheFrameClock) {
    NullAudioService audio;
    audio.PlayMusic("MusicGame2", 0.4f);
    audio.FadeMusicTo(0.1f, 1.0f);
    audio.Update(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.25f);
    audio.Update(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.1f);

    audio.StopMusic(0.5f);
    audio.Update(0.25f);
    EXPECT_EQ(audio.CurrentMusic(), "MusicGame2");  // still fading out
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.05f);
    audio.Update(0.25f);
    EXPECT_EQ(audio.CurrentMusic(), "");

    // Fading back in while a stop is fading cancels the stop.
    audio.PlayMusic("MusicMenu", 0.4f);
    audio.StopMusic(1.0f);
    audio.Update(0.5f);
    audio.FadeMusicTo(0.4f, 0.5f);
    audio.Update(1.0f);
    EXPECT_EQ(audio.CurrentMusic(), "MusicMenu");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);

    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    audio.StopMusic();
    EXPECT_EQ(audio.CurrentMusic(), "");
    EXPECT_FALSE(audio.IsMusicPaused());
}

TEST(NullAudioServiceTest, VoicesFadeOutAndRegisteredClipsEndOnTime) {
    NullAudioService audio;
    VoiceId greeting = audio.PlayClip("BravoGreeting", 0.3f);
    audio.StopVoice(greeting, 1.0f);
    audio.Update(0.5f);
    EXPECT_TRUE(audio.IsVoicePlaying(greeting));
    EXPECT_FLOAT_EQ(audio.VoiceVolume(greeting), 0.15f);
    audio.Update(0.5f);
    EXPECT_FALSE(audio.IsVoicePlaying(greeting));

    auto half = Sine(440.0f, 0.5f, 22050);
    ASSERT_TRUE(audio.RegisterClip("Sparkle", half, 22050));
    EXPECT_FALSE(audio.RegisterClip("Bad", half, 0));
    VoiceId slow = audio.PlayClip("Sparkle", 1.0f, 0.5f);  // twice as long: one second
    VoiceId fast = audio.PlayClip("Sparkle", 1.0f, 2.0f);  // a quarter second
    audio.Update(0.3f);
    EXPECT_FALSE(audio.IsVoicePlaying(fast));
    EXPECT_TRUE(audio.IsVoicePlaying(slow));
    audio.Update(0.75f);
    EXPECT_FALSE(audio.IsVoicePlaying(slow));
}

TEST(ServiceAccessTest, FallbacksAnswerUntilSomethingIsInstalled) {
    IAudioService& fallback = AudioService::Instance();
    auto* installed = AudioService::Install(std::make_unique<NullAudioService>());
    EXPECT_EQ(&AudioService::Instance(), installed);
    AudioService::Instance().PlayClip("CoinEarn");
    EXPECT_EQ(installed->PlayCount("CoinEarn"), 1);
    AudioService::Install(nullptr);
    EXPECT_EQ(&AudioService::Instance(), &fallback);

    auto* haptics = HapticsService::Install(std::make_unique<CountingHaptics>());
    for (int i = 0; i < 9; ++i) HapticsService::Instance().Pulse(HapticPulse::Selection);
    HapticsService::Instance().Pulse(HapticPulse::Light);
    EXPECT_EQ(haptics->Count(HapticPulse::Selection), 9);
    EXPECT_EQ(haptics->Count(HapticPulse::Light), 1);
    EXPECT_EQ(haptics->Count(HapticPulse::Heavy), 0);
    EXPECT_EQ(haptics->Total(), 10);
    HapticsService::Install(nullptr);
    EXPECT_NE(&HapticsService::Instance(), haptics);
}

// ---- SDL_mixer ----

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest sets the dummy driver; a bare run of the binary must not need a sound card either.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

TEST_F(SdlAudioTest, PlaysSynthesisedClipsWithPitchAndLoopsMusicOnTheDummyDevice) {
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());

    auto tone = Sine(660.0f, 0.2f, 22050);
    ASSERT_TRUE(audio.RegisterClip("Blob1", tone, 22050));
    ASSERT_TRUE(audio.RegisterClip("Loop", Sine(220.0f, 0.5f, 44100), 44100));
    EXPECT_TRUE(audio.HasClip("Blob1"));
    EXPECT_EQ(audio.PlayClip("NoSuchClip"), kNoVoice);

    VoiceId plain = audio.PlayClip("Blob1", 0.8f);
    VoiceId high = audio.PlayClip("Blob1", 0.8f, 1.5f);
    VoiceId sameHigh = audio.PlayClip("Blob1", 0.8f, 1.504f);  // same hundredth: same cached copy
    EXPECT_NE(plain, kNoVoice);
    EXPECT_NE(high, kNoVoice);
    EXPECT_NE(sameHigh, high);
    EXPECT_EQ(audio.ResampledChunkCount(), 1u);
    audio.PlayClip("Blob1", 0.8f, 0.7f);
    EXPECT_EQ(audio.ResampledChunkCount(), 2u);

    audio.StopVoice(high);
    EXPECT_FALSE(audio.IsVoicePlaying(high));

    ASSERT_TRUE(audio.PlayMusic("Loop", 0.4f, true));
    EXPECT_FALSE(audio.PlayMusic("NoSuchPiece", 0.4f));
    EXPECT_EQ(audio.CurrentMusic(), "Loop");
    audio.FadeMusicTo(0.1f, 1.0f);
    for (int i = 0; i < 50; ++i) audio.Update(0.02f);
    EXPECT_NEAR(audio.MusicVolume(), 0.1f, 1e-5f);
    EXPECT_EQ(audio.CurrentMusic(), "Loop");  // looping: still on after the fade

    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    audio.ResumeMusic();
    audio.SetMasterVolume(0.5f);
    audio.StopMusic(0.2f);
    for (int i = 0; i < 10; ++i) audio.Update(0.02f);
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(SdlAudioTest, LoadsAWaveFileInTheDeviceFormat) {
    ScratchDir dir;
    std::vector<int16_t> pcm(2205);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 50) * 400);
    WriteWav(dir.path / "Click.wav", pcm, 22050, 1);

    SdlAudio audio(dir.Finder());
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_TRUE(audio.LoadClip("ButtonClick", "Click"));
    EXPECT_FALSE(audio.LoadClip("Missing", "NotThere"));
    EXPECT_FALSE(audio.LoadClipFile("Broken", dir.path / "nothing.ogg"));
    EXPECT_TRUE(audio.HasClip("ButtonClick"));
    EXPECT_FALSE(audio.HasClip("Missing"));
    EXPECT_NE(audio.PlayClip("ButtonClick", 1.0f, 0.9f), kNoVoice);

    // A clip let go stops its voice and plays no more.
    const VoiceId voice = audio.PlayClip("ButtonClick");
    audio.UnloadClip("ButtonClick");
    EXPECT_FALSE(audio.IsVoicePlaying(voice));
    EXPECT_FALSE(audio.HasClip("ButtonClick"));
    EXPECT_EQ(audio.PlayClip("ButtonClick"), kNoVoice);
    audio.UnloadClip("NeverThere");
}

// Music files play from disk through the mixer's music stream: they loop until stopped, fade on
// the frame clock, pause and resume, and a piece that does not loop ends by itself. A clip asked
// for as music takes over from a stream and the other way round.
TEST_F(SdlAudioTest, StreamsMusicFilesThatLoopFadePauseAndEnd) {
    ScratchDir dir;
    constexpr uint32_t kRate = 44100;
    std::vector<int16_t> tune(2 * kRate / 10);  // 0.1 s of stereo
    for (size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<int16_t>(8000 * std::sin(0.05 * double(i / 2)));
    WriteWav(dir.path / "Music/Tune.wav", tune, kRate, 2);
    {
        std::ofstream broken(dir.path / "Music/Broken.wav", std::ios::binary);
        broken << "RIFF but nothing a decoder can read";
    }

    SdlAudio audio(dir.Finder());
    ASSERT_TRUE(audio.HasDevice());
    std::string error;
    EXPECT_FALSE(audio.LoadMusic("Gone", "Music/Gone", &error));
    EXPECT_NE(error.find("Music/Gone"), std::string::npos) << error;
    EXPECT_FALSE(audio.LoadMusic("Broken", "Music/Broken", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    ASSERT_TRUE(audio.LoadMusic("Tune", "Music/Tune", &error)) << error;
    EXPECT_FALSE(audio.PlayMusic("Gone", 0.4f));
    EXPECT_FALSE(audio.HasClip("Tune")) << "a streamed piece is no clip held in memory";

    ASSERT_TRUE(audio.PlayMusic("Tune", 0.4f, true));
    EXPECT_TRUE(audio.IsMusicStreamed());
    EXPECT_EQ(audio.CurrentMusic(), "Tune");
    audio.FadeMusicTo(0.1f, 1.0f);
    audio.Update(0.5f);
    EXPECT_NEAR(audio.MusicVolume(), 0.25f, 1e-5f);
    audio.SetMasterVolume(0.5f);
    audio.Update(0.5f);
    EXPECT_NEAR(audio.MusicVolume(), 0.1f, 1e-5f);

    // Several times its length later it is still on: it loops.
    const auto steadyFor = [&audio](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            audio.Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    steadyFor(0.4);
    EXPECT_EQ(audio.CurrentMusic(), "Tune");
    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    steadyFor(0.2);
    EXPECT_EQ(audio.CurrentMusic(), "Tune") << "a paused piece stays on";
    audio.ResumeMusic();
    EXPECT_FALSE(audio.IsMusicPaused());

    // Played once, it comes to its end.
    ASSERT_TRUE(audio.PlayMusic("Tune", 0.4f, false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!audio.CurrentMusic().empty() && std::chrono::steady_clock::now() < deadline) {
        audio.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(audio.CurrentMusic(), "");

    // A registered clip as music, then the stream again.
    ASSERT_TRUE(audio.RegisterClip("Made", Sine(220.0f, 0.5f, 44100), 44100));
    ASSERT_TRUE(audio.PlayMusic("Tune", 0.4f, true));
    ASSERT_TRUE(audio.PlayMusic("Made", 0.4f, true));
    EXPECT_FALSE(audio.IsMusicStreamed());
    EXPECT_EQ(audio.CurrentMusic(), "Made");
    audio.UnloadClip("Made");
    EXPECT_EQ(audio.CurrentMusic(), "") << "the music goes with its clip";
    ASSERT_TRUE(audio.PlayMusic("Tune", 0.4f, true));
    EXPECT_TRUE(audio.IsMusicStreamed());
    audio.StopMusic(0.2f);
    for (int i = 0; i < 10; ++i) audio.Update(0.02f);
    EXPECT_EQ(audio.CurrentMusic(), "");
    EXPECT_FALSE(audio.IsMusicStreamed());
}

TEST_F(SdlAudioTest, WithoutADeviceItSaysSoOnceAndKeepsTheBooks) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    {
        // A second service while the first holds the device stays silent, like one with no device at all.
        SdlAudio first;
        ASSERT_TRUE(first.HasDevice());
        SdlAudio second;
        EXPECT_FALSE(second.HasDevice());
        ASSERT_TRUE(second.RegisterClip("Reveal", Sine(500.0f, 0.1f, 22050), 22050));
        EXPECT_NE(second.PlayClip("Reveal", 0.5f, 1.3f), kNoVoice);
        second.PlayMusic("Menu", 0.4f);
        second.FadeMusicTo(0.0f, 0.5f);
        second.Update(0.25f);
        EXPECT_FLOAT_EQ(second.MusicVolume(), 0.2f);
    }
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("without sound"), std::string::npos);

    // Once the first is gone the device is free again.
    SdlAudio again;
    EXPECT_TRUE(again.HasDevice());
}

}  // namespace
