#include "platform/platform.h"
#include "play/play.h"

void comboBlock(GameState& state, const Assets& assets) {
    for (int j = 1; j <= 9; ++j) {
        if (state.coinStreak == 10 * j && !state.comboShown) {
            state.comboShown = true;
            state.comboTier = j;
            state.comboAge = 0;
        }
    }
    if (!state.comboShown) return;

    const int slide = 7 * state.comboAge;
    drawImageScaled(650 - slide, 100, 5, 0, assets.number[state.comboTier], true, false);
    drawImageScaled(690 - slide, 100, 5, 0, assets.number[0], true, false);
    drawImageScaled(830 - slide, 100, 5, 0, assets.combo, true, false);
    if (state.comboAge == 0) state.money += state.comboTier * 500;

    // An old banner goes only when the streak stands on a multiple of ten;
    // the milestone then brings a new one up in the next frame.
    for (int j = 1; j <= 10; ++j) {
        if (900 - slide < 0 && state.coinStreak == 10 * j) state.comboShown = false;
    }
}
