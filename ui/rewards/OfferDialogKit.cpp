#include "ui/rewards/OfferDialogKit.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/rewards/RewardDialogUI.h"
#include "ui/rewards/RewardDialogUiSegmentB.h"

using namespace Engine;

namespace Core::Ui::OfferDialogKit {

namespace {
constexpr Vec2 kCardSize{920, 1060};
constexpr float kLightTurnSeconds = 12.0f;
}  // namespace

Frame MakeFrame(Node* parent, const std::string& name, const std::string& title) {
    DialogKit::Frame d = DialogKit::MakeDialog(parent, name, kCardSize, title, false);
    d.title->bestFit = true;
    d.title->minFontSize = 40;
    Frame f;
    f.root = d.root;
    f.panel = d.panel;
    f.fader = d.fader;
    // A deep stage makes the gold glow.
    Image* stage = UiKit::MakePanel(d.panel, "Stage", {0, 50}, {840, 640}, Color::Hex(0x3A2A8C), 44);
    f.stage = stage->GetNode();
    return f;
}

Node* MakeLight(Node* parent, Vec2 position, float size) {
    Image* light = UiKit::MakeSprite(parent, "LightEffect", "Sprites/ProgressMap/Light", position, {size, size});
    light->raycastTarget = false;
    return light->GetNode();
}

ParticleEmitter* MakeStarBurst(Node* parent) {
    Node* node = UiKit::MakeNode(parent, "StarBurst", {0, 0}, {0, 0});
    auto* burst = node->AddComponent<ParticleEmitter>();
    burst->sprite = "Sprites/Rewards/Star";
    burst->startLifetime = {0.6f, 1.0f};
    burst->startSpeed = {500.0f, 1000.0f};
    burst->startSize = {44.0f, 86.0f};
    burst->endSize = {10.0f, 20.0f};
    burst->angularVelocity = {-360.0f, 360.0f};
    burst->gravity = {0.0f, -1000.0f};
    burst->drag = 0.85f;
    burst->endColor = Color::White().WithAlpha(0.0f);
    return burst;
}

Text* MakeAmount(Node* parent, Vec2 position) {
    Image* pill = UiKit::MakePanel(parent, "AmountPill", position, {360, 130}, Color::Hex(0x241866, 0.85f), 65);
    Image* coin = UiKit::MakeSprite(pill->GetNode(), "Coin", "Sprites/Ui/Coin", {-120, 0}, {92, 92});
    coin->raycastTarget = false;
    Text* text = UiKit::MakeLabel(pill->GetNode(), "CoinText", "", 84, Palette::Sun);
    text->GetNode()->anchoredPosition = {40, 0};
    text->GetNode()->sizeDelta = {230, 120};
    text->bestFit = true;
    text->minFontSize = 40;
    return text;
}

OfferButtons MakeOfferButtons(Node* panel, std::function<void()> onX2, std::function<void()> onContinue,
                              std::function<void()> onGetReward) {
    OfferButtons buttons;
    auto x2 = MakeVideoButton(panel, "X2Button", "Sprites/Rewards/X2", {150, -375});
    buttons.x2 = x2.button;
    x2.button->onClick.AddListener(std::move(onX2));
    auto cont =
        UiKit::MakeChunkyButton(panel, "ContinueButton", Localization::StringService::Get(Enums::StringKeys::DEVAM_ET),
                                {-170, -375}, {300, 150}, Palette::PanelShade, Color::Hex(0xB9C0D4), 50);
    cont.label->color = Palette::Ink;
    cont.label->bestFit = true;
    buttons.continueButton = cont.button;
    cont.button->onClick.AddListener(std::move(onContinue));
    auto get = UiKit::MakeChunkyButton(panel, "GetRewardButton",
                                       Localization::StringService::Get(Enums::StringKeys::ODULUNU_AL), {0, -375},
                                       {520, 150}, Palette::Mint, Color::Hex(0x23A867), 56);
    get.label->bestFit = true;
    buttons.getReward = get.button;
    get.button->onClick.AddListener(std::move(onGetReward));
    return buttons;
}

UiKit::ChunkyButton MakeVideoButton(Node* parent, const std::string& name, const std::string& badge, Vec2 position) {
    UiKit::ChunkyButton b =
        UiKit::MakeChunkyButton(parent, name, "", position, {320, 150}, Palette::Sun, Color::Hex(0xE08A00), 50);
    Node* face = b.face->GetNode();
    UiKit::MakeSprite(face, "Video", "Sprites/Rewards/Video", {-78, 0}, {88, 88});
    if (!badge.empty()) {
        UiKit::MakeSprite(face, "Badge", badge, {54, 0}, {130, 92});
        b.label->GetNode()->SetActive(false);
    } else {
        b.label->text = Localization::StringService::Get(Enums::StringKeys::REWARDED_BUTON_ODUL);
        b.label->GetNode()->anchoredPosition = {50, 0};
        b.label->GetNode()->sizeDelta = {190, 120};
        b.label->bestFit = true;
    }
    return b;
}

void TurnForever(Node* node) {
    if (!node) return;
    node->localRotation = 0.0f;
    TweenRotate(node, -360.0f, kLightTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);
}

void ClaimCoins(Node* from, int coins, Enums::RewardSource source, DialogFadeInOutHandler* fader) {
    if (auto* header = HeaderCanvasManager::Instance())
        header->AnimateReceivedCoins(from, coins, &RewardSegmentBGoldAnimationHelper::CoinAnimationCallback);
    else if (auto* data = Data::DataManager::Instance())
        data->AddCoins(coins);
    Analytics::AnalyticsSink::Instance().Report("resourceEarned", {{"resource", std::string("coin")},
                                                                   {"amount", static_cast<int64_t>(coins)},
                                                                   {"source", static_cast<int64_t>(source)}});
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("LevelFinish")}});
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->RewardClaimed();
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui::OfferDialogKit
