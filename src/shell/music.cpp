/*
 * Starts a track once; clearing musicStarted, as tutorialStep does, allows the next.
 */
#include "platform/platform.h"
#include "shell/scenes.h"

void musicStep(GameState& state, int track) {
    if (!state.musicStarted) {
        playSound(track);
        state.musicStarted = true;
    }
}
