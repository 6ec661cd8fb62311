/*
 * Moves the rocks and coins, tests them against the rocket and applies the hits to money, streak
 * and speed. playFrame runs moveRocks first, so a rock hit has already slowed the coins and the
 * scroll speed when moveCoins runs. Inactive slots stay in their pool for spawning to reuse.
 */
#include "platform/platform.h"
#include "play/play.h"

namespace {

void retire(FlyingObject (&pool)[kPoolSize]) {
    for (FlyingObject& o : pool) {
        if (o.active && o.x <= 0) o.active = false;
    }
}

void touchRock(GameState& state, FlyingObject& rock, const Assets& assets) {
    rock.active = false;
    for (FlyingObject& c : state.coins) {
        // ax is left alone, so the objects speed up again from -3.
        if (c.active) c.vx = -3;
    }
    for (FlyingObject& r : state.rocks) {
        if (r.active) r.vx = -3;
    }
    state.scrollSpeed = -3;
    state.money -= 20;
    state.coinStreak = 0;
    playSound(assets.rockSound);
}

void touchCoin(GameState& state, FlyingObject& coin, const Assets& assets) {
    coin.active = false;
    // A scroll speed of -7.4 pays 700; right after a rock hit it is -3 and pays 300.
    state.money += wholeSpeed(state.scrollSpeed) * 100;
    state.coinStreak += 1;
    playSound(assets.coinSound);
}

}  // namespace

bool boxesTouch(float objectX, float objectY, float playerX, float playerY) {
    const float left = playerX - 16;
    const float right = playerX + 16;
    const float top = playerY - 16;
    const float bottom = playerY + 16;
    const float cornersX[4] = {objectX - 16, objectX + 16, objectX - 16, objectX + 16};
    const float cornersY[4] = {objectY - 16, objectY - 16, objectY + 16, objectY + 16};
    // The boxes are equal in size, so any overlap puts a corner of the object's box inside the
    // rocket's.
    for (int i = 0; i < 4; ++i) {
        if (left <= cornersX[i] && cornersX[i] <= right && top <= cornersY[i] &&
            cornersY[i] <= bottom) {
            return true;
        }
    }
    return false;
}

void moveRocks(GameState& state, const Assets& assets) {
    for (FlyingObject& r : state.rocks) {
        if (!r.active) continue;
        r.x += r.vx;
        r.y += r.vy;
        // At once: rocks in later slots already move at the reset speed.
        if (boxesTouch(r.x, r.y, state.playerX, state.playerY)) touchRock(state, r, assets);
    }
    // After the contact tests, so a rock reaching x 0 can still hit in this frame.
    retire(state.rocks);
}

void moveCoins(GameState& state, const Assets& assets) {
    for (FlyingObject& c : state.coins) {
        if (!c.active) continue;
        c.x += c.vx;
        c.y += c.vy;
        if (boxesTouch(c.x, c.y, state.playerX, state.playerY)) touchCoin(state, c, assets);
    }
    retire(state.coins);
}
