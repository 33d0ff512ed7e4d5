#pragma once

// The game screen's layers step back while the theme-unlock celebration plays: footer, words,
// board and header fade out together and come back together.
namespace Core::Ui::ThemeCelebrationLayers {

inline constexpr float kFadeOut = 0.9f;
inline constexpr float kFadeIn = 0.2f;

void Fade(float alpha, float duration);
// True when the level just finished earns a theme (its celebration stands in for the cheer).
bool IsThemeEarned();

}  // namespace Core::Ui::ThemeCelebrationLayers
