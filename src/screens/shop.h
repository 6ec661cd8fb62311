#pragma once

#include "shell/game_state.h"

// Puts the rocket, the scroll speed, the coin streak, the combo banner and
// both pools back to their start-of-stage values; the shop does it in every
// frame, so every stage begins from the same play state.
void resetPlayState(GameState& state);
