#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannelCount = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixerChannels = 32;
constexpr int kMusicChannel = 0;  // reserved: PlayClip never lands here
constexpr int kBasePitchKey = 100;

// Only one SdlAudio may own SDL_mixer's global channels at a time.
bool deviceTaken = false;

// 0..1; NaN and infinities count as silence.
float SafeVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
int MixVolume(float v) {
    return static_cast<int>(std::lround(SafeVolume(v) * MIX_MAX_VOLUME));
}

// PCM in the device's format, with a chunk that plays straight from it (the chunk does not own it).
struct Pcm {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;

    explicit Pcm(std::vector<int16_t> data) : samples(std::move(data)) {
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                  static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    }
    ~Pcm() {
        if (chunk) Mix_FreeChunk(chunk);  // also halts any channel still playing it
    }
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;
};

struct Clip {
    std::unique_ptr<Pcm> base;
    std::map<int, std::unique_ptr<Pcm>> pitched;  // key: pitch in hundredths

    // Pitched copies go first: they are made from base's samples.
    ~Clip() { pitched.clear(); }
};

// A music file opened for streaming: SDL_mixer reads it from disk in small buffers while it plays.
struct Stream {
    Mix_Music* music = nullptr;

    explicit Stream(Mix_Music* opened) : music(opened) {}
    ~Stream() {
        if (music) Mix_FreeMusic(music);  // halts it first when it is the one playing
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
};

struct ChannelState {
    VoiceId voice = kNoVoice;
    VolumeRamp volume{1.0f};
    bool stopWhenFaded = false;
};

// Source frames (1 or 2 channels) laid out for the device's channel count.
std::vector<int16_t> MapChannels(std::span<const int16_t> source, int sourceChannels, int deviceChannels) {
    if (sourceChannels == deviceChannels) return {source.begin(), source.end()};
    const size_t frames = source.size() / static_cast<size_t>(sourceChannels);
    std::vector<int16_t> out(frames * static_cast<size_t>(deviceChannels));
    for (size_t f = 0; f < frames; ++f) {
        const int16_t* in = &source[f * sourceChannels];
        int16_t* dst = &out[f * deviceChannels];
        if (deviceChannels == 1) {
            dst[0] = static_cast<int16_t>((static_cast<int>(in[0]) + in[1]) / 2);
        } else {
            for (int c = 0; c < deviceChannels; ++c) dst[c] = in[sourceChannels == 1 ? 0 : c % 2];
        }
    }
    return out;
}

}  // namespace

struct SdlAudio::Device {
    int frequency = kFrequency;
    int channels = kChannelCount;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<Stream>, std::less<>> streams;
    std::vector<ChannelState> mixerChannels = std::vector<ChannelState>(kMixerChannels);
    VoiceId nextVoice = 1;
    float masterVolume = 1.0f;

    std::string music;
    VolumeRamp musicVolume{0.0f};
    bool musicPaused = false;
    bool musicStreamed = false;  // the piece on plays from a file, not from a clip on its channel
    bool stopMusicWhenFaded = false;

