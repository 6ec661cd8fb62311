#include "shell/scenes.h"

// Not built yet: the screen does nothing.
void buyNoticeStep(GameState&, const Assets&) {
}
