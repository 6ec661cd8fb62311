#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void stageStartStep(GameState&, const Assets&) {
}
