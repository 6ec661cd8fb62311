// Plain X11 requests for the window tests, kept apart from platform.h
// (Xlib's KeyCode typedef clashes with the platform's key-code enum).
#pragma once

#include <string>

namespace x11 {

// The X window behind the platform's SDL window.
unsigned long platformWindow();
// Asks the window to close the way a window manager's close button does.
bool requestClose(unsigned long window);
// A second top-level window on the same display, to take the focus away.
unsigned long openOtherWindow();
void closeOtherWindow(unsigned long window);
void giveFocus(unsigned long window);
// Colour (0xRRGGBB) of a pixel of the window as the X server shows it.
unsigned long pixel(unsigned long window, int x, int y);

}  // namespace x11

// Runs a shell command and returns its standard output.
std::string shell(const std::string& command);
