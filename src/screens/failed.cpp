// The end screen of a run whose stage time ran out.
#include "platform/platform.h"
#include "shell/key_gate.h"
#include "screens/screen_input.h"
#include "shell/scenes.h"

namespace {

constexpr Region kRetryButton{240, 370, 240, 300};
constexpr Region kQuitButton{260, 370, 355, 410};

}  // namespace

StepResult failedStep(GameState& state, const Assets& assets) {
    drawCentred(320, 240, 5, assets.failed);
    drawCentred(320, 240, 5, assets.retry);
    drawCentred(320, 240, 5, assets.quit);

    // One cursor position for both buttons, also after the retry's pause.
    int x = 0;
    int y = 0;
    mousePosition(&x, &y);

    musicStep(state, assets.gameOverMusic);

    // Enter and Space (a controller's Start and A) pressed on this screen.
    const bool enter = gatedKeyDown(state, KEY_RETURN);
    const bool space = gatedKeyDown(state, KEY_SPACE);
    if ((kRetryButton.holds(x, y) && leftHeld()) || enter || space) {
        state.scene = Title;
        clearBackBuffer();
        stopSound(assets.gameOverMusic);
        state.musicStarted = false;
        pauseMs(300);
    }
    if (kQuitButton.holds(x, y) && leftHeld()) return StepResult::LeaveProgram;
    // A controller's Back quits here, as QUIT does.
    if (gatedKeyDown(state, KEY_PAD_BACK)) return StepResult::LeaveProgram;
    return StepResult::Continue;
}
