/*
 * Stands in for the platform layer with no window, sound or real time: operations append an Event
 * to the log in one global World, and input, random numbers and failures come from values a test
 * has put there. Calls from the game go through the free functions at the end, which update
 * counters, apply queued input and run the test's hooks. Tests then look back through the log with
 * the World queries and the event filters. Handles are plain numbers issued by the loads, and
 * their names are kept so that a test can find them by file.
 */
#include "scripted_platform.h"

#include <cstdarg>
#include <cstdio>

namespace scripted {

namespace {

World theWorld;

// With recording off just the log stands still; counters, queues, hooks and handle numbers go on
// working, which suits long runs that don't need the events.
void record(Event e) {
    if (theWorld.recording) theWorld.log.push_back(std::move(e));
}

Event make(Op op) {
    Event e;
    e.op = op;
    return e;
}

// A test may list a failing file by its full path or by its bare name: listing "rock.png" also
// fails "images/rock.png". A null path counts as a failure and must be caught before the string is
// built from it.
bool fails(const char* path) {
    if (path == nullptr) return true;
    std::string p(path);
    if (theWorld.failingFiles.count(p)) return true;
    auto slash = p.rfind('/');
    return slash != std::string::npos && theWorld.failingFiles.count(p.substr(slash + 1)) > 0;
}

// Numbers are handed out in load order and not reused until reset(), so the same sequence of loads
// gives the same handles. Loading one file twice gives two handles with the same name.
int issue(const std::string& name) {
    int h = theWorld.nextHandle++;
    theWorld.handleNames.emplace_back(h, name);
    return h;
}

std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

World& world() { return theWorld; }

// Assigns in place, so references from world() stay valid while the log, queues, hooks and
// counters return to their defaults. Handles issued earlier no longer have names afterwards.
void reset() { theWorld = World{}; }

// Leaving out a default label lets compilers warn when an Op has no name here; the "?" covers
// values outside the enum.
const char* opName(Op op) {
    switch (op) {
        case Op::SetWindowed: return "setWindowed";
        case Op::SetWindowTitle: return "setWindowTitle";
        case Op::InitPlatform: return "initPlatform";
        case Op::SetScreenMode: return "setScreenMode";
        case Op::DrawToBackBuffer: return "drawToBackBuffer";
        case Op::ShutdownPlatform: return "shutdownPlatform";
        case Op::SetClearColor: return "setClearColor";
        case Op::SetColorKey: return "setColorKey";
        case Op::LoadSound: return "loadSound";
        case Op::LoadImage: return "loadImage";
        case Op::LoadImageGrid: return "loadImageGrid";
        case Op::ShowCursor: return "showCursor";
        case Op::PumpMessages: return "pumpMessages";
        case Op::ClearBackBuffer: return "clearBackBuffer";
        case Op::PresentFrame: return "presentFrame";
        case Op::PauseMs: return "pauseMs";
        case Op::DrawImage: return "drawImage";
        case Op::DrawImageScaled: return "drawImageScaled";
        case Op::DrawText: return "drawText";
        case Op::DrawTextFormat: return "drawTextFormat";
        case Op::PlaySound: return "playSound";
        case Op::StopSound: return "stopSound";
        case Op::PauseSounds: return "pauseSounds";
        case Op::SetSoundMuted: return "setSoundMuted";
        case Op::RandomUpTo: return "randomUpTo";
    }
    return "?";
}

// Grid cells are stored as "path#index", so cell 3 of "images/rock.png" is found as either
// "images/rock.png#3" or "rock.png#3". Asking for a grid file without a cell finds nothing, since
// the bare path is not registered for it. The earliest load wins when names repeat, and -1 means
// no match, which includes loads that failed.
int World::handleOf(const std::string& file, int cell) const {
    std::string key = cell < 0 ? file : file + "#" + std::to_string(cell);
    for (const auto& [h, name] : handleNames) {
        if (name == key || fileName(name) == key) return h;
    }
    return -1;
}

std::string World::nameOf(int handle) const {
    for (const auto& [h, name] : handleNames) {
        if (h == handle) return fileName(name);
    }
    return "";
}

// A mark at or past the end yields an empty list, which also keeps the iterator arithmetic within
// the log.
std::vector<Event> World::since(std::size_t from) const {
    if (from >= log.size()) return {};
    return std::vector<Event>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
}

std::vector<Event> World::ofOp(Op op, std::size_t from) const {
    std::vector<Event> out;
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].op == op) out.push_back(log[i]);
    }
    return out;
}

