// A bare SDL2 program to measure the platform against: the same 640x480
// window and software renderer, the same representative frame (three
// full-screen 128x96 layers at scale 5, 20 sprites of 8x8 at scale 4, 12
// digits of 8x16 at scale 3), drawn with plain SDL calls, paced by absolute
// deadlines. Usage: platform_bare <asset dir> <seconds>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// Loads five pictures as textures, then draws, waits and presents in one loop until a quit event
// or the frame target ends it. The three functions declared here come from platform_measure.cpp,
// which stores one timestamp per shown frame; the length of that list ends the loop, and its
// contents feed the closing report.
void benchFrameShown();
std::size_t benchFramesShown();
void benchReport(const char* name, const char* renderer);

namespace {
SDL_Texture* load(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // Creating the texture turns pixels of this key colour into alpha 0, and blending then leaves
    // them undrawn.
    SDL_SetColorKey(argb, SDL_TRUE, SDL_MapRGB(argb->format, 240, 240, 240));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
    SDL_FreeSurface(argb);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void sleepUntil(std::int64_t ns) {
    timespec ts{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    // The deadline is absolute, so a wait cut short by a signal resumes with the same ts and ends
    // no later; a past deadline returns at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}
std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "file";
    double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Vexmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* layers[3] = {load(renderer, dir + "/back.png"), load(renderer, dir + "/title_back.png"),
                              load(renderer, dir + "/tutorial.png")};
    SDL_Texture* rocks = load(renderer, dir + "/inseki.png");
    SDL_Texture* digits = load(renderer, dir + "/number.png");

    const std::int64_t start = nowNs();
    std::int64_t frame = 0;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) running = running && event.type != SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (SDL_Texture* layer : layers) SDL_RenderCopy(renderer, layer, nullptr, nullptr);
        for (int i = 0; i < 20; ++i) {
            SDL_Rect src{(i % 5) * 8, 0, 8, 8};
            // Subtracting 16, half of 32, centres the rock: at frame 0, i = 10 gives centre y =
            // 100 + 370 % 300 = 170, so top 154.
            SDL_Rect dst{30 + i * 29 - 16, 100 + (i * 37 + int(frame)) % 300 - 16, 32, 32};
            SDL_RenderCopy(renderer, rocks, &src, &dst);
        }
        for (int i = 0; i < 12; ++i) {
            SDL_Rect src{(i % 10) * 8, 0, 8, 16};
            // Centred on y = 20 with height 48, the digits start at -4 and lose their top four
            // rows to clipping.
            SDL_Rect dst{400 + i * 20 - 12, 20 - 24, 24, 48};
            SDL_RenderCopy(renderer, digits, &src, &dst);
        }
        // Runs the queued drawing before the wait, so that its cost does not delay the present
        // after the deadline.
        SDL_RenderFlush(renderer);
        // Counted from start, and multiplied before dividing, so rounding never adds up: frame 0
        // is due at 16,666,666 ns, frame 2 at exactly 50,000,000.
        sleepUntil(start + (frame + 1) * 1'000'000'000 / 60);
        SDL_RenderPresent(renderer);
        ++frame;
        benchFrameShown();
        if (benchFramesShown() >= std::size_t(seconds * 60)) running = false;
    }
    benchReport("bare", "software");
    SDL_Quit();
    return 0;
}