    ~Device() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        streams.clear();
        clips.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceTaken = false;
    }

    Clip* Find(std::string_view name) {
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : it->second.get();
    }

    bool Store(std::string_view name, std::vector<int16_t> deviceSamples) {
        if (deviceSamples.empty()) return false;
        auto clip = std::make_unique<Clip>();
        clip->base = std::make_unique<Pcm>(std::move(deviceSamples));
        if (!clip->base->chunk) return false;
        clips.insert_or_assign(std::string(name), std::move(clip));  // the old one halts as it goes
        return true;
    }

    Mix_Chunk* ChunkFor(Clip& clip, float pitch) {
        const int key = static_cast<int>(std::lround(QuantisePitch(pitch) * 100.0f));
        if (key == kBasePitchKey) return clip.base->chunk;
        auto& slot = clip.pitched[key];
        if (!slot) slot = std::make_unique<Pcm>(ResampleInterleaved(clip.base->samples, channels, key / 100.0));
        return slot->chunk;
    }

    ChannelState* FindVoice(VoiceId id) {
        if (id == kNoVoice) return nullptr;
        for (int ch = kMusicChannel + 1; ch < kMixerChannels; ++ch) {
            auto& state = mixerChannels[ch];
            if (state.voice == id) return Mix_Playing(ch) ? &state : nullptr;
        }
        return nullptr;
    }
    int ChannelOf(const ChannelState* state) const { return static_cast<int>(state - mixerChannels.data()); }

    void ApplyVoiceVolume(int ch) { Mix_Volume(ch, MixVolume(mixerChannels[ch].volume.Value() * masterVolume)); }
    void ApplyMusicVolume() {
        const int volume = MixVolume(musicVolume.Value() * masterVolume);
        if (musicStreamed) {
            Mix_VolumeMusic(volume);
        } else {
            Mix_Volume(kMusicChannel, volume);
        }
    }

    Stream* FindStream(std::string_view name) {
        auto it = streams.find(name);
        return it == streams.end() ? nullptr : it->second.get();
    }

    bool MusicIsSounding() const { return musicStreamed ? Mix_PlayingMusic() != 0 : Mix_Playing(kMusicChannel) != 0; }

    void HaltMusic() {
        Mix_HaltMusic();
        Mix_HaltChannel(kMusicChannel);
        music.clear();
        musicVolume.Set(0.0f);
        musicPaused = false;
        musicStreamed = false;
        stopMusicWhenFaded = false;
    }
};

SdlAudio::SdlAudio(FileFinder finderIn) : finder(std::move(finderIn)) {
    auto goSilent = [this](const std::string& why) {
        Log::Warn("audio: " + why + "; the game goes on without sound");
        silent = std::make_unique<NullAudioService>();
    };
    if (deviceTaken) {
        goSilent("the sound device is already in use by another audio service");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        goSilent(std::string("no sound system (") + SDL_GetError() + ")");
        return;
    }
    Mix_Init(MIX_INIT_OGG);  // wav needs no decoder; a missing ogg one only fails ogg clips
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannelCount, kBufferFrames) != 0) {
        std::string why = std::string("no sound device (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        goSilent(why);
        return;
    }
    deviceTaken = true;
    device = std::make_unique<Device>();
    Uint16 format = 0;
    Mix_QuerySpec(&device->frequency, &format, &device->channels);
    if (format != AUDIO_S16SYS || device->channels < 1) {
        device.reset();  // closes again
        goSilent("the sound device does not take 16-bit samples");
        return;
    }
    Mix_AllocateChannels(kMixerChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::HasDevice() const {
    return device != nullptr;
}

size_t SdlAudio::ResampledChunkCount() const {
    if (!device) return 0;
    size_t count = 0;
    for (const auto& [name, clip] : device->clips) count += clip->pitched.size();
    return count;
}

// ---- clips ----

bool SdlAudio::LoadClipFile(std::string_view name, const std::filesystem::path& file) {
    if (silent) return silent->LoadClip(name, file.string());
    if (name.empty()) return false;
    Mix_Chunk* loaded = Mix_LoadWAV(file.string().c_str());
    if (!loaded) {
        Log::Warn("audio: cannot read " + file.string() + " (" + Mix_GetError() + ")");
        return false;
    }
    // Loaded chunks arrive converted to the device's format; keep a copy we can resample.
    const auto* first = reinterpret_cast<const int16_t*>(loaded->abuf);
    std::vector<int16_t> samples(first, first + loaded->alen / sizeof(int16_t));
    Mix_FreeChunk(loaded);
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(device->channels));
    return device->Store(name, std::move(samples));
}

bool SdlAudio::LoadClip(std::string_view name, std::string_view resourcePath) {
    const std::optional<std::filesystem::path> file = FindFile(resourcePath);
    if (!file) {
        Log::Warn("audio: no sound file for " + std::string(resourcePath));
        return false;
    }
    return LoadClipFile(name, *file);
}

bool SdlAudio::RegisterClip(std::string_view name, std::span<const int16_t> samples, int sampleRate, int channels) {
    if (silent) return silent->RegisterClip(name, samples, sampleRate, channels);
    if (name.empty() || samples.empty() || sampleRate <= 0 || channels < 1 || channels > 2) return false;
    samples = samples.first(samples.size() - samples.size() % static_cast<size_t>(channels));
    std::vector<int16_t> mapped = MapChannels(samples, channels, device->channels);
    const double step = static_cast<double>(sampleRate) / device->frequency;
    return device->Store(name, ResampleInterleaved(mapped, device->channels, step));
}

bool SdlAudio::RegisterClip(std::string_view name, std::span<const float> samples, int sampleRate, int channels) {
    if (silent) return silent->RegisterClip(name, samples, sampleRate, channels);
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        if (!std::isfinite(s)) s = 0.0f;
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return RegisterClip(name, std::span<const int16_t>(pcm), sampleRate, channels);
}

bool SdlAudio::HasClip(std::string_view name) const {
    if (silent) return silent->HasClip(name);
    return device->clips.find(name) != device->clips.end();
}

void SdlAudio::UnloadClip(std::string_view name) {
    if (silent) return silent->UnloadClip(name);
    auto it = device->clips.find(name);
    if (it == device->clips.end()) return;
    if (!device->musicStreamed && device->music == name) device->HaltMusic();
    device->clips.erase(it);  // halts any voice still playing it
}

// ---- sounds ----

VoiceId SdlAudio::PlayClip(std::string_view name, float volume, float pitch) {
    if (silent) return silent->PlayClip(name, volume, pitch);
    Clip* clip = device->Find(name);
    if (!clip) return kNoVoice;
    int channel = -1;
    for (int ch = kMusicChannel + 1; ch < kMixerChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    }
    if (channel < 0) return kNoVoice;  // every channel busy: this one is not heard
    Mix_Chunk* chunk = device->ChunkFor(*clip, pitch);
    if (!chunk) return kNoVoice;

    ChannelState& state = device->mixerChannels[channel];
    state.voice = device->nextVoice++;
    if (device->nextVoice == kNoVoice) device->nextVoice = 1;
    state.volume.Set(SafeVolume(volume));
    state.stopWhenFaded = false;
    device->ApplyVoiceVolume(channel);  // before it starts, so it never blips at the old volume
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        state.voice = kNoVoice;
        return kNoVoice;
    }
    return state.voice;
}

