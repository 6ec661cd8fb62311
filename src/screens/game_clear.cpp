#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void gameClearStep(GameState&, const Assets&) {
}
