// The timed screen before every stage, showing the stage's digit.
#include "platform/platform.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

void stageStartStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.stageStart);
    drawCentred(460, 120, 8, digitCell(assets.number, state.stage));

    if (state.frameCounter == 60) {
        state.scene = Play;
        clearBackBuffer();
        state.stageFrame = 0;
    }
}
