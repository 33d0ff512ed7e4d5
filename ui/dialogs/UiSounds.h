#pragma once

#include <string_view>

namespace Core::Ui {

// The sounds, music and pulses the screens and dialogs give, each honouring the player's switches
// ("muteMusic", "muteSounds", "muteHaptics", 1 = muted, read afresh every time). One place, so the
// screens do not each repeat the mute rules.
class UiSounds {
public:
    static constexpr const char* kButtonClick = "ButtonClick";
    static constexpr const char* kMenuMusic = "MenuMusic";
    static constexpr const char* kGameMusic = "GameMusic";
    static constexpr float kMusicVolume = 0.4f;

    static bool IsMusicMuted();
    static bool IsSoundsMuted();
    static bool IsHapticsMuted();

    static void PlaySound(std::string_view name);
    static void PlayButtonClick() { PlaySound(kButtonClick); }
    // The menu piece, or the game piece when entering a level.
    static void PlayMusic(bool sourceIsLevelTransition, bool isEnteringLevel);
    static void PauseMusic();
    static void LightHaptic();
};

}  // namespace Core::Ui
