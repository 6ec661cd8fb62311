// The text operations that only format or pack values, for every backend
// that draws text with drawText.
#include "platform/common/text.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

Colour rgbColor(int red, int green, int blue) {
    return (Colour(red & 255) << 16) | (Colour(green & 255) << 8) | Colour(blue & 255);
}

void drawTextFormat(int x, int y, Colour colour, const char* format, ...) {
    if (!format) return;
    char text[vexmoor_text::kLongestText * 4];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawText(x, y, text, colour);
}
