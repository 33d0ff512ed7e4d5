#include "ui/footer/GameFooterUI.h"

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
#include "ui/footer/FooterBackgroundResizer.h"
#include "ui/footer/FooterButtonShaker.h"
#include "ui/footer/FooterButtonUiHandler.h"
#include "ui/footer/FooterItemHighlighter.h"
#include "ui/footer/FooterSprites.h"
#include "ui/footer/PowerUpCharger.h"
#include "ui/footer/RevealParticleUi.h"
#include "ui/header/HeaderCanvasManager.h"

namespace GameSystem::UI::Footer {

using namespace Engine;
using Core::Data::Constants;
using Core::Data::DataManager;
using Core::Enums::FooterButtonUiType;
using Core::Enums::GameState;
using Core::Enums::PowerUpType;
using Core::Enums::RewardSource;
using Core::Enums::StringKeys;
using Core::Ui::DialogController;
using Core::Ui::UiSounds;
using Payment = PowerUpCharger::Payment;
namespace Sprites = FooterSprites;

namespace {

constexpr size_t Idx(PowerUpType type) { return FooterLayout::Index(type); }

// The circular faces are drawn on a larger canvas than the button so the count disc of the red
// ring can stick out over its corner.
constexpr float kCircularOverhang = 15.0f;
// Badge centres from the button's centre.
constexpr Vec2 kCircularCountAt{52.0f, 50.0f};
constexpr Vec2 kRectangularCountAt{72.0f, 60.0f};
constexpr Vec2 kCircularPriceAt{46.0f, 62.0f};
constexpr Vec2 kRectangularPriceAt{50.0f, 66.0f};

Core::Data::DataManager* Data() { return DataManager::Instance(); }
Core::Logic::GameManager* Manager() { return Core::Logic::GameManager::Instance(); }
Core::Logic::GameEventPublisher* Hub() { return Core::Logic::GameEventPublisher::Instance(); }

const char* PowerUpName(PowerUpType type) {
    switch (type) {
        case PowerUpType::Dictionary: return "dictionary";
        case PowerUpType::Rewarded: return "rewarded";
        case PowerUpType::Hint: return "hint";
        case PowerUpType::Shuffle: return "shuffle";
        case PowerUpType::Reveal: return "reveal";
    }
    return "unknown";
}

StringKeys InstructionKey(PowerUpType type) {
    switch (type) {
        case PowerUpType::Dictionary: return StringKeys::INSTRUCTION_DICTONARY;
        case PowerUpType::Rewarded: return StringKeys::INSTRUCTION_REWARDED;
        case PowerUpType::Hint: return StringKeys::INSTRUCTION_HINT;
        case PowerUpType::Shuffle: return StringKeys::INSTRUCTION_SHUFFLE;
        case PowerUpType::Reveal: return StringKeys::INSTRUCTION_REVEAL;
    }
    return StringKeys::INSTRUCTION_HINT;
}

Node* MakeChild(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* n = Node::Create(name, parent);
    n->anchoredPosition = position;
    n->sizeDelta = size;
    return n;
}

Image* MakeImage(Node* parent, const std::string& name, const char* sprite, Vec2 position, Vec2 size) {
    auto* image = MakeChild(parent, name, position, size)->AddComponent<Image>(sprite);
    image->preserveAspect = true;
    return image;
}

Text* MakeText(Node* parent, const std::string& name, const std::string& content, float size, Vec2 position,
               Vec2 box) {
    auto* text = MakeChild(parent, name, position, box)->AddComponent<Text>(content, size, FontStyle::Bold);
    text->color = Color::White();
    return text;
}

}  // namespace

// ---------------------------------------------------------------- creation

GameFooterUI* GameFooterUI::Instance() { return SingleInstance<GameFooterUI>::Instance(); }

GameFooterUI* GameFooterUI::Create(Node* footerArea) {
    if (!footerArea) return nullptr;
    if (GameFooterUI* existing = Instance()) return existing;
    auto* footer = footerArea->AddComponent<GameFooterUI>();
    footer->Build();
    footer->Subscribe();
    return footer;
}

void GameFooterUI::Awake() {
    // The footer lives on the screen's footer area; a second copy goes away on its own, leaving
    // the area to the first.
    if (GameFooterUI* existing = Instance(); existing && existing != this) {
        Destroy();
        return;
    }
    SingleInstance<GameFooterUI>::Claim(this);
}

void GameFooterUI::Build() {
    Node* root = GetNode();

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

    dictionaryButton = buttons[Idx(PowerUpType::Dictionary)].node;
    rewardedVideoButton = buttons[Idx(PowerUpType::Rewarded)].node;
    hintButton = buttons[Idx(PowerUpType::Hint)].node;
    shuffleButton = buttons[Idx(PowerUpType::Shuffle)].node;
    revealButton = buttons[Idx(PowerUpType::Reveal)].node;

    buttons[Idx(PowerUpType::Dictionary)].button->onClick.AddListener([this] { DictionaryButtonTapped(); });
    buttons[Idx(PowerUpType::Rewarded)].button->onClick.AddListener([this] { RewardedButtonTapped(); });
    buttons[Idx(PowerUpType::Hint)].button->onClick.AddListener([this] { HintButtonTapped(); });
    buttons[Idx(PowerUpType::Shuffle)].button->onClick.AddListener([this] { ShuffleButtonTapped(); });
    buttons[Idx(PowerUpType::Reveal)].button->onClick.AddListener([this] { RevealButtonTapped(); });

    RevealParticleUi::RegisterTemplate();
    revealParticleEffect = RevealParticleUi::kTemplatePath;

    // The built-in layout is the circular one; the player's variant is applied at each level start.
    if (auto arrangement = FooterLayout::ForVariant(FooterButtonUiType::A)) {
        OrganizeButtonPositions(*arrangement);
        OrganizeButtonImages(*arrangement);
    }
    HideAllButtons();
}

GameFooterUI::ButtonParts& GameFooterUI::BuildButton(const std::string& name, PowerUpType type) {
    ButtonParts& parts = buttons[Idx(type)];
    parts.node = MakeChild(GetNode(), name, {0, 0}, {CircularButtonSize, ButtonHeight});

    Node* highlightNode = Node::Create("Highlight", parts.node);
    highlightNode->Stretch(-26.0f);
    parts.highlight = highlightNode->AddComponent<Image>(Sprites::kCircleHighlight);
    parts.highlighter = highlightNode->AddComponent<FooterItemHighlighter>();
    parts.highlighter->image = parts.highlight;

    Node* borderNode = Node::Create("Border", parts.node);
    borderNode->Stretch(-kCircularOverhang);
    parts.border = borderNode->AddComponent<Image>(Sprites::kCircleBorder);
    parts.border->raycastTarget = true;

    parts.button = parts.node->AddComponent<Button>();
    parts.button->targetGraphic = parts.border;
    parts.shaker = parts.node->AddComponent<FooterButtonShaker>();
    return parts;
}

FooterButtonUiHandler* GameFooterUI::BuildBadge(ButtonParts& parts) {
    auto* handler = parts.node->AddComponent<FooterButtonUiHandler>();
    handler->border = parts.border;
    handler->redBorderSprite = Sprites::kCircleRedBorder;
    handler->brownBorderSprite = Sprites::kCircleBrownBorder;

    handler->badgeBackground = MakeImage(parts.node, "BadgeBackground", Sprites::kBadgeBackground,
                                         kRectangularCountAt, {66, 66});
    handler->countText = MakeText(parts.node, "CountText", "0", 40.0f, kRectangularCountAt, {66, 60});

    Node* price = MakeChild(parts.node, "Price", kRectangularPriceAt, {112, 50});
    auto* tag = price->AddComponent<Image>(Sprites::kPriceTag);
    (void)tag;
    MakeImage(price, "Coin", Sprites::kCoin, {-30, 2}, {38, 38});
    handler->priceText = MakeText(price, "PriceText", "0", 32.0f, {16, 1}, {66, 44});
    handler->priceContainer = price;
    return handler;
}

void GameFooterUI::BuildDictionaryButton() {
    ButtonParts& parts = BuildButton("DictionaryButton", PowerUpType::Dictionary);
    // Behind everything, the empty well the extra-word fill rises in.
    Node* well = Node::Create("Well", parts.node);
    well->Stretch(17.0f);
    auto* wellImage = well->AddComponent<Image>(Sprites::kCircleFill);
    wellImage->color = Color::Hex(0x2B1B7A, 0.35f);
    well->SetSiblingIndex(1);

    Node* fill = Node::Create("Fill", parts.node);
    fill->Stretch(17.0f);
    dictionaryFillImage = fill->AddComponent<Image>(Sprites::kCircleFill);
    dictionaryFillImage->type = ImageType::Filled;
    dictionaryFillImage->fillMethod = FillMethod::Vertical;
    dictionaryFillImage->fillOrigin = 0;
    dictionaryFillImage->fillAmount = 0.0f;

    parts.icon = MakeImage(parts.node, "Icon", Sprites::kBook, {0, 4}, {96, 96});
}

void GameFooterUI::BuildRewardedButton() {
    ButtonParts& parts = BuildButton("RewardedVideoButton", PowerUpType::Rewarded);
    rewardedFilmImage = MakeImage(parts.node, "Film", Sprites::kFilm, {0, 6}, {96, 96});
    rewardedGoldImage = MakeImage(parts.node, "Gold", Sprites::kCoinPile, {-66, 6}, {100, 94});
    rewardedCoinImage = MakeImage(parts.node, "Coin", Sprites::kCoin, {-66, 6}, {70, 70});
    rewardedCoinImage->GetNode()->SetActive(false);

    // Two short lines ("BEDAVA" over "ALTIN") read better than one squeezed line.
    rewardedText = MakeText(parts.node, "RewardText", "", 34.0f, {50, 2}, {116, 100});
    rewardedText->wrap = true;
    rewardedText->bestFit = true;
    rewardedText->minFontSize = 20.0f;
    rewardedText->lineSpacing = 0.9f;
    rewardedText->GetNode()->AddComponent<Core::Localization::StringSetter>(StringKeys::REWARDED_BUTON_ODUL);

    circularAdLabel = MakeImage(parts.node, "AdLabelCircle", Sprites::kCircleAdLabel, {0, -60}, {84, 42})->GetNode();
    rectangularAdLabel = MakeImage(parts.node, "AdLabelRect", Sprites::kRectAdLabel, {98, 58}, {76, 48})->GetNode();
}

void GameFooterUI::BuildPowerUpButton(const std::string& name, PowerUpType type, const char* icon) {
    ButtonParts& parts = BuildButton(name, type);
    parts.icon = MakeImage(parts.node, "Icon", icon, {0, 4}, {96, 96});
    FooterButtonUiHandler* handler = BuildBadge(parts);
    if (type == PowerUpType::Hint) hintUiHandler = handler;
    if (type == PowerUpType::Shuffle) shuffleUiHandler = handler;
    if (type == PowerUpType::Reveal) revealUiHandler = handler;
}

// ---------------------------------------------------------------- lifetime

void GameFooterUI::Start() {
    Subscribe();
    SubscribeToAds();
}

void GameFooterUI::OnDestroy() {
    Unsubscribe();
}

void GameFooterUI::Subscribe() {
    if (subscribed || IsDestroying()) return;
    auto* hub = Hub();
    if (!hub) return;
    hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &GameFooterUI::SetButtonsUi);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameFooterUI::InitializePowerUps);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &GameFooterUI::LevelFinished);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &GameFooterUI::CleanUp);
    subscribed = true;
}

