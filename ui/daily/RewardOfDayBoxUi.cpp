/*
 * Draws one day of the calendar and starts the puzzle when the playable day is tapped. Creation
 * builds all the parts, including those for states the day may not be in; initialization then
 * reads the day's state and rewards and shows, hides or recolours them. It must run before the box
 * means anything, since until then the texts are empty and the state is locked. The state it
 * stores also decides later whether a tap counts.
 */
#include "ui/daily/RewardOfDayBoxUi.h"

#include <string>

#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/footer/FooterSprites.h"

using namespace Engine;
using Core::Enums::RewardOfDayState;
using Core::Enums::RewardType;

namespace Core::Ui {

namespace Sprites = GameSystem::UI::Footer::FooterSprites;

RewardOfDayBoxUi* RewardOfDayBoxUi::Create(Node* parent, Vec2 size) {
    Node* root = UiKit::MakeNode(parent, "RewardOfDayBox", {0, 0}, size);
    auto* box = root->AddComponent<RewardOfDayBoxUi>();
    // The card is 14 smaller than the box on each side, so boxes set edge to edge show a gap of 28
    // between cards.
    const Vec2 card = size - Vec2{28, 28};
    UiKit::MakePanel(root, "Lip", {0, -8}, card, Color::Hex(0xC9BEF5), 44);
    UiKit::MakePanel(root, "Card", {0, 0}, card, Palette::Panel, 44);

    box->titleText = UiKit::MakeLabel(root, "Title", "", 50, Palette::Ink);
    box->titleText->GetNode()->anchoredPosition = {0, card.y * 0.5f - 58};
    box->titleText->GetNode()->sizeDelta = {card.x - 30, 70};

    // What the day pays: a coin pile with the power-up leaning on it.
    Node* reward = UiKit::MakeNode(root, "Reward", {0, 30}, {card.x, 190});
    box->coinImage = UiKit::MakeSprite(reward, "Coins", Sprites::kCoinPile, {-26, 6}, {150, 140});
    box->powerUpImage = UiKit::MakeSprite(reward, "PowerUp", Sprites::kBulb, {58, -30}, {96, 96});
    box->rewardText = UiKit::MakeLabel(root, "RewardText", "", 38, Palette::Violet);
    box->rewardText->GetNode()->anchoredPosition = {0, -92};
    box->rewardText->GetNode()->sizeDelta = {card.x - 20, 50};

    auto play = UiKit::MakeChunkyButton(root, "DayPlayButton", "", {0, -card.y * 0.5f + 78}, {card.x - 70, 104},
                                        Palette::Mint, Color::Hex(0x23A867));
    box->playButtonNode = play.node;
    box->playButton = play.button;
    box->playFace = play.face;
    box->playIcon = UiKit::MakeSprite(play.node, "Icon", "Sprites/Daily/Play", {0, 4}, {70, 70});

    // The shade is added after the card's contents and the tick after the shade, so a solved day
    // is dimmed while its tick stays bright.
    box->darkLayer = UiKit::MakeNode(root, "SolvedShade", {0, 0}, card);
    UiKit::MakePanel(box->darkLayer, "Shade", {0, 0}, card, Palette::Night.WithAlpha(0.45f), 44);
    box->solvedTick = UiKit::MakeNode(root, "SolvedTick", {0, -card.y * 0.5f + 82}, {116, 116});
    UiKit::MakePanel(box->solvedTick, "Disc", {0, 0}, {116, 116}, Palette::Mint, 58);
    UiKit::MakeSprite(box->solvedTick, "Check", "Sprites/Ui/Check", {0, 0}, {84, 84});

    // The listener holds a Ref and tests it, so a tap that arrives after the box is gone does
    // nothing.
    Ref<RewardOfDayBoxUi> ref(box);
    play.button->onClick.AddListener([ref] {
        if (ref) ref->PlayButtonTapped();
    });
    return box;
}

// Can be run again on the same box, as it sets each state-dependent part anew. Without a data
// manager the day shows as locked and pays 0.
void RewardOfDayBoxUi::Initialize(int day) {
    dayCount = day;
    GetNode()->SetName("RewardOfDayBox" + std::to_string(day));
    // Days count from zero in the data but from one on screen: day 0 is titled with 1.
    titleText->text = Localization::StringService::Get(Enums::StringKeys::X_GUN, day + 1);
    auto* data = Data::DataManager::Instance();
    state = data ? data->GetRewardOfDayState(day) : RewardOfDayState::Locked;

    // The picture and the line under it say what the day pays.
    const Data::RewardList rewards = data ? data->GetDailyPuzzleRewards(day) : Data::RewardList{};
    int coins = 0;
    std::string extra;
    powerUpImage->GetNode()->SetActive(false);
    // Coins and a power-up share one line: 50 coins and 1 hint read "50 + 1". If the list held
    // several power-ups, the last would win both picture and amount.
    for (const auto& [type, amount] : rewards) {
        if (type == RewardType::Coin) coins = amount;
        const char* sprite = type == RewardType::Hint      ? Sprites::kBulb
                             : type == RewardType::Shuffle ? Sprites::kShuffle
                             : type == RewardType::Reveal  ? Sprites::kWand
                                                           : nullptr;
        if (sprite) {
            powerUpImage->SetSprite(sprite);
            powerUpImage->GetNode()->SetActive(true);
            extra = " + " + std::to_string(amount);
        }
    }
    rewardText->text = std::to_string(coins) + extra;

    // The pulses are ended before the scales are reset; a running one would overwrite the reset,
    // and a new one would start from a size caught in mid-beat.
    pulse.Kill();
    rewardPulse.Kill();
    playButtonNode->localScale = {1, 1};
    coinImage->GetNode()->Parent()->localScale = {1, 1};
    const bool active = state == RewardOfDayState::Active;
    const bool solved = state == RewardOfDayState::Solved;
    darkLayer->SetActive(solved);
    solvedTick->SetActive(solved);
    // The tick takes the button's place on a solved day. A locked day keeps the button, but with a
    // lock icon and no response to taps.
    playButtonNode->SetActive(!solved);
    playButton->SetInteractable(active);
    playButton->pressScale = active ? 0.94f : 1.0f;
    playIcon->SetSprite(active ? "Sprites/Daily/Play" : "Sprites/Daily/Lock");
    // A locked day is a quiet grey, not a dimmed green.
    playButton->tintEnabled = active;
    playFace->color = active ? Palette::Mint : Color::Hex(0xC4BEDB);
    // The button node's own image is the darker lip, separate from the face, so both need
    // recolouring.
    if (auto* lip = playButtonNode->GetComponent<Image>())
        lip->color = active ? Color::Hex(0x23A867) : Color::Hex(0x9A93B8);
    if (active) {
        // The day to play breathes, and so does what it pays.
        pulse =
            TweenScale(playButtonNode, kPulseScale, kPulseHalf).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        // Scales the parent of the coin image, so the coins and the power-up grow as one. Each way
        // takes 0.6 seconds, the same as the button, and -1 repeats it without end.
        rewardPulse = TweenScale(coinImage->GetNode()->Parent(), kPulseScale, kPulseHalf)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(-1, LoopType::Yoyo);
    }
}

// Checks the state itself, so a direct call on a locked or solved day does nothing either. The day
// number is not passed on: this relies on the active day being the next one to play.
void RewardOfDayBoxUi::PlayButtonTapped() {
    if (state != RewardOfDayState::Active) return;
    UiSounds::PlayButtonClick();
    if (auto* gm = Logic::GameManager::Instance()) gm->LoadNextDailyPuzzle();
}

// Both pulses loop endlessly and would not finish by themselves, so they are ended with the box.
void RewardOfDayBoxUi::OnDestroy() {
    pulse.Kill();
    rewardPulse.Kill();
}

}  // namespace Core::Ui
