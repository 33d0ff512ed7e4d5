#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/SoundSynth.h"
#include "core/dictionary/DictionaryMaster.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Core::Audio::AudioManager;
using Core::Audio::HapticType;
using Engine::HapticPulse;

// A sound service whose music files for some pieces are missing.
class MissingMusicAudio : public Engine::NullAudioService {
public:
    explicit MissingMusicAudio(std::vector<std::string> missing) : missing(std::move(missing)) {}

    bool LoadMusic(std::string_view name, std::string_view resourcePath, std::string* error) override {
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            return NullAudioService::LoadMusic(name, resourcePath, error);
        *error = "no music file " + std::string(resourcePath) + ".wav";
        return false;
    }

private:
    std::vector<std::string> missing;
};

class AudioManagerTest : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        previousPrefs = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
        audio = Engine::AudioService::Install(std::make_unique<Engine::NullAudioService>());
        haptics = Engine::HapticsService::Install(std::make_unique<Engine::CountingHaptics>());
    }

    void TearDown() override {
        RuntimeFixture::TearDown();
        Engine::Random::Instance().ClearQueuedDraws();
        Engine::AudioService::Install(nullptr);
        Engine::HapticsService::Install(nullptr);
        Engine::Preferences::Install(previousPrefs);
    }

    // The manager as the scene sets it up: fields filled while its node is still inactive, so
    // Awake sees them. Synthesis is off unless a test is about it (it only costs time here).
    AudioManager* Create(bool synthesize = false) {
        Engine::Node* node = Engine::Node::Create("AudioManager", Scene());
        node->SetActive(false);
        auto* manager = node->AddComponent<AudioManager>();
        manager->synthesizeSounds = synthesize;
        manager->currentLevelIndex = [this] { return level; };
        node->SetActive(true);
        return manager;
    }

    static void SetFlag(const char* key, int value) { Engine::Preferences::Instance().SetInt(key, value); }

    std::vector<std::string> PlayedNames() const {
        std::vector<std::string> names;
        for (const auto& clip : audio->PlayedClips()) names.push_back(clip.name);
        return names;
    }

    // Steps frames until done() or a generous deadline (a piece takes well under a second to make).
    template <class Done>
    bool StepUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    void UseServiceMissing(std::vector<std::string> pieces) {
        audio = Engine::AudioService::Install(std::make_unique<MissingMusicAudio>(std::move(pieces)));
    }

    int level = 0;
    std::shared_ptr<Engine::IPreferences> previousPrefs;
    Engine::NullAudioService* audio = nullptr;
    Engine::CountingHaptics* haptics = nullptr;
};

