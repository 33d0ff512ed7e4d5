/*
 * Builds the shared parts of dialogs out of plain nodes and images: the framed card, round
 * buttons, icon tiles, flags and option rows. MakeDialog hands back pointers to the pieces in a
 * Frame, and the caller fills the body and adds its own listeners, since no button made here has
 * one. CloseDialog is the matching way out: it fades through the frame's handler and then tells
 * the DialogController that the current dialog is done. Most pieces are layered by creation order,
 * with backing shapes made before the faces that cover them.
 */
#include "ui/dialogs/DialogKit.h"

#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DarkLayerResizer.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"

using namespace Engine;

namespace Core::Ui::DialogKit {

Frame MakeDialog(Node* parent, const std::string& name, Vec2 cardSize, const std::string& title, bool withCloseButton) {
    Frame f;
    f.root = Node::Create(name, parent);
    f.root->Stretch();
    f.root->AddComponent<FadeGroup>();
    f.fader = f.root->AddComponent<DialogFadeInOutHandler>();
    // The handler keeps its node by default. Setting this makes the whole dialog destroy itself
    // shortly after the close action has run.
    f.fader->shouldDestroy = true;

    Node* dark = Node::Create("DarkLayer", f.root);
    dark->Stretch();
    auto* darkImage = dark->AddComponent<Image>();
    darkImage->color = Color::Hex(0x1B1240, 0.62f);
    // The screen below takes no taps while a dialog is up.
    darkImage->raycastTarget = true;
    dark->AddComponent<DarkLayerResizer>();

    f.panel = UiKit::MakeNode(f.root, "Panel", {0, 20}, cardSize);
    // A soft shadow: a few faint, growing cards under the real one.
    for (int i = 3; i >= 1; --i) {
        // Counting down puts the widest shadow at the back. The first one has grow 30, offset -22
        // and radius 86; the last has grow 10, offset -14 and radius 66. The negative inset pushes
        // the edges outside the card.
        float grow = 10.0f * static_cast<float>(i);
        Node* s = Node::Create("Shadow" + std::to_string(i), f.panel);
        s->Stretch(-grow);
        s->anchoredPosition = {0, -10.0f - 4.0f * static_cast<float>(i)};
        auto* img = s->AddComponent<Image>();
        img->color = Color::Hex(0x12082E, 0.10f);
        img->cornerRadius = kCardRadius + grow;
    }
    Node* card = Node::Create("Card", f.panel);
    card->Stretch();
    auto* cardImage = card->AddComponent<Image>();
    cardImage->color = Palette::Panel;
    cardImage->cornerRadius = kCardRadius;
    // The card itself swallows taps so they do not reach the dim layer.
    cardImage->raycastTarget = true;

    // Band: rounded on top, square where it meets the card's white.
    f.band = Node::Create("Band", f.panel);
    f.band->SetAnchors({0, 1}, {1, 1});
    f.band->pivot = {0.5f, 1.0f};
    f.band->sizeDelta = {0, kBandHeight};
    f.band->anchoredPosition = {0, 0};
    auto* bandImage = f.band->AddComponent<Image>();
    bandImage->color = Palette::Violet;
    bandImage->cornerRadius = kCardRadius;
    // The band's image rounds all four corners, so a plain strip as high as the corner radius, 56
    // of the band's 150 units, covers the two lower ones.
    Node* bandFoot = Node::Create("BandFoot", f.band);
    bandFoot->SetAnchors({0, 0}, {1, 0});
    bandFoot->pivot = {0.5f, 0.0f};
    bandFoot->sizeDelta = {0, kCardRadius};
    bandFoot->AddComponent<Image>()->color = Palette::Violet;
    Node* bandShine = Node::Create("BandShine", f.band);
    bandShine->SetAnchors({0, 1}, {1, 1});
    bandShine->pivot = {0.5f, 1.0f};
    bandShine->sizeDelta = {-70, 34};
    bandShine->anchoredPosition = {0, -12};
    auto* shineImage = bandShine->AddComponent<Image>();
    shineImage->color = Color::Hex(0xFFFFFF, 0.09f);
    shineImage->cornerRadius = 17;

    f.title = UiKit::MakeLabel(f.band, "Title", title, 70, Color::White());
    // Leaves 120 units free at each side of the band. The close button reaches 82 units into the
    // card (56 of radius plus 26 of inset), so a long title stays clear of it.
    f.title->GetNode()->sizeDelta = {-240, -20};

    f.body = Node::Create("Body", f.panel);
    f.body->Stretch();
    // The body loses the band's height and moves down by half of it, so its top meets the band's
    // foot. On a card 1040 high it is 890 high and centred at -75, which puts its top at 370, just
    // where the band ends (520 - 150).
    f.body->sizeDelta = {0, -kBandHeight};
    f.body->anchoredPosition = {0, -kBandHeight * 0.5f};

    if (withCloseButton) {
        // Measured from the card's centre: a card of 860 by 1040 gives {404, 494}. With a radius
        // of 56 the button sticks out 30 units past both edges.
        Vec2 corner{cardSize.x * 0.5f - 26.0f, cardSize.y * 0.5f - 26.0f};
        f.closeButton = MakeCloseButton(f.panel, corner);
    }
    return f;
}

void CloseDialog(DialogFadeInOutHandler* fader) {
    if (!fader) return;
    // The controller is looked up when the fade has ended, not when it starts, because it may be
    // gone by then. Repeated calls are harmless: the handler drops them while a fade-out runs.
    fader->DisableAfterFadeOut([] {
        if (auto* controller = DialogController::Instance()) controller->TurnOffCurrentDialog();
    });
}

Button* MakeCloseButton(Node* parent, Vec2 position, float size) {
    Node* n = UiKit::MakeNode(parent, "CloseButton", position, {size, size});
    Node* lip = Node::Create("Lip", n);
    lip->Stretch();
    lip->anchoredPosition = {0, -6};
    auto* lipImage = lip->AddComponent<Image>();
    lipImage->color = Color::Hex(0xD63B45);
    lipImage->cornerRadius = size * 0.5f;
    // This image is fully transparent and only gives the button its touch area. The visible
    // colour, and the press tint through targetGraphic, belong to the Face child.
    auto* disc = n->AddComponent<Image>();
    disc->color = Color(0, 0, 0, 0);
    disc->raycastTarget = true;
    Node* face = Node::Create("Face", n);
    face->Stretch();
    auto* faceImage = face->AddComponent<Image>();
    faceImage->color = Palette::Coral;
    faceImage->cornerRadius = size * 0.5f;
    Node* ring = Node::Create("Ring", face);
    // Inset and radius shrink by the same 5 units, so the ring stays concentric with the disc: at
    // size 112 it is 102 across with radius 51.
    ring->Stretch(5);
    auto* ringImage = ring->AddComponent<Image>();
    ringImage->color = Color::Hex(0xFFFFFF, 0.16f);
    ringImage->cornerRadius = size * 0.5f - 5;
    Node* icon = Node::Create("Icon", face);
    icon->Stretch(size * 0.26f);
    icon->AddComponent<Image>("Sprites/Ui/Close")->preserveAspect = true;
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = faceImage;
    button->pressScale = 0.88f;
    return button;
}

Image* MakeIconTile(Node* parent, const std::string& name, const std::string& sprite, Vec2 position, float size,
                    Color color) {
    Node* n = UiKit::MakeNode(parent, name, position, {size, size});
    Node* lip = Node::Create("Lip", n);
    lip->Stretch();
    lip->anchoredPosition = {0, -8};
    auto* lipImage = lip->AddComponent<Image>();
    // The lip is the tile's own colour at 78% brightness, always opaque, so any tile colour gets a
    // matching edge.
    lipImage->color = Color(color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, 1.0f);
    lipImage->cornerRadius = size * 0.28f;
    auto* tile = n->AddComponent<Image>();
    tile->color = Color(0, 0, 0, 0);
    Node* face = Node::Create("Face", n);
    face->Stretch();
    auto* faceImage = face->AddComponent<Image>();
    faceImage->color = color;
    faceImage->cornerRadius = size * 0.28f;
    Node* glyph = Node::Create("Glyph", face);
    glyph->Stretch(size * 0.2f);
    auto* glyphImage = glyph->AddComponent<Image>(sprite);
    glyphImage->preserveAspect = true;
    return glyphImage;
}

std::string FlagSprite(Enums::GameLanguage language) {
    // Every value other than English gets the Turkish flag. LanguageName falls back the same way,
    // so a new language has to be added to both or flag and name will be wrong together.
    return language == Enums::GameLanguage::English ? "Sprites/Ui/FlagEnglish" : "Sprites/Ui/FlagTurkish";
}

std::string LanguageName(Enums::GameLanguage language) {
    return language == Enums::GameLanguage::English ? "English" : "Türkçe";
}

Node* MakeFlag(Node* parent, const std::string& name, Enums::GameLanguage language, Vec2 position, float size) {
    Node* n = UiKit::MakeNode(parent, name, position, {size, size});
    auto* rim = n->AddComponent<Image>();
    rim->color = Color::White();
    rim->cornerRadius = size * 0.5f;
    // The clip sits 6 units inside the white disc, which leaves the disc showing as a rim. The
    // mask's own image is hidden but still gives the round shape that cuts the flag.
    Node* holder = Node::Create("Clip", n);
    holder->Stretch(6);
    auto* holderImage = holder->AddComponent<Image>();
    holderImage->cornerRadius = size * 0.5f - 6;
    auto* mask = holder->AddComponent<Mask>();
    mask->showMaskGraphic = false;
    // With size 100 the clip is 88 across, so the flag becomes 138 wide (88 + 50) and 88 high, and
    // 25 units are cut off at each side.
    Node* flag = Node::Create("Flag", holder);
    flag->Stretch();
    // A flag is wider than tall: fill the round frame by its height and let the sides be cut.
    flag->sizeDelta = {size * 0.5f, 0};
    flag->AddComponent<Image>(FlagSprite(language));
    return n;
}

Button* MakeOptionRow(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* n = UiKit::MakeNode(parent, name, position, size);
    Node* lip = Node::Create("Lip", n);
    lip->Stretch();
    lip->anchoredPosition = {0, -6};
    auto* lipImage = lip->AddComponent<Image>();
    lipImage->color = Color::Hex(0xD6CEF5);
    // The corner radius follows the row's height, not its width, so rows of equal height match
    // however wide they are. The face below must use the same factor to cover the lip's corners.
    lipImage->cornerRadius = size.y * 0.3f;
    auto* hit = n->AddComponent<Image>();
    hit->color = Color(0, 0, 0, 0);
    hit->raycastTarget = true;
    Node* face = Node::Create("Face", n);
    face->Stretch();
    auto* fill = face->AddComponent<Image>();
    fill->color = Palette::PanelShade;
    fill->cornerRadius = size.y * 0.3f;
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = fill;
    button->pressScale = 0.97f;
    return button;
}

}  // namespace Core::Ui::DialogKit
