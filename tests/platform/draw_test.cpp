// Where drawImage and drawImageScaled put pixels, read back from the back
// buffer: position, block size, odd sizes and clipping at every edge, and
// which pixels are transparent.
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "headless.h"
#include "platform/sdl/testing/sdl_testing.h"

namespace {

// Every pixel a different opaque colour, so any shift or stretch shows.
std::vector<std::uint32_t> distinctPixels(int w, int h) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) pixels.push_back(0xFF000000u | std::uint32_t(x * 2 + 1) << 16 | std::uint32_t(y * 2 + 1) << 8 | 0x40u);
    }
    return pixels;
}

struct ScaledCase {
    const char* name;
    int width, height;  // source picture
    int scale;
    int x, y;  // centre
};

// The picture a scaled draw must leave in a black back buffer.
std::vector<std::uint32_t> expectedScaled(const ScaledCase& c, const std::vector<std::uint32_t>& source) {
    std::vector<std::uint32_t> out(640 * 480, 0u);
    int left = c.x - c.width * c.scale / 2;
    int top = c.y - c.height * c.scale / 2;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            int dx = px - left, dy = py - top;
            if (dx < 0 || dy < 0 || dx >= c.width * c.scale || dy >= c.height * c.scale) continue;
            out[py * 640 + px] = source[(dy / c.scale) * c.width + dx / c.scale] & 0xFFFFFFu;
        }
    }
    return out;
}

class Draw : public Headless {};

TEST_F(Draw, UnscaledImageLandsWithItsTopLeftCornerAtThePointAndClipsAtEdges) {
    auto pixels = distinctPixels(3, 2);
    testpng::write(path("a.png"), 3, 2, pixels, false);
    int image = loadImage(path("a.png").c_str());
    ASSERT_NE(image, -1);
    drawImage(100, 50, image, true);
    drawImage(-2, -1, image, true);   // only its bottom-right pixel shows
    drawImage(638, 479, image, true); // only its top-left 2x1 shows
    auto back = backBuffer();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(rgb(back[(50 + y) * 640 + 100 + x]), rgb(pixels[y * 3 + x]));
    EXPECT_EQ(rgb(back[49 * 640 + 100]), 0u);
    EXPECT_EQ(rgb(back[50 * 640 + 103]), 0u);
    EXPECT_EQ(rgb(back[0]), rgb(pixels[1 * 3 + 2]));
    EXPECT_EQ(rgb(back[1]), 0u);
    EXPECT_EQ(rgb(back[479 * 640 + 638]), rgb(pixels[0]));
    EXPECT_EQ(rgb(back[479 * 640 + 639]), rgb(pixels[1]));
}

