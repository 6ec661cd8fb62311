// The pause: play stands still as it does while the window is away. Nothing
// of the stage moves, the frame counter and the music stop, and the frozen
// picture shows with a sign saying how to go on.
#include "platform/platform.h"
#include "play/play.h"
#include "shell/key_gate.h"

namespace {

// The stage as it stands, drawn without moving anything: the rocket facing
// ahead where it is now.
void drawFrozenPlay(const GameState& state, const Assets& assets) {
    drawBackground(state, assets);
    drawImageScaled(320, 240, 5, 0, assets.scoreBar, true, false);
    drawProgress(state, assets);
    drawImageScaled(static_cast<int>(state.playerX), static_cast<int>(state.playerY), 2, 0,
                    assets.bigRocket[0], true, false);
    drawObjects(state, assets);
    drawPlayHud(state, assets);
}

// Centred lines in the 8-pixel-wide half-width font, each over a dark
// shadow so that it reads over the stars.
void drawSignLine(int y, const char* text, Colour colour) {
    int length = 0;
    while (text[length]) ++length;
    const int x = 320 - length * 4;
    drawText(x + 1, y + 1, text, rgbColor(0, 0, 0));
    drawText(x, y, text, colour);
}

void drawPauseSign() {
    drawSignLine(216, "PAUSED", rgbColor(255, 255, 0));
    drawSignLine(240, "P or the controller's Start:", rgbColor(255, 255, 255));
    drawSignLine(256, "play on", rgbColor(255, 255, 255));
}

}  // namespace

bool pauseStep(GameState& state, const Assets& assets) {
    // Read in every frame, so that a key still held from before play (Start
    // that started the stage) is not a new press.
    const bool p = gatedKeyPressed(state, KEY_P);
    const bool start = gatedKeyPressed(state, KEY_PAD_START);
    if ((p || start) && state.scene == Play) {
        state.paused = !state.paused;
        pauseSounds(state.paused);
    }
    if (!state.paused) return false;
    drawFrozenPlay(state, assets);
    drawPauseSign();
    return true;
}
