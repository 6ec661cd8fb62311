#include "shell/scenes.h"

// Not built yet: the screen does nothing.
StepResult failedStep(GameState&, const Assets&) {
    return StepResult::Continue;
}
