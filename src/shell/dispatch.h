// Running the scene blocks of one frame, and what every change of scene does
// to the keys.
#pragma once

#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/scenes.h"

// One scene block: the scene id it belongs to and its frame step; for a
// scene that can be paused, how it looks standing still (nullptr: it cannot
// be paused).
struct SceneBlock {
    int scene;
    StepResult (*step)(GameState& state, const Assets& assets);
    void (*drawPaused)(const GameState& state, const Assets& assets) = nullptr;
};

constexpr int kSceneBlockCount = 10;
using SceneBlockTable = SceneBlock[kSceneBlockCount];

// The ten blocks of the game in the order they are tried:
// 0, 1, 2, 3, 5, 6, 7, 8, 9, 10.
extern const SceneBlockTable kSceneBlocks;

// Tries each block once, in table order, against the scene current at its
// turn, so a hand-over to a later block happens within this call and one to
// an earlier block waits for the next frame. Every change of scene goes
// through handOverKeys before the next block's turn. Stops at once when a
// block answers LeaveProgram and passes that on.
StepResult runSceneBlocks(GameState& state, const Assets& assets,
                          const SceneBlockTable& blocks = kSceneBlocks);

// A change of scene from `from` to `to`, as the block that made it returns:
// the keys held now were pressed on the screen before, so the new screen
// sees them only once let go and pressed again; the menu's key repeat and
// the shop's reminder start afresh. The sound key is left alone (it belongs
// to no screen). Two chains pass a key on, as the mouse held passes on:
//  - Title to Tutorial: Enter on the title passes the tutorial over, and so
//    does Space (a START click) held through the title's pause;
//  - Shop to Controls: the key that started the first stage, held through
//    the shop's pause, passes the controls picture over.
// (A START click held through the title's pause, or on the shop's START,
// does the same with the mouse, which no gate holds back.)
void handOverKeys(GameState& state, int from, int to);
