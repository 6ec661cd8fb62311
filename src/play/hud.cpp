/*
 * Draws the money, stage number and time left from state that it only reads.
 */
#include "platform/platform.h"
#include "play/play.h"
#include "shell/digits.h"

void drawPlayHud(const GameState& state, const Assets& assets) {
    drawImageScaled(470, 30, 3, 0, assets.coinItem[0], true, false);
    drawDigits(assets, state.money, 615, 30, 20, 3, 7);
    drawImageScaled(80, 35, 3, 0, assets.stage, true, false);
    drawImageScaled(125, 35, 3, 0, assets.number[state.stage], true, false);
    drawImageScaled(380, 30, 3, 0, assets.clockIcon[1], true, false);
    // Frames left become whole seconds, rounded down: 3600 - 90 gives 58.
    drawDigits(assets, (state.playTimeFrames - state.stageFrame) / 60, 450, 30, 20, 3, 3);
}
