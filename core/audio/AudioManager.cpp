#include "core/audio/AudioManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

#include "core/audio/MusicFallback.h"
#include "core/audio/Pcm16.h"
#include "core/audio/SoundSynth.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/dictionary/DictionaryMaster.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/services/Audio.h"
#include "engine/storage/Preferences.h"

namespace Core::Audio {

namespace {

bool FlagIsSet(std::string_view key) {
    return Engine::Preferences::Instance().GetInt(key, 0) == 1;
}

// The word list loads at start too; making sounds beside it would hold both at their peak.
bool WordListIsLoading() {
    auto* dictionary = Logic::DictionaryMaster::Instance();
    return dictionary && dictionary->IsLoadingWordList();
}

Models::Sound SoundOf(const ClipInfo& info) {
    Models::Sound sound;
    sound.name = std::string(info.name);
    sound.clip = std::string(info.name);
    sound.volume = info.volume;
    return sound;
}

}  // namespace

// The worker that makes the clips, and the hand-over of finished ones to the main thread (the
// audio service is only ever called from there).
struct AudioManager::Synthesis {
    // A finished clip in the mixer's 16-bit format: converting here keeps the main thread's
    // share down to a copy.
    struct Made {
        std::string name;
        std::vector<int16_t> pcm;
        int sampleRate = 0;
        int channels = 1;
    };

    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::vector<Made> ready;    // made, not yet registered (guarded by mutex)
    double milliseconds = 0.0;  // written by the worker before finished is set
    std::thread worker;

    void Run() {
        const auto start = std::chrono::steady_clock::now();
        try {
            // The music is not made here: it streams from the files made with the game.
            for (const auto* list : {&SoundSynth::Catalogue(), &SoundSynth::FireworkCatalogue()}) {
                for (const ClipInfo& info : *list) {
                    if (cancel.load()) break;
                    Deliver(SoundSynth::RenderClip(info.name));
                }
            }
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("audio: sound synthesis failed: ") + error.what());
        }
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        finished.store(true);
    }

    void Deliver(SynthClip clip) {
        if (clip.Empty()) return;
        Made made{std::move(clip.name), ToPcm16(clip.samples), clip.sampleRate, clip.channels};
        std::lock_guard lock(mutex);
        ready.push_back(std::move(made));
    }
};

AudioManager* AudioManager::Instance() {
    return Engine::SingleInstance<AudioManager>::Instance();
}

AudioManager::AudioManager()
    : musicMenu(SoundSynth::MusicName(MusicPiece::Menu)),
      musicGame1(SoundSynth::MusicName(MusicPiece::Game1)),
      musicGame2(SoundSynth::MusicName(MusicPiece::Game2)),
      musicGame3(SoundSynth::MusicName(MusicPiece::Game3)) {
    for (const ClipInfo& info : SoundSynth::Catalogue()) sounds.push_back(SoundOf(info));
    Models::Sound music;
    music.name = std::string(BackgroundMusic);
    music.clip = musicMenu;
    music.volume = MusicVolume;
    sounds.push_back(std::move(music));
    for (const ClipInfo& info : SoundSynth::FireworkCatalogue()) fireworkSounds.push_back(SoundOf(info));
}

AudioManager::~AudioManager() {
    StopSynthesis();
}

void AudioManager::Awake() {
    ChooseMusicCheckpoint();
    if (!Engine::SingleInstance<AudioManager>::Claim(this)) return;
    isInstance = true;
    GetNode()->DontDestroyOnLoad();
    if (!synthesizeSounds) return;
    OpenMusicFiles();
    StartSynthesis();
}

void AudioManager::OnEnable() {
    if (!isInstance || activatedOnce) return;
    activatedOnce = true;
    if (!IsMusicMuted()) StartMusicPiece(musicMenu);
}

void AudioManager::Update(float /*dt*/) {
    if (!isInstance) return;
    CollectSynthesised();
    CollectFallbackMusic();
}

void AudioManager::OnDestroy() {
    StopSynthesis();
}

