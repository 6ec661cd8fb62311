/*
 * Hands the whole run to runGame and returns its exit code.
 */
#include "shell/game.h"

int main() { return runGame(); }
