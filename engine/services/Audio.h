#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A sound being played; 0 is "no voice" (unknown clip, no free channel).
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// A volume that moves linearly to a target over a time, stepped by the frame clock. Fades are
// ordinary frame work, not a timer of their own, so headless runs and tests own their timing.
class VolumeRamp {
public:
    explicit VolumeRamp(float value = 1.0f) : value(value), start(value), target(value) {}

    // Jumps there and drops any fade in progress.
    void Set(float v);
    // Fades from the current value; seconds <= 0 jumps. A new fade replaces the running one.
    void RampTo(float targetValue, float seconds);
    // True on the step that reaches the target of a fade (once per fade).
    bool Step(float dt);

    float Value() const { return value; }
    float Target() const { return target; }
    bool IsRamping() const { return ramping; }

private:
    float value;
    float start;
    float target;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool ramping = false;
};

// Sound clips by name, short sounds on voices of their own and one music piece at a time.
// Volumes are 0..1 and are scaled by the master volume.
class IAudioService {
public:
    virtual ~IAudioService() = default;

    // ---- clips ----
    // Reads the clip from the resources: resourcePath without extension, ".ogg" or ".wav".
    virtual bool LoadClip(std::string_view name, std::string_view resourcePath) = 0;
    // Sounds the game makes in code. Samples are interleaved when channels is 2; floats are in
    // -1..1. A name registered again replaces the old clip.
    virtual bool RegisterClip(std::string_view name, std::span<const float> samples, int sampleRate,
                              int channels = 1) = 0;
    virtual bool RegisterClip(std::string_view name, std::span<const int16_t> samples, int sampleRate,
                              int channels = 1) = 0;
    virtual bool HasClip(std::string_view name) const = 0;
    // Frees a clip nobody needs any more (a voice playing it stops). Unknown names are ignored.
    virtual void UnloadClip(std::string_view name) = 0;

    // ---- sounds ----
    // pitch 1 plays the clip as made; 2 is an octave up and half as long. Pitches are kept to
    // 0.25..4 and rounded to hundredths.
    virtual VoiceId PlayClip(std::string_view name, float volume = 1.0f, float pitch = 1.0f) = 0;
    virtual void FadeVoiceTo(VoiceId voice, float volume, float seconds) = 0;
    // With a fade the voice goes quiet over fadeSeconds and stops then.
    virtual void StopVoice(VoiceId voice, float fadeSeconds = 0.0f) = 0;
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;

    // ---- music ----
    // Opens a music file from the resources (resourcePath without extension, ".ogg" or ".wav") to
    // be played under name by PlayMusic, read from disk a little at a time rather than held whole.
    // False when there is no such file or it cannot be read; *error then says why.
    virtual bool LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) = 0;
    // Starts the piece (a loaded music file, else a clip of that name) from its beginning in place of whatever music
    // was on. False for an unknown clip.
    virtual bool PlayMusic(std::string_view name, float volume, bool loop = true) = 0;
    virtual void FadeMusicTo(float volume, float seconds) = 0;
    virtual void StopMusic(float fadeSeconds = 0.0f) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // The music's own volume (before the master volume), as faded so far.
    virtual float MusicVolume() const = 0;
    // Name of the piece on, paused or not; empty when no music is on.
    virtual const std::string& CurrentMusic() const = 0;
    virtual bool IsMusicPaused() const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;

    // Steps fades and retires finished voices; the frame loop calls it once a frame.
    virtual void Update(float dt) = 0;
    // False for a service that only records what it is asked: nobody hears the samples, so
    // nothing needs to make them.
    virtual bool IsAudible() const { return true; }
};

// No sound at all: keeps the books so tests can see what would have played. Every clip name plays,
// loaded or not, since there is no data that could be missing; a registered clip's voice ends when
// its length has passed in Update time, other voices live until stopped. Tests derive from it for a
// service whose files go missing.
class NullAudioService : public IAudioService {
public:
    struct PlayedClip {
        std::string name;
        float volume = 1.0f;
        float pitch = 1.0f;
        VoiceId voice = kNoVoice;
    };
    struct PlayedMusic {
        std::string name;
        float volume = 1.0f;
        bool loop = true;
    };
    // The oldest records go once this many have piled up, so a long headless run stays small.
    static constexpr size_t kMaxRecords = 4096;
    // Like a real mixer's channel count: starting one more voice retires the oldest.
    static constexpr size_t kMaxVoices = 32;

    bool IsAudible() const override { return false; }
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

    // Every name loads: there is no file that could be missing.
    bool LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) override;
    bool PlayMusic(std::string_view name, float volume, bool loop = true) override;
    void FadeMusicTo(float volume, float seconds) override;
    void StopMusic(float fadeSeconds = 0.0f) override;
    void PauseMusic() override { musicPaused = !currentMusic.empty(); }
    void ResumeMusic() override { musicPaused = false; }
    float MusicVolume() const override { return musicVolume.Value(); }
    const std::string& CurrentMusic() const override { return currentMusic; }
    bool IsMusicPaused() const override { return musicPaused; }

    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume; }

    void Update(float dt) override;

    // ---- what happened ----
    const std::deque<PlayedClip>& PlayedClips() const { return playedClips; }
    const std::deque<PlayedMusic>& PlayedMusicPieces() const { return playedMusic; }
    // How often the named clip was played (within the kept records).
    int PlayCount(std::string_view name) const;
    // The voice's volume as faded so far; 0 once it has stopped.
    float VoiceVolume(VoiceId voice) const;
    bool IsMusicLooping() const { return musicLoop; }
    void ClearRecords();

private:
    struct Voice {
        VoiceId id = kNoVoice;
        std::string clip;
        VolumeRamp volume;
        float remaining = -1.0f;  // seconds left; < 0 for a clip of unknown length
        bool stopWhenFaded = false;
    };
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    void RegisterLength(std::string_view name, size_t sampleCount, int sampleRate, int channels);

    std::map<std::string, float, std::less<>> clipSeconds;  // < 0: loaded, length unknown
    std::vector<Voice> voices;
    VoiceId nextVoice = 1;
    std::deque<PlayedClip> playedClips;
    std::deque<PlayedMusic> playedMusic;
    std::string currentMusic;
    VolumeRamp musicVolume{0.0f};
    bool musicLoop = true;
    bool musicPaused = false;
    bool stopMusicWhenFaded = false;
    float masterVolume = 1.0f;
};

// Clamps to the playable range and rounds to hundredths: resampled copies are cached per rounded pitch.
float QuantisePitch(float pitch);

// Linear-interpolation resample of interleaved 16-bit frames: step source frames per output frame,
// so a step of 2 halves the length (pitch up an octave) and 0.5 doubles it. Also does the
// sample-rate change of a registered clip (step = clip rate / device rate).
std::vector<int16_t> ResampleInterleaved(std::span<const int16_t> interleaved, int channels, double step);

// The installed audio service. Until something is installed a silent NullAudioService answers, so
// callers never check for null. The app installs the SDL one at start-up and removes it (Install of
// nullptr) before SDL shuts down.
class AudioService {
public:
    static IAudioService& Instance();
    // Returns the service now installed, for the caller to keep driving (tests read its records).
    template <class T>
    static T* Install(std::unique_ptr<T> service) {
        T* installed = service.get();
        InstallService(std::move(service));
        return installed;
    }
    static void Install(std::nullptr_t) { InstallService(nullptr); }

private:
    static void InstallService(std::unique_ptr<IAudioService> service);
};

}  // namespace Engine
