#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/Pcm16.h"
#include "core/audio/SoundSynth.h"
#include "engine/sdl/SdlAudio.h"

namespace {

using Core::Audio::MusicPiece;
using Core::Audio::SoundSynth;

// The music files the build makes, in the assets folder next to the game.
std::filesystem::path MusicDir() {
    return std::filesystem::path(VK_VOKARIN_EXE).parent_path() / "assets" /
           std::string(Core::Audio::AudioManager::MusicFolder);
}

struct Wav {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

uint32_t Le(const std::vector<char>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

// Walks the RIFF chunks the way any reader must: "fmt " and "data" wherever they are.
std::optional<Wav> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return std::nullopt;
    Wav wav;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le(bytes, at + 4, 4);
        if (at + 8 + size > bytes.size()) return std::nullopt;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            wav.format = static_cast<uint16_t>(Le(bytes, at + 8, 2));
            wav.channels = static_cast<uint16_t>(Le(bytes, at + 10, 2));
            wav.rate = Le(bytes, at + 12, 4);
            wav.bits = static_cast<uint16_t>(Le(bytes, at + 22, 2));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(Le(bytes, at + 8 + 2 * i, 2));
            haveData = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!haveData) return std::nullopt;
    return wav;
}

// Every piece has its file, in the format the mixer streams, and the game's own loader finds it
// where it looks (the resources folder beside the executable).
TEST(MusicFilesTest, EveryPieceHasAStreamableFileWhereTheGameLooks) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::SdlAudio audio;
    for (MusicPiece piece : Core::Audio::kMusicPieces) {
        const std::string name(SoundSynth::MusicName(piece));
        SCOPED_TRACE(name);
        const std::optional<Wav> wav = ReadWav(MusicDir() / (name + ".wav"));
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->format, 1);  // PCM
        EXPECT_EQ(wav->bits, 16);
        EXPECT_EQ(wav->channels, 2);
        EXPECT_EQ(wav->rate, static_cast<uint32_t>(SoundSynth::kSampleRate));
        const double seconds = static_cast<double>(wav->samples.size()) / 2.0 / wav->rate;
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 40.0);

        std::string error;
        EXPECT_TRUE(audio.LoadMusic(name, std::string(Core::Audio::AudioManager::MusicFolder) + "/" + name, &error))
            << error;
    }
}

// The file is the synthesiser's piece sample for sample (up to the 16-bit rounding), so a game
// that had to make a piece itself sounds no different from one playing the file, and the loop
// seam the synthesiser folds stays seamless.
TEST(MusicFilesTest, AFileHoldsExactlyThePieceTheSynthesiserMakes) {
    const MusicPiece piece = MusicPiece::Game2;  // the quickest to make
    const Core::Audio::SynthClip clip = SoundSynth::RenderMusic(piece);
    const std::optional<Wav> wav = ReadWav(MusicDir() / (std::string(SoundSynth::MusicName(piece)) + ".wav"));
    ASSERT_TRUE(wav);
    ASSERT_EQ(wav->samples.size(), clip.samples.size());
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const int difference = std::abs(static_cast<int>(wav->samples[i]) - Core::Audio::ToPcm16(clip.samples[i]));
        worst = std::max(worst, difference);
        if (difference > 1) ++off;
    }
    EXPECT_EQ(off, 0u) << "largest difference " << worst << " steps";
    // Not silence that happens to match: the piece is there.
    EXPECT_GT(*std::max_element(wav->samples.begin(), wav->samples.end()), 16000);
}

}  // namespace
