#pragma once

#include <vector>

#include "core/data/ThemeStoreData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/letterbox/LetterBoxTheme.h"

namespace GameSystem::Themes {

class ThemeController;

// Shows the chosen theme behind every screen and hands its letter-box look to the board.
//
// One instance, kept across scene changes. It loads the stored theme without a fade when it
// starts; a ThemeChanged event for another theme fades the old background out and the new one
// in over the same 0.6 s, stores the new id, tells the cells and slots to re-skin
// (LetterBoxThemeChanged) and plays the change sound when asked to. The old background is
// destroyed once its fade is over.
class ThemeManager : public Engine::Component {
public:
    static constexpr float kThemeChangeDuration = 0.6f;
    // The backgrounds draw behind every screen but above the screens' shared backdrop.
    static constexpr int kBackgroundOrder = 1;

    static ThemeManager* Instance();
    // Builds the manager on its own node under parent (which it leaves for the persistent root).
    static ThemeManager* Create(Engine::Node* parent);

    // The stored choice ("currentThemeId", 0 when none).
    static int GetCurrentThemeId();

    void ThemeChanged(int themeId, bool playSound);

    const UI::LetterBox::LetterBoxTheme& CurrentLetterBoxTheme() const { return currentLetterBoxTheme; }
    const std::string& GetCurrentLetterBoxSprite() const { return currentLetterBoxTheme.mainBackgroundSprite; }
    const std::string& GetCurrentLetterBoxTopSprite() const { return currentLetterBoxTheme.topBackgroundSprite; }
    Engine::Color GetCurrentLetterSlotBackgroundColor() const { return currentLetterBoxTheme.wordSlotColor; }
    Engine::Color GetRevealPowerUpColor() const { return currentLetterBoxTheme.revealPowerUpColor; }
    ThemeController* CurrentTheme() const;
    // The live controller's id; -1 when none is shown.
    int CurrentControllerThemeId() const;

    // ---- progress towards the next theme, at the data manager's current level ----
    const Core::Data::Theme* GetNextThemeToBeUnlocked() const;
    const Core::Data::Theme* GetPreviousUnlockedTheme() const;
    int GetCurrentThemeProgress() const;
    int GetNextThemeCheckpoint() const;

    // The same rules over any catalogue, for the map and the tests.
    static const Core::Data::Theme* PreviousUnlockedTheme(const std::vector<Core::Data::Theme>& themes,
                                                          int currentLevel);
    static int ThemeProgress(const std::vector<Core::Data::Theme>& themes, const std::vector<int32_t>& owned,
                             int currentLevel);
    static int ThemeCheckpoint(const std::vector<Core::Data::Theme>& themes, const std::vector<int32_t>& owned,
                               int currentLevel);

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadTheme(ThemeController* controller, int themeId, bool animated, bool playSound);
    void RemoveBackgrounds();
    Engine::Routine DestroyAfterFade(Engine::Ref<Engine::Node> old);
    bool claimed = false;
    Engine::Ref<ThemeController> currentTheme;
    UI::LetterBox::LetterBoxTheme currentLetterBoxTheme = UI::LetterBox::LetterBoxTheme::Default();
};

}  // namespace GameSystem::Themes
