/*
 * Answers questions about language, current game type, points and version by calling functions
 * that other services install, with fixed or stored answers until they do. The functions and the
 * version string live in one shared state behind one mutex. Calls go out on a copy taken under the
 * lock, and the setters for the functions hand back the previous one so that a caller can restore
 * it.
 */
#include "core/data/GameContext.h"

#include <mutex>
#include <utility>

#include "core/data/Constants.h"
#include "engine/storage/Preferences.h"

#ifndef VOKARIN_VERSION
// Used only when the build defines no version of its own.
#define VOKARIN_VERSION "0.0.0"
#endif

namespace Core::Data {

namespace {

// An empty function here means that nothing is installed, which is what the callers below test
// for.
struct ContextState {
    std::mutex mutex;
    GameContext::LanguageSource language;
    GameContext::GameTypeSource gameType;
    GameContext::PointsListener points;
    std::string appVersion = VOKARIN_VERSION;
};

// Created on first use, so code that runs during static initialisation elsewhere can already call
// in.
ContextState& State() {
    static ContextState state;
    return state;
}

}  // namespace

Enums::GameLanguage GameContext::Language() {
    LanguageSource source;
    {
        std::lock_guard lock(State().mutex);
        source = State().language;
    }
    // The lock is released by now, so the source may call back into GameContext without
    // deadlocking.
    if (source) return source();
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    if (!prefs.HasKey(PrefKeys::CurrentLanguage)) return Enums::GameLanguage::Turkish;
    return prefs.GetInt(PrefKeys::CurrentLanguage) == static_cast<int>(Enums::GameLanguage::Turkish)
               ? Enums::GameLanguage::Turkish
               : Enums::GameLanguage::English;
}

GameContext::LanguageSource GameContext::SetLanguageSource(LanguageSource source) {
    std::lock_guard lock(State().mutex);
    return std::exchange(State().language, std::move(source));
}

Enums::GameType GameContext::CurrentGameType() {
    GameTypeSource source;
    {
        std::lock_guard lock(State().mutex);
        source = State().gameType;
    }
    return source ? source() : Enums::GameType::None;
}

GameContext::GameTypeSource GameContext::SetGameTypeSource(GameTypeSource source) {
    std::lock_guard lock(State().mutex);
    return std::exchange(State().gameType, std::move(source));
}

void GameContext::PointsAdded(int addedPoints) {
    // Because a copy is called, a listener replaced during this call may still be told about these
    // points once.
    PointsListener listener;
    {
        std::lock_guard lock(State().mutex);
        listener = State().points;
    }
    if (listener) listener(addedPoints);
}

GameContext::PointsListener GameContext::SetPointsListener(PointsListener listener) {
    std::lock_guard lock(State().mutex);
    return std::exchange(State().points, std::move(listener));
}

std::string GameContext::AppVersion() {
    std::lock_guard lock(State().mutex);
    // The returned string is copied while the lock is held, so a later SetAppVersion cannot change
    // it under the caller.
    return State().appVersion;
}

void GameContext::SetAppVersion(std::string version) {
    std::lock_guard lock(State().mutex);
    State().appVersion = std::move(version);
}

}  // namespace Core::Data
