// The title screen: every run starts here with 12000 money at stage 0.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "shell/digits.h"
#include "shell/scenes.h"

namespace {

constexpr Region kStartButton{230, 385, 190, 245};
constexpr Region kQuitButton{250, 355, 360, 415};

// The coin beside a button under the cursor blinks with a period of 60
// frames: cell 0 for remainders 0 to 30, cell 1 for 31 to 59.
void drawMarker(const GameState& state, const Assets& assets, int y) {
    const int cell = state.frameCounter % 60 <= 30 ? 0 : 1;
    drawCentred(210, y, 2, assets.coinIcon[cell]);
}

}  // namespace

StepResult titleStep(GameState& state, const Assets& assets) {
    state.money = 12000;
    state.stage = 0;
    state.stageFrame = 0;

    musicStep(state, assets.titleMusic);

    drawCentred(320, 240, 5, assets.titleBack);
    drawCentred(320, 240, 5, assets.title1);
    drawCentred(320, 240, 5, assets.title2);
    drawCentred(430, 420, 3, assets.title3);
    drawCentred(320, 240, 5, assets.title4);

    drawDigits(assets, state.titleMoney, 600, 460, 20, 3, 7);

    // Enter hands over without a pause; the tutorial, later in this frame,
    // sees it still held and passes on to the shop (dispatch.h's chains).
    if (gatedKeyDown(state, KEY_RETURN)) state.scene = Tutorial;

    int x = 0;
    int y = 0;
    mousePosition(&x, &y);

    bool startPressed = false;
    if (kStartButton.holds(x, y)) {
        drawMarker(state, assets, 220);
        startPressed = leftHeld();
    }
    // Space (a controller's A) is a click on START, for a player without a
    // mouse.
    if (startPressed || (state.scene == Title && gatedKeyDown(state, KEY_SPACE))) {
        state.scene = Tutorial;
        clearBackBuffer();
        pauseMs(300);
        state.frameCounter = 0;
    }
    if (kQuitButton.holds(x, y)) {
        drawMarker(state, assets, 390);
        if (leftHeld()) return StepResult::LeaveProgram;
    }
    // A controller's Back quits here, as QUIT does.
    if (gatedKeyDown(state, KEY_PAD_BACK)) return StepResult::LeaveProgram;
    return StepResult::Continue;
}
