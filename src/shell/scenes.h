// One frame step per scene. The frame loop tries them in the order
// Title, Play, Shop, GameClear, Failed, Tutorial, Controls, StageSuccess,
// StageStart, BuyNotice, each against the scene current at its turn.
#pragma once

#include "shell/assets.h"
#include "shell/game_state.h"

// What a step tells the frame loop. Only the title's and the failed
// screen's quit buttons ever answer LeaveProgram.
enum class StepResult { Continue, LeaveProgram };

StepResult titleStep(GameState& state, const Assets& assets);      // src/screens/title.cpp
void playFrame(GameState& state, const Assets& assets);            // src/play/play_frame.cpp
void shopStep(GameState& state, const Assets& assets);             // src/screens/shop.cpp
void gameClearStep(GameState& state, const Assets& assets);        // src/screens/game_clear.cpp
StepResult failedStep(GameState& state, const Assets& assets);     // src/screens/failed.cpp
void tutorialStep(GameState& state, const Assets& assets);         // src/screens/tutorial.cpp
void controlsStep(GameState& state, const Assets& assets);         // src/screens/controls.cpp
void stageSuccessStep(GameState& state, const Assets& assets);     // src/screens/stage_success.cpp
void stageStartStep(GameState& state, const Assets& assets);       // src/screens/stage_start.cpp
void buyNoticeStep(GameState& state, const Assets& assets);        // src/screens/buy_notice.cpp

// Starts the scene's track once per visit: plays it if musicStarted is
// clear, then sets musicStarted.
void musicStep(GameState& state, int track);                      // src/shell/music.cpp