void GameFooterUI::SubscribeToAds() {
    if (adsSubscribed) return;
    auto* ads = Core::Ads::AdsManager::Instance();
    if (!ads) return;
    ads->NotifyOnRewardedVideoLoadedObservers.Subscribe(this, &GameFooterUI::RewardedVideoLoaded);
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &GameFooterUI::RewardedVideoFinished);
    adsSubscribed = true;
}

void GameFooterUI::Unsubscribe() {
    if (subscribed) {
        if (auto* hub = Hub()) {
            hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &GameFooterUI::SetButtonsUi);
            hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &GameFooterUI::InitializePowerUps);
            hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &GameFooterUI::LevelFinished);
            hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &GameFooterUI::CleanUp);
        }
        subscribed = false;
    }
    if (adsSubscribed) {
        if (auto* ads = Core::Ads::AdsManager::Instance()) {
            ads->NotifyOnRewardedVideoLoadedObservers.Unsubscribe(this, &GameFooterUI::RewardedVideoLoaded);
            ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &GameFooterUI::RewardedVideoFinished);
        }
        adsSubscribed = false;
    }
}

// ---------------------------------------------------------------- queries

Node* GameFooterUI::ButtonOf(PowerUpType type) const { return buttons[Idx(type)].node; }
Button* GameFooterUI::ButtonComponentOf(PowerUpType type) const { return buttons[Idx(type)].button; }
Image* GameFooterUI::BorderOf(PowerUpType type) const { return buttons[Idx(type)].border; }
FooterItemHighlighter* GameFooterUI::HighlighterOf(PowerUpType type) const { return buttons[Idx(type)].highlighter; }
FooterButtonShaker* GameFooterUI::ShakerOf(PowerUpType type) const { return buttons[Idx(type)].shaker; }

