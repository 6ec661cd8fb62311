/*
 * Runs one frame of play as a fixed sequence of steps that share GameState. Drawing is mixed in
 * with the updates, so the order sets both what covers what and which values each step sees.
 */
#include "play/play.h"
#include "platform/platform.h"
#include "shell/scenes.h"

void playFrame(GameState& state, const Assets& assets) {
    musicStep(state, assets.playMusic);                                      // 1
    speedUp(state);                                                          // 2
    drawBackground(state, assets);                                           // 3
    moveBackground(state);                                                   // 4
    drawImageScaled(320, 240, 5, 0, assets.scoreBar, true, false);           // 5
    // Counted before spawning, so a stage that starts from 0 spawns with 1 as its first frame.
    state.stageFrame += 1;                                                   // 6
    state.comboAge += 1;
    state.distance += static_cast<double>(state.scrollSpeed);                // 7
    // Scroll speed is negative, so distance falls towards the negative stageLength.
    state.playerVY = 0;                                                      // 8
    // steerRocket sets only the axes of held keys; without this reset the rocket would drift on.
    state.playerVX = 0;
    // Must precede drawProgress, which divides by stageLength. The new speedStep reaches speedUp
    // in the next frame.
    setStageGoal(state);                                                     // 9, 10
    drawProgress(state, assets);                                             // 11, 12
    steerRocket(state, assets);                                              // 13
    chooseSpawnIntervals(state);                                             // 14
    spawnAndSpeedUpRocks(state);                                             // 15
    spawnAndSpeedUpCoins(state);                                             // 16
    moveRocks(state, assets);                                                // 17
    moveCoins(state, assets);                                                // 18
    drawObjects(state, assets);                                              // 19
    comboBlock(state, assets);                                               // 20
    drawPlayHud(state, assets);                                              // 21
    // Last, because it presents the finished picture when the stage ends.
    endStageIfOver(state, assets);                                           // 22
}