TEST_F(AudioManagerTest, PlaysANamedSoundWithItsVolumeAndReadsTheMuteOnEveryCall) {
    AudioManager* manager = Create();
    ASSERT_EQ(AudioManager::Instance(), manager);

    SetFlag("muteSounds", 1);
    manager->PlaySound("ButtonClick");
    EXPECT_TRUE(audio->PlayedClips().empty());

    SetFlag("muteSounds", 0);
    manager->PlaySound("ButtonClick");
    ASSERT_EQ(audio->PlayedClips().size(), 1u);
    EXPECT_EQ(audio->PlayedClips().back().name, "ButtonClick");
    EXPECT_FLOAT_EQ(audio->PlayedClips().back().volume, manager->FindSound("ButtonClick")->volume);

    // A volume given once stays the sound's own.
    manager->PlaySound("CoinEarn", 0.25f);
    manager->PlaySound("CoinEarn");
    ASSERT_EQ(audio->PlayedClips().size(), 3u);
    EXPECT_FLOAT_EQ(audio->PlayedClips()[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio->PlayedClips()[2].volume, 0.25f);

    manager->PlaySound("NoSuchSound");
    EXPECT_EQ(audio->PlayedClips().size(), 3u);
}

TEST_F(AudioManagerTest, ASoundPlayedAgainRestartsInsteadOfPilingUp) {
    AudioManager* manager = Create();
    manager->PlaySound("Sparkle");
    const Engine::VoiceId first = manager->FindSound("Sparkle")->source;
    ASSERT_TRUE(audio->IsVoicePlaying(first));
    manager->PlaySound("Sparkle");
    audio->Update(0.05f);
    EXPECT_FALSE(audio->IsVoicePlaying(first));
    EXPECT_TRUE(audio->IsVoicePlaying(manager->FindSound("Sparkle")->source));
}

TEST_F(AudioManagerTest, ADelayedSoundReadsTheMuteWhenTheDelayIsOver) {
    AudioManager* manager = Create();

    SetFlag("muteSounds", 1);
    manager->PlaySound("Reveal", -1.0f, 0.5f);
    StepSeconds(0.3f);
    SetFlag("muteSounds", 0);  // unmuted during the wait: it plays
    StepSeconds(0.1f);
    EXPECT_EQ(audio->PlayCount("Reveal"), 0) << "played before its delay";
    StepSeconds(0.2f);
    EXPECT_EQ(audio->PlayCount("Reveal"), 1);

    manager->PlaySound("HintSound", -1.0f, 0.5f);
    SetFlag("muteSounds", 1);  // muted during the wait: it does not
    StepSeconds(0.7f);
    EXPECT_EQ(audio->PlayCount("HintSound"), 0);
}

TEST_F(AudioManagerTest, IndexedSoundsMapToTheirNames) {
    AudioManager* manager = Create();
    struct Case {
        void (AudioManager::*play)(int);
        int index;
        const char* expected;
    };
    const std::vector<Case> cases{
        {&AudioManager::PlayBlob, 1, "Blob1"},
        {&AudioManager::PlayBlob, 11, "Blob1"},
        {&AudioManager::PlayBlob, 0, "Blob1"},
        {&AudioManager::PlayBlob, 2, "Blob2"},
        {&AudioManager::PlayBlob, 10, "Blob10"},
        {&AudioManager::PlayCombo, 3, "Combo3"},
        {&AudioManager::PlayCombo, 10, "Combo10"},
        {&AudioManager::PlayCombo, 14, "Combo10"},
        {&AudioManager::PlayBrainCheckpointPop, 0, "BrainCheckpointPop1"},
        {&AudioManager::PlayBrainCheckpointPop, 1, "BrainCheckpointPop2"},
        {&AudioManager::PlayBrainCheckpointPop, 2, "BrainCheckpointPop3"},
        {&AudioManager::PlayBrainCheckpointPop, 5, "BrainCheckpointPop3"},
        {&AudioManager::PlayBrainCheckpointPop, 6, "BrainCheckpointPop1"},
    };
    for (const Case& c : cases) {
        audio->ClearRecords();
        (manager->*c.play)(c.index);
        ASSERT_EQ(audio->PlayedClips().size(), 1u) << c.expected;
        EXPECT_EQ(audio->PlayedClips().back().name, c.expected) << "index " << c.index;
    }
    // The first word of a streak (count 0) names a sound that does not exist: nothing plays.
    audio->ClearRecords();
    manager->PlayCombo(0);
    EXPECT_TRUE(audio->PlayedClips().empty());
}

TEST_F(AudioManagerTest, FireworksPickFromTheirOwnList) {
    AudioManager* manager = Create();
    ASSERT_EQ(manager->fireworkSounds.size(), 3u);
    Engine::Random::Instance().QueueIntDraws({2, 0});
    manager->PlaySoundForFirework();
    manager->PlaySoundForFirework();
    EXPECT_EQ(PlayedNames(),
              (std::vector<std::string>{manager->fireworkSounds[2].clip, manager->fireworkSounds[0].clip}));
    EXPECT_EQ(manager->FindSound("Firework1"), &manager->fireworkSounds[0]);
}

TEST_F(AudioManagerTest, MenuMusicStartsOnActivationAndGamePiecesPlayWhenEnteringALevel) {
    AudioManager* manager = Create();
    EXPECT_EQ(audio->CurrentMusic(), manager->musicMenu);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), AudioManager::MusicVolume);
    EXPECT_TRUE(audio->IsMusicLooping());

    manager->PlayMusic(false, true);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame1);
    EXPECT_EQ(manager->FindSound(AudioManager::BackgroundMusic)->clip, manager->musicGame1);
    manager->PlayMusic(false, false);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicMenu);

    // Asking for the piece that is on lets it carry on instead of starting over.
    const size_t starts = audio->PlayedMusicPieces().size();
    manager->PlayMusic(false, false);
    EXPECT_EQ(audio->PlayedMusicPieces().size(), starts);
}

