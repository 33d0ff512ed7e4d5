// soundgen: renders every clip and music piece the game synthesises and writes them as 16-bit WAV
// files, one per sound, named after the sound; with --ogg the music pieces are written as Ogg
// Vorbis instead. The build runs it for the music pieces, which the game streams from those files.
//
//   soundgen OUT_DIR [--only NAME]... [--ogg] [--quiet]
//
// Prints one line per file: name, seconds, peak, RMS, DC offset and render time, then the totals
// (nothing with --quiet). Exits 0 on success and 2 with one line on stderr on any error; a file is
// written under a temporary name and renamed when complete, so none is ever left half written.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/Pcm16.h"
#include "core/audio/SoundSynth.h"
#include "tools/common/ToolOptions.h"
#ifdef VK_SOUNDGEN_OGG
#include "tools/soundgen/OggWriter.h"
#endif

namespace {

using Core::Audio::SoundSynth;
using Core::Audio::SynthClip;
using Clock = std::chrono::steady_clock;

// Vorbis quality for the music (about 160 kbit/s for these pieces): no audible loss, a tenth the
// size of 16-bit WAV.
constexpr float kMusicOggQuality = 0.5f;

void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWavData(const std::filesystem::path& path, const SynthClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const auto channels = static_cast<uint32_t>(clip.channels);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (float s : clip.samples) PutLe(out, static_cast<uint16_t>(Core::Audio::ToPcm16(s)), 2);
    out.close();
    return static_cast<bool>(out);
}

bool WriteWav(const std::filesystem::path& path, const SynthClip& clip) {
    std::filesystem::path partial = path;
    partial += ".partial";
    std::error_code error;
    if (WriteWavData(partial, clip)) {
        std::filesystem::rename(partial, path, error);
        if (!error) return true;
    }
    std::filesystem::remove(partial, error);
    return false;
}

struct Stats {
    double peak = 0, rms = 0, mean = 0;
};

Stats Measure(const SynthClip& clip) {
    Stats s;
    double sum = 0, squares = 0;
    for (float v : clip.samples) {
        s.peak = std::max(s.peak, static_cast<double>(std::fabs(v)));
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const auto n = static_cast<double>(std::max<size_t>(1, clip.samples.size()));
    s.mean = sum / n;
    s.rms = std::sqrt(squares / n);
    return s;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "soundgen: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> only;
    std::vector<std::string> plain;
    bool quiet = false;
    bool ogg = false;
    const char* usage = "usage: soundgen OUT_DIR [--only NAME]... [--ogg] [--quiet]";
    try {
        if (!Tools::ToolOptions()
                 .Repeated("--only", &only)
                 .Switch("--ogg", &ogg)
                 .Switch("--quiet", &quiet)
                 .Plain(&plain)
                 .Parse(argc, argv)) {
            std::printf("%s\n", usage);
            return 0;
        }
    } catch (const Tools::ToolOptionError& e) {
        return Fail(std::string(e.what()) + "; " + usage);
    }
    if (plain.size() != 1) return Fail(usage);
#ifndef VK_SOUNDGEN_OGG
    if (ogg) return Fail("--ogg: this soundgen was built without the Ogg Vorbis encoder (libvorbis-dev)");
#endif
    for (const std::string& name : only) {
        const bool isPiece = std::any_of(std::begin(Core::Audio::kMusicPieces), std::end(Core::Audio::kMusicPieces),
                                         [&name](auto piece) { return SoundSynth::MusicName(piece) == name; });
        if (!isPiece && !SoundSynth::Find(name)) return Fail("no sound or music piece is named " + name);
    }
    const std::filesystem::path outDir = plain.front();
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) return Fail("cannot create " + outDir.string() + ": " + error.message());
    auto wanted = [&only](std::string_view name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };

    double clipMs = 0, musicMs = 0;
    int written = 0;
    auto emit = [&](const SynthClip& clip, double ms, std::string_view character, bool isMusic) -> bool {
        if (isMusic && ogg) {
#ifdef VK_SOUNDGEN_OGG
            std::string why;
            if (!Tools::WriteOggVorbis(outDir / (clip.name + ".ogg"), clip, kMusicOggQuality, &why)) {
                std::fprintf(stderr, "soundgen: %s\n", why.c_str());
                return false;
            }
#endif
        } else if (!WriteWav(outDir / (clip.name + ".wav"), clip)) {
            return false;
        }
        ++written;
        if (quiet) return true;
        const Stats s = Measure(clip);
        std::printf("%-22s %6.3f s  peak %.3f  rms %.4f  dc %+.6f  %6.1f ms  %.*s\n", clip.name.c_str(), clip.Seconds(),
                    s.peak, s.rms, s.mean, ms, static_cast<int>(character.size()), character.data());
        return true;
    };

    for (const auto* list : {&SoundSynth::Catalogue(), &SoundSynth::FireworkCatalogue()}) {
        for (const auto& info : *list) {
            if (!wanted(info.name)) continue;
            const auto start = Clock::now();
            SynthClip clip = SoundSynth::RenderClip(info.name);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            clipMs += ms;
            if (!emit(clip, ms, info.character, false)) return Fail("cannot write " + clip.name);
        }
    }
    for (auto piece : Core::Audio::kMusicPieces) {
        if (!wanted(SoundSynth::MusicName(piece))) continue;
        const auto start = Clock::now();
        SynthClip clip = SoundSynth::RenderMusic(piece);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        musicMs += ms;
        if (!emit(clip, ms, SoundSynth::MusicCharacter(piece), true)) return Fail("cannot write " + clip.name);
    }
    if (quiet) return 0;
    std::printf("%d files in %s; clips %.1f ms, music %.1f ms, total %.1f ms\n", written, outDir.string().c_str(),
                clipMs, musicMs, clipMs + musicMs);
    return 0;
}
