// The instruction picture between the title and the first shop visit.
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void tutorialStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.tutorial);

    if (leftHeld() || keyDown(KEY_RETURN) || keyDown(KEY_SPACE)) {
        state.scene = Shop;
        clearBackBuffer();
        stopSound(assets.titleMusic);  // the title's track has played on until here
        state.musicStarted = false;
        pauseMs(300);
    }
}
