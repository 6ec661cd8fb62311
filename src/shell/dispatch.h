// Running the scene blocks of one frame.
#pragma once

#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/scenes.h"

// One scene block: the scene id it belongs to and its frame step.
struct SceneBlock {
    int scene;
    StepResult (*step)(GameState& state, const Assets& assets);
};

constexpr int kSceneBlockCount = 10;
using SceneBlockTable = SceneBlock[kSceneBlockCount];

// The ten blocks of the game in the order they are tried:
// 0, 1, 2, 3, 5, 6, 7, 8, 9, 10.
extern const SceneBlockTable kSceneBlocks;

// Tries each block once, in table order, against the scene current at its
// turn, so a hand-over to a later block happens within this call and one to
// an earlier block waits for the next frame. Stops at once when a block
// answers LeaveProgram and passes that on.
StepResult runSceneBlocks(GameState& state, const Assets& assets,
                          const SceneBlockTable& blocks = kSceneBlocks);
