// A platform that does nothing: every load succeeds with a fresh handle,
// every draw and sound is dropped, input is always released. Used to measure
// the game logic on its own.
#include "platform/platform.h"

namespace {
int nextHandle = 0;
}

void setWindowed(bool) {}
void setWindowTitle(const char*) {}
int initPlatform() { return 0; }
void setScreenMode(int, int, int, int) {}
void drawToBackBuffer() {}
void shutdownPlatform() {}
void setClearColor(int, int, int) {}
void setColorKey(int, int, int) {}
int loadSound(const char*, int) { return nextHandle++; }
int loadImage(const char*) { return nextHandle++; }
int loadImageGrid(const char*, int cellCount, int, int, int, int, int* handles) {
    for (int i = 0; i < cellCount; ++i) handles[i] = nextHandle++;
    return 0;
}
void showCursor(bool) {}
int pumpMessages() { return 0; }
void clearBackBuffer() {}
void presentFrame() {}
void pauseMs(int) {}
int keyDown(int) { return 0; }
int menuDirectionDown(int) { return 0; }
void mousePosition(int* x, int* y) {
    *x = 0;
    *y = 0;
}
int mouseButtons() { return 0; }
void drawImage(int, int, int, bool) {}
void drawImageScaled(int, int, double, double, int, bool, bool) {}
Colour rgbColor(int red, int green, int blue) {
    return (Colour(red & 255) << 16) | (Colour(green & 255) << 8) | Colour(blue & 255);
}
void drawText(int, int, const char*, Colour) {}
void drawTextFormat(int, int, Colour, const char*, ...) {}
void playSound(int) {}
void stopSound(int) {}
void pauseSounds(bool) {}
namespace {
bool muted = false;
}
void setSoundMuted(bool on) { muted = on; }
bool soundMuted() { return muted; }
int randomUpTo(int n) { return n / 2; }
