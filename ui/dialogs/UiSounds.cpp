#include "ui/dialogs/UiSounds.h"

#include "core/audio/AudioManager.h"
#include "core/data/Constants.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/storage/Preferences.h"

namespace Core::Ui {

namespace {
bool Flag(std::string_view key) {
    return Engine::Preferences::Instance().GetInt(key, 0) == 1;
}
}  // namespace

bool UiSounds::IsMusicMuted() {
    return Flag(Data::PrefKeys::MuteMusic);
}
bool UiSounds::IsSoundsMuted() {
    return Flag(Data::PrefKeys::MuteSounds);
}
bool UiSounds::IsHapticsMuted() {
    return Flag(Data::PrefKeys::MuteHaptics);
}

// The audio manager owns the game's sounds and music; without one (bare tests) the service is
// asked directly.
void UiSounds::PlaySound(std::string_view name) {
    if (auto* manager = Audio::AudioManager::Instance()) {
        manager->PlaySound(std::string(name));
        return;
    }
    if (IsSoundsMuted()) return;
    Engine::AudioService::Instance().PlayClip(name, 1.0f, 1.0f);
}

void UiSounds::PlayMusic(bool sourceIsLevelTransition, bool isEnteringLevel) {
    if (auto* manager = Audio::AudioManager::Instance()) {
        manager->PlayMusic(sourceIsLevelTransition, isEnteringLevel);
        return;
    }
    if (IsMusicMuted()) return;
    auto& audio = Engine::AudioService::Instance();
    const char* piece = isEnteringLevel ? kGameMusic : kMenuMusic;
    // The same piece already on goes on where it is; only a paused one is picked up again.
    if (audio.CurrentMusic() == piece) {
        if (audio.IsMusicPaused()) audio.ResumeMusic();
        return;
    }
    audio.PlayMusic(piece, kMusicVolume, true);
}

void UiSounds::PauseMusic() {
    if (auto* manager = Audio::AudioManager::Instance()) {
        manager->PauseMusic();
        return;
    }
    Engine::AudioService::Instance().PauseMusic();
}

void UiSounds::LightHaptic() {
    if (IsHapticsMuted()) return;
    Engine::HapticsService::Instance().Pulse(Engine::HapticPulse::Light);
}

}  // namespace Core::Ui
