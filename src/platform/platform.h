// The only door between the game and the machine. Game code includes this
// header and nothing of SDL; the implementation is chosen at link time
// (src/platform/sdl for the real program, src/platform/null for benchmarks,
// tests/scripted for the tests).
//
// Coordinates are pixels of the 640x480 back buffer, x right, y down.
// Handles are ints issued by the loaders; -1 means "failed", and every
// operation given -1 or a handle it never issued does nothing.
#pragma once

#include <cstdint>

using Colour = std::uint32_t;

// --- before initPlatform ---------------------------------------------------

// Run in a window rather than full screen.
void setWindowed(bool on);
// Caption of the window; takes effect when initPlatform opens it.
void setWindowTitle(const char* text);

// --- start and stop ----------------------------------------------------------

// Opens the 640x480 window and starts graphics, sound and input.
// 0 on success; -1 (with one line on stderr saying why) when the game
// cannot run, e.g. there is no display.
int initPlatform();
// Requests a mode; the back buffer and client area stay 640x480 whatever it
// returns, and the game ignores the result.
void setScreenMode(int width, int height, int colourDepth, int refreshRate);
// All drawing goes to the off-screen back buffer shown by presentFrame.
void drawToBackBuffer();
// Closes the window and releases everything loaded.
void shutdownPlatform();

// --- loading (start-up only) -----------------------------------------------

// Colour that clearBackBuffer fills with.
void setClearColor(int red, int green, int blue);
// Transparent colour of images without alpha loaded from now on; an image
// keeps the key that was set when it was loaded.
void setColorKey(int red, int green, int blue);
// Loads an MP3 with `voices` voices (at most 10 honoured). Handle or -1;
// a failed load prints one warning line naming the file.
int loadSound(const char* path, int voices);
// Loads a PNG, keeping its alpha channel if it has one. Handle or -1.
int loadImage(const char* path);
// Loads a PNG and cuts cell i at ((i % columns) * cellWidth,
// (i / columns) * cellHeight); writes the handle of cell i to handles[i].
// Cells that do not fit inside the picture get -1. 0, or -1 on failure
// (then every handle is -1).
int loadImageGrid(const char* path, int cellCount, int columns, int rows,
                  int cellWidth, int cellHeight, int* handles);

// --- the frame ---------------------------------------------------------------

// Keeps the mouse cursor visible over the window.
void showCursor(bool on);
// Handles pending window messages. 0 to go on; -1 once the window has been
// closed. While the window is not active (another window has the focus, or
// it is minimised) it does not return until it is active again or closed;
// the sound pauses meanwhile and resumes where it was.
int pumpMessages();
// Fills the whole back buffer with the clear colour.
void clearBackBuffer();
// Shows the back buffer and holds the loop to 60 frames per second. After a
// long stall it does not run catch-up frames. The back buffer's content
// afterwards is unspecified.
void presentFrame();
// Blocks for `milliseconds`. Window messages are still handled; the window
// keeps showing the last presented frame; a close is reported by the next
// pumpMessages.
void pauseMs(int milliseconds);

// --- input (levels, read at the moment of the call) --------------------------
// A press that came and went with no read seeing it (shorter than a frame)
// reads as held for the whole of the next frame, from one pumpMessages to the
// next or to the end of a pauseMs, then as released; for a mouse button, mousePosition meanwhile gives
// the point where it was pressed. Such a press ends only once some read saw
// it: a pauseMs ends the showing of a press already read, not of one no read
// has seen yet.
//
// Game controllers press the same levels as the keys: any number of them,
// plugged in or out at any time, their buttons combined (a level is held
// while any controller holds it). The D-pad and the left stick (past a round
// dead zone of a quarter of its range) hold the arrow keys; the bottom face
// button (A) holds KEY_SPACE; Start holds both KEY_RETURN and KEY_PAD_START;
// Back (Select, View) holds KEY_PAD_BACK. A controller unplugged lets go of
// everything it held.
//
// A level is held while any source holds it (the keyboard, any controller,
// a backend's own controls such as the browser page's direction pad); the
// short-press rule above applies to that combined level. When the game loses
// the focus nothing stays held and nothing is owed: a press made before the
// focus went, and released unseen, never shows.

// DirectInput key codes that the game uses.
enum KeyCode : int {
    KEY_ESCAPE = 0x01,
    KEY_RETURN = 0x1C,
    KEY_SPACE = 0x39,
    KEY_UP = 0xC8,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_DOWN = 0xD0,
    KEY_P = 0x19,
    KEY_M = 0x32,
    // A game controller's Start and Back buttons; no key has these codes.
    KEY_PAD_START = 0xF0,
    KEY_PAD_BACK = 0xF1,
};
// 1 if the key with that DirectInput code is held now, else 0.
int keyDown(int keyCode);
// The arrows as a menu reads them: 1 while the direction (KEY_UP, KEY_DOWN,
// KEY_LEFT or KEY_RIGHT) is held, else 0; 0 for any other code. The arrow
// keys and a controller's D-pad hold it as they hold keyDown's arrows. A
// controller's left stick holds one menu direction at most, the one nearest
// the stick: it presses once the stick is past half its range, lets go once
// it is back within a third, and changes direction only once the stick is
// more than 60 degrees off the direction held (so it never flips to and fro
// near a diagonal). keyDown's arrows are for steering: there the stick holds
// eight directions past a round dead zone of a quarter of its range. Same
// short-press rule as keyDown.
int menuDirectionDown(int keyCode);
// Cursor position in back-buffer pixels from the client area's top-left.
// Not clamped: may be negative or beyond 639/479.
void mousePosition(int* x, int* y);
enum MouseButton : int { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4 };
// Bit set of the buttons held now: bit 0 left, bit 1 right, bit 2 middle.
int mouseButtons();

// --- drawing -----------------------------------------------------------------

// Draws the image unscaled with its top-left corner at (x, y).
void drawImage(int x, int y, int handle, bool transparent);
// Draws the image centred at (x, y), each source pixel a sharp block of
// scale x scale pixels, rotated by angle (radians) and mirrored left-right
// if asked. Clipped at the back buffer's edges. With transparent on, keyed
// pixels (images without alpha) or the alpha channel are respected.
void drawImageScaled(int x, int y, double scale, double angle, int handle,
                     bool transparent, bool mirrored);
// A colour value for drawText and drawTextFormat.
Colour rgbColor(int red, int green, int blue);
// Draws UTF-8 text in the 16-pixel default font (kana and full-width
// punctuation included), top-left at (x, y).
void drawText(int x, int y, const char* text, Colour colour);
// printf-style formatting, then drawText.
void drawTextFormat(int x, int y, Colour colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// --- sound -------------------------------------------------------------------

// Starts the sound once from its beginning on its next voice in turn,
// restarting that voice if it still sounds. Never loops; returns at once.
void playSound(int handle);
// Stops every voice of the sound.
void stopSound(int handle);
// Holds every voice where it is (true) and lets them go on from there
// (false), as while the window is inactive; a voice started meanwhile starts
// sounding when they go on. Leaving and regaining the window while held
// leaves them held.
void pauseSounds(bool paused);
// Silences music and effects at once (true) or brings them back (false).
// Voices run on unheard meanwhile, so what comes back is where each would
// be now. Off at start-up and never saved. A backend may offer the player a
// control of its own for the same state (the browser page's sound button).
void setSoundMuted(bool muted);
bool soundMuted();

// --- random ------------------------------------------------------------------

// Uniform whole number from 0 to n inclusive; seeded from the clock at
// start-up.
int randomUpTo(int n);
