/*
 * Builds the default callbacks that board code calls for player data, slots, looks, sound and
 * haptics, and keeps the one set in use. Callers read that set by reference through Current, while
 * Install and Reset replace its contents in place. Defaults that need a manager look it up when
 * they are called, not when the set is built, so a manager created later is picked up without a
 * new Install. Install completes a partial set from fresh defaults before storing it, so callers
 * need not test a member for empty.
 */
#include "game/board/BoardServices.h"

#include <algorithm>
#include <memory>

#include "core/abtesting/ABTestingManager.h"
#include "core/abtesting/RemoteConfigHandler.h"
#include "core/audio/AudioManager.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/utils/SpriteService.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/services/Audio.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Tween.h"
#include "game/slots/ComboIndicator.h"
#include "game/slots/SlotContainerManager.h"
#include "game/themes/ThemeManager.h"

namespace GameSystem::UI::Board {

namespace {

// The set is a function-local static, built from Defaults on first use, so Current works before
// anyone has called Install. Later installs assign into the same object: a reference from Current
// stays valid and sees the new callbacks, while a copied std::function keeps the old one.
BoardServices& Installed() {
    static BoardServices services = BoardServices::Defaults();
    return services;
}

// Only the stored value 1 counts as on; a missing key reads as 0 and is off.
bool PreferenceIsOn(std::string_view key) {
    return Engine::Preferences::Instance().GetInt(key, 0) == 1;
}

// Without a content area (a board on its own, in a tool or a scratch scene) the letters still
// leave and the finish action still runs, after the time the slot flight would have taken.
void LetLettersGoWithoutSlots(std::vector<Engine::Node*> letterImages, std::function<void()> finishAction) {
    // Null entries are skipped below but still count here, so they lengthen the wait before the
    // finish action.
    const int letters = static_cast<int>(letterImages.size());
    for (Engine::Node* image : letterImages) {
        if (!image) continue;
        // The ref lets the completion notice that something else destroyed the picture during the
        // 0.3 seconds.
        Engine::Ref<Engine::Node> ref(image);
        Engine::TweenScale(image, 0.0f, 0.3f).SetEase(Engine::Ease::InBack).OnComplete([ref] {
            if (ref) ref->Destroy();
        });
    }
    const float landing = GameSystem::Slot::UI::SlotContainerManager::LandingTime(std::max(1, letters));
    // The wait belongs to the board the letters came from: gone with it, the action is dropped.
    Engine::Node* owner = nullptr;
    // The loop does not stop at the first hit, so the parent of the last parented picture becomes
    // the owner.
    for (Engine::Node* image : letterImages)
        if (image && image->Parent()) owner = image->Parent();
    // With an empty list, or pictures that have no parent, there is nothing to tie a timer to. The
    // finish action then runs at once, before this function returns, so callers must be ready for
    // it to run inside the call.
    if (!owner) {
        if (finishAction) finishAction();
        return;
    }
    // The tween changes nothing; it serves only as a timer of the landing time's length on the
    // owner.
    Engine::TweenValue(owner, 0.0f, 1.0f, landing, [](float) {}).OnComplete(std::move(finishAction));
}

}  // namespace

const BoardServices& BoardServices::Current() {
    return Installed();
}

// Every member of the struct has to be assigned here, because Install takes its fallbacks from
// this set and Reset uses it as it is. Calling a std::function left empty throws
// std::bad_function_call.
BoardServices BoardServices::Defaults() {
    using Core::Data::DataManager;
    namespace Keys = Core::Data::PrefKeys;
    BoardServices s;

    s.getCurrentLevelId = [] {
        auto* data = DataManager::Instance();
        return data ? data->GetCurrentLevelId() : 0;
    };
    // Without a data manager the count comes from the saved preference. The increment and reset
    // below do nothing in that case, so the count stays at the saved value.
    s.getComboCount = [] {
        auto* data = DataManager::Instance();
        return data ? data->GetComboCount() : Engine::Preferences::Instance().GetInt(Keys::ComboCount, 0);
    };
    s.incrementComboCount = [] {
        if (auto* data = DataManager::Instance()) data->IncrementComboCount();
    };
    s.resetComboSystem = [] {
        if (auto* data = DataManager::Instance()) data->ResetComboSystem();
    };
    s.saveWrittenWordToPreferences = [](const std::string& word) {
        if (auto* data = DataManager::Instance()) data->SaveWrittenWordToPreferences(word);
    };
    s.resetWrittenWordsOfPreferences = [] {
        if (auto* data = DataManager::Instance()) data->ResetWrittenWordsOfPreferences();
    };
    s.increasePoints = [] {
        if (auto* data = DataManager::Instance()) data->IncreasePoints();
    };
    // Reads the preferences directly, so it gives the same answer with or without a data manager;
    // a missing key gives an empty string.
    s.getLastLevelFoundWords = [] { return Engine::Preferences::Instance().GetString(Keys::LastLevelFoundWords, ""); };

    // These four wrap static calls in lambdas, so the question is asked again on every call and no
    // answer is frozen when the set is built.
    s.getPointSystemType = [] { return Core::Data::RemoteConfigHandler::GetPointSystemType(); };
    s.getPuzzleGenerationType = [] { return Core::Data::RemoteConfigHandler::GetPuzzleGenerationType(); };
    s.isFallingWordsMechanics = [] { return DataManager::IsFallingWordsMechanics(); };
    s.isUserSegmentBFeedback = [] { return Core::AbTesting::ABTestingManager::IsUserSegmentBFeedback(); };

    // With no dialog queue plugged in, nothing counts as open.
    s.isDialogOpen = [] { return false; };
    s.isSecondScreenOpen = [] { return false; };
    s.instantiateLightTutorialCanvas = [] {};

    // Without a content area there are no slots; the ui wiring installs the real ones.
    s.generateSlots = [](const std::vector<Core::Models::Word>&) {};
    // The word id is ignored, as there is no slot to look up.
    s.greetCorrectLetterTextList = [](std::vector<Engine::Node*> images, int, std::function<void()> finish) {
        LetLettersGoWithoutSlots(std::move(images), std::move(finish));
    };
    s.flashSlotForHint = [](int, int) {};
    // The badge needs a parent to be created under; without one the call is dropped.
    s.showComboIndicator = [](Engine::Node* parent, Engine::Vec2 worldPosition, int comboCount) {
        if (parent) GameSystem::Slot::UI::ComboIndicator::Create(parent, worldPosition, comboCount);
    };

    s.shakeAnyPowerUpToRemind = [] {};
    // The copies belong to this callback once passed in, so it has to destroy them or they would
    // stay on the screen.
    s.greetSelectedTextList = [](std::vector<Engine::Node*> copies) {
        // No dictionary button to fly to: the copies just leave.
        for (Engine::Node* copy : copies)
            if (copy) copy->Destroy();
    };
    // Null is a regular answer here, so callers have to test the result before using it.
    s.getRevealParticleClone = [](Engine::Node*) -> Engine::Node* { return nullptr; };

    s.wordsFound = [](int) {};
    // Without a dictionary the answer is no for every word, and words offered to addToExtraWords
    // are dropped.
    s.isAddedBefore = [](const std::string&) { return false; };
    s.doesDictionaryContainTheWord = [](const std::string&) { return false; };
    s.addToExtraWords = [](const std::string&) {};

    // The chosen theme's cells, once the theme manager is up.
    s.currentLetterBoxTheme = [] {
        auto* themes = GameSystem::Themes::ThemeManager::Instance();
        return themes ? themes->CurrentLetterBoxTheme() : LetterBox::LetterBoxTheme::Default();
    };
    s.getRevealPowerUpColor = [] {
        auto* themes = GameSystem::Themes::ThemeManager::Instance();
        return themes ? themes->GetRevealPowerUpColor() : LetterBox::LetterBoxTheme::Default().revealPowerUpColor;
    };
    s.getFallingWordsTouchSprite = [](bool top, bool right, bool bottom, bool left) {
        return Core::Utils::SpriteService::GetFallingWordsTouchSprite(top, right, bottom, left);
    };

    using Core::Audio::AudioManager;
    // A running audio manager gets the request as it is. Only the direct path to the audio service
    // checks the mute preference here, since it goes around the manager. playBlob and playCombo
    // follow the same pattern.
    s.playSound = [](std::string_view name) {
        if (auto* audio = AudioManager::Instance()) {
            audio->PlaySound(name);
            return;
        }
        if (!PreferenceIsOn(Keys::MuteSounds)) Engine::AudioService::Instance().PlayClip(name);
    };
    s.playBlob = [](int count) {
        if (auto* audio = AudioManager::Instance()) {
            audio->PlayBlob(count);
            return;
        }
        if (!PreferenceIsOn(Keys::MuteSounds)) Engine::AudioService::Instance().PlayClip(AudioManager::BlobName(count));
    };
    s.playCombo = [](int comboCount) {
        // The clips run from "Combo1" to "Combo10"; the first word of a streak (count 0) takes the first.
        const int index = std::max(comboCount, 1);
        if (auto* audio = AudioManager::Instance()) {
            audio->PlayCombo(index);
            return;
        }
        if (!PreferenceIsOn(Keys::MuteSounds))
            Engine::AudioService::Instance().PlayClip(AudioManager::ComboName(index));
    };
    s.vibrate = [](Engine::HapticPulse pulse) {
        using Core::Audio::HapticType;
        // The starting value covers a pulse that matches no case: a new HapticPulse value added
        // without a case here would go out as LightImpact.
        HapticType type = HapticType::LightImpact;
        switch (pulse) {
            case Engine::HapticPulse::Light:
                type = HapticType::LightImpact;
                break;
            case Engine::HapticPulse::Medium:
                type = HapticType::MediumImpact;
                break;
            case Engine::HapticPulse::Heavy:
                type = HapticType::HeavyImpact;
                break;
            case Engine::HapticPulse::Selection:
                type = HapticType::Selection;
                break;
            case Engine::HapticPulse::Success:
                type = HapticType::Success;
                break;
            case Engine::HapticPulse::Warning:
                type = HapticType::Warning;
                break;
            case Engine::HapticPulse::Failure:
                type = HapticType::Failure;
                break;
        }
        // Vibrate is static, so unlike the sounds it needs no audio manager instance and no
        // fallback path.
        AudioManager::Vibrate(type);
    };
    return s;
}

// Gaps are filled from the defaults, not from the set installed before, so installs do not add up.
// Installing only playSound and then only vibrate leaves playSound back at its default. Code that
// provides several services has to pass them in one set, or start from a copy of Current.
void BoardServices::Install(BoardServices services) {
    BoardServices defaults = Defaults();
    // The lambda is generic because the members have different signatures. An empty std::function
    // tests false and takes the fallback; moving from it is fine, as defaults is a local copy. A
    // member added to the struct needs its own line below, or it stays empty when a caller leaves
    // it out.
    auto fill = [](auto& member, auto& fallback) {
        if (!member) member = std::move(fallback);
    };
    fill(services.getCurrentLevelId, defaults.getCurrentLevelId);
    fill(services.getComboCount, defaults.getComboCount);
    fill(services.incrementComboCount, defaults.incrementComboCount);
    fill(services.resetComboSystem, defaults.resetComboSystem);
    fill(services.saveWrittenWordToPreferences, defaults.saveWrittenWordToPreferences);
    fill(services.resetWrittenWordsOfPreferences, defaults.resetWrittenWordsOfPreferences);
    fill(services.increasePoints, defaults.increasePoints);
    fill(services.getLastLevelFoundWords, defaults.getLastLevelFoundWords);
    fill(services.getPointSystemType, defaults.getPointSystemType);
    fill(services.getPuzzleGenerationType, defaults.getPuzzleGenerationType);
    fill(services.isFallingWordsMechanics, defaults.isFallingWordsMechanics);
    fill(services.isUserSegmentBFeedback, defaults.isUserSegmentBFeedback);
    fill(services.isDialogOpen, defaults.isDialogOpen);
    fill(services.isSecondScreenOpen, defaults.isSecondScreenOpen);
    fill(services.instantiateLightTutorialCanvas, defaults.instantiateLightTutorialCanvas);
    fill(services.generateSlots, defaults.generateSlots);
    fill(services.greetCorrectLetterTextList, defaults.greetCorrectLetterTextList);
    fill(services.flashSlotForHint, defaults.flashSlotForHint);
    fill(services.showComboIndicator, defaults.showComboIndicator);
    fill(services.shakeAnyPowerUpToRemind, defaults.shakeAnyPowerUpToRemind);
    fill(services.greetSelectedTextList, defaults.greetSelectedTextList);
    fill(services.getRevealParticleClone, defaults.getRevealParticleClone);
    fill(services.wordsFound, defaults.wordsFound);
    fill(services.isAddedBefore, defaults.isAddedBefore);
    fill(services.doesDictionaryContainTheWord, defaults.doesDictionaryContainTheWord);
    fill(services.addToExtraWords, defaults.addToExtraWords);
    fill(services.currentLetterBoxTheme, defaults.currentLetterBoxTheme);
    fill(services.getRevealPowerUpColor, defaults.getRevealPowerUpColor);
    fill(services.getFallingWordsTouchSprite, defaults.getFallingWordsTouchSprite);
    fill(services.playSound, defaults.playSound);
    fill(services.playBlob, defaults.playBlob);
    fill(services.playCombo, defaults.playCombo);
    fill(services.vibrate, defaults.vibrate);
    // Stored only after all the gaps are filled, so Current does not expose a half-filled set.
    Installed() = std::move(services);
}

// Drops the installed callbacks together with whatever they captured, which matters when the
// captured objects are about to go away.
void BoardServices::Reset() {
    Installed() = Defaults();
}

}  // namespace GameSystem::UI::Board
