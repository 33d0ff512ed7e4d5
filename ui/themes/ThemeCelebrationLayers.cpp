/*
 * Fades the game screen's main areas as a group and tells whether a theme reward is due, so a
 * caller can clear the screen for the celebration and bring it back.
 */
#include "ui/themes/ThemeCelebrationLayers.h"

#include "core/data/DataManager.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "ui/CanvasAnimator.h"
#include "ui/CanvasManager.h"

using namespace Engine;

namespace Core::Ui::ThemeCelebrationLayers {

void Fade(float alpha, float duration) {
    auto* screens = CanvasManager::Instance();
    if (!screens) return;
    Node* layers[] = {screens->footerArea, screens->contentArea, screens->boardArea,
                      screens->headerCanvasAnimator ? screens->headerCanvasAnimator->GetNode() : nullptr};
    for (Node* layer : layers) {
        if (!layer) continue;
        // The header's own fader keeps its group; the areas without one get theirs here.
        auto* group = layer->GetComponent<FadeGroup>();
        if (!group) group = layer->AddComponent<FadeGroup>();
        // Dropping the running fade first lets a fade-in interrupt a fade-out without two tweens
        // pulling at the same alpha.
        KillTweens(group);
        TweenFade(group, alpha, duration);
    }
}

bool IsThemeEarned() {
    auto* data = Data::DataManager::Instance();
    // Theme id 0 counts as earned; a negative answer or no data manager does not.
    return data && data->GetThemeRewardIfEarned() >= 0;
}

}  // namespace Core::Ui::ThemeCelebrationLayers