// Presents are counted from 1, and n of 0 or less picks the latest. With a log of clear, draw,
// draw, present, the present is at index 3, the walk back stops at index 1, and the two draws are
// returned. The walk also stops at an earlier present, so a second present with no drawing in
// between gives an empty picture.
std::vector<Event> World::presentedPicture(long n) const {
    // Find the index of the wanted present.
    long seen = 0;
    long total = 0;
    for (const auto& e : log) total += e.op == Op::PresentFrame;
    long want = n <= 0 ? total : n;
    std::size_t at = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        // The count goes up just for presents, because the left side is tested first. If there are
        // none, want is 0 and seen never equals it, so at keeps its end value and the result is
        // empty.
        if (log[i].op == Op::PresentFrame && ++seen == want) {
            at = i;
            break;
        }
    }
    if (at == log.size()) return {};
    std::size_t start = at;
    while (start > 0 && log[start - 1].op != Op::ClearBackBuffer &&
           log[start - 1].op != Op::PresentFrame) {
        --start;
    }
    std::vector<Event> out;
    for (std::size_t i = start; i < at; ++i) {
        if (log[i].isDraw()) out.push_back(log[i]);
    }
    return out;
}

// Walks back from the end of the log as presentedPicture() does from a present, giving what has
// been drawn but not yet shown. Right after a clear or a present it is empty.
std::vector<Event> World::backBuffer() const {
    std::size_t start = log.size();
    while (start > 0 && log[start - 1].op != Op::ClearBackBuffer &&
           log[start - 1].op != Op::PresentFrame) {
        --start;
    }
    std::vector<Event> out;
    for (std::size_t i = start; i < log.size(); ++i) {
        if (log[i].isDraw()) out.push_back(log[i]);
    }
    return out;
}

// Each comparison adds 0 or 1. Passing a handle of -1 counts draws made with a failed load.
int countDraws(const std::vector<Event>& events, int handle) {
    int n = 0;
    for (const auto& e : events) n += e.isDraw() && e.handle == handle;
    return n;
}

std::vector<Event> drawsOf(const std::vector<Event>& events, int handle) {
    std::vector<Event> out;
    for (const auto& e : events) {
        if (e.isDraw() && e.handle == handle) out.push_back(e);
    }
    return out;
}

std::vector<int> soundsStarted(const std::vector<Event>& events) {
    std::vector<int> out;
    for (const auto& e : events) {
        if (e.op == Op::PlaySound) out.push_back(e.handle);
    }
    return out;
}

// Both text operations store the finished string in text, so their results appear together in
// drawing order.
std::vector<std::string> texts(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.op == Op::DrawText || e.op == Op::DrawTextFormat) out.push_back(e.text);
    }
    return out;
}

}  // namespace scripted

using scripted::Event;
using scripted::Op;
using scripted::theWorld;

// --- the platform operations ---------------------------------------------------

void setWindowed(bool on) {
    Event e = scripted::make(Op::SetWindowed);
    e.value = on;
    scripted::record(e);
}

void setWindowTitle(const char* text) {
    Event e = scripted::make(Op::SetWindowTitle);
    e.text = text ? text : "";
    scripted::record(e);
}

int initPlatform() {
    ++theWorld.initCalls;
    Event e = scripted::make(Op::InitPlatform);
    e.value = theWorld.initResult;
    scripted::record(e);
    // Start-up failure is simulated by setting initResult beforehand; the same value is logged and
    // returned.
    return theWorld.initResult;
}

void setScreenMode(int width, int height, int colourDepth, int refreshRate) {
    Event e = scripted::make(Op::SetScreenMode);
    e.args[0] = width;
    e.args[1] = height;
    e.args[2] = colourDepth;
    e.args[3] = refreshRate;
    scripted::record(e);
}

void drawToBackBuffer() { scripted::record(scripted::make(Op::DrawToBackBuffer)); }

void shutdownPlatform() {
    ++theWorld.shutdownCalls;
    scripted::record(scripted::make(Op::ShutdownPlatform));
}

