#include "shell/digits.h"

#include "platform/platform.h"

namespace {

// "number.png" has no minus cell. A minus is the stroke of the digit 1 turned
// a quarter turn: same picture, same scale, so it matches the digits.
constexpr int kMinusCell = 1;
constexpr double kQuarterTurn = 1.57079632679489661923;

}  // namespace

void drawDigits(const Assets& assets, int value, int rightX, int y, int spacing, double scale,
                int maxDigits) {
    // Money can go below zero in play. Draw the magnitude (as unsigned, so
    // even the lowest int has one) and put a minus to its left; v % 10 then
    // always names one of the ten cells.
    const bool negative = value < 0;
    unsigned v = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int k = 0;
    for (;;) {
        drawImageScaled(rightX - k * spacing, y, scale, 0, assets.number[v % 10], true, false);
        v /= 10;
        if (v == 0) break;
        ++k;
        if (k == maxDigits) {
            --k;
            break;
        }
    }
    if (negative) {
        drawImageScaled(rightX - (k + 1) * spacing, y, scale, kQuarterTurn,
                        assets.number[kMinusCell], true, false);
    }
}
