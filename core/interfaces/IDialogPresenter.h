#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/enums/RewardSource.h"
#include "core/enums/RewardType.h"

namespace Core::Interfaces {

// What services below the view layer ask of the dialogs: a toast and the reward dialog. The dialog
// controller lives in the view layer and installs itself here, so ads and links never depend on views.
class IDialogPresenter {
public:
    virtual ~IDialogPresenter() = default;
    virtual void PresentToast(const std::string& message, float seconds) = 0;
    virtual void PresentRewardDialog(const std::vector<std::pair<Enums::RewardType, int>>& rewards,
                                     Enums::RewardSource source) = 0;

    // The presenter in use, or null before the screens are up (and after they are gone).
    static IDialogPresenter* Current() { return current; }
    static void Install(IDialogPresenter* presenter) { current = presenter; }
    // Only the installed presenter is removed: a late destructor never clears its successor.
    static void Uninstall(IDialogPresenter* presenter) {
        if (current == presenter) current = nullptr;
    }

private:
    static inline IDialogPresenter* current = nullptr;
};

}  // namespace Core::Interfaces
