/*
 * Starts the platform, runs one frame at a time and shuts down. Within a frame, messages are
 * pumped before the keys are read, the sound key comes before the pause so that it works while
 * paused, and frameCounter moves only in frames that go on to the scene blocks. The pause lasts
 * from frame to frame in state.paused.
 */
#include "shell/frame_loop.h"

#include "platform/platform.h"
#include "shell/key_gate.h"

namespace {

// Centred lines in the 8-pixel-wide half-width font, each over a dark
// shadow so that it reads over the stars.
void drawSignLine(int y, const char* text, Colour colour) {
    int length = 0;
    while (text[length]) ++length;
    // Half of an 8-pixel character is 4: "PAUSED" has 6, so it starts at 320 - 24 = 296. The count
    // is in bytes, which suits one-byte characters only.
    const int x = 320 - length * 4;
    drawText(x + 1, y + 1, text, rgbColor(0, 0, 0));
    drawText(x, y, text, colour);
}

void drawPauseSign() {
    drawSignLine(216, "PAUSED", rgbColor(255, 255, 0));
    drawSignLine(240, "P or the controller's Start:", rgbColor(255, 255, 255));
    drawSignLine(256, "play on", rgbColor(255, 255, 255));
}

// Null when the table has no entry for the scene; pauseStep then treats it as not pausable.
const SceneBlock* blockOf(const SceneBlockTable& blocks, int scene) {
    for (const SceneBlock& block : blocks) {
        if (block.scene == scene) return &block;
    }
    return nullptr;
}

}  // namespace

int startUp(Game& game) {
    setWindowed(true);
    setWindowTitle("Vexmoor");
    if (initPlatform() == -1) return -1;
    setScreenMode(640, 480, 24, 60);
    drawToBackBuffer();
    setClearColor(0, 0, 0);
    loadCatalogue(game);
    showCursor(true);
    return 0;
}

FrameEnd runFrame(Game& game, const SceneBlockTable& blocks) {
    if (pumpMessages() != 0) return FrameEnd::LeaveLoop;
    clearBackBuffer();
    if (keyDown(KEY_ESCAPE)) return FrameEnd::LeaveLoop;
    soundKeyStep(game.state);
    if (pauseStep(game.state, game.assets, blocks)) {
        presentFrame();
        return FrameEnd::Presented;
    }
    game.state.frameCounter += 1;
    if (runSceneBlocks(game.state, game.assets, blocks) == StepResult::LeaveProgram) {
        return FrameEnd::LeaveLoop;
    }
    presentFrame();
    return FrameEnd::Presented;
}

void soundKeyStep(GameState& state) {
    if (gatedKeyPressed(state, KEY_M)) setSoundMuted(!soundMuted());
}

bool pauseStep(GameState& state, const Assets& assets, const SceneBlockTable& blocks) {
    // Read in every frame, so that a key still held from before (Start that
    // started the stage) is not a new press.
    const bool p = gatedKeyPressed(state, KEY_P);
    // Kept out of the condition below, where || would skip this read whenever P was pressed, and
    // Start's held-over mark would miss that frame.
    const bool start = gatedKeyPressed(state, KEY_PAD_START);
    const SceneBlock* block = blockOf(blocks, state.scene);
    const bool pausable = block && block->drawPaused;
    if ((p || start) && pausable) {
        state.paused = !state.paused;
        pauseSounds(state.paused);
    }
    if (!state.paused) return false;
    if (pausable) block->drawPaused(state, assets);
    drawPauseSign();
    return true;
}

void shutDown() { shutdownPlatform(); }
