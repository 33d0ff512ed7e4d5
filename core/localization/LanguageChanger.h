#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/enums/GameLanguage.h"

namespace Core::Localization {

// Switching the game language, as the language dialog does on a choice and as `--lang` asks: the new
// language is stored, the level lists are reloaded for it, and the game restarts from its start-up
// scene so that every screen, label and service that depends on the language is built anew.
class LanguageChanger {
public:
    static constexpr const char* kStartupScene = "Splash";

    // Reloads the level lists for the language just set (the data manager's LoadLevels). Returns the
    // reloader installed before; an empty one means nothing is reloaded.
    using LevelListReloader = std::function<void()>;
    static LevelListReloader SetLevelListReloader(LevelListReloader reloader);

    // The dialog's choice. The current language changes nothing and gives false (the dialog then just
    // closes); another one is stored, the levels reloaded and the start-up scene loaded, and gives true.
    static bool ChangeLanguage(Enums::GameLanguage newLanguage);

    // "tr" or "en"; nothing for anything else.
    static std::optional<Enums::GameLanguage> ParseLanguageCode(std::string_view code);

    enum class CommandLineResult { Invalid, Unchanged, Changed };
    // `--lang tr|en`: the same as choosing the language in the dialog. It may come before the game's
    // first scene is up: then only the choice is stored (and the levels reloaded if a reloader is
    // there), and the game starts in that language without a restart.
    static CommandLineResult ApplyCommandLineLanguage(std::string_view code);

private:
    static void Switch(Enums::GameLanguage newLanguage);
};

}  // namespace Core::Localization