void SdlAudio::FadeVoiceTo(VoiceId voice, float volume, float seconds) {
    if (silent) return silent->FadeVoiceTo(voice, volume, seconds);
    if (ChannelState* state = device->FindVoice(voice)) {
        state->volume.RampTo(SafeVolume(volume), seconds);
        state->stopWhenFaded = false;
        device->ApplyVoiceVolume(device->ChannelOf(state));
    }
}

void SdlAudio::StopVoice(VoiceId voice, float fadeSeconds) {
    if (silent) return silent->StopVoice(voice, fadeSeconds);
    ChannelState* state = device->FindVoice(voice);
    if (!state) return;
    if (fadeSeconds > 0.0f) {
        state->volume.RampTo(0.0f, fadeSeconds);
        state->stopWhenFaded = true;
        return;
    }
    Mix_HaltChannel(device->ChannelOf(state));
    state->voice = kNoVoice;
}

bool SdlAudio::IsVoicePlaying(VoiceId voice) const {
    if (silent) return silent->IsVoicePlaying(voice);
    return device->FindVoice(voice) != nullptr;
}

// ---- music ----

std::optional<std::filesystem::path> SdlAudio::FindFile(std::string_view resourcePath) const {
    if (finder) return finder(resourcePath);
    Runtime* runtime = Runtime::Current();
    const Resources& resources = runtime && runtime->GetResources() ? *runtime->GetResources() : Resources::Instance();
    return resources.FindFile(resourcePath, {".ogg", ".wav"});
}

bool SdlAudio::LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) {
    if (silent) return silent->LoadMusic(name, resourcePath, error);
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (name.empty()) return fail("a music piece needs a name");
    const std::optional<std::filesystem::path> file = FindFile(resourcePath);
    if (!file) return fail("no music file " + std::string(resourcePath) + ".ogg or .wav");
    Mix_Music* opened = Mix_LoadMUS(file->string().c_str());
    if (!opened) return fail("cannot read " + file->string() + " (" + Mix_GetError() + ")");
    if (device->musicStreamed && device->music == name) device->HaltMusic();  // its old file goes
    device->streams.insert_or_assign(std::string(name), std::make_unique<Stream>(opened));
    return true;
}

