/*
 * Defines the shared colours as compile-time constants, each built by Color::Hex from a six-digit
 * hex number; they are inline, so many source files can include the header and still share one
 * definition of each, and changing a value here recolours every use.
 */
#pragma once

#include "engine/core/Math.h"

// The game's colours, in one place so every screen speaks the same language.
namespace Palette {
inline constexpr Engine::Color Indigo = Engine::Color::Hex(0x4C6EF5);
inline constexpr Engine::Color Violet = Engine::Color::Hex(0x7B5CF0);
inline constexpr Engine::Color Orchid = Engine::Color::Hex(0xB45CE6);
inline constexpr Engine::Color Night = Engine::Color::Hex(0x2B1B7A);
inline constexpr Engine::Color Sun = Engine::Color::Hex(0xFFC83D);
inline constexpr Engine::Color Mint = Engine::Color::Hex(0x3DD68C);
inline constexpr Engine::Color Coral = Engine::Color::Hex(0xFF5A5F);
inline constexpr Engine::Color Cream = Engine::Color::Hex(0xFFF7E8);
inline constexpr Engine::Color Ink = Engine::Color::Hex(0x3B2F5C);
inline constexpr Engine::Color Panel = Engine::Color::Hex(0xFFFFFF);
inline constexpr Engine::Color PanelShade = Engine::Color::Hex(0xE9E4FF);
}  // namespace Palette