TEST_F(AudioManagerTest, LevelTransitionsChangeTheGamePieceAtTheCheckpoints) {
    AudioManager* manager = Create();
    EXPECT_EQ(manager->NextMusicChangeCheckpoint(), 3);
    manager->PlayMusic(false, true);

    std::vector<int> changes;
    std::vector<std::string> pieces{audio->CurrentMusic()};
    for (level = 1; level <= 45; ++level) {
        manager->PlayMusic(true, true);
        if (audio->CurrentMusic() != pieces.back()) {
            changes.push_back(level);
            pieces.push_back(audio->CurrentMusic());
        }
    }
    EXPECT_EQ(changes,
              (std::vector<int>{3, 6, 9, 12, 15, 18, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 42, 43, 44, 45}));
    // The pieces take turns 1, 2, 3, 1, ...
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& expected = i % 3 == 0   ? manager->musicGame1
                                      : i % 3 == 1 ? manager->musicGame2
                                                   : manager->musicGame3;
        EXPECT_EQ(pieces[i], expected) << "change " << i;
    }
    EXPECT_EQ(manager->LastMusicPlayed(), pieces.back());
}

TEST_F(AudioManagerTest, TheCheckpointIsCountedFromTheLevelTheRunStartsAt) {
    struct Case {
        int startLevel;
        int checkpoint;
    };
    for (const Case& c : {Case{0, 3}, Case{20, 23}, Case{21, 23}, Case{40, 42}, Case{41, 42}, Case{90, 91}}) {
        level = c.startLevel;
        AudioManager* manager = Create();
        EXPECT_EQ(manager->NextMusicChangeCheckpoint(), c.checkpoint) << "start " << c.startLevel;
        EXPECT_EQ(manager->LastMusicPlayed(), manager->musicGame1);
        manager->GetNode()->Destroy();
        Step();
    }
}

TEST_F(AudioManagerTest, MutedMusicStaysOffAndTurningItBackOnStartsTheMenuPiece) {
    SetFlag("muteMusic", 1);
    AudioManager* manager = Create();
    EXPECT_TRUE(audio->CurrentMusic().empty()) << "no music at start while muted";
    manager->PlayMusic(false, true);
    manager->FadeInMusic(1.0f, 0.0f);
    manager->ResumeMusic();
    EXPECT_TRUE(audio->PlayedMusicPieces().empty());

    // The settings switch: on stores 0 and starts the music, off stores 1 and pauses it.
    SetFlag("muteMusic", 0);
    manager->PlayMusic(false, false);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicMenu);
    manager->PlayMusic(false, true);
    SetFlag("muteMusic", 1);
    manager->PauseMusic();
    EXPECT_TRUE(audio->IsMusicPaused());
    SetFlag("muteMusic", 0);
    manager->PlayMusic(false, false);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicMenu);
    EXPECT_FALSE(audio->IsMusicPaused());
}

TEST_F(AudioManagerTest, PausedMusicResumesWhereItWas) {
    AudioManager* manager = Create();
    manager->PlayMusic(false, true);
    const size_t starts = audio->PlayedMusicPieces().size();
    manager->PauseMusic();
    EXPECT_TRUE(audio->IsMusicPaused());
    manager->ResumeMusic();
    EXPECT_FALSE(audio->IsMusicPaused());
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame1);
    EXPECT_EQ(audio->PlayedMusicPieces().size(), starts);
}

TEST_F(AudioManagerTest, MusicFadesStepWithTheFrameClock) {
    AudioManager* manager = Create();
    manager->FadeOutMusic(0.1f, 1.0f);
    audio->Update(0.5f);
    EXPECT_NEAR(audio->MusicVolume(), 0.25f, 1e-4f);
    audio->Update(0.5f);
    EXPECT_NEAR(audio->MusicVolume(), 0.1f, 1e-4f);
    manager->FadeInMusic(0.4f, 2.0f);
    audio->Update(1.0f);
    EXPECT_NEAR(audio->MusicVolume(), 0.25f, 1e-4f);

    SetFlag("muteMusic", 1);
    manager->FadeInMusic(1.0f, 0.0f);
    audio->Update(1.0f);
    EXPECT_NEAR(audio->MusicVolume(), 0.4f, 1e-4f) << "a fade asked while muted changes nothing";
}