void setClearColor(int red, int green, int blue) {
    Event e = scripted::make(Op::SetClearColor);
    e.args[0] = red;
    e.args[1] = green;
    e.args[2] = blue;
    scripted::record(e);
}

void setColorKey(int red, int green, int blue) {
    Event e = scripted::make(Op::SetColorKey);
    e.args[0] = red;
    e.args[1] = green;
    e.args[2] = blue;
    scripted::record(e);
}

int loadSound(const char* path, int voices) {
    ++theWorld.loads;
    Event e = scripted::make(Op::LoadSound);
    e.text = path ? path : "";
    e.value = voices;
    // A failed load uses up no handle number, but it is still counted and logged, with handle -1.
    e.handle = scripted::fails(path) ? -1 : scripted::issue(e.text);
    scripted::record(e);
    return e.handle;
}

int loadImage(const char* path) {
    ++theWorld.loads;
    Event e = scripted::make(Op::LoadImage);
    e.text = path ? path : "";
    e.handle = scripted::fails(path) ? -1 : scripted::issue(e.text);
    scripted::record(e);
    return e.handle;
}

// The caller's array must have room for cellCount ints, and all of them are written. If the next
// handle is 10, four cells get 10 to 13 under the names "#0" to "#3"; on failure all four get -1.
// The return value is just 0 or -1, so the handles have to be read from the array.
int loadImageGrid(const char* path, int cellCount, int columns, int rows, int cellWidth,
                  int cellHeight, int* handles) {
    ++theWorld.loads;
    Event e = scripted::make(Op::LoadImageGrid);
    e.text = path ? path : "";
    e.args[0] = cellCount;
    e.args[1] = columns;
    e.args[2] = rows;
    e.cellW = cellWidth;
    e.cellH = cellHeight;
    bool failed = scripted::fails(path);
    for (int i = 0; i < cellCount; ++i) {
        handles[i] = failed ? -1 : scripted::issue(e.text + "#" + std::to_string(i));
    }
    e.value = failed ? -1 : 0;
    // With no cells the array has not been written, so it is not read either.
    e.handle = cellCount > 0 ? handles[0] : -1;
    scripted::record(e);
    return e.value;
}

void showCursor(bool on) {
    Event e = scripted::make(Op::ShowCursor);
    e.value = on;
    scripted::record(e);
}

// The order matters: queued input is applied first, so the onPump hook can see or override it, and
// the closing rules come last, so the hook can still change them for this pump. When the queue is
// empty the previous levels stay in force.
int pumpMessages() {
    long n = ++theWorld.pumps;
    if (!theWorld.framesInput.empty()) {
        theWorld.input = theWorld.framesInput.front();
        theWorld.framesInput.pop_front();
    }
    if (theWorld.onPump) theWorld.onPump(n);
    // With closeOnPump at 3, pumps 1 and 2 return 0 and the third returns -1. Nothing here reopens
    // the window, so later pumps return -1 too.
    if (theWorld.closeOnPump > 0 && n >= theWorld.closeOnPump) theWorld.windowClosed = true;
    // Ends a loop that would otherwise run forever waiting for a scripted close; the flag lets a
    // test tell this from an intended one.
    if (n >= theWorld.pumpLimit) {
        theWorld.pumpLimitHit = true;
        theWorld.windowClosed = true;
    }
    Event e = scripted::make(Op::PumpMessages);
    e.value = theWorld.windowClosed ? -1 : 0;
    scripted::record(e);
    return e.value;
}

void clearBackBuffer() {
    ++theWorld.clears;
    scripted::record(scripted::make(Op::ClearBackBuffer));
}

void presentFrame() {
    ++theWorld.presents;
    // Logged before the hook runs, so that presentedPicture(0) called from onPresent gives the
    // frame just shown.
    scripted::record(scripted::make(Op::PresentFrame));
    if (theWorld.onPresent) theWorld.onPresent();
}

// Returns at once without waiting. One queued set of levels is used up per pause, and the hook
// runs after it, so it sees the new input.
void pauseMs(int milliseconds) {
    ++theWorld.pauses;
    Event e = scripted::make(Op::PauseMs);
    e.value = milliseconds;
    scripted::record(e);
    if (!theWorld.afterPause.empty()) {
        theWorld.input = theWorld.afterPause.front();
        theWorld.afterPause.pop_front();
    }
    if (theWorld.onPause) theWorld.onPause(milliseconds);
}

