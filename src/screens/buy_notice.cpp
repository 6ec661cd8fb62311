// The timed screen between a passed stage and the shop.
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void buyNoticeStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.back);
    drawCentred(320, 240, 5, assets.buy);

    // The shop comes earlier in the frame's order, so it opens next frame and
    // this one presents an empty screen.
    if (state.frameCounter == 60) {
        state.scene = Shop;
        clearBackBuffer();
    }
}
