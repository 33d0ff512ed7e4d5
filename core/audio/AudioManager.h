#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/Sound.h"
#include "engine/scene/Component.h"
#include "engine/services/Haptics.h"
#include "engine/time/Routine.h"

namespace Core::Audio {

class MusicFallback;

// The pulses the game asks the phone's haptic engine for.
enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

// Plays every sound of the game by name, runs the background music (a menu piece and three game
// pieces that take turns as the player advances) and gives haptic pulses. The settings dialog's
// three switches ("muteMusic", "muteSounds", "muteHaptics" in the preferences store, 1 = muted)
// are read afresh on every call, so a change takes effect on the next sound.
//
// One lives on a service node of the first scene and survives every scene change; a later copy
// destroys itself. Unless told otherwise it makes every clip in code (SoundSynth) on a worker
// thread once the word list has loaded, registering each with the audio service on the main thread
// as soon as it is ready, and opens the music pieces' files ("Music/<name>" in the resources, made
// with the game), which the service streams from disk. A piece whose file is missing or unreadable
// is synthesised instead, only when asked for and one at a time; it starts when it is ready.
class AudioManager : public Engine::Component {
public:
    static constexpr std::string_view BackgroundMusic = "BackgroundMusic";
    static constexpr float MusicVolume = 0.4f;
    static constexpr float BravoMusicVolume = 0.1f;
    static constexpr float BravoGreetingVolume = 0.3f;
    static constexpr float BravoFadeDuration = 1.0f;
    // The resources folder of the music files.
    static constexpr std::string_view MusicFolder = "Music";

    // The live manager, or null before one woke (or after its runtime was torn down).
    static AudioManager* Instance();

    // ---- set in the scene; the defaults are the synthesised set ----
    // The named sounds, with one entry named "BackgroundMusic" that carries the music piece on.
    std::vector<Models::Sound> sounds;
    // Chosen from at random for fireworks.
    std::vector<Models::Sound> fireworkSounds;
    std::string musicMenu;
    std::string musicGame1;
    std::string musicGame2;
    std::string musicGame3;
    // Make the clips in code and open the music files at start (off when the scene loads its own
    // sounds, or nothing is heard anyway).
    bool synthesizeSounds = true;
    // The level index the music follows; unset, the data manager's current level (0 without one).
    std::function<int()> currentLevelIndex;

    AudioManager();
    ~AudioManager() override;

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // ---- sounds ----
    // Plays the named sound after delayDuration seconds, unless sounds are muted at that moment; a
    // volume >= 0 becomes the sound's volume (-1 keeps its own). An unknown name plays nothing.
    void PlaySound(std::string_view name, float volume = -1.0f, float delayDuration = 0.0f);
    // The selection blip for a selection of index letters: "Blob2" to "Blob10", else "Blob1".
    void PlayBlob(int index);
    // "Combo" + min(comboIndex, 10).
    void PlayCombo(int comboIndex);
    // "BrainCheckpointPop1", "...2", "...3" for index mod 3 = 0, 1, 2.
    void PlayBrainCheckpointPop(int index);
    // One of the firework sounds, chosen uniformly at random, at once.
    void PlaySoundForFirework();
    // Only after levels whose current index mod 3 is 1: the music dips to 0.1 over 1 s and
    // "BravoGreeting" plays at 0.3. Stopping fades the greeting out over 1 s and the music back to 0.4.
    void PlayBravoGreeting();
    void StopBravoGreeting();

    // ---- music ----
    // Nothing when music is muted. A level transition changes the game piece once the current
    // level reaches the music checkpoint (and keeps the music on otherwise); any other call plays
    // the game piece in use when entering a level and the menu piece when not.
    void PlayMusic(bool sourceIsLevelTransition, bool isEnteringLevel);
    void PauseMusic();
    // Carries on a paused piece (after a celebration); nothing when music is muted.
    void ResumeMusic();
    // Move the music's volume to endValue over fadeDuration seconds; nothing when music is muted.
    void FadeInMusic(float endValue, float fadeDuration);
    void FadeOutMusic(float endValue, float fadeDuration);

    static bool IsMusicMuted();
    static bool IsSoundsMuted();
    static bool IsHapticsMuted();

    // ---- haptics ----
    // One pulse of the given kind unless haptics are muted. Needs no manager instance.
    static void Vibrate(HapticType type);
    static Engine::HapticPulse PulseFor(HapticType type);

    // ---- state ----
    const std::string& LastMusicPlayed() const { return lastMusicPlayed; }
    int NextMusicChangeCheckpoint() const { return nextMusicChangeCheckpoint; }
    int CurrentLevelIndex() const;
    // The piece waiting for its synthesis to finish before it can start; empty when none.
    const std::string& PendingMusic() const { return pendingMusic; }
    // True once every synthesised clip is registered (at once when not synthesising).
    bool IsSynthesisDone() const;
    // True for a piece that could not be opened from its file and is synthesised when played.
    bool IsMusicFileMissing(std::string_view piece) const;
    // The sound entry of that name in sounds (fireworks included), or null.
    const Models::Sound* FindSound(std::string_view name) const;

    static std::string BlobName(int index);
    static std::string ComboName(int comboIndex);
    static std::string BrainCheckpointPopName(int index);

private:
    struct Synthesis;

    Models::Sound* FindSoundEntry(std::string_view name);
    void ChooseMusicCheckpoint();
    const std::string& NextGamePiece(const std::string& piece) const;
    void StartMusicPiece(const std::string& piece);
    void PlayNow(Models::Sound& sound, float volume);
    Engine::Routine PlayAfter(std::string name, float volume, float delay);
    void OpenMusicFiles();
    void DropPendingMusic();
    void CollectFallbackMusic();
    void StartSynthesis();
    void LaunchSynthesisWhenFree();
    void CollectSynthesised();
    void StopSynthesis();

    bool isInstance = false;
    bool activatedOnce = false;
    bool bravoGreetingOn = false;
    bool pendingMusicPaused = false;
    std::string lastMusicPlayed;
    int nextMusicChangeCheckpoint = 0;
    std::string pendingMusic;
    std::unique_ptr<Synthesis> synthesis;
    bool synthesisLaunched = false;
    std::unique_ptr<MusicFallback> musicFallback;
    std::string residentFallbackMusic;  // the synthesised piece registered with the service
};

}  // namespace Core::Audio
