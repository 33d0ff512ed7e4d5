#pragma once

#include <algorithm>

#include "engine/scene/Text.h"

namespace GameSystem::UI::LetterBox {

// How much larger the letter pictures of the cells and the word slots are drawn: the player's
// text size, up to what keeps the marks of the pictures (the breve of Ğ reaches 44.5 % of the
// picture above its middle) inside a slot's letter place, the tightest of the two.
inline constexpr float kMaxLetterGlyphScale = 1.12f;

inline float LetterGlyphScale() {
    return std::clamp(Engine::Text::SizeScale(), 1.0f, kMaxLetterGlyphScale);
}

}  // namespace GameSystem::UI::LetterBox
