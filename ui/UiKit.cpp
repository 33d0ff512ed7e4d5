/*
 * Builds the nodes and components that screens share and hands back the part a caller is likely to
 * adjust. The builders stack: panels and sprites start from MakeNode, and the chunky button also
 * uses MakeLabel. They keep no state, so a repeated call builds a second set of nodes.
 */
#include "ui/UiKit.h"

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/Palette.h"

using namespace Engine;

namespace UiKit {

Node* MakeNode(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->anchoredPosition = position;
    n->sizeDelta = size;
    return n;
}

Node* MakeStretched(Node* parent, const std::string& name) {
    Node* n = Node::Create(name, parent);
    n->Stretch();
    return n;
}

Image* MakePanel(Node* parent, const std::string& name, Vec2 position, Vec2 size, Color color, float radius) {
    Node* n = MakeNode(parent, name, position, size);
    auto* img = n->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

Image* MakeSprite(Node* parent, const std::string& name, const std::string& sprite, Vec2 position, Vec2 size) {
    Node* n = MakeNode(parent, name, position, size);
    auto* img = n->AddComponent<Image>(sprite);
    // Keeps the picture's proportions when size has a different shape.
    img->preserveAspect = true;
    return img;
}

Text* MakeLabel(Node* parent, const std::string& name, const std::string& text, float size, Color color,
                FontStyle font) {
    Node* n = Node::Create(name, parent);
    n->Stretch();
    auto* t = n->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->font = font;
    // Long text may shrink to half the asked size, so 64 can go down to 32.
    t->bestFit = true;
    t->minFontSize = size * 0.5f;
    return t;
}

ChunkyButton MakeChunkyButton(Node* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                              Color face, Color lip, float fontSize) {
    ChunkyButton out;
    out.node = MakeNode(parent, name, position, size);
    float radius = size.y * 0.32f;
    auto* lipImage = out.node->AddComponent<Image>();
    lipImage->color = lip;
    lipImage->cornerRadius = radius;
    // The lip spans the whole button, so a tap on its lower edge counts too.
    lipImage->raycastTarget = true;
    Node* faceNode = Node::Create("Face", out.node);
    faceNode->SetAnchors({0, 0}, {1, 1});
    // 14 units shorter and moved up by 7: the top edges meet and a 14-unit strip of the lip shows
    // below.
    faceNode->sizeDelta = {0, -14};
    faceNode->anchoredPosition = {0, 7};
    out.face = faceNode->AddComponent<Image>();
    out.face->color = face;
    out.face->cornerRadius = radius;
    Node* shine = Node::Create("Shine", faceNode);
    shine->SetAnchors({0.06f, 0.55f}, {0.94f, 0.9f});
    shine->sizeDelta = {0, 0};
    auto* shineImage = shine->AddComponent<Image>();
    shineImage->color = Color::Hex(0xFFFFFF, 0.22f);
    shineImage->cornerRadius = radius * 0.6f;
    out.label = MakeLabel(faceNode, "Label", text, fontSize, Color::White());
    // Leaves 20 units free on each side of the text.
    out.label->GetNode()->sizeDelta = {-40, 0};
    out.button = out.node->AddComponent<Button>();
    // Feedback is aimed at the face, not at the lip behind it.
    out.button->targetGraphic = out.face;
    return out;
}

Button* MakeIconButton(Node* parent, const std::string& name, const std::string& sprite, Vec2 position, float size) {
    Node* n = MakeNode(parent, name, position, {size, size});
    auto* disc = n->AddComponent<Image>();
    disc->color = Color::Hex(0xFFFFFF, 0.22f);
    disc->cornerRadius = size * 0.5f;
    disc->raycastTarget = true;
    Node* icon = Node::Create("Icon", n);
    // A margin of a fifth on each side: a size of 100 leaves 60 for the icon.
    icon->Stretch(size * 0.2f);
    auto* iconImage = icon->AddComponent<Image>(sprite);
    iconImage->preserveAspect = true;
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = disc;
    return button;
}

Image* MakeHeaderPill(Node* parent) {
    Node* pill = Node::Create("Pill", parent);
    pill->Stretch();
    // 40 units narrower and moved right by 20, so the free room is on the left; 26 units stay free
    // above and below. With a parent 150 high the pill is 150 - 52 = 98 high, and the radius of 49
    // makes its ends fully round.
    pill->sizeDelta = {-40, -52};
    pill->anchoredPosition = {20, 0};
    auto* image = pill->AddComponent<Image>();
    image->color = Color::Hex(0x2B1B7A, 0.38f);
    image->cornerRadius = 49;
    return image;
}

}  // namespace UiKit
