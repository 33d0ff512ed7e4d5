/*
 * Creates the footer's nodes once and restyles those same nodes whenever an arrangement is
 * applied, so a change of look rebuilds nothing. Build runs the button builders, which store their
 * parts in the buttons array by power-up type, then publishes the nodes, connects the taps and
 * applies variant A. Both looks' images exist from the start, and OrganizeButtonImages picks
 * sprites, sizes and visible children from them. The two organizing methods use the array's
 * pointers unchecked, so they need a finished build.
 */
#include <cstdint>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/utils/VokarinUtils.h"
#include "engine/core/Printer.h"
#include "engine/core/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Templates.h"
#include "engine/time/Tween.h"
#include "game/board/GameBoardGenerator.h"
#include "game/board/GameBoardUI.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "ui/Palette.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/footer/FooterAnalytics.h"
#include "ui/footer/FooterBackgroundResizer.h"
#include "ui/footer/FooterButtonShaker.h"
#include "ui/footer/FooterButtonUiHandler.h"
#include "ui/footer/FooterItemHighlighter.h"
#include "ui/footer/FooterSprites.h"
#include "ui/footer/GameFooterUI.h"
#include "ui/footer/PowerUpCharger.h"
#include "ui/footer/PowerUpPurchase.h"
#include "ui/footer/RevealParticleUi.h"
#include "ui/header/HeaderCanvasManager.h"

