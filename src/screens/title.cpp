#include "shell/scenes.h"

// Not built yet: the screen does nothing.
StepResult titleStep(GameState&, const Assets&) {
    return StepResult::Continue;
}
