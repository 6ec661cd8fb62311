// Frames composed in memory are the very frames the renderer draws: one
// scene of every kind of draw (scaled, clipped at each edge, mirrored,
// turned, keyed, opaque, partly transparent, with transparency off, text)
// drawn both ways over a busy background, compared pixel for pixel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <vector>

#include "headless.h"
#include "platform/sdl/testing/sdl_testing.h"

namespace {

class SamePixels : public Headless {
protected:
    struct Handles {
        int noise = -1, ramp = -1, keyed = -1, opaque = -1, cells[4] = {-1, -1, -1, -1};
    };

    // `translucent`: the ramp picture holds every alpha from 0 to 255;
    // otherwise only 0 and 255.
    void writePictures(bool translucent) {
        // A background with every pixel different, so any misplaced blend shows.
        std::vector<std::uint32_t> noise;
        std::uint32_t seed = 12345;
        for (int i = 0; i < 128 * 96; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise.push_back(0xFF000000u | (seed >> 8 & 0xFFFFFFu));
        }
        testpng::write(path("noise.png"), 128, 96, noise, false);
        std::vector<std::uint32_t> ramp;
        for (int i = 0; i < 16 * 16; ++i)
            ramp.push_back(std::uint32_t(translucent ? i : i % 3 ? 255 : 0) << 24 | std::uint32_t(i * 7 % 256) << 16 |
                           std::uint32_t(255 - i) << 8 | std::uint32_t(i * 53 % 256));
        testpng::write(path("ramp.png"), 16, 16, ramp, true);
        std::vector<std::uint32_t> keyed, opaque;
        for (int i = 0; i < 9 * 7; ++i) {
            keyed.push_back(i % 3 == 0 ? 0xFFF0F0F0u : 0xFF000000u | std::uint32_t(i * 4000));
            opaque.push_back(0xFF000000u | std::uint32_t(i * 260000 + 77));
        }
        testpng::write(path("keyed.png"), 9, 7, keyed, false);
        testpng::write(path("opaque.png"), 9, 7, opaque, false);
    }

    Handles load() {
        Handles h;
        setColorKey(240, 240, 240);
        h.noise = loadImage(path("noise.png").c_str());
        h.ramp = loadImage(path("ramp.png").c_str());
        h.keyed = loadImage(path("keyed.png").c_str());
        h.opaque = loadImage(path("opaque.png").c_str());
        EXPECT_EQ(loadImageGrid(path("ramp.png").c_str(), 4, 2, 2, 8, 8, h.cells), 0);
        return h;
    }

    void drawScene(const Handles& h) {
        setClearColor(30, 60, 90);
        clearBackBuffer();
        drawImageScaled(320, 240, 5, 0, h.noise, true, false);
        // Partly transparent, scaled inside, at scale 1, clipped at each edge.
        for (int scale : {1, 2, 3, 5}) drawImageScaled(60 + scale * 40, 100, scale, 0, h.ramp, true, false);
        drawImageScaled(5, 200, 3, 0, h.ramp, true, false);
        drawImageScaled(300, 3, 4, 0, h.ramp, true, false);
        drawImageScaled(636, 300, 2, 0, h.ramp, true, false);
        drawImageScaled(400, 478, 5, 0, h.ramp, true, false);
        drawImage(500, 100, h.ramp, true);
        drawImage(-7, 400, h.ramp, true);
        // Mirrored and half turned, scaled and not, inside and clipped.
        drawImageScaled(200, 300, 3, 0, h.ramp, true, true);
        drawImageScaled(250, 300, 1, 0, h.ramp, true, true);
        drawImageScaled(630, 200, 4, 0, h.ramp, true, true);
        drawImageScaled(300, 350, 3, M_PI, h.ramp, true, false);
        drawImageScaled(350, 400, 2, M_PI, h.keyed, true, true);
        // Keyed, opaque, grid cells, transparency off.
        for (int i = 0; i < 4; ++i) drawImageScaled(450 + i * 30, 200, 2 + i, 0, h.cells[i], true, false);
        drawImageScaled(100, 420, 4, 0, h.keyed, true, false);
        drawImageScaled(160, 420, 4, 0, h.opaque, true, false);
        drawImageScaled(220, 420, 4, 0, h.ramp, false, false);
        drawImage(260, 420, h.keyed, false);
        drawImageScaled(-10, -10, 5, 0, h.keyed, true, false);
        drawText(20, 20, "スコア -42", rgbColor(255, 255, 0));
        drawText(630, 460, "ー", rgbColor(0, 0, 0));
    }

    std::vector<std::uint32_t> sceneThrough(bool renderer) {
        shutdownPlatform();
        vexmoor_sdl::testDrawThroughRenderer(renderer);
        EXPECT_EQ(initPlatform(), 0);
        EXPECT_EQ(vexmoor_sdl::testComposing(), !renderer);
        drawToBackBuffer();
        drawScene(load());
        return backBuffer();
    }


    // Compares the scene drawn both ways; returns the largest difference
    // of a colour channel.
    int compare(bool translucent) {
        writePictures(translucent);
        std::vector<std::uint32_t> drawn = sceneThrough(true);
        std::vector<std::uint32_t> composed = sceneThrough(false);
        int wrong = 0, first = -1, largest = 0, left = 640, top = 480, right = -1, bottom = -1;
        for (int i = 0; i < 640 * 480; ++i) {
            if (rgb(drawn[i]) == rgb(composed[i])) continue;
            if (first < 0) first = i;
            ++wrong;
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(int(drawn[i] >> shift & 255) - int(composed[i] >> shift & 255)));
            left = std::min(left, i % 640), right = std::max(right, i % 640);
            top = std::min(top, i / 640), bottom = std::max(bottom, i / 640);
        }
        if (wrong > 0) {
            std::printf("renderer %s: %d pixels differ, first at (%d, %d), drawn %06x, composed %06x; all within "
                        "(%d, %d)-(%d, %d), channels off by up to %d\n",
                        vexmoor_sdl::testRendererName(), wrong, first % 640, first / 640, rgb(drawn[first]),
                        rgb(composed[first]), left, top, right, bottom, largest);
        }
        // The scene is busy enough to mean something.
        EXPECT_NE(rgb(composed[100 * 640 + 100]), rgb(composed[100 * 640 + 300]));
        return largest;
    }
    static bool software() { return std::string(vexmoor_sdl::testRendererName()) == "software"; }
};

TEST_F(SamePixels, EveryRendererDrawsKeyedAndOpaquePicturesAsComposed) { EXPECT_EQ(compare(false), 0); }

// OpenGL blends in its own arithmetic and rounds partly transparent pixels
// otherwise than SDL's software blitters (the shipped pictures have none).
TEST_F(SamePixels, PartlyTransparentPixelsAsComposedOnTheSoftwareRendererAndWithinThreeOnOpenGl) {
    int largest = compare(true);
    if (software()) {
        EXPECT_EQ(largest, 0);
    } else {
        EXPECT_LE(largest, 3);
    }
}

}  // namespace
