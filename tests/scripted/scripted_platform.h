// The platform for tests. Implements every operation of platform/platform.h
// against a script: the test sets input levels, random numbers and failures,
// and reads back an ordered log of everything the game asked for.
//
// One global world (the game calls free functions); reset() before each test.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace scripted {

enum class Op {
    SetWindowed,       // value = on
    SetWindowTitle,    // text
    InitPlatform,      // value = result
    SetScreenMode,     // args = width, height, depth, rate
    DrawToBackBuffer,
    ShutdownPlatform,
    SetClearColor,     // args = r, g, b
    SetColorKey,       // args = r, g, b
    LoadSound,         // text = path, value = voices, handle
    LoadImage,         // text = path, handle
    LoadImageGrid,     // text = path, args = count, columns, rows, value = result
                       // (cell size in cellW/cellH), handle = first cell
    ShowCursor,        // value = on
    PumpMessages,      // value = result
    ClearBackBuffer,
    PresentFrame,
    PauseMs,           // value = milliseconds
    DrawImage,         // x, y, handle, transparent
    DrawImageScaled,   // x, y, scale, angle, handle, transparent, mirrored
    DrawText,          // x, y, text, colour
    DrawTextFormat,    // x, y, text (already formatted), colour
    PlaySound,         // handle
    StopSound,         // handle
    PauseSounds,       // value = paused
    SetSoundMuted,     // value = muted
    RandomUpTo,        // value = n, args[0] = result
};

const char* opName(Op op);

struct Event {
    Op op{};
    int handle = -1;
    int x = 0;
    int y = 0;
    double scale = 0;
    double angle = 0;
    bool transparent = false;
    bool mirrored = false;
    int value = 0;
    int args[4] = {0, 0, 0, 0};
    int cellW = 0;
    int cellH = 0;
    Colour colour = 0;
    std::string text;

    bool isDraw() const {
        return op == Op::DrawImage || op == Op::DrawImageScaled || op == Op::DrawText ||
               op == Op::DrawTextFormat;
    }
};

// Input levels as the game reads them at the moment of a call.
struct InputLevels {
    std::array<bool, 256> keys{};
    // The arrow that a controller's stick holds as a menu direction alone
    // (menuDirectionDown), 0 for none; the arrow keys in `keys` hold both.
    int stickMenu = 0;
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    int mouseX = 0;
    int mouseY = 0;

    InputLevels& hold(int key) {
        keys[static_cast<unsigned>(key) & 255u] = true;
        return *this;
    }
    InputLevels& release(int key) {
        keys[static_cast<unsigned>(key) & 255u] = false;
        return *this;
    }
    InputLevels& at(int x, int y) {
        mouseX = x;
        mouseY = y;
        return *this;
    }
    InputLevels& left(bool held = true) {
        buttons = held ? (buttons | MOUSE_LEFT) : (buttons & ~MOUSE_LEFT);
        return *this;
    }
};

struct World {
    // --- the script -------------------------------------------------------
    int initResult = 0;
    // pumpMessages answers -1 from now on.
    bool windowClosed = false;
    // When > 0: the window counts as closed from that pumpMessages call on
    // (1 = the first call).
    long closeOnPump = 0;
    // Safety net against a runaway loop in a test: the window closes after
    // this many pumps and pumpLimitHit is set.
    long pumpLimit = 50'000'000;
    bool pumpLimitHit = false;
    // Loads of these files fail (matched against the whole path or its file
    // name after the last '/').
    std::set<std::string> failingFiles;

    // The levels every input call reads now.
    InputLevels input;
    // Applied one per pumpMessages call, before it returns (the levels of the
    // frame that starts). When empty, the levels stay as they are.
    std::deque<InputLevels> framesInput;
    // Applied one per pauseMs call, when the pause ends (what the game sees
    // after the pause).
    std::deque<InputLevels> afterPause;
    // Called by pumpMessages (with the 1-based pump count) and by pauseMs
    // (with the milliseconds), after the queues above.
    std::function<void(long pump)> onPump;
    std::function<void(int ms)> onPause;
    // Called after each presentFrame.
    std::function<void()> onPresent;

    // randomUpTo: randomFn if set, else the front of randoms, else
    // defaultRandom (clamped to 0..n).
    std::function<int(int n)> randomFn;
    std::deque<int> randoms;
    int defaultRandom = 0;

    // Turn off to run millions of frames without keeping a log.
    bool recording = true;

    // --- what happened ----------------------------------------------------
    // The sound's state as the game last set it.
    bool soundsPaused = false;
    bool muted = false;
    std::vector<Event> log;
    long pumps = 0;
    long presents = 0;
    long pauses = 0;
    long clears = 0;
    long initCalls = 0;
    long shutdownCalls = 0;
    long loads = 0;
    int nextHandle = 1000;
    // Name of each handle issued: the path, or "path#cell" for a grid cell.
    std::vector<std::pair<int, std::string>> handleNames;

    // --- queries ------------------------------------------------------------
    // Handle issued for a file ("back.png") or a grid cell ("number.png", 3);
    // -1 when none was issued.
    int handleOf(const std::string& file, int cell = -1) const;
    // Name that handle was issued for, or "" .
    std::string nameOf(int handle) const;
    // Index into log just past the end, to mark a point in time.
    std::size_t mark() const { return log.size(); }
    std::vector<Event> since(std::size_t from) const;
    std::vector<Event> ofOp(Op op, std::size_t from = 0) const;
    // Draws that the n-th presentFrame (1-based; 0 = the last one) showed:
    // the draws after the last clear or present before it.
    std::vector<Event> presentedPicture(long n = 0) const;
    // Draws since the last clear or present: what the back buffer holds now.
    std::vector<Event> backBuffer() const;
};

World& world();
// Back to a fresh world: no log, nothing held, loads succeed, init succeeds.
void reset();

// Counting helpers over a list of events.
int countDraws(const std::vector<Event>& events, int handle);
std::vector<Event> drawsOf(const std::vector<Event>& events, int handle);
std::vector<int> soundsStarted(const std::vector<Event>& events);
std::vector<std::string> texts(const std::vector<Event>& events);

}  // namespace scripted
