/*
 * Keeps one theme background on screen and swaps it when a theme change is announced. Awake claims
 * the single instance, loads the stored theme and subscribes; ThemeChanged then retires the old
 * controller and creates the next. Both routes end in LoadTheme, which updates the letter-box
 * look, the stored id and the current controller together. The progress functions are separate
 * from this: static ones compute over a given catalogue, and the member ones feed them the data
 * manager's lists and level.
 */
#include "game/themes/ThemeManager.h"

#include <algorithm>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/time/Tween.h"
#include "game/board/BoardServices.h"
#include "game/themes/ThemeController.h"
#include "game/themes/ThemeLooks.h"

using namespace Engine;

namespace GameSystem::Themes {

ThemeManager* ThemeManager::Instance() {
    return SingleInstance<ThemeManager>::Instance();
}

ThemeManager* ThemeManager::Create(Node* parent) {
    Node* node = Node::Create("ThemeManager", parent);
    node->Stretch();
    return node->AddComponent<ThemeManager>();
}

int ThemeManager::GetCurrentThemeId() {
    return Preferences::Instance().GetInt(Core::Data::PrefKeys::CurrentThemeId, 0);
}

void ThemeManager::Awake() {
    // An instance that fails the claim leaves here without loading or subscribing. Its claimed
    // flag stays false, which makes OnDestroy skip the unsubscribe.
    if (!SingleInstance<ThemeManager>::Claim(this)) return;
    claimed = true;
    GetNode()->DontDestroyOnLoad();
    GetNode()->SetSortingOverride(DrawLayer::Background, kBackgroundOrder);
    // Has to come before the new controller is created, because that one becomes a child of this
    // node too.
    RemoveBackgrounds();
    // A stored choice this build has no art for (a save from a newer version) shows the default.
    int stored = GetCurrentThemeId();
    if (!ThemeLooks::Instance().Find(stored)) stored = 0;
    // LoadTheme writes the id back, so after a fallback the preference holds 0 as well.
    LoadTheme(ThemeController::Create(GetNode(), stored), stored, false, false);
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnThemeChangedObservers.Subscribe(this, &ThemeManager::ThemeChanged);
}

void ThemeManager::OnDestroy() {
    if (!claimed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnThemeChangedObservers.Unsubscribe(this, &ThemeManager::ThemeChanged);
}

void ThemeManager::RemoveBackgrounds() {
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i) GetNode()->Child(i)->Destroy();
    currentTheme.Reset();
}

ThemeController* ThemeManager::CurrentTheme() const {
    return currentTheme.Get();
}

int ThemeManager::CurrentControllerThemeId() const {
    ThemeController* theme = currentTheme.Get();
    return theme ? theme->GetThemeId() : -1;
}

void ThemeManager::LoadTheme(ThemeController* controller, int themeId, bool animated, bool playSound) {
    controller->GetNode()->SetActive(true);
    // The look and the id are stored before LetterBoxThemeChanged goes out, so observers that read
    // the getters while re-skinning get the new values. currentTheme is assigned last: during that
    // event CurrentTheme still returns the previous controller, or null on the first load.
    controller->StartAnimation(animated);
    currentLetterBoxTheme = ThemeLooks::Instance().LetterBoxThemeOf(themeId);
    Preferences::Instance().SetInt(Core::Data::PrefKeys::CurrentThemeId, themeId);
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->LetterBoxThemeChanged();
    if (animated && playSound) {
        UI::Board::BoardServices::Current().playSound("ThemeChange");
    }
    currentTheme = controller;
}

void ThemeManager::ThemeChanged(int themeId, bool playSound) {
    // A matching id alone is not enough to skip the work: with no live controller, the same theme
    // is built again.
    if (themeId == GetCurrentThemeId() && currentTheme) return;
    // Nothing to show for an id without art: the current background stays.
    if (!ThemeLooks::Instance().Find(themeId)) return;
    if (ThemeController* old = currentTheme.Get()) {
        old->StopAnimation();
        // Gone once its fade is over; the pictures only it used go with it.
        StartRoutine(DestroyAfterFade(old->GetNode()));
    }
    ThemeController* next = ThemeController::Create(GetNode(), themeId);
    LoadTheme(next, themeId, true, playSound);
}

// The Ref is taken by value so the coroutine keeps its own copy across the wait; a reference to
// the caller's temporary would dangle. By the time it resumes, currentTheme already points at the
// new background.
Routine ThemeManager::DestroyAfterFade(Ref<Node> old) {
    co_await Wait(kThemeChangeDuration);
    if (Node* n = old.Get()) n->Destroy();
    if (Runtime* rt = Runtime::Current(); rt && rt->GetResources()) rt->GetResources()->UnloadUnused();
}

// ---------------------------------------------------------------- progress

const Core::Data::Theme* ThemeManager::PreviousUnlockedTheme(const std::vector<Core::Data::Theme>& themes,
                                                             int currentLevel) {
    // Searches from the back, so the catalogue must be sorted by rising levelRequirement for the
    // nearest one to win. The comparison is strict: with requirements 0, 10 and 25, level 10 still
    // yields the theme at 0 and level 11 the one at 10. If none lies below the level, theme 0 is
    // the answer, or null when the list lacks it.
    for (auto it = themes.rbegin(); it != themes.rend(); ++it)
        if (it->levelRequirement < currentLevel) return &*it;
    auto zero = std::find_if(themes.begin(), themes.end(), [](const Core::Data::Theme& t) { return t.themeId == 0; });
    return zero == themes.end() ? nullptr : &*zero;
}

int ThemeManager::ThemeProgress(const std::vector<Core::Data::Theme>& themes, const std::vector<int32_t>&,
                                int currentLevel) {
    const Core::Data::Theme* previous = PreviousUnlockedTheme(themes, currentLevel);
    // Levels gained since the previous theme's requirement: at level 14 with a previous
    // requirement of 10 this is 4. A null previous counts as 0.
    return currentLevel - (previous ? previous->levelRequirement : 0);
}

int ThemeManager::ThemeCheckpoint(const std::vector<Core::Data::Theme>& themes, const std::vector<int32_t>& owned,
                                  int currentLevel) {
    const Core::Data::Theme* next = Core::Data::FindNextThemeToBeUnlocked(themes, owned, currentLevel);
    if (!next) return -1;
    const Core::Data::Theme* previous = PreviousUnlockedTheme(themes, currentLevel);
    // Length of the whole stretch, to set against ThemeProgress: from 10 to 25 it is 15, so level
    // 14 stands at 4 of 15. When no next theme is found, the result is -1 instead.
    return next->levelRequirement - (previous ? previous->levelRequirement : 0);
}

namespace {
// Borrows the two lists without owning them; the member functions below use it within a single
// call.
struct Catalogue {
    const std::vector<Core::Data::Theme>* themes = nullptr;
    const std::vector<int32_t>* owned = nullptr;
    int level = -1;
};
Catalogue Current() {
    static const std::vector<Core::Data::Theme> none;
    static const std::vector<int32_t> noneOwned;
    auto* data = Core::Data::DataManager::Instance();
    // Without a data manager the pointers lead to static empty lists, so callers can dereference
    // them unchecked. The level of -1 then makes ThemeProgress return -1.
    if (!data) return {&none, &noneOwned, -1};
    return {&data->GetThemeData(), &data->GetAvailableThemeIds(), data->GetCurrentLevelId()};
}
}  // namespace

const Core::Data::Theme* ThemeManager::GetNextThemeToBeUnlocked() const {
    Catalogue c = Current();
    return Core::Data::FindNextThemeToBeUnlocked(*c.themes, *c.owned, c.level);
}

const Core::Data::Theme* ThemeManager::GetPreviousUnlockedTheme() const {
    Catalogue c = Current();
    return PreviousUnlockedTheme(*c.themes, c.level);
}

int ThemeManager::GetCurrentThemeProgress() const {
    Catalogue c = Current();
    return ThemeProgress(*c.themes, *c.owned, c.level);
}

int ThemeManager::GetNextThemeCheckpoint() const {
    Catalogue c = Current();
    return ThemeCheckpoint(*c.themes, *c.owned, c.level);
}

}  // namespace GameSystem::Themes