bool SdlAudio::PlayMusic(std::string_view name, float volume, bool loop) {
    if (silent) return silent->PlayMusic(name, volume, loop);
    Stream* stream = device->FindStream(name);
    Clip* clip = stream ? nullptr : device->Find(name);
    if (!stream && !clip) return false;
    device->HaltMusic();
    device->music = std::string(name);
    device->musicVolume.Set(SafeVolume(volume));
    device->musicStreamed = stream != nullptr;
    device->ApplyMusicVolume();  // before it starts, so it never blips at the old volume
    // A stream's loop count is how often it plays (1 = once); a channel's is how often it repeats.
    const int started = stream ? Mix_PlayMusic(stream->music, loop ? -1 : 1)
                               : Mix_PlayChannel(kMusicChannel, clip->base->chunk, loop ? -1 : 0);
    if (started < 0) {
        Log::Warn("audio: cannot play the music " + std::string(name) + " (" + Mix_GetError() + ")");
        device->HaltMusic();
        return false;
    }
    return true;
}

void SdlAudio::FadeMusicTo(float volume, float seconds) {
    if (silent) return silent->FadeMusicTo(volume, seconds);
    device->musicVolume.RampTo(SafeVolume(volume), seconds);
    device->stopMusicWhenFaded = false;
    device->ApplyMusicVolume();
}

void SdlAudio::StopMusic(float fadeSeconds) {
    if (silent) return silent->StopMusic(fadeSeconds);
    if (fadeSeconds > 0.0f && !device->music.empty()) {
        device->musicVolume.RampTo(0.0f, fadeSeconds);
        device->stopMusicWhenFaded = true;
        return;
    }
    device->HaltMusic();
}

void SdlAudio::PauseMusic() {
    if (silent) return silent->PauseMusic();
    if (device->music.empty()) return;
    if (device->musicStreamed) {
        Mix_PauseMusic();
    } else {
        Mix_Pause(kMusicChannel);
    }
    device->musicPaused = true;
}

void SdlAudio::ResumeMusic() {
    if (silent) return silent->ResumeMusic();
    if (device->musicStreamed) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(kMusicChannel);
    }
    device->musicPaused = false;
}

bool SdlAudio::IsMusicStreamed() const {
    return device && device->musicStreamed;
}

float SdlAudio::MusicVolume() const {
    return silent ? silent->MusicVolume() : device->musicVolume.Value();
}

const std::string& SdlAudio::CurrentMusic() const {
    return silent ? silent->CurrentMusic() : device->music;
}

bool SdlAudio::IsMusicPaused() const {
    return silent ? silent->IsMusicPaused() : device->musicPaused;
}

void SdlAudio::SetMasterVolume(float volume) {
    if (silent) return silent->SetMasterVolume(volume);
    device->masterVolume = SafeVolume(volume);
    for (int ch = kMusicChannel + 1; ch < kMixerChannels; ++ch) device->ApplyVoiceVolume(ch);
    device->ApplyMusicVolume();
}

float SdlAudio::MasterVolume() const {
    return silent ? silent->MasterVolume() : device->masterVolume;
}

// ---- frame step ----

void SdlAudio::Update(float dt) {
    if (silent) return silent->Update(dt);
    Device& d = *device;
    if (!d.music.empty()) {
        const bool faded = d.musicVolume.Step(dt);
        if (faded && d.stopMusicWhenFaded) {
            d.HaltMusic();
        } else if (!d.MusicIsSounding()) {
            d.HaltMusic();  // a piece that does not loop has come to its end
        } else {
            d.ApplyMusicVolume();
        }
    }
    for (int ch = kMusicChannel + 1; ch < kMixerChannels; ++ch) {
        ChannelState& state = d.mixerChannels[ch];
        if (state.voice == kNoVoice) continue;
        if (!Mix_Playing(ch)) {
            state.voice = kNoVoice;
            continue;
        }
        if (!state.volume.IsRamping()) continue;
        if (state.volume.Step(dt) && state.stopWhenFaded) {
            Mix_HaltChannel(ch);
            state.voice = kNoVoice;
            continue;
        }
        d.ApplyVoiceVolume(ch);
    }
}

}  // namespace Engine