FooterButtonUiHandler* GameFooterUI::UiHandlerOf(PowerUpType type) const {
    switch (type) {
        case PowerUpType::Hint: return hintUiHandler;
        case PowerUpType::Shuffle: return shuffleUiHandler;
        case PowerUpType::Reveal: return revealUiHandler;
        default: return nullptr;
    }
}

bool GameFooterUI::IsShown(PowerUpType type) const {
    Node* node = ButtonOf(type);
    return node && node->ActiveSelf();
}

FooterButtonUiType GameFooterUI::CurrentVariant() const {
    if (footerButtonUiTypeSource) return footerButtonUiTypeSource();
    return Core::Data::RemoteConfigHandler::GetFooterButtonUiType();
}

bool GameFooterUI::IsBoardBusy() const {
    auto* loading = Board::PuzzleGenerationLoading::Instance();
    return loading && loading->IsShowing();
}

Vec2 GameFooterUI::RevealButtonWorldPosition() const { return revealButton->WorldPosition(); }

// ---------------------------------------------------------------- level set-up

void GameFooterUI::InitializePowerUps(const Core::Models::Level& level) {
    auto* gm = Manager();
    const bool daily = gm && gm->IsDailyPuzzle();
    const FooterLayout::Visibility visibility =
        FooterLayout::ForLevel(level.levelId, daily, DataManager::IsFallingWordsMechanics());
    bool anyShown = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].node->SetActive(visibility.shown[i]);
        anyShown = anyShown || visibility.shown[i];
    }
    // The first levels unlock no button: an empty bar under the board would only look unfinished.
    if (background) background->SetActive(anyShown);

    instructionRoutine.Stop();
    if (!daily && visibility.instruction)
        instructionRoutine = StartRoutine(OpenInstructionLater(*visibility.instruction));

    if (auto* data = Data()) dictionaryFillImage->SetFillAmount(data->GetDictionaryMasterPercent());

    if (auto arrangement = FooterLayout::ForVariant(CurrentVariant())) {
        OrganizeButtonPositions(FooterLayout::SpreadShown(*arrangement, visibility));
        OrganizeButtonImages(*arrangement);
    }
    SetButtonsUi();
}