namespace GameSystem::UI::Footer {

using namespace Engine;
using Core::Enums::FooterButtonUiType;
using Core::Enums::PowerUpType;
using Core::Enums::StringKeys;
namespace Sprites = FooterSprites;

namespace {

// OrganizeButtonImages goes the other way and casts an array index back to PowerUpType, so its
// check for the rewarded button holds only while Index gives the enum's own value.
constexpr size_t Idx(PowerUpType type) {
    return FooterLayout::Index(type);
}

// The circular faces are drawn on a larger canvas than the button so the count disc of the red
// ring can stick out over its corner.
constexpr float kCircularOverhang = 15.0f;
// Badge centres from the button's centre.
constexpr Vec2 kCircularCountAt{52.0f, 50.0f};
// On the 176 wide face the 66 wide badge reaches 72 + 33 = 105 from the centre, 17 past the edge
// at 88. On the round button it reaches 52 + 33 = 85, which stays within the 75 + 15 of the
// overhanging border.
constexpr Vec2 kRectangularCountAt{72.0f, 60.0f};
constexpr Vec2 kCircularPriceAt{46.0f, 62.0f};
constexpr Vec2 kRectangularPriceAt{50.0f, 66.0f};

// Anchors stay as Node::Create leaves them; only the offset and the size are set here.
Node* MakeChild(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->anchoredPosition = position;
    n->sizeDelta = size;
    return n;
}

// With the aspect kept, size is a box the sprite is fitted into, not necessarily the size it is
// drawn at.
Image* MakeImage(Node* parent, const std::string& name, const char* sprite, Vec2 position, Vec2 size) {
    auto* image = MakeChild(parent, name, position, size)->AddComponent<Image>(sprite);
    image->preserveAspect = true;
    return image;
}

Text* MakeText(Node* parent, const std::string& name, const std::string& content, float size, Vec2 position, Vec2 box) {
    auto* text = MakeChild(parent, name, position, box)->AddComponent<Text>(content, size, FontStyle::Bold);
    text->color = Color::White();
    return text;
}

}  // namespace

// The footer's scene: its buttons, badges and the looks of each footer variant.

void GameFooterUI::Build() {
    Node* root = GetNode();

    // Created before the buttons, so it is the earlier sibling and lies behind them.
    background = Node::Create("Background", root);
    background->Stretch();
    auto* bar = background->AddComponent<Image>(Sprites::kBar);
    bar->color = Color::White();
    background->AddComponent<FooterBackgroundResizer>();

    BuildDictionaryButton();
    BuildRewardedButton();
    BuildPowerUpButton("HintButton", PowerUpType::Hint, Sprites::kBulb);
    BuildPowerUpButton("ShuffleButton", PowerUpType::Shuffle, Sprites::kShuffle);
    BuildPowerUpButton("RevealButton", PowerUpType::Reveal, Sprites::kWand);

    // Shortcuts to the nodes held in the array. They can be taken only now, because the entries
    // are null until the builders above have run.
    dictionaryButton = buttons[Idx(PowerUpType::Dictionary)].node;
    rewardedVideoButton = buttons[Idx(PowerUpType::Rewarded)].node;
    hintButton = buttons[Idx(PowerUpType::Hint)].node;
    shuffleButton = buttons[Idx(PowerUpType::Shuffle)].node;
    revealButton = buttons[Idx(PowerUpType::Reveal)].node;

    // The listeners hold a bare this, so the buttons must not outlive the component; they are
    // built under its own node.
    buttons[Idx(PowerUpType::Dictionary)].button->onClick.AddListener([this] { DictionaryButtonTapped(); });
    buttons[Idx(PowerUpType::Rewarded)].button->onClick.AddListener([this] { RewardedButtonTapped(); });
    buttons[Idx(PowerUpType::Hint)].button->onClick.AddListener([this] { HintButtonTapped(); });
    buttons[Idx(PowerUpType::Shuffle)].button->onClick.AddListener([this] { ShuffleButtonTapped(); });
    buttons[Idx(PowerUpType::Reveal)].button->onClick.AddListener([this] { RevealButtonTapped(); });

    RevealParticleUi::RegisterTemplate();
    revealParticleEffect = RevealParticleUi::kTemplatePath;

    // The built-in layout is the circular one; the player's variant is applied at each level start.
    if (auto arrangement = FooterLayout::ForVariant(FooterButtonUiType::A)) {
        // Positions and images come from the same arrangement and belong together: the anchors
        // place the buttons, the look decides how wide they are.
        OrganizeButtonPositions(*arrangement);
        OrganizeButtonImages(*arrangement);
    }
    // OrganizeButtonImages switches only children of the buttons on and off, never the button
    // nodes, so a later restyle does not by itself bring a hidden button back.
    HideAllButtons();
}

// Makes the frame common to all buttons, highlight first and border second, and returns the array
// entry by reference so that the specific builder can add its icon or badge to the same record.
// What the caller creates afterwards comes later in sibling order.
GameFooterUI::ButtonParts& GameFooterUI::BuildButton(const std::string& name, PowerUpType type) {
    ButtonParts& parts = buttons[Idx(type)];
    parts.node = MakeChild(GetNode(), name, {0, 0}, {CircularButtonSize, ButtonHeight});

    Node* highlightNode = Node::Create("Highlight", parts.node);
    // A negative inset grows the node past its parent: 26 on each side makes the glow 150 + 2 * 26
    // = 202 wide around a round button.
    highlightNode->Stretch(-26.0f);
    parts.highlight = highlightNode->AddComponent<Image>(Sprites::kCircleHighlight);
    parts.highlighter = highlightNode->AddComponent<FooterItemHighlighter>();
    parts.highlighter->image = parts.highlight;

    Node* borderNode = Node::Create("Border", parts.node);
    borderNode->Stretch(-kCircularOverhang);
    parts.border = borderNode->AddComponent<Image>(Sprites::kCircleBorder);
    // The border is both the graphic that takes the pointer and the button's target graphic. In
    // the circular look it is 150 + 2 * 15 = 180 wide, so it also covers the overhang.
    parts.border->raycastTarget = true;

    parts.button = parts.node->AddComponent<Button>();
    parts.button->targetGraphic = parts.border;
    parts.shaker = parts.node->AddComponent<FooterButtonShaker>();
    return parts;
}

// Creates the count badge and the price tag side by side and hands both to the handler. The texts
// and positions given here are only starting values; OrganizeButtonImages moves the badges to suit
// the look.
FooterButtonUiHandler* GameFooterUI::BuildBadge(ButtonParts& parts) {
    auto* handler = parts.node->AddComponent<FooterButtonUiHandler>();
    handler->border = parts.border;
    handler->redBorderSprite = Sprites::kCircleRedBorder;
    handler->brownBorderSprite = Sprites::kCircleBrownBorder;

    // The disc is made before the count text so that the number lies on top of it.
    handler->badgeBackground =
        MakeImage(parts.node, "BadgeBackground", Sprites::kBadgeBackground, kRectangularCountAt, {66, 66});
    handler->countText = MakeText(parts.node, "CountText", "0", 40.0f, kRectangularCountAt, {66, 60});

    // Tag, coin and text share one container, so moving or hiding the price takes a single node.
    Node* price = MakeChild(parts.node, "Price", kRectangularPriceAt, {112, 50});
    auto* tag = price->AddComponent<Image>(Sprites::kPriceTag);
    (void)tag;
    // Offsets are from the container's centre. The coin spans -49 to -11 and the text box -17 to
    // 49, both inside the tag's half width of 56.
    MakeImage(price, "Coin", Sprites::kCoin, {-30, 2}, {38, 38});
    handler->priceText = MakeText(price, "PriceText", "0", 32.0f, {16, 1}, {66, 44});
    handler->priceContainer = price;
    return handler;
}

void GameFooterUI::BuildDictionaryButton() {
    ButtonParts& parts = BuildButton("DictionaryButton", PowerUpType::Dictionary);
    // Behind everything, the empty well the extra-word fill rises in.
    Node* well = Node::Create("Well", parts.node);
    // The same inset and sprite as the fill below, so the two discs coincide: 150 - 2 * 17 = 116
    // across.
    well->Stretch(17.0f);
    auto* wellImage = well->AddComponent<Image>(Sprites::kCircleFill);
    wellImage->color = Color::Hex(0x2B1B7A, 0.35f);
    // Index 1 puts the well above the highlight at 0 and below the border, which moves up to 2.
    well->SetSiblingIndex(1);

    Node* fill = Node::Create("Fill", parts.node);
    fill->Stretch(17.0f);
    dictionaryFillImage = fill->AddComponent<Image>(Sprites::kCircleFill);
    // A filled image shows a share of its sprite given by fillAmount, from 0 to 1, so progress
    // changes no node size. It starts empty.
    dictionaryFillImage->type = ImageType::Filled;
    dictionaryFillImage->fillMethod = FillMethod::Vertical;
    dictionaryFillImage->fillOrigin = 0;
    dictionaryFillImage->fillAmount = 0.0f;

    parts.icon = MakeImage(parts.node, "Icon", Sprites::kBook, {0, 4}, {96, 96});
}

// Builds the children of both looks on one button: film and round label for the circular one, coin
// pile, text and wide label for the rectangular one. OrganizeButtonImages then shows one set and
// hides the other.
void GameFooterUI::BuildRewardedButton() {
    ButtonParts& parts = BuildButton("RewardedVideoButton", PowerUpType::Rewarded);
    rewardedFilmImage = MakeImage(parts.node, "Film", Sprites::kFilm, {0, 6}, {96, 96});
    rewardedGoldImage = MakeImage(parts.node, "Gold", Sprites::kCoinPile, {-66, 6}, {100, 94});
    rewardedCoinImage = MakeImage(parts.node, "Coin", Sprites::kCoin, {-66, 6}, {70, 70});
    // Hidden here and again at every restyle, so code that wants the single coin visible must
    // switch it on after the look has been applied.
    rewardedCoinImage->GetNode()->SetActive(false);

    // Two short lines ("BEDAVA" over "ALTIN") read better than one squeezed line.
    rewardedText = MakeText(parts.node, "RewardText", "", 34.0f, {50, 2}, {116, 100});
    rewardedText->wrap = true;
    // Best fit may shrink a long translation from 34 down to 20 to stay within the 116 by 100 box.
    rewardedText->bestFit = true;
    rewardedText->minFontSize = 20.0f;
    rewardedText->lineSpacing = 0.9f;
    // The text is created empty because this component supplies the localized words.
    rewardedText->GetNode()->AddComponent<Core::Localization::StringSetter>(StringKeys::REWARDED_BUTON_ODUL);

    // Both labels overhang their button a little: the round one reaches down to -60 - 21 = -81
    // where the button ends at -75, the wide one out to 98 + 38 = 136 where it ends at 125.
    circularAdLabel = MakeImage(parts.node, "AdLabelCircle", Sprites::kCircleAdLabel, {0, -60}, {84, 42})->GetNode();
    rectangularAdLabel = MakeImage(parts.node, "AdLabelRect", Sprites::kRectAdLabel, {98, 58}, {76, 48})->GetNode();
}

void GameFooterUI::BuildPowerUpButton(const std::string& name, PowerUpType type, const char* icon) {
    ButtonParts& parts = BuildButton(name, type);
    parts.icon = MakeImage(parts.node, "Icon", icon, {0, 4}, {96, 96});
    FooterButtonUiHandler* handler = BuildBadge(parts);
    // The handler pointers must be set before OrganizeButtonImages runs, since it uses the
    // handlers of these three types without a null check.
    if (type == PowerUpType::Hint) hintUiHandler = handler;
    if (type == PowerUpType::Shuffle) shuffleUiHandler = handler;
    if (type == PowerUpType::Reveal) revealUiHandler = handler;
}

void GameFooterUI::OrganizeButtonPositions(const FooterLayout::Arrangement& arrangement) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        Node* node = buttons[i].node;
        // Equal minimum and maximum anchors pin the button to a point, which makes sizeDelta its
        // real size. In a footer 200 units high, 0.45 puts the centre 90 above the bottom edge.
        node->anchorMin = node->anchorMax = {arrangement.anchorX[i], FooterLayout::kAnchorY};
        node->anchoredPosition = {0, 0};
    }
}

