// The end screen after the fifth stage; its money becomes the title's figure.
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/digits.h"
#include "shell/scenes.h"

void gameClearStep(GameState& state, const Assets& assets) {
    musicStep(state, assets.endingMusic);

    drawCentred(320, 240, 5, assets.gameClear);
    drawCentred(250, 240, 5, assets.title3);

    state.titleMoney = state.money;
    drawDigits(assets, state.money, 480, 300, 20, 3, 5);

    // Only the left button leaves, wherever the cursor is.
    if (leftHeld()) {
        state.scene = Title;
        clearBackBuffer();
        stopSound(assets.endingMusic);
        state.musicStarted = false;
        pauseMs(300);
    }
}
