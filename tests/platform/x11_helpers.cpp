/*
 * Talks to the X server through a connection of its own, opened on first use and then kept, apart
 * from the one SDL holds. The window functions pass plain window ids around, so a test can take
 * one from platformWindow() and hand it to the others. Without a display they return early, with
 * 0, false or ~0ul where they return a value. Requests end in a flush or sync, because Xlib
 * otherwise buffers them on the client side.
 */
#include "x11_helpers.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "platform/sdl/testing/sdl_testing.h"

namespace x11 {
namespace {
// Xlib's default handler ends the process on a protocol error; returning from this one lets the
// test carry on.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Display* display() {
    static Display* d = [] {
        XSetErrorHandler(ignoreErrors);  // a failed request shows up as a failed check
        return XOpenDisplay(nullptr);
    }();
    return d;
}
}  // namespace

unsigned long platformWindow() {
    SDL_SysWMinfo info;
    // SDL reads the version out of the struct to decide what it may fill in, so it has to be set
    // before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(vexmoor_sdl::testWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

bool requestClose(unsigned long window) {
    Display* d = display();
    if (!d) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XFlush(d);
    return sent;
}

unsigned long openOtherWindow() {
    Display* d = display();
    if (!d) return 0;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 700, 0, 100, 100, 0, 0, 0);
    XMapWindow(d, w);
    // Waits until the server has processed the creation, so the id is known there before another
    // connection uses it.
    XSync(d, False);
    return w;
}

void closeOtherWindow(unsigned long window) {
    if (!display()) return;
    XDestroyWindow(display(), window);
    XSync(display(), False);
}

void giveFocus(unsigned long window) {
    if (!display()) return;
    XSetInputFocus(display(), window, RevertToPointerRoot, CurrentTime);
    XSync(display(), False);
}

unsigned long pixel(unsigned long window, int x, int y) {
    Display* d = display();
    // The mask applied to real pixels below keeps them at 0xFFFFFF or less, so ~0ul can't be
    // mistaken for a colour.
    if (!d) return ~0ul;
    // Read from the screen at the window's place, as the player would see it.
    Window root = DefaultRootWindow(d), child = 0;
    int rootX = 0, rootY = 0;
    if (!XTranslateCoordinates(d, window, root, x, y, &rootX, &rootY, &child)) return ~0ul;
    XImage* image = XGetImage(d, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return p;
}

}  // namespace x11

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // A line longer than 255 characters arrives in several pieces, which the appending joins
        // again.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}
