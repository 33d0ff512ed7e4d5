/*
 * Carries a language choice through in a fixed order: the language is set and stored, the level
 * lists reload, and the start-up scene loads if a scene is already up. The dialog's path and the
 * command line's path meet in Switch, but each learns the current language in its own way.
 */
#include "core/localization/LanguageChanger.h"

#include <utility>

#include "core/localization/LanguageManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace Core::Localization {

namespace {

LanguageChanger::LevelListReloader& Reloader() {
    static LanguageChanger::LevelListReloader reloader;
    return reloader;
}

}  // namespace

LanguageChanger::LevelListReloader LanguageChanger::SetLevelListReloader(LevelListReloader reloader) {
    return std::exchange(Reloader(), std::move(reloader));
}

std::optional<Enums::GameLanguage> LanguageChanger::ParseLanguageCode(std::string_view code) {
    if (code == "tr") return Enums::GameLanguage::Turkish;
    if (code == "en") return Enums::GameLanguage::English;
    return std::nullopt;
}

void LanguageChanger::Switch(Enums::GameLanguage newLanguage) {
    LanguageManager::ChangeLanguage(newLanguage);
    // The language is set before this so that the reloader finds the new one. It runs as a copy,
    // so a reloader that installs another one does not destroy itself while running.
    if (const LevelListReloader reload = Reloader()) reload();

    // Only a game that is up has anything to restart.
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime || runtime->Scenes().ActiveSceneName().empty()) return;
    if (!runtime->Scenes().Has(kStartupScene)) {
        Engine::Log::Warn(std::string("language changed, but there is no scene \"") + kStartupScene +
                          "\" to restart from");
        return;
    }
    runtime->Scenes().LoadScene(kStartupScene);
}

bool LanguageChanger::ChangeLanguage(Enums::GameLanguage newLanguage) {
    if (newLanguage == LanguageManager::GetLanguage()) return false;
    Switch(newLanguage);
    return true;
}

LanguageChanger::CommandLineResult LanguageChanger::ApplyCommandLineLanguage(std::string_view code) {
    const std::optional<Enums::GameLanguage> language = ParseLanguageCode(code);
    if (!language) return CommandLineResult::Invalid;
    // Peek, not GetLanguage: asking before the manager woke would settle the language on English.
    if (*language == LanguageManager::PeekLanguage()) return CommandLineResult::Unchanged;
    // On a first start "en" differs from the Turkish that PeekLanguage gives, so English is stored
    // here, and the manager's later Awake reads it back instead of taking its first-start default.
    Switch(*language);
    return CommandLineResult::Changed;
}

}  // namespace Core::Localization
