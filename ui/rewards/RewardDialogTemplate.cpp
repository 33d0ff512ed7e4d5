#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/rewards/RewardDialogUI.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{940, 1060};
constexpr Vec2 kButtonSize{310, 150};

struct BoxArt {
    const char* name;
    const char* sprite;
};
constexpr BoxArt kBoxArt[RewardDialogUI::kBoxKinds] = {
    {"CoinBox", "Sprites/Rewards/BoxCoins"},      {"HintBox", "Sprites/Rewards/BoxHint"},
    {"ShuffleBox", "Sprites/Rewards/BoxShuffle"}, {"RevealBox", "Sprites/Rewards/BoxReveal"},
    {"ThemeBox", "Sprites/Rewards/BoxTheme"},     {"TicketBox", "Sprites/Rewards/BoxTicket"},
};

// A box: the tile picture, the amount on a ribbon under it; the coin box also gets its rays.
RewardDialogUI::BoxView MakeBox(Node* card, RewardDialogUI::Box kind) {
    const BoxArt& art = kBoxArt[static_cast<size_t>(kind)];
    RewardDialogUI::BoxView box;
    box.node = Node::Create(art.name, card);
    box.node->SetAnchors({0.5f, RewardDialogUI::kBoxAnchorY}, {0.5f, RewardDialogUI::kBoxAnchorY});
    box.node->sizeDelta = {RewardDialogUI::LookFor(1).side, RewardDialogUI::LookFor(1).side};
    box.content = Node::Create("Content", box.node);
    box.content->Stretch();

    box.picture = UiKit::MakeSprite(box.content, "Picture", art.sprite, {0, 0}, {0, 0});
    box.picture->GetNode()->Stretch();
    box.picture->preserveAspect = true;
    if (kind == RewardDialogUI::Box::Coin) {
        // The pile spills over the top of its box: the biggest thing in the dialog.
        Image* pile = UiKit::MakeSprite(box.content, "CoinPile", "Sprites/Rewards/CoinPile", {0, 0}, {0, 0});
        pile->GetNode()->SetAnchors({0.02f, 0.1f}, {0.98f, 1.12f});
        pile->GetNode()->sizeDelta = {0, 0};
        pile->preserveAspect = true;
    }
    if (kind == RewardDialogUI::Box::Theme) {
        // The theme's own preview sits in the tile's window when the theme ships one.
        Image* preview = UiKit::MakeSprite(box.content, "Preview", "", {0, 0}, {0, 0});
        preview->GetNode()->SetAnchors({0.14f, 0.2f}, {0.86f, 0.86f});
        preview->GetNode()->sizeDelta = {0, 0};
        preview->preserveAspect = true;
        preview->GetNode()->SetActive(false);
    }

    Node* ribbon = Node::Create("AmountRibbon", box.content);
    ribbon->SetAnchors({-0.08f, 0}, {1.08f, 0});
    ribbon->pivot = {0.5f, 1.0f};
    ribbon->sizeDelta = {0, 0};
    ribbon->anchoredPosition = {0, -18};
    box.amount = UiKit::MakeLabel(ribbon, "Amount", "", RewardDialogUI::LookFor(1).fontSize, Palette::Ink);
    box.amount->GetNode()->SetAnchors({0, 1}, {1, 1});
    box.amount->GetNode()->pivot = {0.5f, 1.0f};
    box.amount->GetNode()->sizeDelta = {0, 90};
    box.amount->bestFit = true;
    box.amount->minFontSize = 26;
    return box;
}

UiKit::ChunkyButton MakeRewardButton(Node* card, const std::string& name, const std::string& text, Color face,
                                     Color lip) {
    UiKit::ChunkyButton b = UiKit::MakeChunkyButton(card, name, text, {0, 0}, kButtonSize, face, lip, 54);
    b.node->SetAnchors({0.5f, RewardDialogUI::kButtonAnchorY}, {0.5f, RewardDialogUI::kButtonAnchorY});
    b.label->bestFit = true;
    b.label->minFontSize = 30;
    return b;
}

}  // namespace

RewardDialogUI::RowLook RewardDialogUI::LookFor(int count) {
    switch (count) {
        case 1:
            return {390, 80};
        case 2:
            return {266, 66};
        case 3:
            return {218, 56};
        default:
            return {174, 48};
    }
}

