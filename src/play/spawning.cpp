/*
 * Feeds rocks and coins into their fixed pools and accelerates them. chooseSpawnIntervals must run
 * first in the frame, since the spawn steps take the stage frame modulo its intervals.
 */
#include <cmath>

#include "platform/platform.h"
#include "play/play.h"

namespace {

// On the frame's cadence, into the lowest free slot; a full pool skips.
void spawn(FlyingObject (&pool)[kPoolSize], int interval, const GameState& state) {
    if (state.stageFrame % interval != 0) return;
    for (FlyingObject& o : pool) {
        if (o.active) continue;
        o.active = true;
        o.x = 640;
        o.y = static_cast<float>(randomUpTo(320) + 80);
        // The stage's step is copied per object, and speedUpAll adds it already in the spawning
        // frame.
        o.ax = state.speedStep;
        o.vx = state.scrollSpeed;
        o.vy = 0;
        return;
    }
}

void speedUpAll(FlyingObject (&pool)[kPoolSize]) {
    for (FlyingObject& o : pool) {
        if (o.active) o.vx += o.ax;
    }
}

}  // namespace

int wholeSpeed(float scrollSpeed) { return static_cast<int>(std::floor(std::fabs(scrollSpeed))); }

void chooseSpawnIntervals(GameState& state) {
    const float s = state.scrollSpeed;
    const int f = wholeSpeed(s);
    // Faster scrolling shortens the gaps: -3 gives 36 frames for rocks and 46 for coins. At
    // speedUp's limit of -20 they are 5 and 15, so the divisor in spawn stays above zero.
    if (s > -5) {
        state.rockInterval = 48 - 4 * f;
        state.coinInterval = 58 - 4 * f;
    } else if (s > -8) {
        state.rockInterval = 42 - 3 * f;
        state.coinInterval = 52 - 3 * f;
    } else if (s > -10) {
        state.rockInterval = 35 - 2 * f;
        state.coinInterval = 45 - 2 * f;
    } else {
        state.rockInterval = 25 - f;
        state.coinInterval = 35 - f;
    }
}

void spawnAndSpeedUpRocks(GameState& state) {
    spawn(state.rocks, state.rockInterval, state);
    speedUpAll(state.rocks);
}

void spawnAndSpeedUpCoins(GameState& state) {
    spawn(state.coins, state.coinInterval, state);
    speedUpAll(state.coins);
}
