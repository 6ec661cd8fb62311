#include "platform/platform.h"
#include "play/play.h"

namespace {

// The first row whose keys are all held applies, so Left beats Right and Up
// beats Down. dx, dy are in units of the stage's speed.
struct SteerCase {
    int keyA;
    int keyB;  // 0: a single key
    int dx;
    int dy;
    int cell;
};

constexpr SteerCase kSteerCases[] = {
    {KEY_LEFT, KEY_UP, -1, -1, 3},  {KEY_RIGHT, KEY_UP, +1, -1, 1},
    {KEY_LEFT, KEY_DOWN, -1, +1, 5}, {KEY_RIGHT, KEY_DOWN, +1, +1, 7},
    {KEY_LEFT, 0, -1, 0, 4},        {KEY_RIGHT, 0, +1, 0, 0},
    {KEY_UP, 0, 0, -1, 2},          {KEY_DOWN, 0, 0, +1, 6},
};

}  // namespace

void steerRocket(GameState& state, const Assets& assets) {
    const int v = 4 + state.stage;
    int cell = 0;  // no key: facing right, standing still
    for (const SteerCase& c : kSteerCases) {
        if (keyDown(c.keyA) && (c.keyB == 0 || keyDown(c.keyB))) {
            if (c.dx != 0) state.playerVX = static_cast<float>(c.dx * v);
            if (c.dy != 0) state.playerVY = static_cast<float>(c.dy * v);
            cell = c.cell;
            break;
        }
    }

    // Drawn before the move: the picture shows where the last frame left it.
    drawImageScaled(static_cast<int>(state.playerX), static_cast<int>(state.playerY), 2, 0,
                    assets.bigRocket[cell], true, false);

    state.playerX += state.playerVX;
    state.playerY += state.playerVY;

    if (state.playerY > 420) state.playerY = 420;
    if (state.playerX < 20) state.playerX = 20;
    if (state.playerX > 640) state.playerX = 640;
    if (state.playerY < 80) state.playerY = 80;
}
