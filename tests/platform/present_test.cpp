// What the window shows after presentFrame: the back buffer scaled by whole
// multiples with black bars, and the last presented frame again on expose
// while the game pauses. Headless, read back from the window surface.
#include "headless.h"
#include "platform/sdl/testing/sdl_testing.h"

namespace {

class Present : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        testpng::write(path("red.png"), 2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}, false);
        testpng::write(path("blue.png"), 1, 1, {0xFF0000FFu}, false);
        testpng::write(path("green.png"), 640, 480, std::vector<std::uint32_t>(640 * 480, 0xFF00FF00u), false);
        red_ = loadImage(path("red.png").c_str());
        blue_ = loadImage(path("blue.png").c_str());
        green_ = loadImage(path("green.png").c_str());
    }
    // In a real X window the new size arrives with a later event.
    void resize(int w, int h) {
        SDL_SetWindowSize(vexmoor_sdl::testWindow(), w, h);
        for (int i = 0; i < 200; ++i) {
            pumpMessages();
            read();
            if (w_ == w && h_ == h) return;
            pauseMs(10);
        }
    }
    // A 2x2 red block at the top-left corner, a blue pixel at the bottom-right.
    void drawMarkers() {
        clearBackBuffer();
        drawImage(0, 0, red_, true);
        drawImage(639, 479, blue_, true);
    }
    void read() { vexmoor_sdl::testReadWindow(pixels_, &w_, &h_); }
    std::uint32_t px(int x, int y) const { return rgb(pixels_[std::size_t(y * w_ + x)]); }

    int red_ = -1, blue_ = -1, green_ = -1;
    std::vector<std::uint32_t> pixels_;
    int w_ = 0, h_ = 0;
};

TEST_F(Present, ScaledByTheLargestWholeMultipleAndCentredWithBlackBars) {
    resize(1400, 1000);  // scale 2, bars of 60 and 20 pixels
    drawMarkers();
    presentFrame();
    read();
    ASSERT_EQ(w_, 1400);
    ASSERT_EQ(h_, 1000);
    EXPECT_EQ(px(59, 20), 0u);
    EXPECT_EQ(px(60, 19), 0u);
    EXPECT_EQ(px(60, 20), 0xFF0000u);
    EXPECT_EQ(px(63, 23), 0xFF0000u);  // 2 pixels at scale 2: 4 window pixels
    EXPECT_EQ(px(64, 20), 0u);
    EXPECT_EQ(px(60 + 1278, 20 + 958), 0x0000FFu);
    EXPECT_EQ(px(60 + 1279, 20 + 959), 0x0000FFu);
    EXPECT_EQ(px(60 + 1277, 20 + 959), 0u);
    EXPECT_EQ(px(60 + 1280, 20 + 959), 0u);
    EXPECT_EQ(px(1399, 999), 0u);

    // Back at 640x480 it is one to one again.
    resize(640, 480);
    drawMarkers();
    presentFrame();
    read();
    ASSERT_EQ(w_, 640);
    EXPECT_EQ(px(1, 1), 0xFF0000u);
    EXPECT_EQ(px(2, 2), 0u);
    EXPECT_EQ(px(639, 479), 0x0000FFu);
}

TEST_F(Present, ExposeDuringAPauseShowsTheLastPresentedFrameAgain) {
    drawMarkers();
    presentFrame();
    // The game draws on (a new frame, not yet presented) and then pauses.
    drawImage(0, 0, green_, true);
    vexmoor_sdl::testBlankWindow();
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    expose.window.windowID = SDL_GetWindowID(vexmoor_sdl::testWindow());
    SDL_PushEvent(&expose);
    pauseMs(30);
    read();
    EXPECT_EQ(px(0, 0), 0xFF0000u);
    EXPECT_EQ(px(2, 2), 0u) << "the unpresented frame must not show";
    EXPECT_EQ(px(639, 479), 0x0000FFu);
    // The drawing made before the pause is still in the back buffer.
    EXPECT_EQ(rgb(backBuffer()[320 * 640 + 320]), 0x00FF00u);
}

}  // namespace
