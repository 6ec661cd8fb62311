// The controls picture, shown once per run before the first stage.
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void controlsStep(GameState& state, const Assets& assets) {
    // The tutorial stopped the title's track, so it starts again from the top.
    musicStep(state, assets.titleMusic);

    drawCentred(320, 240, 5, assets.sousa);

    if (leftHeld() || keyDown(KEY_RETURN) || keyDown(KEY_SPACE)) {
        state.scene = StageStart;
        clearBackBuffer();
        stopSound(assets.titleMusic);
        state.musicStarted = false;
        pauseMs(300);
        state.frameCounter = 0;
    }
}
