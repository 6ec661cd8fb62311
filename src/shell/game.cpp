#include "shell/game.h"

#include "shell/frame_loop.h"

int runGame() {
    Game game;  // the whole state and the handles, for the life of the program
    if (startUp(game) == -1) return -1;
    while (runFrame(game) == FrameEnd::Presented) {
    }
    shutDown();
    return 0;
}
