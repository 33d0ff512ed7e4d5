#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

#ifdef VK_MUSIC_OGG
#include <vorbis/vorbisfile.h>
#endif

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

#ifdef VK_MUSIC_OGG
constexpr const char* kMusicExtension = ".ogg";
#else
constexpr const char* kMusicExtension = ".wav";
#endif

struct Pcm {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

// The piece as a player hears it: the file decoded the way the mixer decodes it.
std::optional<Pcm> ReadMusic(const std::filesystem::path& file) {
#ifdef VK_MUSIC_OGG
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
    Pcm pcm;
    const vorbis_info* info = ov_info(&vf, -1);
    pcm.channels = info->channels;
    pcm.rate = info->rate;
    pcm.samples.reserve(static_cast<size_t>(ov_pcm_total(&vf, -1)) * static_cast<size_t>(pcm.channels));
    for (;;) {
        float** channels = nullptr;
        int section = 0;
        const long frames = ov_read_float(&vf, &channels, 4096, &section);
        if (frames < 0) {
            ov_clear(&vf);
            return std::nullopt;
        }
        if (frames == 0) break;
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(channels[c][i]);
    }
    ov_clear(&vf);
    return pcm;
#else
    const std::optional<Wav> wav = ReadWav(file);
    if (!wav || wav->format != 1 || wav->bits != 16) return std::nullopt;
    Pcm pcm;
    pcm.channels = wav->channels;
    pcm.rate = wav->rate;
    for (int16_t v : wav->samples) pcm.samples.push_back(static_cast<float>(v) / 32768.0f);
    return pcm;
#endif
}

// Every piece has its file, in the format the mixer streams, and the game's own loader finds it
// where it looks (the resources folder beside the executable).
TEST(MusicFilesTest, EveryPieceHasAStreamableFileWhereTheGameLooks) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::SdlAudio audio;
    for (MusicPiece piece : Core::Audio::kMusicPieces) {
        const std::string name(SoundSynth::MusicName(piece));
        SCOPED_TRACE(name);
        const std::optional<Pcm> pcm = ReadMusic(MusicDir() / (name + kMusicExtension));
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, 2);
        EXPECT_EQ(pcm->rate, SoundSynth::kSampleRate);
        const double seconds = static_cast<double>(pcm->samples.size()) / 2.0 / static_cast<double>(pcm->rate);
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 40.0);

        std::string error;
        EXPECT_TRUE(audio.LoadMusic(name, std::string(Core::Audio::AudioManager::MusicFolder) + "/" + name, &error))
            << error;
    }
}

// The file is the synthesiser's piece: the same length to the sample (so the loop the synthesiser
// folds stays seamless), and as loud as it moment by moment. A WAV file must match to the 16-bit
// step; the compressed file is lossy, so its loudness is compared in short windows instead.
TEST(MusicFilesTest, AFileHoldsThePieceTheSynthesiserMakes) {
    const MusicPiece piece = MusicPiece::Game2;  // the quickest to make
    const Core::Audio::SynthClip clip = SoundSynth::RenderMusic(piece);
    const std::optional<Pcm> pcm =
        ReadMusic(MusicDir() / (std::string(SoundSynth::MusicName(piece)) + kMusicExtension));
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->samples.size(), clip.samples.size());

    constexpr size_t kWindow = 2 * 2205;  // 50 ms of stereo
    size_t louderOrQuieter = 0, windows = 0;
    double worstDb = 0, signal = 0, noise = 0;
    for (size_t at = 0; at + kWindow <= clip.samples.size(); at += kWindow) {
        double made = 0, heard = 0;
        for (size_t i = at; i < at + kWindow; ++i) {
            made += static_cast<double>(clip.samples[i]) * clip.samples[i];
            heard += static_cast<double>(pcm->samples[i]) * pcm->samples[i];
            const double d = static_cast<double>(pcm->samples[i]) - clip.samples[i];
            signal += static_cast<double>(clip.samples[i]) * clip.samples[i];
            noise += d * d;
        }
        if (made / kWindow < 1e-6) continue;  // near silence: nothing to hear either way
        ++windows;
        const double db = 10.0 * std::log10((heard + 1e-12) / made);
        worstDb = std::max(worstDb, std::fabs(db));
        if (std::fabs(db) > 1.0) ++louderOrQuieter;
    }
    EXPECT_GT(windows, 100u);
    EXPECT_EQ(louderOrQuieter, 0u) << "largest loudness difference " << worstDb << " dB";
#ifndef VK_MUSIC_OGG
    EXPECT_LT(noise, signal * 1e-7) << "a WAV file is the piece to the 16-bit step";
#else
    EXPECT_LT(noise, signal * 0.1) << "the encoder keeps the waveform, not only its loudness";
#endif
    // Not silence that happens to match: the piece is there.
    EXPECT_GT(*std::max_element(pcm->samples.begin(), pcm->samples.end()), 0.5f);
}

}  // namespace
