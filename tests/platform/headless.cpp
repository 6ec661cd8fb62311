#include "headless.h"

#include <SDL2/SDL_image.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sdl/testing/sdl_testing.h"

namespace testpng {

void write(const std::string& path, int w, int h, const std::vector<std::uint32_t>& argb, bool alpha) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(argb.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(source, nullptr);
    SDL_Surface* out = SDL_ConvertSurfaceFormat(source, alpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(source);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(IMG_SavePNG(out, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(out);
}

void writePaletted(const std::string& path, int w, int h, const std::vector<std::uint8_t>& indices,
                   const std::vector<std::uint32_t>& palette) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(out, nullptr);
    std::vector<SDL_Color> colours;
    for (std::uint32_t c : palette) colours.push_back(SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255});
    SDL_SetPaletteColors(out->format->palette, colours.data(), 0, int(colours.size()));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) static_cast<Uint8*>(out->pixels)[y * out->pitch + x] = indices[y * w + x];
    }
    ASSERT_EQ(IMG_SavePNG(out, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(out);
}

int colourType(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    unsigned char header[26] = {};
    std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return n == sizeof header ? header[25] : -1;
}

}  // namespace testpng

// VEXMOOR_TEST_RENDER_DRIVER=opengl (or opengles2) runs the fixture in an X
// window on that SDL render driver; VEXMOOR_TEST_DRAW=renderer draws through
// the renderer rather than composing frames in memory.
void Headless::SetUp() {
    const char* driver = std::getenv("VEXMOOR_TEST_RENDER_DRIVER");
    if (driver && *driver && std::strcmp(driver, "software") != 0) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the " << driver << " renderer needs an X display";
        // Our window must not take the pointer or focus from a window test.
        std::string lock = "/tmp/vexmoor-window-tests" + std::string(std::getenv("DISPLAY")) + ".lock";
        lock_ = open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_RENDER_DRIVER", driver, 1);
    } else {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    const char* draw = std::getenv("VEXMOOR_TEST_DRAW");
    vexmoor_sdl::testDrawThroughRenderer(draw && std::strcmp(draw, "renderer") == 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/vexmoor-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setWindowed(true);
    setWindowTitle("Vexmoor");
    ASSERT_EQ(initPlatform(), 0);
    if (driver && *driver) {
        ASSERT_STREQ(vexmoor_sdl::testRendererName(), driver);
    }
    if (draw && std::strcmp(draw, "renderer") == 0) {
        ASSERT_FALSE(vexmoor_sdl::testComposing());
    }
    drawToBackBuffer();
    setClearColor(0, 0, 0);
    clearBackBuffer();
}

void Headless::TearDown() {
    shutdownPlatform();
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::uint32_t> Headless::backBuffer() const {
    std::vector<std::uint32_t> pixels(640 * 480);
    EXPECT_TRUE(vexmoor_sdl::testReadBackBuffer(pixels.data()));
    return pixels;
}