// ---- sounds ----

void AudioManager::PlaySound(std::string_view name, float volume, float delayDuration) {
    if (delayDuration > 0.0f) {
        // The mute flag is read when the delay is over, not now.
        StartRoutine(PlayAfter(std::string(name), volume, delayDuration));
        return;
    }
    if (IsSoundsMuted()) return;
    if (Models::Sound* sound = FindSoundEntry(name)) PlayNow(*sound, volume);
}

Engine::Routine AudioManager::PlayAfter(std::string name, float volume, float delay) {
    co_await Engine::Wait(delay);
    PlaySound(name, volume, 0.0f);
}

void AudioManager::PlayNow(Models::Sound& sound, float volume) {
    if (sound.name == BackgroundMusic) {
        StartMusicPiece(sound.clip);
        return;
    }
    if (volume >= 0.0f) sound.volume = volume;
    auto& service = Engine::AudioService::Instance();
    // A sound restarts rather than piling up on itself: one player per sound, as the scene has it.
    if (sound.source != Engine::kNoVoice && service.IsVoicePlaying(sound.source))
        service.StopVoice(sound.source, 0.01f);
    sound.source = service.PlayClip(sound.clip, sound.volume, sound.pitch);
}

void AudioManager::PlayBlob(int index) {
    PlaySound(BlobName(index));
}

void AudioManager::PlayCombo(int comboIndex) {
    PlaySound(ComboName(comboIndex));
}

void AudioManager::PlayBrainCheckpointPop(int index) {
    PlaySound(BrainCheckpointPopName(index));
}

void AudioManager::PlaySoundForFirework() {
    if (fireworkSounds.empty()) return;
    const int pick = Engine::Random::Instance().Range(0, static_cast<int>(fireworkSounds.size()));
    if (IsSoundsMuted()) return;
    PlayNow(fireworkSounds[static_cast<size_t>(pick)], -1.0f);
}

void AudioManager::PlayBravoGreeting() {
    if (CurrentLevelIndex() % 3 != 1) return;
    bravoGreetingOn = true;
    FadeOutMusic(BravoMusicVolume, BravoFadeDuration);
    PlaySound("BravoGreeting", BravoGreetingVolume, 0.0f);
}

void AudioManager::StopBravoGreeting() {
    if (!bravoGreetingOn) return;
    bravoGreetingOn = false;
    if (!IsSoundsMuted()) {
        if (const Models::Sound* greeting = FindSound("BravoGreeting");
            greeting && greeting->source != Engine::kNoVoice)
            Engine::AudioService::Instance().StopVoice(greeting->source, BravoFadeDuration);
    }
    FadeInMusic(MusicVolume, BravoFadeDuration);
}

std::string AudioManager::BlobName(int index) {
    return "Blob" + std::to_string(index >= 2 && index <= 10 ? index : 1);
}

std::string AudioManager::ComboName(int comboIndex) {
    return "Combo" + std::to_string(std::min(comboIndex, 10));
}

std::string AudioManager::BrainCheckpointPopName(int index) {
    return "BrainCheckpointPop" + std::to_string((index % 3 + 3) % 3 + 1);
}

const Models::Sound* AudioManager::FindSound(std::string_view name) const {
    for (const auto* list : {&sounds, &fireworkSounds})
        for (const Models::Sound& sound : *list)
            if (sound.name == name) return &sound;
    return nullptr;
}

