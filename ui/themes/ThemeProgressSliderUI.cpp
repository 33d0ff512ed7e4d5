/*
 * Builds and drives the bar that shows how far the player is from the next theme. Create lays out
 * the nodes and stores the parts that change later. Refresh then reads the theme and level data,
 * sets the value and maximum, and hides the bar when there is nothing to show. Animate replays the
 * fill from those two stored numbers, so it belongs after a Refresh that returned true.
 */
#include "ui/themes/ThemeProgressSliderUI.h"

#include <algorithm>
#include <string>

#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/utils/SpriteService.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "game/themes/ThemeManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace Core::Ui {

ThemeProgressSliderUI* ThemeProgressSliderUI::Create(Node* parent, Vec2 position, Vec2 size) {
    Node* root = UiKit::MakeNode(parent, "ThemeProgressSlider", position, size);
    auto* view = root->AddComponent<ThemeProgressSliderUI>();
    auto* band = root->AddComponent<Image>();
    band->color = Color::Hex(0x1B1040, 0.45f);
    band->cornerRadius = size.y * 0.5f;
    // The round picture keeps a 12 unit margin on the band's sides: a band 150 high gets a picture
    // 126 across.
    const float thumb = size.y - 24;
    Node* frame = UiKit::MakeNode(root, "PreviewFrame", {-size.x * 0.5f + 12 + thumb * 0.5f, 0}, {thumb, thumb});
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->color = Color::White();
    frameImage->cornerRadius = thumb * 0.5f;
    view->preview = UiKit::MakeSprite(frame, "Preview", "", {0, 0}, {thumb - 14, thumb - 14});
    view->preview->preserveAspect = false;
    // The bar starts 44 past the picture's width and ends 36 short of the band's right edge. For a
    // 900 by 150 band, barLeft is -280 and barWidth is 694, so the bar ends at 414 of 450.
    const float barLeft = -size.x * 0.5f + thumb + 44;
    const float barWidth = size.x - thumb - 80;
    Text* title = UiKit::MakeLabel(root, "Title", Localization::StringService::Get(Enums::StringKeys::YENI_TEMA), 42,
                                   Color::White());
    title->GetNode()->anchoredPosition = {barLeft + barWidth * 0.5f, size.y * 0.22f};
    title->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    title->GetNode()->sizeDelta = {barWidth, 56};
    title->alignment.horizontal = HorizontalAlignment::Left;
    Node* track = UiKit::MakeNode(root, "Track", {barLeft + barWidth * 0.5f, -size.y * 0.2f}, {barWidth, 50});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->color = Color::Hex(0xFFFFFF, 0.25f);
    trackImage->cornerRadius = 25;
    Node* fillNode = UiKit::MakeStretched(track, "Fill");
    view->fill = fillNode->AddComponent<Image>("Sprites/Dictionary/BarFill");
    view->fill->type = ImageType::Filled;
    view->fill->fillMethod = FillMethod::Horizontal;
    // The count sits on the title's line, right-aligned, clear of the bar's two colours.
    view->text = UiKit::MakeLabel(root, "Value", "", 40, Color::White());
    view->text->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->text->GetNode()->anchoredPosition = {barLeft + barWidth * 0.5f, size.y * 0.22f};
    view->text->GetNode()->sizeDelta = {barWidth, 56};
    view->text->alignment.horizontal = HorizontalAlignment::Right;
    // The burst sits exactly over the preview picture, so its particles fly out from there.
    Node* burstNode = UiKit::MakeNode(root, "RewardParticles", {-size.x * 0.5f + 12 + thumb * 0.5f, 0}, {thumb, thumb});
    view->burst = burstNode->AddComponent<ParticleEmitter>();
    view->burst->startLifetime = {0.5f, 0.9f};
    view->burst->startSpeed = {200, 420};
    view->burst->startSize = {12, 22};
    view->burst->endSize = {2, 4};
    view->burst->startColor = Palette::Sun;
    view->burst->startColor2 = Color::White();
    view->burst->endColor = Palette::Sun.WithAlpha(0);
    view->burst->drag = 1.5f;
    return view;
}

bool ThemeProgressSliderUI::Refresh() {
    auto* themes = GameSystem::Themes::ThemeManager::Instance();
    auto* data = Data::DataManager::Instance();
    const Data::Theme* next = themes ? themes->GetNextThemeToBeUnlocked() : nullptr;
    const int level = data ? data->GetCurrentLevelId() : -1;
    // Theme id 0 is treated like no next theme, and a level of -1 like no current level. Returning
    // here leaves value and maximum as they were.
    if (!next || next->themeId == 0 || level == -1) {
        GetNode()->SetActive(false);
        return false;
    }
    GetNode()->SetActive(true);
    preview->SetSprite(Utils::SpriteService::GetThemePreviewSprite(next->image));
    // At least 1, because ShowValue and AnimateRoutine divide by it.
    maximum = static_cast<float>(std::max(1, themes->GetNextThemeCheckpoint()));
    // The bar runs one behind this number: with a maximum of 20, a progress of 1 shows 0 and a
    // progress of 8 shows 7.
    const int progress = themes->GetCurrentThemeProgress();
    // A progress of 0 is the level a theme has just been earned at: the bar shows it full.
    value = progress == 0 ? maximum : std::clamp(static_cast<float>(progress - 1), 0.0f, maximum);
    ShowValue(value);
    return true;
}

void ThemeProgressSliderUI::ShowValue(float shown) {
    fill->SetFillAmount(shown / maximum);
    text->text = std::to_string(static_cast<int>(shown)) + " / " + std::to_string(static_cast<int>(maximum));
}

void ThemeProgressSliderUI::Animate(float duration) {
    // Ending the earlier run first keeps its remaining steps, the burst among them, from playing
    // on top of the new one.
    animating.Stop();
    animating = StartRoutine(AnimateRoutine(duration));
}

Routine ThemeProgressSliderUI::AnimateRoutine(float duration) {
    UiSounds::PlaySound("SliderProgress");
    fill->SetFillAmount(0);
    // The tween works on the filled share, not on levels: 7 of 20 ends at 0.35.
    TweenValue(this, 0.0f, value / maximum, duration, [this](float v) { fill->SetFillAmount(v); });
    co_await Wait(duration * 0.5f);
    ShowValue(value);
    co_await Wait(duration * 0.5f);
    // Refresh either assigns the maximum itself or clamps to it, so a full bar compares equal here
    // without rounding trouble.
    if (value >= maximum) {
        burst->Emit(30);
        // The parent is the white PreviewFrame, so frame and picture pulse together.
        Node* picture = preview->GetNode()->Parent();
        TweenScale(picture, 1.1f, 0.1f);
        // Matches the growing tween's length, so the shrink starts from the full 1.1.
        co_await Wait(0.1f);
        TweenScale(picture, 1.0f, 0.1f);
    }
}

}  // namespace Core::Ui