Node* RewardDialogUI::CreateTemplate(Node* parent) {
    DialogKit::Frame f = DialogKit::MakeDialog(parent, "RewardDialog", kCardSize, "", false);
    auto* view = f.root->AddComponent<RewardDialogUI>();
    view->fader = f.fader;
    view->card = f.panel;
    view->title = f.title;
    view->title->bestFit = true;
    view->title->minFontSize = 40;

    // A pale stage under the boxes, so they read as a set.
    Image* stage = UiKit::MakePanel(f.panel, "Stage", {0, 0}, {0, 0}, Color::Hex(0xF3EEFF), 44);
    stage->GetNode()->SetAnchors({0.05f, 0.27f}, {0.95f, 0.83f});
    stage->GetNode()->sizeDelta = {0, 0};
    // The coin box's rays stay on the stage instead of crossing into the title band.
    stage->GetNode()->AddComponent<Mask>();
    view->stage = stage->GetNode();
    Node* rays = Node::Create("Shine", view->stage);
    auto* raysImage = rays->AddComponent<Image>("Sprites/Rewards/Shine");
    raysImage->preserveAspect = true;
    // Gold rays: white ones vanish on the pale stage.
    raysImage->color = Color::Hex(0xFFC83D, 0.95f);
    view->coinShine = rays;

    for (int i = 0; i < kBoxKinds; ++i) view->boxes[i] = MakeBox(f.panel, static_cast<Box>(i));
    Node* coinBox = view->boxes[static_cast<int>(Box::Coin)].node;

    Node* burstNode = Node::Create("StarBurst", coinBox);
    burstNode->sizeDelta = {0, 0};
    auto* burst = burstNode->AddComponent<ParticleEmitter>();
    burst->sprite = "Sprites/Rewards/Star";
    burst->startLifetime = {0.6f, 1.0f};
    burst->startSpeed = {600.0f, 1100.0f};
    burst->startSize = {50.0f, 96.0f};
    burst->endSize = {10.0f, 22.0f};
    burst->angularVelocity = {-360.0f, 360.0f};
    burst->startRotation = {0.0f, 90.0f};
    burst->gravity = {0.0f, -1100.0f};
    burst->drag = 0.85f;
    burst->endColor = Color::White().WithAlpha(0.0f);
    view->starBurst = burst;

    // The double button sits on a slow-turning glow; the badge names the multiplier.
    UiKit::ChunkyButton twice = MakeRewardButton(f.panel, "DoubleClaimButton", "", Palette::Sun, Color::Hex(0xE08A00));
    Node* glow = Node::Create("Glow", twice.node);
    glow->SetAnchors({-0.12f, -0.45f}, {1.12f, 1.45f});
    glow->sizeDelta = {0, 0};
    glow->SetAsFirstSibling();
    auto* glowImage = glow->AddComponent<Image>("Sprites/Rewards/Shine");
    glowImage->preserveAspect = true;
    glowImage->color = Color::Hex(0xFFD54A, 0.7f);
    view->doubleShine = glow;
    Node* face = twice.face->GetNode();
    Image* play = UiKit::MakeSprite(face, "Video", "Sprites/Rewards/Video", {-76, 0}, {92, 92});
    play->preserveAspect = true;
    view->multiplierPicture =
        UiKit::MakeSprite(face, "Multiplier", MultiplierSprite(kDefaultMultiplier), {50, 0}, {136, 96});
    view->multiplierPicture->preserveAspect = true;
    twice.label->GetNode()->SetActive(false);
    view->doubleClaimButton = twice.button;

    UiKit::ChunkyButton claim =
        MakeRewardButton(f.panel, "ClaimButton", Localization::StringService::Get(Enums::StringKeys::ODULUNU_AL),
                         Palette::Mint, Color::Hex(0x23A866));
    view->claimButton = claim.button;
    view->claimGroup = claim.node->AddComponent<FadeGroup>();

    Ref<RewardDialogUI> ref(view);
    claim.button->onClick.AddListener([ref] {
        if (ref) ref->ClaimButtonTapped();
    });
    twice.button->onClick.AddListener([ref] {
        if (ref) ref->DoubleClaimButtonTapped();
    });
    return f.root;
}

}  // namespace Core::Ui
