/*
 * Builds the coin progress pill and moves its bar. Initialize sets the limit and the target and
 * draws the step before the target; Animate then runs the drawn value up to it. Show is the one
 * place that writes the value, the bar and the text, so the three stay in step. Initialize has to
 * come before Animate, which takes its target from there.
 */
#include "ui/progressmap/CoinProgressSliderUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace {
constexpr Vec2 kSize{330, 70};
constexpr float kBarWidth = 190.0f;
}  // namespace

CoinProgressSliderUI* CoinProgressSliderUI::Create(Node* parent, Vec2 position) {
    Image* pill = UiKit::MakePanel(parent, "CoinProgressSlider", position, kSize, Color::Hex(0x241866, 0.82f), 35);
    pill->raycastTarget = false;
    Node* root = pill->GetNode();
    auto* slider = root->AddComponent<CoinProgressSliderUI>();
    Image* track = UiKit::MakePanel(root, "Track", {-10, 0}, {kBarWidth, 30}, Color::Hex(0x120A3A), 15);
    track->raycastTarget = false;
    Image* fill = UiKit::MakePanel(track->GetNode(), "Fill", {0, 0}, {kBarWidth, 30}, Palette::Sun, 15);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->fill = fill;
    slider->text = UiKit::MakeLabel(track->GetNode(), "Value", "", 26, Color::White());
    slider->text->GetNode()->sizeDelta = {kBarWidth, 30};
    slider->text->raycastTarget = false;
    Image* coin = UiKit::MakeSprite(root, "RewardPicture", "Sprites/Ui/Coin", {kSize.x / 2 - 38, 0}, {62, 62});
    coin->raycastTarget = false;
    slider->rewardPicture = coin->GetNode();
    slider->rewardText = UiKit::MakeLabel(coin->GetNode(), "Reward", "", 24, Palette::Night);
    slider->rewardText->GetNode()->sizeDelta = {50, 40};
    slider->rewardText->bestFit = true;
    slider->rewardText->minFontSize = 12;
    Node* burstNode = UiKit::MakeNode(coin->GetNode(), "Burst", {0, 0}, {0, 0});
    auto* burst = burstNode->AddComponent<ParticleEmitter>();
    burst->sprite = "Sprites/ProgressMap/Spark";
    burst->startLifetime = {0.4f, 0.7f};
    burst->startSpeed = {160.0f, 420.0f};
    burst->startSize = {14.0f, 26.0f};
    burst->endSize = {4.0f, 8.0f};
    burst->endColor = Color::White().WithAlpha(0.0f);
    slider->burst = burst;
    return slider;
}

void CoinProgressSliderUI::Initialize(int progress, int limit, int reward) {
    move.Kill();
    // At least 1, because Show divides by it.
    maxValue = std::max(1, limit);
    // The gold just reached reads as a full bar; the bar starts where the last level left it.
    target = progress == 0 ? maxValue : progress;
    // With limit 5, progress 3 starts the bar at 2 and aims at 3, while progress 0 starts at 4 and
    // aims at 5. The lower bound keeps the bar from starting below empty.
    Show(static_cast<float>(std::max(0, target - 1)));
    rewardText->text = std::to_string(reward);
}

void CoinProgressSliderUI::Show(float v) {
    // Kept so that Animate starts from what is drawn, even if an earlier move was cut short.
    value = v;
    fill->SetFillAmount(v / static_cast<float>(maxValue));
    // Rounded, so on the way from 2 to 3 the text changes at 2.5 while the bar moves smoothly.
    text->text = std::to_string(static_cast<int>(std::lround(v))) + " / " + std::to_string(maxValue);
}

void CoinProgressSliderUI::Animate(float duration) {
    Core::Ui::UiSounds::PlaySound("SliderProgress");
    move.Kill();
    move =
        TweenValue(this, value, static_cast<float>(target), duration, [this](float v) { Show(v); }).OnComplete([this] {
            // Only a full bar celebrates. The coin grows first and shrinks back when that tween
            // completes, each in kPopSeconds.
            if (target < maxValue) return;
            burst->Emit(18);
            TweenScale(rewardPicture, kPopScale, kPopSeconds).OnComplete([this] {
                TweenScale(rewardPicture, 1.0f, kPopSeconds);
            });
        });
}