class ScaledDraw : public Headless, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledDraw, EverySourcePixelIsAScaleByScaleBlockCentredOnThePoint) {
    const ScaledCase& c = GetParam();
    auto pixels = distinctPixels(c.width, c.height);
    testpng::write(path("s.png"), c.width, c.height, pixels, false);
    int image = loadImage(path("s.png").c_str());
    ASSERT_NE(image, -1);
    drawImageScaled(c.x, c.y, c.scale, 0.0, image, true, false);
    auto back = backBuffer();
    auto want = expectedScaled(c, pixels);
    int wrong = 0, firstWrong = -1;
    for (int i = 0; i < 640 * 480; ++i) {
        if (rgb(back[i]) != want[i]) {
            if (firstWrong < 0) firstWrong = i;
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at (" << firstWrong % 640 << ", " << firstWrong / 640
                        << "): got " << std::hex << rgb(back[firstWrong]) << " want " << want[firstWrong];
}

INSTANTIATE_TEST_SUITE_P(
    Placement, ScaledDraw,
    ::testing::Values(
        ScaledCase{"OddSizeUnscaled", 3, 3, 1, 320, 240},
        ScaledCase{"EvenSizeScale3", 4, 2, 3, 100, 100},
        ScaledCase{"OddSizeScale4", 5, 3, 4, 200, 150},
        ScaledCase{"OddSizeScale5", 7, 5, 5, 301, 177},
        ScaledCase{"PartialBlockAtLeftEdge", 6, 4, 5, 12, 100},
        ScaledCase{"PartialBlockAtTopEdge", 4, 6, 5, 100, 9},
        ScaledCase{"PartialBlockAtRightEdge", 6, 4, 5, 631, 300},
        ScaledCase{"PartialBlockAtBottomEdge", 4, 6, 5, 300, 472},
        ScaledCase{"LargerThanScreenClippedOnAllSides", 130, 98, 5, 321, 243},
        ScaledCase{"FullScreenLayer", 128, 96, 5, 320, 240},
        ScaledCase{"CornerTopLeftSingleVisibleBlock", 2, 2, 4, -2, -2},
        ScaledCase{"WhollyOutside", 4, 4, 3, -40, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Draw, ColourKeyMakesExactlyTheKeyColourTransparentInImagesWithoutAlpha) {
    const std::uint32_t key = 0xFFF0F0F0u, near = 0xFFF0F0F1u, red = 0xFFFF0000u;
    testpng::write(path("rgb.png"), 3, 1, {key, near, red}, false);
    testpng::writePaletted(path("pal.png"), 3, 1, {0, 1, 2}, {0xF0F0F0, 0xF0F0F1, 0xFF0000});
    ASSERT_EQ(testpng::colourType(path("pal.png")), 3);
    setColorKey(240, 240, 240);
    int rgbImage = loadImage(path("rgb.png").c_str());
    int palImage = loadImage(path("pal.png").c_str());
    setColorKey(255, 0, 0);  // later keys do not change images already loaded
    setClearColor(0, 0, 255);
    clearBackBuffer();
    drawImage(0, 0, rgbImage, true);
    drawImage(0, 1, palImage, true);
    drawImage(0, 2, rgbImage, false);  // transparency off: the key colour is drawn
    auto back = backBuffer();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rgb(back[row * 640 + 0]), 0x0000FFu) << "row " << row;
        EXPECT_EQ(rgb(back[row * 640 + 1]), 0xF0F0F1u) << "row " << row;
        EXPECT_EQ(rgb(back[row * 640 + 2]), 0xFF0000u) << "row " << row;
    }
    EXPECT_EQ(rgb(back[2 * 640 + 0]), 0xF0F0F0u);
}

TEST_F(Draw, AlphaChannelDecidesTransparencyInImagesWithOne) {
    // Clear, the key colour fully opaque, half-transparent white, opaque green.
    testpng::write(path("rgba.png"), 4, 1, {0x00FF00FFu, 0xFFF0F0F0u, 0x80FFFFFFu, 0xFF00FF00u}, true);
    setColorKey(240, 240, 240);
    int image = loadImage(path("rgba.png").c_str());
    setClearColor(0, 0, 0);
    clearBackBuffer();
    drawImageScaled(4, 1, 2.0, 0.0, image, true, false);  // covers x 0..7, y 0..1
    auto back = backBuffer();
    EXPECT_EQ(rgb(back[0]), 0u);          // alpha 0: not drawn
    EXPECT_EQ(rgb(back[2]), 0xF0F0F0u);   // opaque pixel of the key colour: drawn
    std::uint32_t blended = rgb(back[4]);
    EXPECT_NEAR(int(blended >> 16), 128, 2);  // half white over black
    EXPECT_EQ(rgb(back[6]), 0x00FF00u);
}

TEST_F(Draw, GridCellsAreCutLeftToRightRowByRow) {
    // A 2x2 layout of 2x2 cells, each cell one colour; only 3 cells asked for.
    const std::uint32_t a = 0xFF110000u, b = 0xFF002200u, c = 0xFF000033u, d = 0xFF444444u;
    testpng::write(path("grid.png"), 4, 4, {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}, false);
    int cells[3] = {7, 7, 7};
    ASSERT_EQ(loadImageGrid(path("grid.png").c_str(), 3, 2, 2, 2, 2, cells), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cells[i], -1);
        drawImage(i * 10, 0, cells[i], true);
    }
    auto back = backBuffer();
    EXPECT_EQ(rgb(back[0]), rgb(a));
    EXPECT_EQ(rgb(back[641]), rgb(a));
    EXPECT_EQ(rgb(back[2]), 0u) << "a cell is 2 pixels wide";
    EXPECT_EQ(rgb(back[10]), rgb(b));
    EXPECT_EQ(rgb(back[20]), rgb(c));
    EXPECT_EQ(rgb(back[641 + 20]), rgb(c));
}

TEST_F(Draw, GridCellsBeyondThePictureAreInvalid) {
    std::vector<std::uint32_t> pixels(24 * 24, 0xFF808080u);
    testpng::write(path("small.png"), 24, 24, pixels, false);
    int cells[4] = {7, 7, 7, 7};
    std::string err = stderrOf([&] {
        EXPECT_EQ(loadImageGrid(path("small.png").c_str(), 4, 2, 2, 16, 16, cells), 0);
    });
    EXPECT_NE(cells[0], -1);
    EXPECT_EQ(cells[1], -1);  // x 16..31 of a 24-pixel-wide picture
    EXPECT_EQ(cells[2], -1);
    EXPECT_EQ(cells[3], -1);
    EXPECT_NE(err.find("small.png"), std::string::npos);
    EXPECT_EQ(lineCount(err), 1);
}

// A clear may be left out only where the next draw replaces every pixel.
TEST_F(Draw, ClearShowsThroughTheHolesOfAFullScreenLayerAndNotUnderAnOpaqueOne) {
    std::vector<std::uint32_t> holed(128 * 96, 0xFF00FF00u), opaque(128 * 96, 0xFF00FF00u);
    holed[10 * 128 + 10] = 0xFFF0F0F0u;  // the key colour: a 5x5 hole at (50, 50)
    testpng::write(path("holed.png"), 128, 96, holed, false);
    testpng::write(path("opaque.png"), 128, 96, opaque, false);
    setColorKey(240, 240, 240);
    int holedLayer = loadImage(path("holed.png").c_str());
    int opaqueLayer = loadImage(path("opaque.png").c_str());
    std::uint32_t red = 0xFFFF0000u;
    testpng::write(path("red.png"), 1, 1, {red}, false);
    int dot = loadImage(path("red.png").c_str());
    for (int frame = 0; frame < 3; ++frame) {  // every back buffer has old drawing in it
        clearBackBuffer();
        drawImageScaled(320, 240, 40, 0, dot, true, false);
        presentFrame();
    }
    setClearColor(0, 0, 255);
    clearBackBuffer();
    drawImageScaled(320, 240, 5, 0, holedLayer, true, false);
    EXPECT_EQ(rgb(backBuffer()[52 * 640 + 52]), 0x0000FFu);
    EXPECT_EQ(rgb(backBuffer()[240 * 640 + 320]), 0x00FF00u);
    presentFrame();
    clearBackBuffer();
    drawImageScaled(320, 240, 5, 0, opaqueLayer, true, false);
    drawImageScaled(52, 52, 1, 0, dot, true, false);
    auto back = backBuffer();
    EXPECT_EQ(rgb(back[52 * 640 + 52]), 0xFF0000u);
    EXPECT_EQ(rgb(back[52 * 640 + 53]), 0x00FF00u);
}

// A turned full-screen layer leaves the corners (a slight turn) or two side
// strips (a quarter turn) to the clear: never the frame drawn before.
TEST_F(Draw, ClearShowsAroundATurnedFullScreenLayer) {
    std::vector<std::uint32_t> layer(128 * 96, 0xFF00FF00u);
    testpng::write(path("layer.png"), 128, 96, layer, false);
    int full = loadImage(path("layer.png").c_str());
    std::uint32_t red = 0xFFFF0000u;
    testpng::write(path("red.png"), 1, 1, {red}, false);
    int dot = loadImage(path("red.png").c_str());
    struct Probe {
        int x, y;
    };
    const struct {
        double angle;
        Probe clear[4];
    } turns[] = {
        {0.2, {{0, 0}, {639, 0}, {0, 479}, {639, 479}}},
        {M_PI / 2, {{0, 0}, {79, 240}, {560, 240}, {639, 479}}},  // 480 wide: x 80..559
    };
    setClearColor(0, 0, 255);
    for (const auto& turn : turns) {
        for (int frame = 0; frame < 3; ++frame) {  // every back buffer is red all over
            clearBackBuffer();
            drawImageScaled(320, 240, 700, 0, dot, true, false);
            presentFrame();
        }
        clearBackBuffer();
        drawImageScaled(320, 240, 5, turn.angle, full, true, false);
        auto back = backBuffer();
        for (const Probe& p : turn.clear)
            EXPECT_EQ(rgb(back[p.y * 640 + p.x]), 0x0000FFu) << "angle " << turn.angle << " at " << p.x << ", " << p.y;
        EXPECT_EQ(rgb(back[240 * 640 + 320]), 0x00FF00u) << "angle " << turn.angle;
        presentFrame();
    }
}

TEST_F(Draw, ClearFillsWithTheClearColour) {
    setClearColor(12, 34, 56);
    clearBackBuffer();
    auto back = backBuffer();
    EXPECT_EQ(rgb(back[0]), 0x0C2238u);
    EXPECT_EQ(rgb(back[639 + 479 * 640]), 0x0C2238u);
}

}  // namespace

namespace {

class Turned : public Headless {};

TEST_F(Turned, MirroredAndHalfTurnedDrawsReverseThePicture) {
    const std::uint32_t a = 0xFF110000u, b = 0xFF002200u, c = 0xFF000033u;
    testpng::write(path("abc.png"), 3, 1, {a, b, c}, false);
    int image = loadImage(path("abc.png").c_str());
    drawImageScaled(101, 10, 2.0, 0.0, image, true, true);    // x 98..103
    drawImageScaled(101, 20, 1.0, M_PI, image, true, false);  // x 100..102, turned
    auto back = backBuffer();
    const std::uint32_t mirrored[] = {c, c, b, b, a, a};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rgb(back[10 * 640 + 98 + i]), rgb(mirrored[i])) << i;
    EXPECT_EQ(rgb(back[20 * 640 + 100]), rgb(c));
    EXPECT_EQ(rgb(back[20 * 640 + 101]), rgb(b));
    EXPECT_EQ(rgb(back[20 * 640 + 102]), rgb(a));
}

struct QuarterCase {
    const char* name;
    int width, height, scale;  // source picture, whole scale
    int quarters;              // clockwise; may be negative or beyond a whole turn
    bool mirrored;
    int x, y;                  // centre
    // SDL's renderer puts such a draw a pixel lower or further right than
    // where the same draw turned the other way lands (width and height of
    // different parity at 90 or -90 degrees); no comparison with it there.
    bool rendererShifts = false;
};
void PrintTo(const QuarterCase& c, std::ostream* out) { *out << c.name; }

// The block picture (scaled, mirrored if asked) turned clockwise by whole
// quarter turns, as a w x h array, placed so that its centre stays the
// draw's centre; where that centre lies between pixels in one direction and
// on one in the other, the edges are on pixel centres and the pixels on the
// left and top edges are in.
std::vector<std::uint32_t> expectedQuarterTurn(const QuarterCase& c, const std::vector<std::uint32_t>& source) {
    const int w = c.width * c.scale, h = c.height * c.scale;
    std::vector<std::uint32_t> blocks(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int column = x / c.scale;
            if (c.mirrored) column = c.width - 1 - column;
            blocks[y * w + x] = source[(y / c.scale) * c.width + column] & 0xFFFFFFu;
        }
    int turnedW = w, turnedH = h;
    for (int q = 0; q < ((c.quarters % 4) + 4) % 4; ++q) {  // one clockwise quarter turn at a time
        std::vector<std::uint32_t> turned(blocks.size());
        for (int y = 0; y < turnedH; ++y)
            for (int x = 0; x < turnedW; ++x) turned[x * turnedH + (turnedH - 1 - y)] = blocks[y * turnedW + x];
        blocks.swap(turned);
        std::swap(turnedW, turnedH);
    }
    // The unturned draw's centre, in half pixels: 2 * left + w.
    const int centre2X = 2 * (c.x - w / 2) + w, centre2Y = 2 * (c.y - h / 2) + h;
    const int left = int(std::floor((centre2X - turnedW) / 2.0)), top = int(std::floor((centre2Y - turnedH) / 2.0));
    std::vector<std::uint32_t> out(640 * 480, 0u);
    for (int y = 0; y < turnedH; ++y)
        for (int x = 0; x < turnedW; ++x) {
            const int px = left + x, py = top + y;
            if (px >= 0 && px < 640 && py >= 0 && py < 480) out[py * 640 + px] = blocks[y * turnedW + x];
        }
    return out;
}

class QuarterTurn : public Headless, public ::testing::WithParamInterface<QuarterCase> {};

// A quarter turn moves whole pixels: none lost, none doubled, none torn
// away by the rounding of cos(pi / 2).
TEST_P(QuarterTurn, EveryPixelLandsOnceAtItsTurnedPlace) {
    const QuarterCase& c = GetParam();
    if (!vexmoor_sdl::testComposing()) {
        // OpenGL samples a turned texture in its own way.
        if (std::string(vexmoor_sdl::testRendererName()) != "software") GTEST_SKIP() << "drawn by OpenGL";
        if (c.rendererShifts) GTEST_SKIP() << "SDL's software renderer places this one a pixel off";
    }
    auto pixels = distinctPixels(c.width, c.height);
    testpng::write(path("q.png"), c.width, c.height, pixels, false);
    int image = loadImage(path("q.png").c_str());
    ASSERT_NE(image, -1);
    drawImageScaled(c.x, c.y, c.scale, c.quarters * M_PI / 2, image, true, c.mirrored);
    auto back = backBuffer();
    auto want = expectedQuarterTurn(c, pixels);
    int drawn = 0, wanted = 0, wrong = 0, firstWrong = -1;
    for (int i = 0; i < 640 * 480; ++i) {
        drawn += rgb(back[i]) != 0;
        wanted += want[i] != 0;
        if (rgb(back[i]) != want[i]) {
            if (firstWrong < 0) firstWrong = i;
            ++wrong;
        }
    }
    EXPECT_EQ(drawn, wanted);
    EXPECT_EQ(wrong, 0) << "first wrong pixel at (" << firstWrong % 640 << ", " << firstWrong / 640
                        << "): got " << std::hex << rgb(back[firstWrong]) << " want " << want[firstWrong];
}

INSTANTIATE_TEST_SUITE_P(
    Turned, QuarterTurn,
    ::testing::Values(QuarterCase{"ThreeByTwoAtScale3By270", 3, 2, 3, 3, false, 100, 100},
                      QuarterCase{"ThreeByTwoAtScale3By90", 3, 2, 3, 1, false, 100, 100, true},
                      QuarterCase{"TwoByThreeMirroredBy270", 2, 3, 3, 3, true, 101, 100},
                      QuarterCase{"TwoByThreeMirroredBy90", 2, 3, 3, 1, true, 101, 100, true},
                      QuarterCase{"FiveByFourBy270", 5, 4, 3, 3, false, 300, 200},
                      QuarterCase{"SameParityBy90", 3, 2, 2, 1, false, 100, 100},
                      QuarterCase{"HalfTurn", 3, 2, 3, 2, true, 100, 100},
                      QuarterCase{"MinusAQuarterIs270", 7, 3, 3, -1, false, 300, 200},
                      // Width and height of different parity, turned the other way:
                      // as exact as by 270 and 90.
                      QuarterCase{"ThreeByTwoAtScale3ByMinus90", 3, 2, 3, -1, false, 100, 100, true},
                      QuarterCase{"ThreeByTwoAtScale3ByMinus270", 3, 2, 3, -3, false, 100, 100},
                      QuarterCase{"FiveQuartersIs90", 7, 3, 2, 5, false, 300, 200},
                      QuarterCase{"ClippedAtTheTopLeftBy90", 3, 2, 3, 1, false, 2, 1, true},
                      QuarterCase{"ClippedAtTheBottomRightBy270", 3, 2, 3, 3, false, 638, 478}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions up to the ends of int, at every kind of draw, are clipped: the
// picture is simply not there (and, in the build with UBSan, nothing
// overflows on the way).
TEST_F(Draw, PositionsNearTheEndsOfIntAreClipped) {
    auto pixels = distinctPixels(3, 2);
    testpng::write(path("far.png"), 3, 2, pixels, false);
    int image = loadImage(path("far.png").c_str());
    ASSERT_NE(image, -1);
    const int far[] = {INT_MIN, INT_MIN + 1, INT_MIN / 2, -1000000000, 1000000000, INT_MAX / 2, INT_MAX - 1, INT_MAX};
    const double angles[] = {0.0, M_PI / 2, M_PI, 3 * M_PI / 2, 0.5};
    for (int a : far) {
        for (int b : {a, 240}) {
            drawImage(a, b, image, true);
            drawImage(b, a, image, true);
            for (double scale : {1.0, 3.0, 2.5, 100000.0}) {
                for (double angle : angles) {
                    drawImageScaled(a, b, scale, angle, image, true, false);
                    drawImageScaled(b, a, scale, angle, image, true, true);
                }
            }
        }
    }
    // Not finite: no turn is meant, nothing is drawn.
    drawImageScaled(320, 240, 3.0, NAN, image, true, false);
    drawImageScaled(320, 240, 3.0, INFINITY, image, true, false);
    auto drawnPixels = [&] {
        int drawn = 0;
        for (std::uint32_t p : backBuffer()) drawn += rgb(p) != 0;
        return drawn;
    };
    EXPECT_EQ(drawnPixels(), 0);
    // Draws that reach in from outside still show.
    drawImageScaled(-1, 240, 3.0, 3 * M_PI / 2, image, true, false);  // 6 x 9 turned, x -4..1
    EXPECT_EQ(drawnPixels(), 2 * 9);
    drawImageScaled(700, 240, 1000.0, 0.0, image, true, false);  // x -800..2199, y -760..1239
    EXPECT_EQ(drawnPixels(), 640 * 480);
}

}  // namespace
