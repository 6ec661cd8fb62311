// The game's keys as the backends hold them, written once for all of them:
// each key's level combined over its sources (the keyboard, the controllers,
// a backend's own controls), then one press latch (press_latch.h) per key;
// game controllers as buttons and a left stick, turned into those keys; the
// stick's rules for steering and for menus. No platform code here: the SDL
// backend and the browser's (compiled with emscripten) both build it.
#pragma once

#include "platform/common/press_latch.h"

namespace vexmoor_keys {

// --- the sticks ----------------------------------------------------------------
// Positions are scaled to -1..1 on each axis, x to the right, y downwards.

// Arrow bits, for the stick rules and a pad's buttons alike.
enum Arrow : unsigned {
    kArrowUp = 1u << 0,
    kArrowDown = 1u << 1,
    kArrowLeft = 1u << 2,
    kArrowRight = 1u << 3,
};

// Steering: past a round dead zone of a quarter of the range, eight
// directions of 45 degrees each (an arrow holds within 67.5 degrees of its
// axis, so the diagonals hold two).
unsigned steerArrows(double x, double y);

// A menu reads one direction at most, with hysteresis so that a stick
// resting near a threshold or near a diagonal does not press and release
// again and again.
constexpr double kMenuPress = 0.5;        // a direction presses past half the range
constexpr double kMenuRelease = 1.0 / 3;  // and lets go back within a third
constexpr double kMenuKeepDegrees = 60;   // held on while within 60 degrees of its axis

struct MenuStick {
    unsigned arrow = 0;  // the direction held, or 0
};
// The direction the stick holds for a menu now, given where it was.
unsigned menuArrow(MenuStick& stick, double x, double y);

// --- a controller ----------------------------------------------------------------
// A pad's buttons as the game uses them (the arrows are its D-pad).
enum PadButton : unsigned {
    kPadA = 1u << 4,      // the bottom face button: KEY_SPACE
    kPadStart = 1u << 5,  // KEY_RETURN and KEY_PAD_START
    kPadBack = 1u << 6,   // KEY_PAD_BACK (Select, View)
};

struct Pad {
    bool connected = false;
    unsigned buttons = 0;  // Arrow (D-pad) and PadButton bits
    double stickX = 0, stickY = 0;
    MenuStick menu;
    unsigned steer = 0;      // steerArrows of the stick
    unsigned menuStick = 0;  // menuArrow of the stick
};

// The stick moved to (x, y): its arrows for steering and for menus.
void moveStick(Pad& pad, double x, double y);
// Gone (unplugged, or forgotten with the focus): holds nothing.
void dropPad(Pad& pad);

// --- the keys, combined over their sources ------------------------------------------
enum Source : unsigned {
    kKeyboard = 1u << 0,
    kPagePad = 1u << 1,     // the browser page's direction pad
    kControllers = 1u << 2, // every controller, combined
};

// The game's key codes (platform.h), and the menu directions under codes of
// their own.
constexpr int kMenuCode = 0x100;  // kMenuCode | KEY_UP and so on
constexpr int kKeyCount = 15;

struct KeyLevels {
    unsigned sources[kKeyCount] = {};
    PressLatch latches[kKeyCount];
    unsigned padLevels = 0;  // what the controllers hold (pad bits, menu arrows << 8)
};

// The key's index, or -1 for a code the game does not use.
int keyIndex(int keyCode);

// A source holds the key (the arrow keys and the page's pad hold the menu
// direction of their arrow too) or lets go of it. The key's latch is pressed
// when its first source holds it and released when its last lets go.
void holdKey(KeyLevels& keys, int keyCode, Source source, bool down);
// The controllers' state now: every connected pad's buttons and sticks,
// combined. True when it pressed a key that no controller held before (the
// player is on a controller).
bool settlePads(KeyLevels& keys, const Pad* pads, int count);
// The key's level through its latch (press_latch.h).
bool readKey(KeyLevels& keys, int keyCode);
// Which sources hold the key now.
unsigned keySources(const KeyLevels& keys, int keyCode);

void keysNewFrame(KeyLevels& keys);
void keysEndPause(KeyLevels& keys);
// Focus lost: nothing stays held and nothing is owed.
void forgetKeys(KeyLevels& keys);

}  // namespace vexmoor_keys
