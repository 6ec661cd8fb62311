#pragma once

#include "shell/assets.h"

// Draws `value` right-aligned with the digit cells of "number.png": the least
// significant digit centred at (rightX, y), each further one `spacing` to the
// left, at most maxDigits digits (higher digits are dropped, leading zeros
// of the kept part are drawn). A negative value is drawn as its magnitude
// with a minus mark, in the digits' size and colours, one spacing left of
// the leftmost digit drawn.
void drawDigits(const Assets& assets, int value, int rightX, int y, int spacing,
                double scale, int maxDigits);
