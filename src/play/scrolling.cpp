#include "platform/platform.h"
#include "play/play.h"

void speedUp(GameState& state) {
    state.scrollSpeed += state.speedStep;
    if (state.scrollSpeed < -20) state.scrollSpeed = -20;
}

void drawBackground(const GameState& state, const Assets& assets) {
    // Two copies 640 apart; the float sums are truncated when drawn.
    drawImageScaled(static_cast<int>(320 + state.backgroundOffset), 240, 5, 0, assets.back, true,
                    false);
    drawImageScaled(static_cast<int>(960 + state.backgroundOffset), 240, 5, 0, assets.back, true,
                    false);
}

void moveBackground(GameState& state) {
    // Tested after the draw; what lies past -640 is dropped.
    if (state.backgroundOffset <= -640) state.backgroundOffset = 0;
    state.backgroundOffset += state.scrollSpeed;
}

void setStageGoal(GameState& state) {
    state.speedStep = static_cast<float>(state.stage * -0.01);  // double, then stored as float
    state.stageLength = state.stage * -10000;
}

void drawProgress(const GameState& state, const Assets& assets) {
    drawImage(440, 45, assets.lengthBar, true);
    const double x = state.distance / state.stageLength * 180 + 450;
    drawImageScaled(static_cast<int>(x), 65, 1, 0, assets.srocket, true, false);
}