Routine GameFooterUI::OpenInstructionLater(PowerUpType type) {
    co_await Wait(InstructionDelay);
    InitializeReminderDialog(type);
}

void GameFooterUI::OrganizeButtonPositions(const FooterLayout::Arrangement& arrangement) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        Node* node = buttons[i].node;
        node->anchorMin = node->anchorMax = {arrangement.anchorX[i], FooterLayout::kAnchorY};
        node->anchoredPosition = {0, 0};
    }
}

void GameFooterUI::OrganizeButtonImages(const FooterLayout::Arrangement& arrangement) {
    circularLook = arrangement.IsCircular();
    const bool circular = circularLook;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonParts& parts = buttons[i];
        const auto type = static_cast<PowerUpType>(i);
        float width = circular ? CircularButtonSize : RectangularButtonWidth;
        if (!circular && type == PowerUpType::Rewarded) width = RectangularRewardedWidth;
        parts.node->sizeDelta = {width, ButtonHeight};
        parts.border->GetNode()->Stretch(circular ? -kCircularOverhang : 0.0f);
        parts.highlight->SetSprite(circular ? Sprites::kCircleHighlight : Sprites::kRectHighlight);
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
    fill->Stretch(inset);
    if (!circular) {
        // Keep clear of the face's lip at the bottom.
        fill->sizeDelta.y -= 8.0f;
        fill->anchoredPosition.y += 4.0f;
    }
    if (well) {
        well->Stretch(inset);
        well->sizeDelta = fill->sizeDelta;
        well->anchoredPosition = fill->anchoredPosition;
        well->GetComponent<Image>()->SetSprite(circular ? Sprites::kCircleFill : Sprites::kRectFill);
        well->GetComponent<Image>()->color = circular ? Color::Hex(0x2B1B7A, 0.35f) : Color::Hex(0x2B1B7A, 0.18f);
    }
    const int borderIndex = dictionaryBorder->GetNode()->SiblingIndex();
    const int fillIndex = fill->SiblingIndex();
    if (circular && fillIndex > borderIndex) fill->SetSiblingIndex(borderIndex);
    if (!circular && fillIndex < borderIndex) fill->SetSiblingIndex(borderIndex);
    if (well) well->SetSiblingIndex(circular ? 1 : dictionaryBorder->GetNode()->SiblingIndex() + 1);
    if (!circular && well) fill->SetSiblingIndex(well->SiblingIndex() + 1);

    // Free coins: a film on the round button, a coin pile and the free-coins text on the wide one.
    Image* rewardedBorder = buttons[Idx(PowerUpType::Rewarded)].border;
    if (!circular)
        rewardedBorder->SetSprite(arrangement.look == FooterLayout::Look::RectangularPurple ? Sprites::kRectRewardedPurple
                                                                                             : Sprites::kRectRewardedGreen);
    rewardedFilmImage->GetNode()->SetActive(circular);
    circularAdLabel->SetActive(circular);
    rewardedGoldImage->GetNode()->SetActive(!circular);
    rectangularAdLabel->SetActive(!circular);
    rewardedCoinImage->GetNode()->SetActive(false);
    rewardedText->GetNode()->SetActive(!circular);

    for (PowerUpType type : {PowerUpType::Hint, PowerUpType::Shuffle, PowerUpType::Reveal}) {
        FooterButtonUiHandler* handler = UiHandlerOf(type);
        const Vec2 countAt = circular ? kCircularCountAt : kRectangularCountAt;
        handler->countText->GetNode()->anchoredPosition = countAt;
        handler->badgeBackground->GetNode()->anchoredPosition = countAt;
        handler->priceContainer->anchoredPosition = circular ? kCircularPriceAt : kRectangularPriceAt;
    }
}

