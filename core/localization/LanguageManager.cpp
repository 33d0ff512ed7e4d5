/*
 * Keeps the game's current language and its casing rules in one process-wide state, with the
 * choice mirrored in the preferences. Awake fills that state from the stored value and makes
 * GetLanguage the source the player data asks; ChangeLanguage replaces it, stores it and tells the
 * listeners. The static methods work without a manager instance, so what they answer before Awake
 * matters. One mutex guards the state, and it is released before preferences are written or
 * listeners run.
 */
#include "core/localization/LanguageManager.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/data/Constants.h"
#include "core/data/GameContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"

namespace Core::Localization {

namespace {

using Enums::GameLanguage;
constexpr std::string_view kCurrentLanguageKey = Core::Data::PrefKeys::CurrentLanguage;

// The language is held as a plain int because 0, meaning not set yet, is no GameLanguage value.
// The casing rules may be empty while the language is set; GetCultureInfo then builds them.
struct LanguageState {
    std::mutex mutex;
    int gameLanguage = 0;  // 0 until set
    std::optional<CultureInfo> cultureInfo;
    std::vector<std::pair<int, LanguageManager::LanguageListener>> listeners;
    int nextToken = 1;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

// A failed write is only logged: the language in memory stays in force for this run.
void Store(GameLanguage language) {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    if (!prefs.SetInt(kCurrentLanguageKey, static_cast<int>(language)))
        Engine::Log::Warn("could not store the language: " + prefs.LastError());
}

bool IsGameLanguage(GameLanguage language) {
    return language == GameLanguage::Turkish || language == GameLanguage::English;
}

}  // namespace

LanguageManager* LanguageManager::Instance() {
    return Engine::SingleInstance<LanguageManager>::Instance();
}

GameLanguage LanguageManager::LanguageFromStoredValue(int storedValue) {
    return storedValue == static_cast<int>(GameLanguage::Turkish) ? GameLanguage::Turkish : GameLanguage::English;
}

void LanguageManager::Awake() {
    if (!Engine::SingleInstance<LanguageManager>::Claim(this)) return;
    claimed = true;
    GetNode()->DontDestroyOnLoad();

    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    // Read before Store runs below, since storing creates the very key that tells a first start
    // from a later one.
    const bool firstStart = !prefs.HasKey(kCurrentLanguageKey);
    {
        LanguageState& state = State();
        std::lock_guard lock(state.mutex);
        if (firstStart) {
            state.gameLanguage = static_cast<int>(GameLanguage::Turkish);
            state.cultureInfo = CultureInfo::Turkish();
        } else {
            state.gameLanguage = static_cast<int>(LanguageFromStoredValue(prefs.GetInt(kCurrentLanguageKey)));
            // Built on first use; rules built by an early caller may be of the wrong language.
            state.cultureInfo.reset();
        }
    }
    if (firstStart) Store(GameLanguage::Turkish);
    Core::Data::GameContext::SetLanguageSource(&LanguageManager::GetLanguage);
}

void LanguageManager::OnDestroy() {
    // The player data goes back to its own reading of the stored choice once no manager answers.
    if (claimed) Core::Data::GameContext::SetLanguageSource({});
}

// While no language is set, the first call settles on English and stores it without reading the
// stored choice. Code that may run before Awake should ask PeekLanguage, which leaves everything
// as it was.
GameLanguage LanguageManager::GetLanguage() {
    LanguageState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.gameLanguage != 0) return static_cast<GameLanguage>(state.gameLanguage);
        state.gameLanguage = static_cast<int>(GameLanguage::English);
        state.cultureInfo = CultureInfo::English();
    }
    Store(GameLanguage::English);
    return GameLanguage::English;
}

// Any other value throws before anything changes. There is no check for the current language, so
// setting it again still stores it and tells every listener.
void LanguageManager::ChangeLanguage(GameLanguage newLanguage) {
    if (!IsGameLanguage(newLanguage)) throw std::out_of_range("newLanguage");
    std::vector<LanguageListener> toTell;
    {
        LanguageState& state = State();
        std::lock_guard lock(state.mutex);
        state.gameLanguage = static_cast<int>(newLanguage);
        state.cultureInfo = CultureInfo::ForLanguage(newLanguage);
        // The listeners are copied so they can run after the lock is gone: the mutex is not
        // recursive, and a listener calling GetLanguage or removing itself would otherwise lock it
        // twice. One removed during the round is still called.
        for (const auto& [token, listener] : state.listeners) toTell.push_back(listener);
    }
    Store(newLanguage);
    for (const LanguageListener& listener : toTell) listener(newLanguage);
}

CultureInfo LanguageManager::GetCultureInfo() {
    LanguageState& state = State();
    std::lock_guard lock(state.mutex);
    // With no language set, the 0 falls to English rules, which are cached without settling the
    // language; Awake replaces or drops them later. The caller gets a copy made under the lock.
    if (!state.cultureInfo) state.cultureInfo = CultureInfo::ForLanguage(static_cast<GameLanguage>(state.gameLanguage));
    return *state.cultureInfo;
}

std::string LanguageManager::GetLanguageString() {
    switch (GetLanguage()) {
        case GameLanguage::Turkish:
            return "turkish";
        case GameLanguage::English:
            return "english";
    }
    throw std::out_of_range("language");
}

GameLanguage LanguageManager::PeekLanguage() {
    {
        LanguageState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.gameLanguage != 0) return static_cast<GameLanguage>(state.gameLanguage);
    }
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    // Turkish here matches what Awake picks on a first start, so an early caller gets the same
    // answer the manager will settle on.
    if (!prefs.HasKey(kCurrentLanguageKey)) return GameLanguage::Turkish;
    return LanguageFromStoredValue(prefs.GetInt(kCurrentLanguageKey));
}

int LanguageManager::AddLanguageListener(LanguageListener listener) {
    LanguageState& state = State();
    std::lock_guard lock(state.mutex);
    const int token = state.nextToken++;
    state.listeners.emplace_back(token, std::move(listener));
    return token;
}

void LanguageManager::RemoveLanguageListener(int token) {
    LanguageState& state = State();
    std::lock_guard lock(state.mutex);
    // A token that is unknown or already removed matches nothing and is ignored.
    std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

void LanguageManager::ResetForTests() {
    Core::Data::GameContext::SetLanguageSource({});
    LanguageState& state = State();
    std::lock_guard lock(state.mutex);
    state.gameLanguage = 0;
    state.cultureInfo.reset();
    // The token counter is left running, so a token handed out before the reset cannot remove a
    // listener added after it.
    state.listeners.clear();
}

}  // namespace Core::Localization
