#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void controlsStep(GameState&, const Assets&) {
}
