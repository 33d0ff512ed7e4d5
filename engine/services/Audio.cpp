#include "engine/services/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
// 0..1; NaN and infinities count as silence.
float SafeVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

template <class Record>
void Keep(std::deque<Record>& records, Record record) {
    records.push_back(std::move(record));
    if (records.size() > NullAudioService::kMaxRecords) records.pop_front();
}
}  // namespace

// ---- VolumeRamp ----

void VolumeRamp::Set(float v) {
    value = start = target = v;
    duration = elapsed = 0.0f;
    ramping = false;
}

void VolumeRamp::RampTo(float targetValue, float seconds) {
    if (!(seconds > 0.0f)) {
        Set(targetValue);
        return;
    }
    start = value;
    target = targetValue;
    duration = seconds;
    elapsed = 0.0f;
    ramping = true;
}

bool VolumeRamp::Step(float dt) {
    if (!ramping) return false;
    elapsed += std::max(dt, 0.0f);
    // Frame times summed in float fall a hair short (ten 0.02 s frames make 0.19999 s); a fade
    // that long is over.
    constexpr float kSlack = 1e-4f;
    if (elapsed >= duration - kSlack) {
        value = target;
        ramping = false;
        return true;
    }
    value = start + (target - start) * (elapsed / duration);
    return false;
}

// ---- pitch and resampling ----

float QuantisePitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) return 1.0f;
    return std::round(std::clamp(pitch, 0.25f, 4.0f) * 100.0f) / 100.0f;
}

std::vector<int16_t> ResampleInterleaved(std::span<const int16_t> interleaved, int channels, double step) {
    if (channels < 1 || !(step > 0.0)) return {};
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    if (step == 1.0) return {interleaved.begin(), interleaved.begin() + static_cast<ptrdiff_t>(frames * channels)};

    // A hair below the exact count so 100 frames at step 1/3 give 300, not 301 from rounding noise.
    const auto outFrames = std::max<size_t>(1, static_cast<size_t>(std::ceil(frames / step - 1e-9)));
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const size_t i0 = std::min(static_cast<size_t>(position), frames - 1);
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double frac = position - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = interleaved[i0 * channels + c];
            const double b = interleaved[i1 * channels + c];
            out[i * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * std::clamp(frac, 0.0, 1.0)));
        }
    }
    return out;
}

// ---- NullAudioService ----

bool NullAudioService::LoadClip(std::string_view name, std::string_view resourcePath) {
    if (name.empty() || resourcePath.empty()) return false;
    clipSeconds.insert_or_assign(std::string(name), -1.0f);
    return true;
}

void NullAudioService::RegisterLength(std::string_view name, size_t sampleCount, int sampleRate, int channels) {
    clipSeconds.insert_or_assign(std::string(name), static_cast<float>(sampleCount / static_cast<size_t>(channels)) /
                                                        static_cast<float>(sampleRate));
}

bool NullAudioService::RegisterClip(std::string_view name, std::span<const float> samples, int sampleRate,
                                    int channels) {
    if (name.empty() || samples.empty() || sampleRate <= 0 || channels < 1 || channels > 2) return false;
    RegisterLength(name, samples.size(), sampleRate, channels);
    return true;
}

bool NullAudioService::RegisterClip(std::string_view name, std::span<const int16_t> samples, int sampleRate,
                                    int channels) {
    if (name.empty() || samples.empty() || sampleRate <= 0 || channels < 1 || channels > 2) return false;
    RegisterLength(name, samples.size(), sampleRate, channels);
    return true;
}

bool NullAudioService::HasClip(std::string_view name) const {
    return clipSeconds.find(name) != clipSeconds.end();
}

void NullAudioService::UnloadClip(std::string_view name) {
    auto it = clipSeconds.find(name);
    if (it == clipSeconds.end()) return;
    clipSeconds.erase(it);
    std::erase_if(voices, [name](const Voice& v) { return v.clip == name; });
    if (currentMusic == name) StopMusic(0.0f);
}

bool NullAudioService::LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) {
    if (!name.empty() && !resourcePath.empty()) return true;
    if (error) *error = "no name or no path";
    return false;
}

