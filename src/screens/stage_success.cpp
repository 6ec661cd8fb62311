// The timed screen after a passed stage (1 to 4).
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void stageSuccessStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.back);
    drawCentred(320, 240, 5, assets.success);

    if (state.frameCounter >= 60) {
        state.scene = BuyNotice;
        state.frameCounter = 0;  // the notice counts its own 60 frames
        clearBackBuffer();
    }
}
