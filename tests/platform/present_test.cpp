// What the window shows after presentFrame: the back buffer at a whole
// multiple with black bars, or filling the window's height sharp between
// whole sizes, and the last presented frame again on expose while the game
// pauses. Headless, read back from the window surface.
#include <algorithm>
#include <utility>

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
        // 8x8 blocks, white and black as on a chessboard.
        std::vector<std::uint32_t> board(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) board[std::size_t(y * 640 + x)] = ((x / 8 + y / 8) % 2) ? 0xFF000000u : 0xFFFFFFFFu;
        }
        testpng::write(path("board.png"), 640, 480, board, false);
        board_ = loadImage(path("board.png").c_str());
        // Every pixel a colour of its own.
        std::vector<std::uint32_t> busy(640 * 480);
        for (std::uint32_t i = 0; i < busy.size(); ++i) busy[i] = 0xFF000000u | (i * 2654435761u >> 8);
        testpng::write(path("busy.png"), 640, 480, busy, false);
        busy_ = loadImage(path("busy.png").c_str());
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

    // Along a line of window pixels through the board (from (x, y), `n`
    // steps of (dx, dy)): how many window pixels are neither white nor black
    // around each block edge the line crosses, the edge at `start` + `step`
    // * i window pixels. Returns the largest such count and adds up all.
    int blendsPerEdge(int x, int y, int dx, int dy, int n, double start, double step, int* total) const {
        int most = 0;
        *total = 0;
        for (double edge = start + step; edge < start + n - 1; edge += step) {
            int blended = 0;
            for (int i = int(edge) - 3; i <= int(edge) + 3; ++i) {
                std::uint32_t c = px(x + dx * i, y + dy * i);
                blended += c != 0u && c != 0xFFFFFFu;
            }
            most = std::max(most, blended);
            *total += blended;
        }
        return most;
    }

    int red_ = -1, blue_ = -1, green_ = -1, board_ = -1, busy_ = -1;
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

TEST_F(Present, WholeSizesShowEveryPixelAsAnExactSquare) {
    for (auto size : {std::pair{1280, 960}, std::pair{1400, 1000}, std::pair{2560, 1440}}) {
        resize(size.first, size.second);
        clearBackBuffer();
        drawImage(0, 0, busy_, false);
        presentFrame();
        read();
        ASSERT_EQ(w_, size.first);
        const int scale = size.first == 2560 ? 3 : 2;
        const int left = (w_ - 640 * scale) / 2, top = (h_ - 480 * scale) / 2;
        int wrong = 0;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                int bx = x - left < 0 ? -1 : (x - left) / scale, by = y - top < 0 ? -1 : (y - top) / scale;
                bool inside = bx >= 0 && bx < 640 && by >= 0 && by < 480;
                std::uint32_t want = inside ? (std::uint32_t(by * 640 + bx) * 2654435761u >> 8) & 0xFFFFFFu : 0u;
                wrong += px(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << size.first << "x" << size.second;
    }
}

TEST_F(Present, BetweenWholeSizesFillsTheHeightSharp) {
    // 1.6 window pixels a game pixel: the picture is 1024x768 from x = 171.
    resize(1366, 768);
    clearBackBuffer();
    drawImage(0, 0, board_, false);
    presentFrame();
    read();
    ASSERT_EQ(w_, 1366);
    ASSERT_EQ(h_, 768);
    for (int y : {0, 20, 400, 767}) {
        EXPECT_EQ(px(170, y), 0u) << y;
        EXPECT_EQ(px(1195, y), 0u) << y;
    }
    EXPECT_EQ(px(171, 0), 0xFFFFFFu);     // block (0, 0)
    EXPECT_EQ(px(1194, 20), 0xFFFFFFu);   // block (79, 1)
    EXPECT_EQ(px(171 + 20, 767), 0xFFFFFFu);  // block (1, 59)
    // Each block edge (every 12.8 window pixels) blends over at most one
    // window pixel, across and down; most edges fall inside a window pixel
    // and show one blended pixel there (nearest neighbour would show none,
    // uneven blocks instead; one smooth step from 640x480, two or more).
    int total = 0;
    EXPECT_LE(blendsPerEdge(171, 20, 1, 0, 1024, 0, 12.8, &total), 1);
    EXPECT_GE(total, 40);
    EXPECT_LE(blendsPerEdge(171 + 20, 0, 0, 1, 768, 0, 12.8, &total), 1);
    EXPECT_GE(total, 30);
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
