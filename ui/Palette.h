#pragma once

// The palette lives with the game layer; this name stays while older includes move over.
#include "game/Palette.h"
