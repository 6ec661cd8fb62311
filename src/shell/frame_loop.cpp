#include "shell/frame_loop.h"

#include "platform/platform.h"
#include "play/play.h"
#include "shell/key_gate.h"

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
    if (pauseStep(game.state, game.assets)) {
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

void shutDown() { shutdownPlatform(); }
