#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void shopStep(GameState&, const Assets&) {
}
