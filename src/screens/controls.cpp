// The controls picture, shown once per run before the first stage.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void controlsStep(GameState& state, const Assets& assets) {
    // The tutorial stopped the title's track, so it starts again from the top.
    musicStep(state, assets.titleMusic);

    drawCentred(320, 240, 5, assets.sousa);

    const bool enter = gatedKeyDown(state, KEY_RETURN);
    const bool space = gatedKeyDown(state, KEY_SPACE);
    if (leftHeld() || enter || space) {
        state.scene = StageStart;
        clearBackBuffer();
        stopSound(assets.titleMusic);
        state.musicStarted = false;
        pauseMs(300);
        state.frameCounter = 0;
    }
}
