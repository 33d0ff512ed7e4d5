/*
 * Builds a badge out of two labelled pills, fills in the numbers and sends it off on its own
 * animation. Create sets the component's pointers first and then calls Initialize, which writes
 * through them and starts a rise and a fade side by side. The fade's last step destroys the node,
 * so a pointer to the badge must not be kept beyond that.
 */
#include "game/slots/ComboIndicator.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "game/Palette.h"

namespace GameSystem::Slot::UI {

namespace {

using Engine::Node;
using Engine::Vec2;

// A chunky pill: a darker lip under a bright face, like the game's buttons.
Node* Pill(Node* parent, const char* name, Vec2 position, Vec2 size, Engine::Color face, Engine::Color lip) {
    Node* node = parent->CreateChild(name);
    node->anchoredPosition = position;
    node->sizeDelta = size;
    auto* lipImage = node->AddComponent<Engine::Image>();
    lipImage->color = lip;
    lipImage->cornerRadius = size.y * 0.5f;
    Node* faceNode = node->CreateChild("Face");
    // The face leaves the lowest 12% to the lip. At a height of 96 it is 84.48 high, and its
    // radius of 0.44 * 96 = 42.24 is half of that, so both shapes have fully round ends.
    faceNode->SetAnchors({0, 0.12f}, {1, 1});
    faceNode->sizeDelta = {0, 0};
    auto* faceImage = faceNode->AddComponent<Engine::Image>();
    faceImage->color = face;
    faceImage->cornerRadius = size.y * 0.44f;
    return node;
}

// Uses the same anchors as the pill's face, so the text's box matches the face and not the whole
// pill.
Engine::Text* Label(Node* parent, float size, Engine::Color color) {
    Node* node = parent->CreateChild("Text");
    node->SetAnchors({0, 0.12f}, {1, 1});
    node->sizeDelta = {0, 0};
    auto* text = node->AddComponent<Engine::Text>();
    text->font = Engine::FontStyle::Bold;
    text->fontSize = size;
    text->color = color;
    return text;
}

}  // namespace

ComboIndicator* ComboIndicator::Create(Node* parent, Vec2 worldPosition, int comboCount) {
    Node* node = parent->CreateChild("ComboIndicator");
    node->sizeDelta = {260.0f, 100.0f};
    node->SetSortingOverride(Engine::DrawLayer::LetterBox, DrawOrder);
    // Must come before Initialize, which offsets the position set here.
    node->SetWorldPosition(worldPosition);
    auto* group = node->AddComponent<Engine::FadeGroup>();
    group->blocksRaycasts = false;
    auto* badge = node->AddComponent<ComboIndicator>();
    badge->group = group;

    Node* points = Pill(node, "Points", {0, 0}, {230.0f, 96.0f}, Palette::Sun, Engine::Color::Hex(0xE09A1F));
    badge->pointsText = Label(points, 54.0f, Palette::Ink);
    // This is the pill's outer node, so switching it off hides lip, face and number together.
    badge->counterImage =
        Pill(node, "Counter", {140.0f, 46.0f}, {104.0f, 72.0f}, Palette::Coral, Engine::Color::Hex(0xC43C45));
    badge->counterImage->localRotation = -8.0f;
    badge->counterText = Label(badge->counterImage, 44.0f, Engine::Color::White());
    badge->Initialize(comboCount);
    return badge;
}

void ComboIndicator::Initialize(int comboCount) {
    std::string points = "+";
    points += std::to_string(comboCount * PointsPerCombo);
    pointsText->SetText(points);
    // The first word of a streak has nothing to count yet.
    counterImage->SetActive(comboCount != 1);
    std::string counter = "x";
    counter += std::to_string(comboCount);
    counterText->SetText(counter);

    Node* node = GetNode();
    // The lift is immediate and the target is taken from the lifted place: a badge put at y 0
    // starts at 200 and rises to 400.
    node->anchoredPosition += Vec2{0.0f, JumpHeight};
    Engine::TweenAnchorPos(node, node->anchoredPosition + Vec2{0.0f, RiseHeight}, RiseTime)
        .SetEase(Engine::Ease::OutQuad);
    group->alpha = 0.0f;
    Engine::Ref<Node> self(node);
    auto fades = Engine::MakeSequence(node);
    // Fade in until 0.2 s, hold for 0.3 s, fade out from 0.5 to 1.5 s: the badge is gone just as
    // the rise ends. FadeOutStart must not be less than FadeInTime, or the hold turns negative.
    fades.Append(Engine::TweenFade(group, 1.0f, FadeInTime))
        .AppendInterval(FadeOutStart - FadeInTime)
        .Append(Engine::TweenFade(group, 0.0f, FadeOutTime))
        .AppendCallback([self] {
            // The node may have gone earlier, for instance with its parent, so the reference is
            // tested first.
            if (self) self->Destroy();
        });
}

}  // namespace GameSystem::Slot::UI
