// Start and stop, the frame (present, pacing, inactive page) and pauses.
// The pacing itself is in the JavaScript half, which knows the display's
// frames: the loop suspends in presentFrame until the next 1/60-s deadline.
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {

namespace {
Video state;
bool announced = false;
}  // namespace

Video& video() { return state; }

void warn(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    char full[530];
    std::snprintf(full, sizeof full, "vexmoor: %s", line);
    vexmoor_js_warn(full);
}

}  // namespace vexmoor_web

using namespace vexmoor_web;

void setWindowed(bool) {
    // The page decides: the picture fills the browser's window, and the
    // player toggles full screen with Alt+Enter or the button.
}

void setWindowTitle(const char* text) { vexmoor_js_set_title(text ? text : ""); }

int initPlatform() {
    if (state.started) return 0;
    if (vexmoor_js_start() != 0) return -1;
    for (Pixel& p : state.back) p = kOpaque;
    state.clear = kOpaque;
    state.started = true;
    announced = false;
    seedRandom();
    return 0;
}

void setScreenMode(int, int, int, int) {
    // The back buffer is 640x480 whatever is asked; the page scales it.
}

void drawToBackBuffer() {}

void shutdownPlatform() {
    if (!state.started) return;
    stopSoundSystem();
    releaseImages();
    forgetInput();
    vexmoor_js_stop();
    state.started = false;
}

void showCursor(bool on) {
    if (state.started) vexmoor_js_show_cursor(on ? 1 : 0);
}

int pumpMessages() {
    if (!state.started) return -1;
    if (!announced) {
        vexmoor_js_log("vexmoor: running");
        announced = true;
    }
    if (vexmoor_js_inactive()) {
        vexmoor_js_wait_active();
    }
    startInputFrame();
    return 0;
}

void presentFrame() {
    if (state.started) vexmoor_js_present(state.back);
}

void pauseMs(int milliseconds) {
    if (!state.started) return;
    vexmoor_js_sleep(milliseconds > 0 ? milliseconds : 0);
    endPauseInput();
}
