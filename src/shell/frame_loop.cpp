#include "shell/frame_loop.h"

#include "platform/platform.h"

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
    game.state.frameCounter += 1;
    if (runSceneBlocks(game.state, game.assets, blocks) == StepResult::LeaveProgram) {
        return FrameEnd::LeaveLoop;
    }
    presentFrame();
    return FrameEnd::Presented;
}

void shutDown() { shutdownPlatform(); }
