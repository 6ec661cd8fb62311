// The shared compositor by itself, on a small canvas: draws placed up to the
// ends of int are clipped (the build with UBSan checks that nothing
// overflows on the way), and one that reaches in from far still shows.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/common/compose.h"

namespace {

using namespace vexmoor_compose;

TEST(Compose, DrawsPlacedNearTheEndsOfIntAreClipped) {
    std::vector<std::uint32_t> picture(3 * 2, 0xFF336699u);
    const PixelView view{picture.data(), 3, 2, 3};
    std::vector<std::uint32_t> pixels(64 * 48, 0u);
    Canvas canvas{pixels.data(), 64, 48, 64};
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000000, 1000000000, INT_MAX - 8, INT_MAX};
    for (int a : far) {
        for (int b : {a, 20}) {
            for (int scale : {1, 3}) {
                for (double angle : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2, 0.5}) {
                    for (bool mirrored : {false, true}) {
                        drawPlaced(canvas, view, a, b, 3 * scale, 2 * scale, scale, angle, mirrored, Blend::Copy);
                        drawPlaced(canvas, view, b, a, 3 * scale, 2 * scale, scale, angle, mirrored, Blend::Key);
                        drawPlaced(canvas, view, a, b, 3 * scale + 1, 2 * scale, 0, angle, mirrored, Blend::Alpha);
                    }
                }
            }
            drawBlocks(canvas, view, a, b, 1, false, Blend::Copy, Rounding::Shift8);
        }
    }
    // Blocks as large as int allows, still short of the canvas.
    drawBlocks(canvas, view, INT_MIN, INT_MIN, INT_MAX / 4, true, Blend::Copy, Rounding::Shift8);
    drawBlocks(canvas, view, INT_MAX, 0, INT_MAX, false, Blend::Copy, Rounding::Shift8);
    int drawn = 0;
    for (std::uint32_t p : pixels) drawn += p != 0;
    EXPECT_EQ(drawn, 0);
    // From a billion pixels left, large enough to reach in: the whole canvas.
    drawBlocks(canvas, view, -1000000000, -10, 1000000000, false, Blend::Copy, Rounding::Shift8);
    drawn = 0;
    for (std::uint32_t p : pixels) drawn += p == 0xFF336699u;
    EXPECT_EQ(drawn, 64 * 48);
}

// A draw from the very end of int whose blocks are as large as int allows:
// the canvas lies INT_MAX + 1 pixels into it, past int's range (the offsets
// are taken in 64 bits). Its pixel (1, 1) covers the whole canvas, in every
// blend; UBSan would stop an int offset overflowing on the way.
TEST(Compose, DrawFromIntMinAtScaleIntMaxPaintsTheWholeFrame) {
    std::vector<std::uint32_t> picture = {0xFF000001u, 0xFF000002u, 0xFF000003u,
                                          0xFF000004u, 0xFF000005u, 0xFF000006u};
    const PixelView view{picture.data(), 3, 2, 3};
    struct Case {
        const char* name;
        Blend blend;
        Rounding rounding;
        bool mirrored;
    };
    const Case cases[] = {{"copy", Blend::Copy, Rounding::Shift8, false},
                          {"key, mirrored", Blend::Key, Rounding::Shift8, true},
                          {"alpha", Blend::Alpha, Rounding::Div255, false}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels(64 * 48, 0u);
        Canvas canvas{pixels.data(), 64, 48, 64};
        drawBlocks(canvas, view, INT_MIN, INT_MIN, INT_MAX, c.mirrored, c.blend, c.rounding);
        int wrong = 0;
        for (std::uint32_t p : pixels) wrong += p != 0xFF000005u;
        EXPECT_EQ(wrong, 0) << c.name << ": pixel (0, 0) is " << std::hex << pixels[0];
    }
}

}  // namespace
