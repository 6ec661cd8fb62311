// The stage standing still, as the frame loop's pause shows it: nothing of
// the stage moves, the rocket faces ahead where it is now.
#include "platform/platform.h"
#include "play/play.h"

void drawPausedPlay(const GameState& state, const Assets& assets) {
    drawBackground(state, assets);
    drawImageScaled(320, 240, 5, 0, assets.scoreBar, true, false);
    drawProgress(state, assets);
    drawImageScaled(static_cast<int>(state.playerX), static_cast<int>(state.playerY), 2, 0,
                    assets.bigRocket[0], true, false);
    drawObjects(state, assets);
    drawPlayHud(state, assets);
}
