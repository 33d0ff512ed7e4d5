/*
 * Holds the one set of callbacks through which the word slots ask the game for its point system,
 * brain flag, theme and bar picture. The set starts out as the defaults; Install swaps in another,
 * filling its gaps from the defaults, and Reset puts the defaults back.
 */
#include "game/slots/SlotServices.h"

#include "core/data/Constants.h"
#include "core/utils/SpriteService.h"
#include "engine/storage/Preferences.h"
#include "game/board/BoardServices.h"
#include "game/themes/ThemeManager.h"

namespace GameSystem::Slot::UI {

namespace {

// Built on first use. Install and Reset assign into this same object, so a reference from Current
// shows the new callbacks afterwards.
SlotServices& Installed() {
    static SlotServices services = SlotServices::Defaults();
    return services;
}

}  // namespace

const SlotServices& SlotServices::Current() {
    return Installed();
}

SlotServices SlotServices::Defaults() {
    using GameSystem::UI::Board::BoardServices;
    SlotServices s;
    // Asks the board at each call, not once here, so a change of the board's services is followed.
    s.getPointSystemType = [] { return BoardServices::Current().getPointSystemType(); };
    s.isBrainSystemAvailable = [] {
        return Engine::Preferences::Instance().GetInt(Core::Data::PrefKeys::IsBrainSystemAvailable, 0) == 1;
    };
    s.currentLetterBoxTheme = [] { return BoardServices::Current().currentLetterBoxTheme(); };
    // The bar of the background on show; without a theme manager the bar is drawn as a shape.
    s.getSlotBackgroundSprite = [] {
        auto* themes = GameSystem::Themes::ThemeManager::Instance();
        return themes ? Core::Utils::SpriteService::GetSlotBackgroundSprite(themes->CurrentControllerThemeId())
                      : std::string();
    };
    return s;
}

void SlotServices::Install(SlotServices services) {
    // Fresh defaults fill the gaps, not the callbacks installed before: a second Install does not
    // inherit from the first.
    SlotServices defaults = Defaults();
    if (!services.getPointSystemType) services.getPointSystemType = std::move(defaults.getPointSystemType);
    if (!services.isBrainSystemAvailable) services.isBrainSystemAvailable = std::move(defaults.isBrainSystemAvailable);
    if (!services.currentLetterBoxTheme) services.currentLetterBoxTheme = std::move(defaults.currentLetterBoxTheme);
    if (!services.getSlotBackgroundSprite)
        services.getSlotBackgroundSprite = std::move(defaults.getSlotBackgroundSprite);
    Installed() = std::move(services);
}

void SlotServices::Reset() {
    Installed() = Defaults();
}

}  // namespace GameSystem::Slot::UI
