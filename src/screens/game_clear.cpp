// The end screen after the fifth stage; its money becomes the title's figure.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "shell/digits.h"
#include "shell/scenes.h"

void gameClearStep(GameState& state, const Assets& assets) {
    musicStep(state, assets.endingMusic);

    drawCentred(320, 240, 5, assets.gameClear);
    drawCentred(250, 240, 5, assets.title3);

    state.titleMoney = state.money;
    drawDigits(assets, state.money, 480, 300, 20, 3, 5);

    // The left button leaves, wherever the cursor is; so do Enter and Space
    // (a controller's Start and A), for a player without a mouse.
    const bool enter = gatedKeyDown(state, KEY_RETURN);
    const bool space = gatedKeyDown(state, KEY_SPACE);
    if (leftHeld() || enter || space) {
        state.scene = Title;
        clearBackBuffer();
        stopSound(assets.endingMusic);
        state.musicStarted = false;
        pauseMs(300);
    }
}
