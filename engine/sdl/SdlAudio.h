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
// (clip, pitch to the hundredth) is resampled once and cached. Music is a clip looping on a
// channel of its own, so registered (synthesised) pieces work as music too.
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

    VoiceId PlayClip(std::string_view name, float volume = 1.0f, float pitch = 1.0f) override;
    void FadeVoiceTo(VoiceId voice, float volume, float seconds) override;
    void StopVoice(VoiceId voice, float fadeSeconds = 0.0f) override;
    bool IsVoicePlaying(VoiceId voice) const override;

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

private:
    struct Device;
    FileFinder finder;
    std::unique_ptr<Device> device;            // set while a device is open
    std::unique_ptr<NullAudioService> silent;  // set when there is none
};

}  // namespace Engine
