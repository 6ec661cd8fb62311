// Start-up, one pass of the frame loop, and shutdown, each on its own so a
// test can drive the game a frame at a time; runGame() strings them together.
#pragma once

#include "shell/assets.h"
#include "shell/dispatch.h"
#include "shell/game_state.h"

// Everything the game holds for the life of the process.
struct Game {
    GameState state;
    Assets assets;
};

// Opens the window and loads the catalogue into game.assets. 0, or -1 when
// the platform cannot start (then nothing has been loaded).
int startUp(Game& game);

// Loads the nine sounds, the six cut pictures and the 23 single pictures in
// catalogue order, setting the colour key before the first picture, and
// empties both pools. Part of startUp.
void loadCatalogue(Game& game);

enum class FrameEnd { Presented, LeaveLoop };

// One pass: messages, clear, Escape, the sound key, the pause (while paused
// the scene standing still is presented and nothing else runs),
// frameCounter, the scene blocks, present. LeaveLoop when the window was
// closed, Escape was held or a block left the program (then nothing more is
// drawn or presented).
FrameEnd runFrame(Game& game, const SceneBlockTable& blocks = kSceneBlocks);

// M, anywhere: each press turns the sound off or on again.
void soundKeyStep(GameState& state);

// The pause, at the frame's head: P or a controller's Start, pressed in a
// scene whose block can be paused (play), stops or restarts it, holding the
// sound meanwhile. True while paused; the frame then shows the scene
// standing still under the pause sign, runs no block and counts no frame.
bool pauseStep(GameState& state, const Assets& assets, const SceneBlockTable& blocks = kSceneBlocks);

// Releases the platform.
void shutDown();
