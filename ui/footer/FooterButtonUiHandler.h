#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Node;
class Text;
}  // namespace Engine

namespace GameSystem::UI::Footer {

// The badge in the upper right corner of a power-up button: the free count while the player has
// some, else the price with a coin. The circular look tells the two apart by the button's ring
// (red, with a disc for the count, or brown) instead of a badge background.
class FooterButtonUiHandler : public Engine::Component {
public:
    Engine::Image* border = nullptr;           // the button's ring, swapped in the circular look
    Engine::Image* badgeBackground = nullptr;  // the red disc under the count
    Engine::Text* countText = nullptr;
    Engine::Node* priceContainer = nullptr;  // coin icon and price text
    Engine::Text* priceText = nullptr;
    std::string redBorderSprite;    // count available, circular look
    std::string brownBorderSprite;  // price showing, circular look

    // count > 0: the count; else the price. circularLook is footer variant A.
    void SetUi(int count, const std::string& price, bool circularLook);
    // An instruction bubble points at the button: the count and its disc step aside.
    void InstructionStarted();
    void InstructionFinished(bool circularLook);

    bool IsInstructionOpen() const { return instructionOpen; }
    bool IsShowingCount() const;
    bool IsShowingPrice() const;
    bool IsBadgeBackgroundShown() const;

private:
    bool instructionOpen = false;
};

}  // namespace GameSystem::UI::Footer
