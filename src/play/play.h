// The pieces of the Play frame, each run at its place in playFrame.
#pragma once

#include "shell/assets.h"
#include "shell/game_state.h"

// --- the rocket -----------------------------------------------------------------
// Velocity from the arrow keys, draw, move, clamp to x 20..640, y 80..420.
void steerRocket(GameState& state, const Assets& assets);

// --- scrolling and the stage's progress --------------------------------------------
void speedUp(GameState& state);                               // step 2
void drawBackground(const GameState& state, const Assets& assets);  // step 3
void moveBackground(GameState& state);                        // step 4
void setStageGoal(GameState& state);                          // steps 9 and 10
void drawProgress(const GameState& state, const Assets& assets);    // steps 11 and 12
// Step 22: ends the stage by distance or time and hands over.
void endStageIfOver(GameState& state, const Assets& assets);

// --- rocks and coins ------------------------------------------------------------------
// Whole pixels per frame of a speed: floor(|scrollSpeed|).
int wholeSpeed(float scrollSpeed);
// True when the 32x32 boxes around the two centres overlap or touch.
bool boxesTouch(float objectX, float objectY, float playerX, float playerY);
void chooseSpawnIntervals(GameState& state);                  // step 14
void spawnAndSpeedUpRocks(GameState& state);                  // step 15
void spawnAndSpeedUpCoins(GameState& state);                  // step 16
void moveRocks(GameState& state, const Assets& assets);       // step 17
void moveCoins(GameState& state, const Assets& assets);       // step 18
void drawObjects(const GameState& state, const Assets& assets);     // step 19
// Cells of the two animation cycles for a stageFrame.
int coinCell(int stageFrame);
int rockCell(int stageFrame);

// --- combo banner and HUD ---------------------------------------------------------------
void comboBlock(GameState& state, const Assets& assets);      // step 20
void drawPlayHud(const GameState& state, const Assets& assets);     // step 21

// --- pause ----------------------------------------------------------------------------
// The stage as it stands, drawn without moving anything (the frame loop's
// pause, shell/frame_loop.cpp, draws it under its sign).
void drawPausedPlay(const GameState& state, const Assets& assets);
