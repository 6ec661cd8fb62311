#include "shell/digits.h"

#include "platform/platform.h"

namespace {

// "number.png" has no minus cell and the catalogue stays as it is, so the
// minus is the font's long bar "ー" (a glyph the game's own texts already
// need), stamped into a bar as thick as a digit's stroke at this scale, in
// the digits' fill colour with their dark rim. The glyph sits in the middle
// of the font's 16-pixel line.
void drawMinus(int centreX, int centreY, double scale) {
    int thickness = static_cast<int>(2 * scale);
    if (thickness < 1) thickness = 1;
    const int left = centreX - 8;
    const int top = centreY - 8 - thickness / 2;
    const Colour rim = rgbColor(18, 14, 34);
    const Colour fill = rgbColor(255, 224, 96);
    for (int row = -1; row <= thickness; ++row) {
        for (int dx = -1; dx <= 1; ++dx) drawText(left + dx, top + row, "ー", rim);
    }
    for (int row = 0; row < thickness; ++row) drawText(left, top + row, "ー", fill);
}

}  // namespace

void drawDigits(const Assets& assets, int value, int rightX, int y, int spacing, double scale,
                int maxDigits) {
    // Money can go below zero in play. Draw the magnitude (as unsigned, so
    // even the lowest int has one) and a minus to its left; v % 10 then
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
            --k;  // k names the leftmost digit drawn
            break;
        }
    }
    if (negative) drawMinus(rightX - (k + 1) * spacing, y, scale);
}
