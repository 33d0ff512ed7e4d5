#pragma once

#include <functional>
#include <string>

#include "core/enums/GameLanguage.h"
#include "core/localization/CultureInfo.h"
#include "engine/scene/Component.h"

namespace Core::Localization {

// The game language and its casing rules. The language is settled once when the manager wakes (a
// first start plays Turkish, whatever the device's language) and changes only when the player picks
// another one, which restarts the game. The state is static so that anything can ask at any time;
// the component is the single instance that survives scene changes.
class LanguageManager : public Engine::Component {
public:
    using LanguageListener = std::function<void(Enums::GameLanguage)>;

    static LanguageManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The current language. Asked before any was set, it settles on English and stores that.
    static Enums::GameLanguage GetLanguage();
    // Sets the language, rebuilds the casing rules, stores the choice and tells the listeners.
    // std::out_of_range for a value other than Turkish or English.
    static void ChangeLanguage(Enums::GameLanguage newLanguage);
    // The casing rules of the current language (Turkish rules for Turkish, English for anything else).
    static CultureInfo GetCultureInfo();
    // "turkish" or "english", for the analytics reports.
    static std::string GetLanguageString();

    // The language as it stands without settling anything: the one set, else the stored choice, else
    // Turkish (what a first start picks).
    static Enums::GameLanguage PeekLanguage();
    // Reads the stored choice: 1 is Turkish, any other value English.
    static Enums::GameLanguage LanguageFromStoredValue(int storedValue);

    // Told after every ChangeLanguage. Returns a token for RemoveLanguageListener.
    static int AddLanguageListener(LanguageListener listener);
    static void RemoveLanguageListener(int token);

    // Forgets the language, the casing rules and the listeners (tests start from a fresh process state).
    static void ResetForTests();

private:
    bool claimed = false;
};

}  // namespace Core::Localization