// ---------------------------------------------------------------- badges

void GameFooterUI::SetButtonsUi() {
    SetHintButtonUi();
    SetShuffleButtonUi();
    SetRevealButtonUi();
}

void GameFooterUI::SetHintButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Hint)) return;
    hintUiHandler->SetUi(data->GetHintCount(), PowerUpCharger::PriceText(Constants::CoinPriceForHint), circularLook);
}

void GameFooterUI::SetShuffleButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Shuffle)) return;
    shuffleUiHandler->SetUi(data->GetShuffleCount(), PowerUpCharger::PriceText(Constants::CoinPriceForShuffle),
                            circularLook);
}

void GameFooterUI::SetRevealButtonUi() {
    auto* data = Data();
    if (!data || !IsShown(PowerUpType::Reveal)) return;
    revealUiHandler->SetUi(data->GetRevealCount(), PowerUpCharger::PriceText(Constants::CoinPriceForReveal),
                           circularLook);
}

// ---------------------------------------------------------------- level end

void GameFooterUI::HideAllButtons() {
    for (ButtonParts& parts : buttons) parts.node->SetActive(false);
    // The bar goes with its buttons: left empty it sat over the finish screen's dark layer.
    if (background) background->SetActive(false);
}

void GameFooterUI::LevelFinished(const Core::Models::Level&) {
    instructionRoutine.Stop();
    HideAllButtons();
}

void GameFooterUI::CleanUp() {
    instructionRoutine.Stop();
    HideAllButtons();
}

// ---------------------------------------------------------------- instruction bubbles

void GameFooterUI::InitializeReminderDialog(PowerUpType type) {
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenInstructorDialog(ButtonOf(type), Core::Localization::StringService::Get(InstructionKey(type)), type,
                                      true);
    switch (type) {
        case PowerUpType::Hint: isHintInstructionOpen = true; break;
        case PowerUpType::Shuffle: isShuffleInstructionOpen = true; break;
        case PowerUpType::Reveal: isRevealInstructionOpen = true; break;
        default: return;
    }
    UiHandlerOf(type)->InstructionStarted();
}

void GameFooterUI::FinishInstruction(PowerUpType type) {
    switch (type) {
        case PowerUpType::Hint: isHintInstructionOpen = false; break;
        case PowerUpType::Shuffle: isShuffleInstructionOpen = false; break;
        case PowerUpType::Reveal: isRevealInstructionOpen = false; break;
        default: return;
    }
    UiHandlerOf(type)->InstructionFinished(circularLook);
}

// ---------------------------------------------------------------- taps

void GameFooterUI::RaiseTapped(PowerUpType type) {
    if (auto* hub = Hub()) hub->PowerUpButtonTapped(type);
}

