// Text in the 16-pixel default font: glyphs from a table generated from the
// font exactly as the desktop build renders it (tools/web/glyph_table.sh),
// drawn glyph after glyph, so the pixels are the desktop's.
#include <cstring>

#include "platform/common/text.h"
#include "platform/platform.h"
#include "platform/web/web_internal.h"

namespace vexmoor_web {
namespace {

constexpr int kFontPixels = 16;

struct Glyph {
    std::uint32_t codepoint;
    int width;
    std::uint16_t rows[kFontPixels];
};

#include "platform/web/glyphs.inc"

constexpr Glyph kGlyphs[] = {VEXMOOR_GLYPHS};
constexpr Glyph kMissingGlyphs[] = {VEXMOOR_MISSING_GLYPH};
constexpr const Glyph& kMissingGlyph = kMissingGlyphs[0];
constexpr int kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];

const Glyph& glyphFor(std::uint32_t c) {
    int lo = 0, hi = kGlyphCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (kGlyphs[mid].codepoint == c) return kGlyphs[mid];
        if (kGlyphs[mid].codepoint < c) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return kMissingGlyph;
}

// Next code point of UTF-8 text; a broken sequence reads as one unknown
// character per byte.
std::uint32_t nextCodepoint(const unsigned char*& p, const unsigned char* end) {
    unsigned char b = *p++;
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0 || end - p < more) return 0xFFFD;
    std::uint32_t c = b & (0x3Fu >> more);
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (p[i] & 0x3Fu);
    }
    p += more;
    return c;
}

void drawGlyph(const Glyph& g, int left, int top, Pixel colour) {
    Pixel* back = video().back;
    for (int row = 0; row < kFontPixels; ++row) {
        int y = top + row;
        if (y < 0 || y >= kScreenHeight || g.rows[row] == 0) continue;
        for (int dx = 0; dx < g.width; ++dx) {
            int x = left + dx;
            if (x >= 0 && x < kScreenWidth && (g.rows[row] & (0x8000u >> dx))) back[y * kScreenWidth + x] = colour;
        }
    }
}

}  // namespace
}  // namespace vexmoor_web

using namespace vexmoor_web;

void drawText(int x, int y, const char* text, Colour colour) {
    if (!text || !*text || !video().started) return;
    const std::size_t length = vexmoor_text::cutLength(text, std::strlen(text));
    const Pixel ink = pixelFromRgb(colour & 0xFFFFFFu);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    int left = x;
    while (p < end && left < kScreenWidth) {
        const Glyph& g = glyphFor(nextCodepoint(p, end));
        drawGlyph(g, left, y, ink);
        left += g.width;
    }
}
