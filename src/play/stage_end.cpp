#include "platform/platform.h"
#include "play/play.h"

void endStageIfOver(GameState& state, const Assets& assets) {
    const bool goalPassed = static_cast<double>(state.stageLength) > state.distance;
    const bool timeUsedUp = state.playTimeFrames - state.stageFrame == 0;
    if (!goalPassed && !timeUsedUp) return;

    drawText(330, 250, "しゅーりょー！", rgbColor(255, 0, 0));
    state.scene = StageSuccess;
    // The finished picture with the text stays up during the pause.
    presentFrame();
    pauseMs(100);
    clearBackBuffer();
    stopSound(assets.playMusic);
    state.musicStarted = false;
    state.distance = 0;
    state.frameCounter = 0;
    if (state.stage >= 5) state.scene = GameClear;
    // Running out of time wins over a goal passed in the same frame.
    if (state.playTimeFrames == state.stageFrame) state.scene = Failed;
    state.playTimeFrames = 0;
}