Models::Sound* AudioManager::FindSoundEntry(std::string_view name) {
    for (Models::Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

// ---- music ----

int AudioManager::CurrentLevelIndex() const {
    if (currentLevelIndex) return currentLevelIndex();
    if (auto* data = Data::DataManager::Instance()) return data->GetCurrentLevelId();
    return 0;
}

void AudioManager::ChooseMusicCheckpoint() {
    if (lastMusicPlayed.empty()) lastMusicPlayed = musicGame1;
    const int level = CurrentLevelIndex();
    // Every third level at first, every second up to level 40, every level after.
    nextMusicChangeCheckpoint = level + (level <= 20 ? 3 : level <= 40 ? 2 : 1);
}

const std::string& AudioManager::NextGamePiece(const std::string& piece) const {
    if (piece == musicGame1) return musicGame2;
    if (piece == musicGame2) return musicGame3;
    return musicGame1;
}

void AudioManager::PlayMusic(bool sourceIsLevelTransition, bool isEnteringLevel) {
    if (IsMusicMuted()) return;
    if (sourceIsLevelTransition) {
        if (CurrentLevelIndex() < nextMusicChangeCheckpoint) return;  // the music goes on unchanged
        ChooseMusicCheckpoint();
        lastMusicPlayed = NextGamePiece(lastMusicPlayed);
        StartMusicPiece(lastMusicPlayed);
        return;
    }
    StartMusicPiece(isEnteringLevel ? lastMusicPlayed : musicMenu);
}

void AudioManager::StartMusicPiece(const std::string& piece) {
    if (Models::Sound* player = FindSoundEntry(BackgroundMusic)) player->clip = piece;
    auto& service = Engine::AudioService::Instance();
    if (service.CurrentMusic() == piece && !piece.empty()) {
        // Already the piece on: it carries on (from a pause, too) rather than starting over.
        if (service.IsMusicPaused()) service.ResumeMusic();
        service.FadeMusicTo(MusicVolume, 0.0f);
        DropPendingMusic();
        return;
    }
    if (musicFallback && musicFallback->Covers(piece) && !service.HasClip(piece)) {
        // Its file is missing: it is made now and starts when ready; what is on plays till then.
        pendingMusic = piece;
        pendingMusicPaused = false;
        musicFallback->Want(piece);
        return;
    }
    DropPendingMusic();
    service.PlayMusic(piece, MusicVolume, true);
}

void AudioManager::PauseMusic() {
    Engine::AudioService::Instance().PauseMusic();
    pendingMusicPaused = true;
}

void AudioManager::ResumeMusic() {
    if (IsMusicMuted()) return;
    pendingMusicPaused = false;
    Engine::AudioService::Instance().ResumeMusic();
}

void AudioManager::FadeInMusic(float endValue, float fadeDuration) {
    if (IsMusicMuted()) return;
    Engine::AudioService::Instance().FadeMusicTo(endValue, fadeDuration);
}

void AudioManager::FadeOutMusic(float endValue, float fadeDuration) {
    if (IsMusicMuted()) return;
    Engine::AudioService::Instance().FadeMusicTo(endValue, fadeDuration);
}

bool AudioManager::IsMusicMuted() {
    return FlagIsSet(Data::PrefKeys::MuteMusic);
}
bool AudioManager::IsSoundsMuted() {
    return FlagIsSet(Data::PrefKeys::MuteSounds);
}
bool AudioManager::IsHapticsMuted() {
    return FlagIsSet(Data::PrefKeys::MuteHaptics);
}

// ---- haptics ----

Engine::HapticPulse AudioManager::PulseFor(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return Engine::HapticPulse::Selection;
        case HapticType::LightImpact:
            return Engine::HapticPulse::Light;
        case HapticType::MediumImpact:
            return Engine::HapticPulse::Medium;
        case HapticType::HeavyImpact:
            return Engine::HapticPulse::Heavy;
        case HapticType::Success:
            return Engine::HapticPulse::Success;
        case HapticType::Warning:
            return Engine::HapticPulse::Warning;
        case HapticType::Failure:
            return Engine::HapticPulse::Failure;
    }
    return Engine::HapticPulse::Light;
}

void AudioManager::Vibrate(HapticType type) {
    if (IsHapticsMuted()) return;
    Engine::HapticsService::Instance().Pulse(PulseFor(type));
}

// ---- synthesis ----

bool AudioManager::IsSynthesisDone() const {
    return !synthesis;
}

bool AudioManager::IsMusicFileMissing(std::string_view piece) const {
    return musicFallback && musicFallback->Covers(piece);
}

void AudioManager::StartSynthesis() {
    synthesis = std::make_unique<Synthesis>();
    LaunchSynthesisWhenFree();
}

// ---- music files ----

void AudioManager::OpenMusicFiles() {
    auto& service = Engine::AudioService::Instance();
    std::vector<MusicPiece> missing;
    for (MusicPiece piece : kMusicPieces) {
        const std::string name(SoundSynth::MusicName(piece));
        std::string why;
        if (service.LoadMusic(name, std::string(MusicFolder) + "/" + name, &why)) continue;
        Engine::Log::Warn("audio: " + why + "; the music " + name + " is synthesised when it is first played");
        missing.push_back(piece);
    }
    musicFallback = std::make_unique<MusicFallback>(std::move(missing));
}

void AudioManager::DropPendingMusic() {
    pendingMusic.clear();
    if (musicFallback) musicFallback->Want({});
}

void AudioManager::CollectFallbackMusic() {
    if (!musicFallback || (!musicFallback->IsBusy() && musicFallback->Wanted().empty())) return;
    // After the word list and the clips: one working set of samples in memory at a time.
    std::optional<MusicFallback::Piece> piece = musicFallback->Poll(!WordListIsLoading() && !synthesis);
    if (!piece) return;
    auto& service = Engine::AudioService::Instance();
    // One made piece at a time: the one it replaces is not on any more.
    if (!residentFallbackMusic.empty()) service.UnloadClip(residentFallbackMusic);
    residentFallbackMusic.clear();
    if (!service.RegisterClip(piece->name, std::span<const int16_t>(piece->pcm), piece->sampleRate, piece->channels)) {
        Engine::Log::Warn("audio: could not register the music " + piece->name);
        pendingMusic.clear();
        return;
    }
    residentFallbackMusic = piece->name;
    if (piece->name != pendingMusic) return;
    pendingMusic.clear();
    if (IsMusicMuted()) return;
    service.PlayMusic(piece->name, MusicVolume, true);
    if (pendingMusicPaused) service.PauseMusic();
}

void AudioManager::LaunchSynthesisWhenFree() {
    if (!synthesis || synthesisLaunched || WordListIsLoading()) return;
    synthesisLaunched = true;
    try {
        synthesis->worker = std::thread([job = synthesis.get()] { job->Run(); });
    } catch (const std::system_error& error) {
        // No thread to spare: make everything here and now instead.
        Engine::Log::Warn(std::string("audio: no synthesis thread (") + error.what() + "), synthesising at once");
        synthesis->Run();
    }
}

void AudioManager::CollectSynthesised() {
    if (!synthesis) return;
    LaunchSynthesisWhenFree();
    if (!synthesisLaunched) return;
    std::vector<Synthesis::Made> batch;
    {
        std::lock_guard lock(synthesis->mutex);
        batch.swap(synthesis->ready);
    }
    auto& service = Engine::AudioService::Instance();
    for (Synthesis::Made& clip : batch) {
        if (!service.RegisterClip(clip.name, std::span<const int16_t>(clip.pcm), clip.sampleRate, clip.channels))
            Engine::Log::Warn("audio: could not register the clip " + clip.name);
    }
    if (synthesis->finished.load()) {
        std::lock_guard lock(synthesis->mutex);
        if (!synthesis->ready.empty()) return;  // the last ones go next frame
    } else {
        return;
    }
    if (synthesis->worker.joinable()) synthesis->worker.join();
    Engine::Printer::Print("audio: sounds synthesised in " + std::to_string(static_cast<int>(synthesis->milliseconds)) +
                           " ms");
    synthesis.reset();
}

void AudioManager::StopSynthesis() {
    synthesisLaunched = false;
    musicFallback.reset();  // cancels and joins a piece in the making
    if (!synthesis) return;
    synthesis->cancel.store(true);
    if (synthesis->worker.joinable()) synthesis->worker.join();
    synthesis.reset();
}

}  // namespace Core::Audio
