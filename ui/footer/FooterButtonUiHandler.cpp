/*
 * Switches a button's badge between count and price. SetUi picks the side from the count, while
 * the instruction calls hide and restore the count part. Parts left null are skipped.
 */
#include "ui/footer/FooterButtonUiHandler.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace GameSystem::UI::Footer {

using namespace Engine;

namespace {
void Show(Component* c, bool on) {
    if (c) c->GetNode()->SetActive(on);
}
void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}
bool Shown(const Component* c) {
    return c && c->GetNode()->ActiveSelf();
}
}  // namespace

// Both texts are written even when hidden, so InstructionFinished can simply show the count again.
// With count 3 and an instruction open, the price goes away but the count stays hidden until then;
// with count 0 the price shows even during an instruction.
void FooterButtonUiHandler::SetUi(int count, const std::string& price, bool circularLook) {
    if (priceText) priceText->SetText(price);
    if (countText) countText->SetText(std::to_string(count));
    if (count > 0) {
        Show(priceContainer, false);
        Show(countText, !instructionOpen);
        Show(badgeBackground, !circularLook && !instructionOpen);
        // An empty sprite name leaves the ring as it is.
        if (circularLook && border && !redBorderSprite.empty()) border->SetSprite(redBorderSprite);
    } else {
        Show(countText, false);
        Show(priceContainer, true);
        Show(badgeBackground, false);
        if (circularLook && border && !brownBorderSprite.empty()) border->SetSprite(brownBorderSprite);
    }
}

void FooterButtonUiHandler::InstructionStarted() {
    instructionOpen = true;
    Show(countText, false);
    Show(badgeBackground, false);
}

void FooterButtonUiHandler::InstructionFinished(bool circularLook) {
    instructionOpen = false;
    // The count comes back only where it is the thing on show.
    if (priceContainer && priceContainer->ActiveSelf()) return;
    Show(countText, true);
    Show(badgeBackground, !circularLook);
}

bool FooterButtonUiHandler::IsShowingCount() const {
    return Shown(countText);
}
bool FooterButtonUiHandler::IsShowingPrice() const {
    return priceContainer && priceContainer->ActiveSelf();
}
bool FooterButtonUiHandler::IsBadgeBackgroundShown() const {
    return Shown(badgeBackground);
}

}  // namespace GameSystem::UI::Footer