VoiceId NullAudioService::PlayClip(std::string_view name, float volume, float pitch) {
    if (name.empty()) return kNoVoice;
    pitch = QuantisePitch(pitch);
    volume = SafeVolume(volume);
    Voice voice;
    voice.id = nextVoice++;
    if (nextVoice == kNoVoice) nextVoice = 1;
    voice.clip = std::string(name);
    voice.volume.Set(volume);
    if (auto it = clipSeconds.find(name); it != clipSeconds.end() && it->second >= 0.0f)
        voice.remaining = it->second / pitch;
    if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
    voices.push_back(voice);
    Keep(playedClips, PlayedClip{voice.clip, volume, pitch, voice.id});
    return voice.id;
}

NullAudioService::Voice* NullAudioService::FindVoice(VoiceId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

const NullAudioService::Voice* NullAudioService::FindVoice(VoiceId id) const {
    return const_cast<NullAudioService*>(this)->FindVoice(id);
}

void NullAudioService::FadeVoiceTo(VoiceId id, float volume, float seconds) {
    if (Voice* voice = FindVoice(id)) {
        voice->volume.RampTo(SafeVolume(volume), seconds);
        voice->stopWhenFaded = false;
    }
}

void NullAudioService::StopVoice(VoiceId id, float fadeSeconds) {
    Voice* voice = FindVoice(id);
    if (!voice) return;
    if (fadeSeconds > 0.0f) {
        voice->volume.RampTo(0.0f, fadeSeconds);
        voice->stopWhenFaded = true;
        return;
    }
    voices.erase(voices.begin() + (voice - voices.data()));
}

bool NullAudioService::IsVoicePlaying(VoiceId id) const {
    return FindVoice(id) != nullptr;
}

float NullAudioService::VoiceVolume(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice ? voice->volume.Value() : 0.0f;
}

bool NullAudioService::PlayMusic(std::string_view name, float volume, bool loop) {
    if (name.empty()) return false;
    volume = SafeVolume(volume);
    currentMusic = std::string(name);
    musicVolume.Set(volume);
    musicLoop = loop;
    musicPaused = false;
    stopMusicWhenFaded = false;
    Keep(playedMusic, PlayedMusic{currentMusic, volume, loop});
    return true;
}

void NullAudioService::FadeMusicTo(float volume, float seconds) {
    musicVolume.RampTo(SafeVolume(volume), seconds);
    stopMusicWhenFaded = false;
}

void NullAudioService::StopMusic(float fadeSeconds) {
    if (fadeSeconds > 0.0f && !currentMusic.empty()) {
        musicVolume.RampTo(0.0f, fadeSeconds);
        stopMusicWhenFaded = true;
        return;
    }
    currentMusic.clear();
    musicVolume.Set(0.0f);
    musicPaused = false;
    stopMusicWhenFaded = false;
}

void NullAudioService::SetMasterVolume(float volume) {
    masterVolume = SafeVolume(volume);
}

void NullAudioService::Update(float dt) {
    if (musicVolume.Step(dt) && stopMusicWhenFaded) StopMusic(0.0f);
    std::erase_if(voices, [dt](Voice& voice) {
        if (voice.volume.Step(dt) && voice.stopWhenFaded) return true;
        if (voice.remaining < 0.0f) return false;
        voice.remaining -= dt;
        return voice.remaining <= 0.0f;
    });
}

int NullAudioService::PlayCount(std::string_view name) const {
    return static_cast<int>(
        std::count_if(playedClips.begin(), playedClips.end(), [name](const PlayedClip& p) { return p.name == name; }));
}

void NullAudioService::ClearRecords() {
    playedClips.clear();
    playedMusic.clear();
}

// ---- AudioService ----

namespace {
std::unique_ptr<IAudioService>& InstalledAudio() {
    static std::unique_ptr<IAudioService> installed;
    return installed;
}
}  // namespace

IAudioService& AudioService::Instance() {
    static NullAudioService silent;
    auto& installed = InstalledAudio();
    return installed ? *installed : silent;
}

void AudioService::InstallService(std::unique_ptr<IAudioService> service) {
    InstalledAudio() = std::move(service);
}

}  // namespace Engine