TEST_F(AudioManagerTest, TheBravoGreetingSoundsOnlyAfterEveryThirdLevel) {
    for (level = 0; level <= 7; ++level) {
        AudioManager* manager = Create();
        audio->ClearRecords();
        manager->PlayBravoGreeting();
        audio->Update(1.0f);
        const bool heard = level % 3 == 1;
        EXPECT_EQ(audio->PlayCount("BravoGreeting"), heard ? 1 : 0) << "level " << level;
        EXPECT_NEAR(audio->MusicVolume(), heard ? AudioManager::BravoMusicVolume : AudioManager::MusicVolume, 1e-4f);
        if (heard) {
            EXPECT_FLOAT_EQ(audio->PlayedClips().back().volume, AudioManager::BravoGreetingVolume);
        }

        const Engine::VoiceId greeting = manager->FindSound("BravoGreeting")->source;
        manager->StopBravoGreeting();
        audio->Update(0.5f);
        if (heard) {
            EXPECT_NEAR(audio->VoiceVolume(greeting), 0.15f, 1e-3f) << "fading out";
        }
        audio->Update(0.5f);
        EXPECT_FALSE(audio->IsVoicePlaying(greeting));
        EXPECT_NEAR(audio->MusicVolume(), AudioManager::MusicVolume, 1e-4f);
        manager->GetNode()->Destroy();
        Step();
    }
}

TEST_F(AudioManagerTest, HapticsAreCountedPerKindAndMutedByTheirSwitch) {
    AudioManager::Vibrate(HapticType::LightImpact);
    AudioManager::Vibrate(HapticType::Selection);
    AudioManager::Vibrate(HapticType::Selection);
    AudioManager::Vibrate(HapticType::MediumImpact);
    AudioManager::Vibrate(HapticType::Failure);
    EXPECT_EQ(haptics->Count(HapticPulse::Light), 1);
    EXPECT_EQ(haptics->Count(HapticPulse::Selection), 2);
    EXPECT_EQ(haptics->Count(HapticPulse::Medium), 1);
    EXPECT_EQ(haptics->Count(HapticPulse::Failure), 1);

    SetFlag("muteHaptics", 1);
    AudioManager::Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(haptics->Total(), 5);
    SetFlag("muteHaptics", 0);
    AudioManager::Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(haptics->Count(HapticPulse::Heavy), 1);
}

TEST_F(AudioManagerTest, ALaterCopyDestroysItselfAndLeavesTheMusicAlone) {
    AudioManager* first = Create();
    first->PlayMusic(false, true);
    const size_t starts = audio->PlayedMusicPieces().size();
    AudioManager* second = Create();
    Step();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_NE(AudioManager::Instance(), second);
    EXPECT_EQ(audio->PlayedMusicPieces().size(), starts);
    EXPECT_EQ(audio->CurrentMusic(), first->musicGame1);
}

// The real start-up: every clip is made on the worker and registered, while the music plays from
// its files at once and is never made in code.
TEST_F(AudioManagerTest, StartUpMakesTheClipsAndStreamsTheMusicFromItsFiles) {
    AudioManager* manager = Create(true);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicMenu);
    EXPECT_TRUE(manager->PendingMusic().empty());

    ASSERT_TRUE(StepUntil([manager] { return manager->IsSynthesisDone(); }));
    for (const auto* list : {&manager->sounds, &manager->fireworkSounds})
        for (const auto& sound : *list) {
            if (sound.name == AudioManager::BackgroundMusic) continue;  // it carries the music
            EXPECT_TRUE(audio->HasClip(sound.clip)) << sound.name;
        }
    for (const std::string* piece :
         {&manager->musicMenu, &manager->musicGame1, &manager->musicGame2, &manager->musicGame3}) {
        EXPECT_FALSE(audio->HasClip(*piece)) << *piece << " was synthesised although its file is there";
        EXPECT_FALSE(manager->IsMusicFileMissing(*piece));
    }
    manager->PlayMusic(false, true);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame1);
}

