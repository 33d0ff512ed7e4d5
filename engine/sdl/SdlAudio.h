#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Audio.h"

namespace Engine {

// Sound through SDL_mixer: 44100 Hz stereo, 16-bit. Every clip is kept decoded in the device's
// format so a pitched copy can be made by resampling (SDL_mixer has no pitch control); each
// (clip, pitch to the hundredth) is resampled once and cached. Music opened with LoadMusic is
// streamed from its file by SDL_mixer's music player, so a long piece never sits in memory whole;
// a piece that is only a clip (one made in code) loops on a channel of its own instead.
//
// Without a sound device (or with SDL_mixer failing to open) it logs one line and goes on silently,
// keeping the same books a NullAudioService keeps. Only one can hold the device at a time; a second
// one made while the first lives stays silent.
class SdlAudio final : public IAudioService {
public:
    // Finds a clip's file from its resource path (no extension). By default: the current runtime's
    // resources (or the game's resources when it has none), ".ogg" before ".wav".
    using FileFinder = std::function<std::optional<std::filesystem::path>(std::string_view resourcePath)>;

    explicit SdlAudio(FileFinder finder = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when a device is open and sound is really heard.
    bool HasDevice() const;
    // A clip straight from a file (any format SDL_mixer decodes).
    bool LoadClipFile(std::string_view name, const std::filesystem::path& file);
    // How many pitched copies are cached over all clips.
    size_t ResampledChunkCount() const;

    bool LoadClip(std::string_view name, std::string_view resourcePath) override;
    bool RegisterClip(std::string_view name, std::span<const float> samples, int sampleRate, int channels = 1) override;
    bool RegisterClip(std::string_view name, std::span<const int16_t> samples, int sampleRate,
                      int channels = 1) override;
    bool HasClip(std::string_view name) const override;
    void UnloadClip(std::string_view name) override;

    VoiceId PlayClip(std::string_view name, float volume = 1.0f, float pitch = 1.0f) override;
    void FadeVoiceTo(VoiceId voice, float volume, float seconds) override;
    void StopVoice(VoiceId voice, float fadeSeconds = 0.0f) override;
    bool IsVoicePlaying(VoiceId voice) const override;

    bool LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) override;
    bool PlayMusic(std::string_view name, float volume, bool loop = true) override;
    void FadeMusicTo(float volume, float seconds) override;
    void StopMusic(float fadeSeconds = 0.0f) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    float MusicVolume() const override;
    const std::string& CurrentMusic() const override;
    bool IsMusicPaused() const override;

    void SetMasterVolume(float volume) override;
    float MasterVolume() const override;

    void Update(float dt) override;
    // Without a device nothing is heard, so nothing need be made to be heard.
    bool IsAudible() const override { return device != nullptr; }
    // True while the piece on is streamed from a file rather than played from a clip.
    bool IsMusicStreamed() const;

private:
    struct Device;
    std::optional<std::filesystem::path> FindFile(std::string_view resourcePath) const;
    FileFinder finder;
    std::unique_ptr<Device> device;            // set while a device is open
    std::unique_ptr<NullAudioService> silent;  // set when there is none
};

}  // namespace Engine
