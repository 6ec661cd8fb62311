#pragma once

#include "shell/assets.h"

// Draws `value` right-aligned with the digit cells of "number.png": the least
// significant digit centred at (rightX, y), each further one `spacing` to the
// left, at most maxDigits digits (higher digits are dropped, leading zeros
// of the kept part are drawn).
void drawDigits(const Assets& assets, int value, int rightX, int y, int spacing,
                double scale, int maxDigits);