int keyDown(int keyCode) {
    // Codes outside 0 to 255 read as not pressed, which also guards the index below.
    if (keyCode < 0 || keyCode > 255) return 0;
    return theWorld.input.keys[static_cast<unsigned>(keyCode)] ? 1 : 0;
}

int menuDirectionDown(int keyCode) {
    const bool arrow = keyCode == KEY_UP || keyCode == KEY_DOWN || keyCode == KEY_LEFT ||
                       keyCode == KEY_RIGHT;
    // Other keys give 0 here even while held; for an arrow, either the key or the stick is enough.
    if (!arrow) return 0;
    return keyDown(keyCode) || theWorld.input.stickMenu == keyCode ? 1 : 0;
}

void mousePosition(int* x, int* y) {
    *x = theWorld.input.mouseX;
    *y = theWorld.input.mouseY;
}

int mouseButtons() { return theWorld.input.buttons; }

void drawImage(int x, int y, int handle, bool transparent) {
    // record() would drop the event anyway; leaving early saves building it when recording is off.
    if (!theWorld.recording) return;
    Event e = scripted::make(Op::DrawImage);
    e.x = x;
    e.y = y;
    e.handle = handle;
    e.transparent = transparent;
    scripted::record(e);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent,
                     bool mirrored) {
    if (!theWorld.recording) return;
    Event e = scripted::make(Op::DrawImageScaled);
    e.x = x;
    e.y = y;
    e.scale = scale;
    e.angle = angle;
    e.handle = handle;
    e.transparent = transparent;
    e.mirrored = mirrored;
    scripted::record(e);
}

Colour rgbColor(int red, int green, int blue) {
    // Packs the channels as 0xRRGGBB, so (255, 128, 0) becomes 0xFF8000. Each channel keeps just
    // its low eight bits, so 256 wraps to 0 instead of spilling into its neighbour.
    return (Colour(red & 255) << 16) | (Colour(green & 255) << 8) | Colour(blue & 255);
}

void drawText(int x, int y, const char* text, Colour colour) {
    Event e = scripted::make(Op::DrawText);
    e.x = x;
    e.y = y;
    e.text = text ? text : "";
    e.colour = colour;
    scripted::record(e);
}

void drawTextFormat(int x, int y, Colour colour, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Formatting happens here so that tests compare the finished text; anything beyond 1023
    // characters is cut off.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Event e = scripted::make(Op::DrawTextFormat);
    e.x = x;
    e.y = y;
    e.text = buffer;
    e.colour = colour;
    scripted::record(e);
}

void playSound(int handle) {
    Event e = scripted::make(Op::PlaySound);
    // The handle is logged unchecked, so playing a sound that failed to load shows up as -1.
    e.handle = handle;
    scripted::record(e);
}

void stopSound(int handle) {
    Event e = scripted::make(Op::StopSound);
    e.handle = handle;
    scripted::record(e);
}

void pauseSounds(bool paused) {
    // The flag is kept apart from the log, so it stays current with recording off.
    theWorld.soundsPaused = paused;
    Event e = scripted::make(Op::PauseSounds);
    e.value = paused;
    scripted::record(e);
}

void setSoundMuted(bool muted) {
    theWorld.muted = muted;
    Event e = scripted::make(Op::SetSoundMuted);
    e.value = muted;
    scripted::record(e);
}

bool soundMuted() { return theWorld.muted; }

// A randomFn takes precedence over the queue, and the queue over defaultRandom. Just the default
// is fitted to 0..n: with a default of 5 and n of 3 the result is 3. Values from the function or
// the queue are returned as they are, so the test has to keep them in range.
int randomUpTo(int n) {
    int r;
    if (theWorld.randomFn) {
        r = theWorld.randomFn(n);
    } else if (!theWorld.randoms.empty()) {
        r = theWorld.randoms.front();
        theWorld.randoms.pop_front();
    } else {
        r = theWorld.defaultRandom;
        if (r > n) r = n;
        if (r < 0) r = 0;
    }
    Event e = scripted::make(Op::RandomUpTo);
    e.value = n;
    // The event holds the requested bound in value and the number handed back in args[0].
    e.args[0] = r;
    scripted::record(e);
    return r;
}
