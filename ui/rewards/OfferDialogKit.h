#pragma once

#include <string>

#include "engine/core/Math.h"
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

}  // namespace OfferDialogKit
}  // namespace Core::Ui
