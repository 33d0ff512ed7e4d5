#pragma once

#include <functional>
#include <string>

#include "core/enums/RewardSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "ui/UiKit.h"

namespace Engine {
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The pieces the offer dialogs (the two coin-offer looks and the chest) share: a card with a deep
// violet stage, a turning light, a star burst, a big amount and a sponsor-card button.
namespace OfferDialogKit {

struct Frame {
    Engine::Node* root = nullptr;
    Engine::Node* panel = nullptr;
    Engine::Node* stage = nullptr;
    DialogFadeInOutHandler* fader = nullptr;
};

Frame MakeFrame(Engine::Node* parent, const std::string& name, const std::string& title);
Engine::Node* MakeLight(Engine::Node* parent, Engine::Vec2 position, float size);
Engine::ParticleEmitter* MakeStarBurst(Engine::Node* parent);
Engine::Text* MakeAmount(Engine::Node* parent, Engine::Vec2 position);
// A gold button with the sponsor card's play sign and a badge picture.
UiKit::ChunkyButton MakeVideoButton(Engine::Node* parent, const std::string& name, const std::string& badge,
                                    Engine::Vec2 position);
void TurnForever(Engine::Node* node);

// The three buttons of an offer: double by a sponsor card, continue without, and the plain claim
// shown when no card is ready. Each calls its action while the dialog lives.
struct OfferButtons {
    Engine::Button* x2 = nullptr;
    Engine::Button* continueButton = nullptr;
    Engine::Button* getReward = nullptr;
};
OfferButtons MakeOfferButtons(Engine::Node* panel, std::function<void()> onX2, std::function<void()> onContinue,
                              std::function<void()> onGetReward);
// The same, calling the dialog's X2ButtonTapped, ContinueButtonTapped and GetRewardButton.

template <class Dialog>
OfferButtons MakeOfferButtons(Engine::Node* panel, Dialog* dialog) {
    Engine::Ref<Dialog> ref(dialog);
    return MakeOfferButtons(
        panel,
        [ref] {
            if (ref) ref->X2ButtonTapped();
        },
        [ref] {
            if (ref) ref->ContinueButtonTapped();
        },
        [ref] {
            if (ref) ref->GetRewardButton();
        });
}

// An offer's coins claimed: flown from `from` to the header's counter (straight into the wallet when
// there is no header), reported, and the dialog closed.
void ClaimCoins(Engine::Node* from, int coins, Enums::RewardSource source, DialogFadeInOutHandler* fader);

}  // namespace OfferDialogKit

}  // namespace Core::Ui
