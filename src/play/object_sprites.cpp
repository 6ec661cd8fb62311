/*
 * Picks animation cells from the stage's frame counter and draws the active coins and rocks at
 * their truncated positions. The cell depends on the frame alone, so all coins show the same one
 * at once, and so do all rocks.
 */
#include "platform/platform.h"
#include "play/play.h"

int coinCell(int stageFrame) {
    const int r = stageFrame % 12;  // three phases of 4 frames
    return r <= 3 ? 0 : r <= 7 ? 1 : 2;
}

int rockCell(int stageFrame) {
    // Frame 30 leaves 9, inside the third phase, so cell 2.
    const int r = stageFrame % 21;  // phases of 4, 4, 5, 4 and 4 frames
    return r <= 3 ? 0 : r <= 7 ? 1 : r <= 12 ? 2 : r <= 16 ? 3 : 4;
}

void drawObjects(const GameState& state, const Assets& assets) {
    const int coinHandle = assets.coinItem[coinCell(state.stageFrame)];
    for (const FlyingObject& c : state.coins) {
        if (c.active) {
            drawImageScaled(static_cast<int>(c.x), static_cast<int>(c.y), 4, 0, coinHandle, true,
                            false);
        }
    }
    const int rockHandle = assets.inseki[rockCell(state.stageFrame)];
    for (const FlyingObject& r : state.rocks) {
        if (r.active) {
            drawImageScaled(static_cast<int>(r.x), static_cast<int>(r.y), 4, 0, rockHandle, true,
                            false);
        }
    }
}