void GameFooterUI::ReportFtueAction(const char* action) {
    auto* gm = Manager();
    if (gm && gm->IsFtue()) Core::Analytics::AnalyticsSink::Instance().Report("ftueAction", {{"action", std::string(action)}});
}

void GameFooterUI::HintButtonTapped() {
    if (IsBoardBusy()) return;
    ReportFtueAction("hintButtonTapped");
    RaiseTapped(PowerUpType::Hint);
    auto* data = Data();
    auto* board = Board::GameBoardUI::Instance();
    if (!data) return;
    auto useHint = [board] { return board && board->UseHintPowerUpIfAvailable(); };

    bool coinSink = false;
    switch (PowerUpCharger::Decide(isHintInstructionOpen, data->GetHintCount(), data->GetCoins(),
                                   Constants::CoinPriceForHint)) {
        case Payment::Instruction:
            FinishInstruction(PowerUpType::Hint);
            if (useHint()) {
                UiSounds::LightHaptic();
                UiSounds::PlaySound("HintSound");
            }
            return;
        case Payment::FreeCount:
            if (!useHint()) return;
            data->DecreaseHintCount();
            SetHintButtonUi();
            break;
        case Payment::NotEnoughCoins:
            ToastOrInitializeRewardedReminderDialog();
            return;
        case Payment::Coins:
            if (!useHint()) return;
            data->DecreaseCoins(Constants::CoinPriceForHint);
            coinSink = true;
            break;
    }
    UiSounds::LightHaptic();
    UiSounds::PlaySound("HintSound");
    SendLog(PowerUpType::Hint, coinSink);
}

void GameFooterUI::ShuffleButtonTapped() {
    if (IsBoardBusy()) return;
    ReportFtueAction("shuffleButtonTapped");
    RaiseTapped(PowerUpType::Shuffle);
    auto* data = Data();
    if (!data) return;
    auto shuffle = [] {
        auto* board = Board::GameBoardUI::Instance();
        if (board && board->Generator()) board->Generator()->ShuffleBoard(board->GetNode());
    };

    bool coinSink = false;
    switch (PowerUpCharger::Decide(isShuffleInstructionOpen, data->GetShuffleCount(), data->GetCoins(),
                                   Constants::CoinPriceForShuffle)) {
        case Payment::Instruction:
            FinishInstruction(PowerUpType::Shuffle);
            shuffle();
            UiSounds::LightHaptic();
            return;
        case Payment::NotEnoughCoins:
            ToastOrInitializeRewardedReminderDialog();
            return;
        case Payment::Coins:
            data->DecreaseCoins(Constants::CoinPriceForShuffle);
            shuffle();
            coinSink = true;
            break;
        case Payment::FreeCount:
            data->DecreaseShuffleCount();
            shuffle();
            SetShuffleButtonUi();
            break;
    }
    UiSounds::LightHaptic();
    SendLog(PowerUpType::Shuffle, coinSink);
}

void GameFooterUI::RevealButtonTapped() {
    if (IsBoardBusy()) return;
    ReportFtueAction("revealButtonTapped");
    RaiseTapped(PowerUpType::Reveal);
    auto* data = Data();
    if (!data) return;
    auto* board = Board::GameBoardUI::Instance();
    const Vec2 from = RevealButtonWorldPosition();
    auto reveal = [board, from] { return board && board->RevealNextWord(from); };

    bool coinSink = false;
    switch (PowerUpCharger::Decide(isRevealInstructionOpen, data->GetRevealCount(), data->GetCoins(),
                                   Constants::CoinPriceForReveal)) {
        case Payment::Instruction:
            // Nothing to reveal keeps the promise of a free one for later.
            if (!reveal()) return;
            FinishInstruction(PowerUpType::Reveal);
            UiSounds::LightHaptic();
            UiSounds::PlaySound("Reveal");
            return;
        case Payment::NotEnoughCoins:
            ToastOrInitializeRewardedReminderDialog();
            return;
        case Payment::Coins:
            if (!reveal()) return;
            data->DecreaseCoins(Constants::CoinPriceForReveal);
            coinSink = true;
            break;
        case Payment::FreeCount:
            if (!reveal()) return;
            data->DecreaseRevealCount();
            SetRevealButtonUi();
            break;
    }
    UiSounds::LightHaptic();
    UiSounds::PlaySound("Reveal");
    SendLog(PowerUpType::Reveal, coinSink);
}

