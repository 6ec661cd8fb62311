// The same representative frame as platform_bare, drawn through the
// platform operations after the start-up the game makes (all 9 sounds and
// 29 pictures loaded). Usage: platform_frame <asset dir> <seconds> [music]
// With "music", the stage music plays meanwhile (its decoding and mixing is
// then part of the CPU per frame, when there is an audio device).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/testing/sdl_testing.h"

// Starts the platform, loads the full set of sounds and pictures, then repeats one frame until
// pumpMessages returns nonzero or the frame target is reached. Each presented frame is recorded
// through benchFrameShown in platform_measure.cpp, as in platform_bare, so the two reports can be
// compared. Most of what is loaded is never drawn; it is there for its share of start-up time and
// memory.
void benchFrameShown();
std::size_t benchFramesShown();
void benchReport(const char* name, const char* renderer);

namespace {
// Set first thing in main; the three helpers below put it before each file name.
std::string dir;
int sound(const char* name) { return loadSound((dir + "/" + name).c_str(), 3); }
int image(const char* name) { return loadImage((dir + "/" + name).c_str()); }
void grid(const char* name, int n, int cols, int rows, int w, int h, int* out) {
    loadImageGrid((dir + "/" + name).c_str(), n, cols, rows, w, h, out);
}
}  // namespace

int main(int argc, char** argv) {
    dir = argc > 1 ? argv[1] : "file";
    double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    setWindowed(true);
    setWindowTitle("Vexmoor");
    if (initPlatform() != 0) return -1;
    setScreenMode(640, 480, 24, 60);
    drawToBackBuffer();
    setClearColor(0, 0, 0);
    int sounds[9];
    int s = 0;
    for (const char* name : {"title.mp3", "subBGM.mp3", "ending.mp3", "mainBGM.mp3", "stage clear.mp3",
                             "gameover.mp3", "コイン.mp3", "岩.mp3", "選択音.mp3"})
        sounds[s++] = sound(name);
    setColorKey(240, 240, 240);
    // Each array must hold the count passed to grid as n, which can be less than cols * rows:
    // coin_item.png is a 2x2 grid of which 3 cells are asked for.
    int coinItem[3], coinIcon[2], clock[2], rocket[8], rocks[5], digits[10];
    grid("coin_item.png", 3, 2, 2, 8, 8, coinItem);
    grid("coin_icon.png", 2, 2, 1, 16, 16, coinIcon);
    grid("clock_icon1.png", 2, 2, 1, 16, 16, clock);
    grid("big_rocket.png", 8, 8, 1, 20, 20, rocket);
    grid("inseki.png", 5, 5, 1, 8, 8, rocks);
    grid("number.png", 10, 10, 1, 8, 16, digits);
    // The loop below does not check bounds, so this size must match its list of names.
    int singles[23];
    int n = 0;
    for (const char* name : {"back.png", "score_bar.png", "title_back.png", "title_1.png", "title_2.png",
                             "title_3.png", "title_4.png", "stage.png", "combo.png", "nomal.png", "next.png",
                             "rate.png", "game_clear.png", "Failed....png", "tutorial.png", "sousa.png",
                             "success.png", "stage_start.png", "retry.png", "Quit.png", "Buy.png",
                             "length_bar.png", "srocket.png"})
        singles[n++] = image(name);
    showCursor(true);
    // Indices follow the order of the names above: back.png, title_back.png and tutorial.png, the
    // layers platform_bare draws.
    const int layers[3] = {singles[0], singles[2], singles[14]};

    // sounds[3] is mainBGM.mp3. As the third argument, "music" needs the directory and seconds
    // given too.
    if (argc > 3 && std::string(argv[3]) == "music") playSound(sounds[3]);
    long frame = 0;
    // No deadline is kept here, unlike in platform_bare; any pacing happens inside the platform
    // calls.
    while (pumpMessages() == 0) {
        clearBackBuffer();
        for (int layer : layers) drawImageScaled(320, 240, 5.0, 0.0, layer, true, false);
        // Positions are the centres from which platform_bare subtracts half the drawn size.
        for (int i = 0; i < 20; ++i)
            drawImageScaled(30 + i * 29, 100 + int((i * 37 + frame) % 300), 4.0, 0.0, rocks[i % 5], true, false);
        for (int i = 0; i < 12; ++i) drawImageScaled(400 + i * 20, 20, 3.0, 0.0, digits[i % 10], true, false);
        presentFrame();
        ++frame;
        benchFrameShown();
        if (benchFramesShown() >= std::size_t(seconds * 60)) break;
    }
    // Reported before shutdown, so the CPU time of tearing down is not charged to the frames.
    benchReport("platform", vexmoor_sdl::testSoftwareRenderer() ? "software" : "accelerated");
    shutdownPlatform();
    return 0;
}
