#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void tutorialStep(GameState&, const Assets&) {
}
