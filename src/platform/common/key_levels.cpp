/*
 * Turns key events and controller states into one held-or-not level per key code. Both routes,
 * holdKey for single events and settlePads for the merged pads, end in setSources, which keeps a
 * mask of sources per key and tells the key's latch only when that mask becomes empty or stops
 * being so. Stick positions pass through moveStick first, whose stored arrow bits settlePads then
 * reads. Reads go through the latches, which rely on keysNewFrame being called between frames.
 */
#include "platform/common/key_levels.h"

#include <cmath>

#include "platform/platform.h"

namespace vexmoor_keys {
namespace {

constexpr int kCodes[kKeyCount] = {
    KEY_ESCAPE, KEY_RETURN,    KEY_SPACE,    KEY_UP,
    KEY_LEFT,   KEY_RIGHT,     KEY_DOWN,     KEY_P,
    KEY_M,      KEY_PAD_START, KEY_PAD_BACK, kMenuCode | KEY_UP,
    kMenuCode | KEY_DOWN, kMenuCode | KEY_LEFT, kMenuCode | KEY_RIGHT,
};

// What the controllers hold: pad bits for the keys, menu arrows shifted up.
constexpr int kMenuShift = 8;
struct PadLevel {
    int keyCode;
    unsigned bits;
};
// Every code here must also be in kCodes, since settlePads uses its index unchecked, and may have
// one row only, or two rows would overwrite each other's kControllers bit.
constexpr PadLevel kPadLevels[] = {
    {KEY_UP, kArrowUp},
    {KEY_DOWN, kArrowDown},
    {KEY_LEFT, kArrowLeft},
    {KEY_RIGHT, kArrowRight},
    {KEY_SPACE, kPadA},
    {KEY_RETURN, kPadStart},
    {KEY_PAD_START, kPadStart},
    {KEY_PAD_BACK, kPadBack},
    {kMenuCode | KEY_UP, kArrowUp << kMenuShift},
    {kMenuCode | KEY_DOWN, kArrowDown << kMenuShift},
    {kMenuCode | KEY_LEFT, kArrowLeft << kMenuShift},
    {kMenuCode | KEY_RIGHT, kArrowRight << kMenuShift},
};

constexpr unsigned kArrows = kArrowUp | kArrowDown | kArrowLeft | kArrowRight;

bool isArrow(int keyCode) {
    return keyCode == KEY_UP || keyCode == KEY_DOWN || keyCode == KEY_LEFT || keyCode == KEY_RIGHT;
}

// How far the stick goes along the arrow's direction.
double along(unsigned arrow, double x, double y) {
    switch (arrow) {
        case kArrowUp: return -y;
        case kArrowDown: return y;
        case kArrowLeft: return -x;
        default: return x;
    }
}

void setSources(KeyLevels& keys, int i, unsigned now) {
    const unsigned before = keys.sources[i];
    keys.sources[i] = now;
    if (before == 0 && now != 0) latchPress(keys.latches[i]);
    if (before != 0 && now == 0) latchRelease(keys.latches[i]);
}

}  // namespace

unsigned steerArrows(double x, double y) {
    const double squared = x * x + y * y;
    if (squared <= 0.25 * 0.25) return 0;
    // At (0.3, 0.1) reach is about 0.12, so only right holds; at (0.3, 0.2) it is about 0.14, so
    // right and down both do.
    const double reach = 0.38268343236 * std::sqrt(squared);  // cos 67.5 degrees
    unsigned bits = 0;
    if (x > reach) bits |= kArrowRight;
    if (x < -reach) bits |= kArrowLeft;
    if (y > reach) bits |= kArrowDown;
    if (y < -reach) bits |= kArrowUp;
    return bits;
}

unsigned menuArrow(MenuStick& stick, double x, double y) {
    const double reach = std::sqrt(x * x + y * y);
    if (stick.arrow != 0) {
        const double keep = std::cos(kMenuKeepDegrees * 3.14159265358979323846 / 180);
        // Compares the cosine of the angle without dividing by reach. With right held, (0.3, 0.5)
        // keeps it, as 0.3 >= 0.5 * 0.583, though a fresh press there would give down.
        if (reach >= kMenuRelease && along(stick.arrow, x, y) >= keep * reach) return stick.arrow;
        stick.arrow = 0;
    }
    // A stick that has just lost its direction can take a new one in the same call, but only past
    // the higher press threshold.
    if (reach <= kMenuPress) return 0;
    if (std::fabs(x) > std::fabs(y)) {
        stick.arrow = x > 0 ? kArrowRight : kArrowLeft;
    } else {
        stick.arrow = y > 0 ? kArrowDown : kArrowUp;
    }
    return stick.arrow;
}

void moveStick(Pad& pad, double x, double y) {
    pad.stickX = x;
    pad.stickY = y;
    pad.steer = steerArrows(x, y);
    pad.menuStick = menuArrow(pad.menu, x, y);
}

void dropPad(Pad& pad) { pad = Pad{}; }

int keyIndex(int keyCode) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kCodes[i] == keyCode) return i;
    }
    return -1;
}

void holdKey(KeyLevels& keys, int keyCode, Source source, bool down) {
    const int i = keyIndex(keyCode);
    if (i < 0) return;
    setSources(keys, i, down ? keys.sources[i] | source : keys.sources[i] & ~source);
    // Recurses once at most, as the menu codes are not arrows themselves.
    if (isArrow(keyCode)) holdKey(keys, kMenuCode | keyCode, source, down);
}

bool settlePads(KeyLevels& keys, const Pad* pads, int count) {
    unsigned now = 0;
    for (int p = 0; p < count; ++p) {
        const Pad& pad = pads[p];
        if (!pad.connected) continue;
        now |= pad.buttons | pad.steer;
        // The mask keeps the other buttons out of the shifted menu bits.
        now |= ((pad.buttons & kArrows) | pad.menuStick) << kMenuShift;
    }
    const unsigned changed = now ^ keys.padLevels;
    keys.padLevels = now;
    bool pressed = false;
    for (const PadLevel& level : kPadLevels) {
        if (!(changed & level.bits)) continue;
        const int i = keyIndex(level.keyCode);
        const bool down = (now & level.bits) != 0;
        pressed = pressed || down;
        setSources(keys, i, down ? keys.sources[i] | kControllers : keys.sources[i] & ~kControllers);
    }
    return pressed;
}

bool readKey(KeyLevels& keys, int keyCode) {
    const int i = keyIndex(keyCode);
    return i >= 0 && latchRead(keys.latches[i]);
}

unsigned keySources(const KeyLevels& keys, int keyCode) {
    const int i = keyIndex(keyCode);
    return i >= 0 ? keys.sources[i] : 0;
}

void keysNewFrame(KeyLevels& keys) {
    for (PressLatch& latch : keys.latches) latchNewFrame(latch);
}

void keysEndPause(KeyLevels& keys) {
    for (PressLatch& latch : keys.latches) latchEndPause(latch);
}

// Zeroes padLevels too, so a button still set in a connected Pad counts as newly pressed at the
// next settlePads.
void forgetKeys(KeyLevels& keys) { keys = KeyLevels{}; }

}  // namespace vexmoor_keys