void GameFooterUI::DictionaryButtonTapped() {
    if (IsBoardBusy()) return;
    RaiseTapped(PowerUpType::Dictionary);
    if (auto* dialogs = DialogController::Instance()) dialogs->OpenDictionaryDialog();
    UiSounds::PlayButtonClick();
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseDictionaryMasterButtonTapCount();
    ReportFtueAction("dictionaryMasterTapped");
}

void GameFooterUI::RewardedButtonTapped() {
    if (IsBoardBusy()) return;
    RaiseTapped(PowerUpType::Rewarded);
    UiSounds::PlayButtonClick();
    if (auto* ads = Core::Ads::AdsManager::Instance()) ads->ShowRewardedVideo(RewardSource::AdCoinReward);
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseRewardedAdButtonTapCount();
    ReportFtueAction("rewardButtonTapped");
}

void GameFooterUI::SendLog(PowerUpType type, bool isCoinSink) {
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) {
        if (type == PowerUpType::Hint) holder->IncreaseHintUsedCount();
        if (type == PowerUpType::Shuffle) holder->IncreaseShuffleUsedCount();
        if (type == PowerUpType::Reveal) holder->IncreaseRevealUsedCount();
    }
    auto* gm = Manager();
    const int64_t levelId = gm && gm->currentLevel ? gm->currentLevel->levelId : -1;
    const int64_t gameType = gm ? static_cast<int64_t>(gm->GetGameType()) : 0;
    Core::Analytics::AnalyticsSink::Instance().Report(
        "powerUpUsed", {{"powerUp", std::string(PowerUpName(type))},
                        {"language", Core::Localization::LanguageManager::GetLanguageString()},
                        {"gameType", gameType},
                        {"levelId", levelId},
                        {"isCoinSink", isCoinSink}});
}

void GameFooterUI::ToastOrInitializeRewardedReminderDialog() {
    UiSounds::PlaySound("NotEnoughCoin");
    auto& prefs = Preferences::Instance();
    // Before the free-coins button is unlocked (levels below 5) the bubble would point at nothing:
    // the coin counter shakes instead, and the bubble waits for a time the button is there.
    const bool rewardedShown = rewardedVideoButton && rewardedVideoButton->ActiveSelf();
    if (prefs.GetInt(Core::Data::PrefKeys::IsRewardedReminderDialogSeen) != 0 || !rewardedShown) {
        if (auto* header = Core::Ui::HeaderCanvasManager::Instance()) header->ShakeCoinContainer();
        return;
    }
    InitializeReminderDialog(PowerUpType::Rewarded);
    prefs.SetInt(Core::Data::PrefKeys::IsRewardedReminderDialogSeen, 1);
}

// ---------------------------------------------------------------- reminder

void GameFooterUI::ShakeAnyPowerUpToRemind() {
    auto* gm = Manager();
    auto* data = Data();
    if (!data) return;
    if (gm && (gm->gameState == GameState::Start || gm->gameState == GameState::End)) return;
    if (!IsShown(PowerUpType::Hint) && !IsShown(PowerUpType::Shuffle) && !IsShown(PowerUpType::Reveal)) return;

    const int coins = data->GetCoins();
    const bool hintAffordable = PowerUpCharger::IsAffordableForReminder(IsShown(PowerUpType::Hint), data->GetHintCount(),
                                                                       coins, Constants::CoinPriceForHint);
    const bool falling = DataManager::IsFallingWordsMechanics();
    const PowerUpType second = falling ? PowerUpType::Reveal : PowerUpType::Shuffle;
    const bool secondAffordable =
        falling ? PowerUpCharger::IsAffordableForReminder(IsShown(second), data->GetRevealCount(), coins,
                                                          Constants::CoinPriceForReveal)
                : PowerUpCharger::IsAffordableForReminder(IsShown(second), data->GetShuffleCount(), coins,
                                                          Constants::CoinPriceForShuffle);
    using Target = PowerUpCharger::ReminderTarget;
    switch (PowerUpCharger::ChooseReminderTarget(hintAffordable, secondAffordable, IsShown(PowerUpType::Rewarded),
                                                 Random::Instance())) {
        case Target::Hint: ShakerOf(PowerUpType::Hint)->Shake(); break;
        case Target::SecondPowerUp: ShakerOf(second)->Shake(); break;
        case Target::Rewarded: ShakerOf(PowerUpType::Rewarded)->Shake(); break;
        case Target::Nothing: break;
    }
}

// ---------------------------------------------------------------- extra words

