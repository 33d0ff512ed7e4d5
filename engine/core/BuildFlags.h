#pragma once

// Build switches, set by CMake (VOKARIN_PRINTS / VOKARIN_DEBUG). Both are off in a release build.
#ifndef VOKARIN_IS_PRINTS_ON
#define VOKARIN_IS_PRINTS_ON 0
#endif
#ifndef VOKARIN_IS_DEBUG
#define VOKARIN_IS_DEBUG 0
#endif

namespace Engine {

// Diagnostic lines of Printer::Print reach the debug log only when this is set.
inline constexpr bool IsPrintsOn = VOKARIN_IS_PRINTS_ON != 0;
// Unlocks developer tools (level jump, keyboard shortcuts, short ticket timings).
inline constexpr bool IsDebug = VOKARIN_IS_DEBUG != 0;

}  // namespace Engine
