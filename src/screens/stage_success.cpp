#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void stageSuccessStep(GameState&, const Assets&) {
}