void GameFooterUI::GreetSelectedTextList(std::vector<Node*> copies) {
    UiSounds::PlaySound("WhoopDictionaryMaster");
    const Vec2 target = dictionaryButton->WorldPosition();
    int letters = 0;
    for (Node* copy : copies) {
        if (!copy) continue;
        ++letters;
        copy->SetParent(GetNode(), true);
        copy->SetAsLastSibling();
        TweenMove(copy, target, LetterFlyDuration).SetEase(Ease::InOutSine);
        TweenScale(copy, copy->localScale * 0.5f, LetterFlyDuration);
        StartPopAnimationForDictionaryButton(DictionaryPopDuration);
        Sequence lifetime = MakeSequence(copy);
        lifetime.AppendInterval(LetterLifetime);
        lifetime.AppendCallback([copy] { copy->Destroy(); });
    }
    FillDictionaryMaster(letters);
}

void GameFooterUI::StartPopAnimationForDictionaryButton(float duration) {
    StartRoutine(PopDictionaryButton(duration));
}

Routine GameFooterUI::PopDictionaryButton(float duration) {
    // Overlapping pops (one per letter) all grow from and return to the same size.
    if (runningPops++ == 0) dictionaryBaseScale = dictionaryButton->localScale;
    co_await Wait(duration - PopLeadTime);
    UiSounds::PlaySound("DictionaryMaster");
    FooterItemHighlighter* highlighter = HighlighterOf(PowerUpType::Dictionary);
    TweenScale(dictionaryButton, dictionaryBaseScale * PopScale, PopStepDuration);
    highlighter->FlashHighlightImage(PopStepDuration);
    co_await Wait(PopStepDuration);
    TweenScale(dictionaryButton, dictionaryBaseScale, PopStepDuration);
    highlighter->RevertToNormalAndDisable(PopStepDuration);
    co_await Wait(PopStepDuration);
    --runningPops;
    auto& prefs = Preferences::Instance();
    if (prefs.GetInt(Core::Data::PrefKeys::IsDictionaryInstructionSeen) == 0) {
        InitializeReminderDialog(PowerUpType::Dictionary);
        prefs.SetInt(Core::Data::PrefKeys::IsDictionaryInstructionSeen, 1);
    }
}

void GameFooterUI::FillDictionaryMaster(int letterCount) {
    auto* data = Data();
    if (!data) return;
    const bool rewardDue = data->AddFoundLetterCountToDictionaryCounter(letterCount);
    dictionaryFillImage->SetFillAmount(data->GetDictionaryMasterPercent());
    if (!rewardDue) return;
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenRewardDialog(
            Core::Utils::VokarinUtils::RewardsConverter(Constants::CoinRewardForDictionaryMaster(), 0, 0, 0, 0, 0),
            RewardSource::DictionaryMasterReward);
}

// ---------------------------------------------------------------- reveal effect

Node* GameFooterUI::GetRevealParticleClone() {
    if (revealParticleEffect.empty() || !Templates::Has(revealParticleEffect)) return nullptr;
    return Templates::Instantiate(revealParticleEffect, GetNode());
}

// ---------------------------------------------------------------- rewarded video

void GameFooterUI::RewardedVideoLoaded() {
    isRewardedVideoLoaded = true;
    loadedRoutine.Stop();
    loadedRoutine = StartRoutine(ClearRewardedVideoLoaded());
}

Routine GameFooterUI::ClearRewardedVideoLoaded() {
    co_await NextFrame();
    isRewardedVideoLoaded = false;
}

void GameFooterUI::RewardedVideoFinished(RewardSource rewardSource) {
    // Videos watched for tickets or doubled rewards pay out elsewhere.
    if (rewardSource != RewardSource::AdCoinReward) return;
    isRewardedVideoFinished = true;
    rewardedRoutine.Stop();
    rewardedRoutine = StartRoutine(HandleRewardedVideoFinished());
}

Routine GameFooterUI::HandleRewardedVideoFinished() {
    // The service reports from inside its own callbacks; the dialog opens on the game's next frame.
    co_await NextFrame();
    isRewardedVideoFinished = false;
    Printer::Print("Ödüllü reklam izlendi.");
    if (auto* dialogs = DialogController::Instance())
        dialogs->OpenRewardDialog(
            Core::Utils::VokarinUtils::RewardsConverter(Constants::CoinRewardForRewardedAd(), 0, 0, 0, 0, 0),
            RewardSource::AdCoinReward);
    Core::Ads::AdsManager::SetLastTimeInterstitialShown();
}

}  // namespace GameSystem::UI::Footer
