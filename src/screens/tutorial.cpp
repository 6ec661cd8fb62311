// The instruction picture between the title and the first shop visit.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void tutorialStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.tutorial);

    const bool enter = gatedKeyDown(state, KEY_RETURN);
    const bool space = gatedKeyDown(state, KEY_SPACE);
    if (leftHeld() || enter || space) {
        state.scene = Shop;
        clearBackBuffer();
        stopSound(assets.titleMusic);  // the title's track has played on until here
        state.musicStarted = false;
        pauseMs(300);
    }
}