// A piece whose file cannot be opened is said so once, then made in code only when it is asked
// for, one piece at a time; the pieces with files go on playing from them at once.
TEST_F(AudioManagerTest, APieceWithoutItsFileIsSynthesisedWhenAskedForAndAloneInMemory) {
    std::vector<std::string> lines;
    auto previousSink =
        Engine::Log::SetSink([&lines](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    UseServiceMissing({"MusicMenu", "MusicGame2"});
    AudioManager* manager = Create(true);
    Engine::Log::SetSink(previousSink);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("MusicMenu"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("MusicGame2"), std::string::npos) << lines[1];
    EXPECT_TRUE(manager->IsMusicFileMissing(manager->musicMenu));
    EXPECT_FALSE(manager->IsMusicFileMissing(manager->musicGame1));

    EXPECT_EQ(manager->PendingMusic(), manager->musicMenu);
    EXPECT_TRUE(audio->CurrentMusic().empty());
    ASSERT_TRUE(StepUntil([&] { return audio->CurrentMusic() == manager->musicMenu; }));
    EXPECT_TRUE(manager->PendingMusic().empty());
    EXPECT_TRUE(audio->IsMusicLooping());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), AudioManager::MusicVolume);
    EXPECT_TRUE(audio->HasClip(manager->musicMenu));

    // A piece with its file starts at once.
    manager->PlayMusic(false, true);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame1);
    EXPECT_TRUE(manager->PendingMusic().empty());

    // The next missing one: the current piece plays on while it is made; a pause asked meanwhile
    // holds when it arrives, and the piece made before it is let go.
    level = 3;
    manager->PlayMusic(true, true);
    EXPECT_EQ(manager->PendingMusic(), manager->musicGame2);
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame1);
    manager->PauseMusic();
    ASSERT_TRUE(StepUntil([&] { return audio->CurrentMusic() == manager->musicGame2; }));
    EXPECT_TRUE(audio->IsMusicPaused());
    EXPECT_TRUE(audio->HasClip(manager->musicGame2));
    EXPECT_FALSE(audio->HasClip(manager->musicMenu));
    for (const std::string* piece : {&manager->musicGame1, &manager->musicGame3}) EXPECT_FALSE(audio->HasClip(*piece));
    manager->ResumeMusic();
    EXPECT_FALSE(audio->IsMusicPaused());

    // Asked for again and then not: the piece that is on carries on and nothing else starts.
    manager->PlayMusic(false, false);
    EXPECT_EQ(manager->PendingMusic(), manager->musicMenu);
    manager->PlayMusic(false, true);
    EXPECT_TRUE(manager->PendingMusic().empty());
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(audio->CurrentMusic(), manager->musicGame2);
}

// The word list loads at start too: the synthesis of clips and of a piece without its file waits
// for it, so the two never hold their working memory at the same time.
TEST_F(AudioManagerTest, SynthesisWaitsForTheWordListToLoad) {
    UseServiceMissing({"MusicMenu"});
    using Core::Logic::DictionaryMaster;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    DictionaryMaster::SetWordListLoader([released](const std::filesystem::path&) {
        released.wait();
        return Core::Logic::DictionaryWordListResult{};
    });
    Engine::Node::Create("DictionaryMaster", Scene())->AddComponent<DictionaryMaster>();
    Step();
    ASSERT_TRUE(DictionaryMaster::Instance()->IsLoadingWordList());
    AudioManager* manager = Create(true);
    for (int i = 0; i < 20; ++i) Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Step();
    EXPECT_FALSE(audio->HasClip(manager->sounds.front().clip)) << "nothing made while the list loads";
    EXPECT_FALSE(audio->HasClip(manager->musicMenu));
    EXPECT_EQ(manager->PendingMusic(), manager->musicMenu);

    release.set_value();
    EXPECT_TRUE(StepUntil([&] { return audio->HasClip(manager->sounds.front().clip); }));
    EXPECT_TRUE(StepUntil([&] { return audio->CurrentMusic() == manager->musicMenu; }));
    manager->GetNode()->Destroy();
    DictionaryMaster::Instance()->GetNode()->Destroy();
    Step();
    DictionaryMaster::SetWordListLoader({});
}

// Destroyed while the clips are made, and again while a missing piece is: a hang or a crash in
// the Step that joins the worker is the failure.
TEST_F(AudioManagerTest, DestroyingTheManagerMidSynthesisStopsTheWorkers) {
    UseServiceMissing({"MusicMenu"});
    AudioManager* manager = Create(true);
    ASSERT_FALSE(manager->IsSynthesisDone());
    manager->GetNode()->Destroy();
    Step();
    EXPECT_EQ(AudioManager::Instance(), nullptr);

    manager = Create(true);
    ASSERT_TRUE(StepUntil([manager] { return manager->IsSynthesisDone(); }));
    Step();  // starts the menu piece
    ASSERT_EQ(manager->PendingMusic(), manager->musicMenu);
    manager->GetNode()->Destroy();
    Step();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
