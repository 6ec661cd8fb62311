#include "headless.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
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

void Headless::SetUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/vexmoor-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setWindowed(true);
    setWindowTitle("Vexmoor");
    ASSERT_EQ(initPlatform(), 0);
    drawToBackBuffer();
    setClearColor(0, 0, 0);
    clearBackBuffer();
}

void Headless::TearDown() {
    shutdownPlatform();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::uint32_t> Headless::backBuffer() const {
    std::vector<std::uint32_t> pixels(640 * 480);
    EXPECT_TRUE(vexmoor_sdl::testReadBackBuffer(pixels.data()));
    return pixels;
}