// Can run again at any time: each look-dependent property is set for both looks, so switching back
// and forth leaves nothing of the previous look behind.
void GameFooterUI::OrganizeButtonImages(const FooterLayout::Arrangement& arrangement) {
    circularLook = arrangement.IsCircular();
    const bool circular = circularLook;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonParts& parts = buttons[i];
        const auto type = static_cast<PowerUpType>(i);
        // Widths come out as 150 for a round button, 176 for a rectangular one and 250 for the
        // rectangular rewarded one, whose pile and text need the room.
        float width = circular ? CircularButtonSize : RectangularButtonWidth;
        if (!circular && type == PowerUpType::Rewarded) width = RectangularRewardedWidth;
        parts.node->sizeDelta = {width, ButtonHeight};
        parts.border->GetNode()->Stretch(circular ? -kCircularOverhang : 0.0f);
        parts.highlight->SetSprite(circular ? Sprites::kCircleHighlight : Sprites::kRectHighlight);
        // A common border for every button first; the dictionary and rewarded sections below
        // replace it, so they have to come after this loop.
        parts.border->SetSprite(circular ? Sprites::kCircleBorder : Sprites::kRectBorder);
    }

    // Dictionary: the fill shows through the ring's hole in the circular look and lies on the
    // framed face in the rectangular one.
    Node* dictionary = buttons[Idx(PowerUpType::Dictionary)].node;
    Image* dictionaryBorder = buttons[Idx(PowerUpType::Dictionary)].border;
    dictionaryBorder->SetSprite(circular ? Sprites::kCircleEmptyBorder : Sprites::kRectBorder);
    dictionaryFillImage->SetSprite(circular ? Sprites::kCircleFill : Sprites::kRectFill);
    Node* fill = dictionaryFillImage->GetNode();
    Node* well = dictionary->Find("Well");
    const float inset = circular ? 17.0f : 16.0f;
    // Stretch has to come first on every call, because the lines below adjust its result with -=
    // and +=, and repeated restyles would otherwise add up.
    fill->Stretch(inset);
    if (!circular) {
        // Keep clear of the face's lip at the bottom.
        fill->sizeDelta.y -= 8.0f;
        // Half of the height taken off, so only the bottom edge moves: 150 - 32 = 118 shrinks to
        // 110, the bottom rises from -59 to -51 and the top stays at 59.
        fill->anchoredPosition.y += 4.0f;
    }
    if (well) {
        well->Stretch(inset);
        // Copied from the fill after its adjustment, so that a full fill covers the well exactly.
        well->sizeDelta = fill->sizeDelta;
        well->anchoredPosition = fill->anchoredPosition;
        well->GetComponent<Image>()->SetSprite(circular ? Sprites::kCircleFill : Sprites::kRectFill);
        well->GetComponent<Image>()->color = circular ? Color::Hex(0x2B1B7A, 0.35f) : Color::Hex(0x2B1B7A, 0.18f);
    }
    const int borderIndex = dictionaryBorder->GetNode()->SiblingIndex();
    const int fillIndex = fill->SiblingIndex();
    // As built, the border is at 2 and the fill at 3. Moving the fill to 2 pushes the border to 3,
    // and the ring then frames the fill.
    if (circular && fillIndex > borderIndex) fill->SetSiblingIndex(borderIndex);
    if (!circular && fillIndex < borderIndex) fill->SetSiblingIndex(borderIndex);
    if (well) well->SetSiblingIndex(circular ? 1 : dictionaryBorder->GetNode()->SiblingIndex() + 1);
    if (!circular && well) fill->SetSiblingIndex(well->SiblingIndex() + 1);

    // Free coins: a film on the round button, a coin pile and the free-coins text on the wide one.
    Image* rewardedBorder = buttons[Idx(PowerUpType::Rewarded)].border;
    // The circular look keeps the ring set in the loop. Any rectangular look other than purple
    // gets the green face.
    if (!circular)
        rewardedBorder->SetSprite(arrangement.look == FooterLayout::Look::RectangularPurple
                                      ? Sprites::kRectRewardedPurple
                                      : Sprites::kRectRewardedGreen);
    rewardedFilmImage->GetNode()->SetActive(circular);
    circularAdLabel->SetActive(circular);
    rewardedGoldImage->GetNode()->SetActive(!circular);
    rectangularAdLabel->SetActive(!circular);
    rewardedCoinImage->GetNode()->SetActive(false);
    rewardedText->GetNode()->SetActive(!circular);

    // Only these three carry a badge; the dictionary and rewarded buttons have no handler to move.
    for (PowerUpType type : {PowerUpType::Hint, PowerUpType::Shuffle, PowerUpType::Reveal}) {
        FooterButtonUiHandler* handler = UiHandlerOf(type);
        const Vec2 countAt = circular ? kCircularCountAt : kRectangularCountAt;
        handler->countText->GetNode()->anchoredPosition = countAt;
        handler->badgeBackground->GetNode()->anchoredPosition = countAt;
        handler->priceContainer->anchoredPosition = circular ? kCircularPriceAt : kRectangularPriceAt;
    }
}

}  // namespace GameSystem::UI::Footer
