#pragma once

#include <functional>
#include <string>

#include "core/enums/GameLanguage.h"
#include "core/enums/GameType.h"

namespace Core::Data {

// What the player record and the data manager need from services that live elsewhere (the language
// manager, the game manager, the header's points counter, the build's version). Each answer has a
// sensible stand-in until its owner installs the real one at start-up.
class GameContext {
public:
    using LanguageSource = std::function<Enums::GameLanguage()>;
    using GameTypeSource = std::function<Enums::GameType()>;
    using PointsListener = std::function<void(int addedPoints)>;

    // The game language. Stand-in: the stored "currentLanguage" (1 Turkish, any other value English;
    // absent reads as Turkish, which is what the first start stores).
    static Enums::GameLanguage Language();
    static LanguageSource SetLanguageSource(LanguageSource source);

    // What is being played right now. Stand-in: None (nothing is being played).
    static Enums::GameType CurrentGameType();
    static GameTypeSource SetGameTypeSource(GameTypeSource source);

    // Told about points just added to the record, so the header can count up. Stand-in: nobody.
    static void PointsAdded(int addedPoints);
    static PointsListener SetPointsListener(PointsListener listener);

    // The running version string ("1.26.10" style); the build's version unless set.
    static std::string AppVersion();
    static void SetAppVersion(std::string version);
};

}  // namespace Core::Data
