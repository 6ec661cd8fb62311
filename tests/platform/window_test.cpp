// The platform in a real X window (needs DISPLAY; tools/test.sh starts a
// private Xvfb): caption and size, X input reaching keyDown and the mouse,
// presses shorter than a frame, scaling in a bigger window, fullscreen keys,
// focus and closing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "headless.h"
#include "platform/sdl/testing/sdl_testing.h"
#include "x11_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

class XWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
        // One window test at a time per display: a second window would take
        // the pointer and the keyboard focus (ctest runs tests in parallel).
        std::string lock = "/tmp/vexmoor-window-tests" + std::string(std::getenv("DISPLAY")) + ".lock";
        lock_ = open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
        // A pumpMessages that blocks for good (the window never active again)
        // ends the test rather than hanging the test run.
        signal(SIGALRM, [](int) {
            const char message[] = "window test stuck for 60 s (pumpMessages blocked?)\n";
            ssize_t ignored = write(2, message, sizeof message - 1);
            (void)ignored;
            _exit(1);
        });
        alarm(60);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setWindowed(true);
        setWindowTitle("Vexmoor");
        ASSERT_EQ(initPlatform(), 0);
        started_ = true;
        drawToBackBuffer();
        window_ = x11::platformWindow();
        ASSERT_NE(window_, 0ul);
        id_ = std::to_string(window_);
        // Let the window appear, then put the pointer in it: without a window
        // manager the keyboard follows the pointer.
        waitFor([] { return true; }, 300);
        xdo("mousemove --window " + id_ + " 320 240");
        ASSERT_TRUE(waitFor([] { int x, y; mousePosition(&x, &y); return x == 320 && y == 240; }));
    }
    void TearDown() override {
        if (started_) shutdownPlatform();
        if (lock_ >= 0) close(lock_);
        alarm(0);
    }
    static void xdo(const std::string& args) { shell("xdotool " + args + " 2>&1"); }
    // Pumps messages until `done` holds or `ms` pass.
    static bool waitFor(const std::function<bool()>& done, int ms = 2000) {
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            pumpMessages();
            if (done()) return true;
            pauseMs(10);
        }
        return done();
    }
    // A frame with a 2x2 red block at the back buffer's top-left corner and
    // a blue pixel at its bottom-right corner.
    void presentMarkers() {
        static int red = -1, blue = -1;
        std::string dir = "/tmp/vexmoor-window-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0755);
        testpng::write(dir + "/red.png", 2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}, false);
        testpng::write(dir + "/blue.png", 1, 1, {0xFF0000FFu}, false);
        red = loadImage((dir + "/red.png").c_str());
        blue = loadImage((dir + "/blue.png").c_str());
        shell("rm -rf " + dir);
        clearBackBuffer();
        drawImage(0, 0, red, true);
        drawImage(639, 479, blue, true);
        presentFrame();
    }

    int lock_ = -1;
    bool started_ = false;
    unsigned long window_ = 0;
    std::string id_;
};

TEST_F(XWindow, OpensAt640x480WithItsCaption) {
    std::string found = shell("xdotool search --name '^Vexmoor$'");
    EXPECT_NE(found.find(id_), std::string::npos) << found;
    std::string geometry = shell("xdotool getwindowgeometry " + id_);
    EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
    presentMarkers();
    EXPECT_EQ(x11::pixel(window_, 0, 0), 0xFF0000ul);
    EXPECT_EQ(x11::pixel(window_, 1, 1), 0xFF0000ul);
    EXPECT_EQ(x11::pixel(window_, 2, 2), 0ul);
    EXPECT_EQ(x11::pixel(window_, 639, 479), 0x0000FFul);
}

struct KeyCase {
    const char* xName;
    int code;
};

TEST_F(XWindow, XKeyEventsReachKeyDownForTheGameKeys) {
    const KeyCase keys[] = {{"Escape", KEY_ESCAPE}, {"Return", KEY_RETURN}, {"space", KEY_SPACE},
                            {"Up", KEY_UP},         {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},
                            {"Down", KEY_DOWN},     {"p", KEY_P},           {"m", KEY_M}};
    for (const KeyCase& key : keys) {
        xdo(std::string("keydown ") + key.xName);
        EXPECT_TRUE(waitFor([&] { return keyDown(key.code) == 1; })) << key.xName;
        for (const KeyCase& other : keys) {
            if (other.code != key.code) {
                EXPECT_EQ(keyDown(other.code), 0) << key.xName << " held";
            }
        }
        xdo(std::string("keyup ") + key.xName);
        EXPECT_TRUE(waitFor([&] { return keyDown(key.code) == 0; })) << key.xName;
    }
    xdo("keydown a");
    waitFor([] { return false; }, 100);
    for (const KeyCase& key : keys) EXPECT_EQ(keyDown(key.code), 0);
    EXPECT_EQ(keyDown(0x1E), 0) << "codes the game does not use read 0";
    EXPECT_EQ(keyDown(KEY_PAD_START), 0) << "no key is a controller's Start";
    EXPECT_EQ(keyDown(KEY_PAD_BACK), 0);
    xdo("keyup a");
}

TEST_F(XWindow, KeyReleasedDuringAPauseReadsReleasedAfterIt) {
    xdo("keydown Right");
    ASSERT_TRUE(waitFor([] { return keyDown(KEY_RIGHT) == 1; }));
    std::thread release([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); xdo("keyup Right"); });
    pauseMs(300);
    release.join();
    EXPECT_EQ(keyDown(KEY_RIGHT), 0);
}

// Presses far shorter than a frame, made by one xdotool run (press and
// release about a millisecond apart), reach the game as held for exactly one
// frame: every read until the next pumpMessages or the end of a pause, then
// released.
struct TapCase {
    const char* name;
    const char* xdotool;
    std::function<int()> read;
    int expected;  // what the reads of the frame after the tap give
};

TEST_F(XWindow, TapsShorterThanAFrameReadAsHeldForTheNextFrameOnly) {
    const TapCase taps[] = {
        {"Enter", "keydown Return keyup Return", [] { return keyDown(KEY_RETURN); }, 1},
        {"Right", "keydown Right keyup Right", [] { return keyDown(KEY_RIGHT); }, 1},
        {"left button", "mousedown 1 mouseup 1", [] { return mouseButtons(); }, MOUSE_LEFT},
        {"right button", "mousedown 3 mouseup 3", [] { return mouseButtons(); }, MOUSE_RIGHT},
        // Alt+Enter's Enter is the window's, however short.
        {"Alt+Enter", "keydown Alt_L keydown Return keyup Return keyup Alt_L",
         [] { return keyDown(KEY_RETURN); }, 0},
    };
    for (const TapCase& tap : taps) {
        for (bool readDuringTheTap : {false, true}) {
            SCOPED_TRACE(std::string(tap.name) + (readDuringTheTap ? ", read while it came and went" : ""));
            pumpMessages();
            ASSERT_EQ(tap.read(), 0);
            xdo(tap.xdotool);
            // Let the X server deliver both events before anything reads.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            if (readDuringTheTap) {
                EXPECT_EQ(tap.read(), 0) << "the frame of the tap changed its mind";
            }
            pumpMessages();
            for (int read = 0; read < 3; ++read) EXPECT_EQ(tap.read(), tap.expected) << "read " << read;
            // A pause ends it: the screen that took the tap may pause as it
            // hands over, and the next screen must not take it again.
            pauseMs(20);
            EXPECT_EQ(tap.read(), 0) << "still held after a pause in the same frame";
            pumpMessages();
            EXPECT_EQ(tap.read(), 0) << "still held a frame later";
        }
    }
    // Each of several taps in a row counts once.
    int framesHeld = 0;
    for (int i = 0; i < 4; ++i) {
        xdo("keydown space keyup space");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        for (int frame = 0; frame < 2; ++frame) {
            pumpMessages();
            framesHeld += keyDown(KEY_SPACE);
        }
    }
    EXPECT_EQ(framesHeld, 4);
}

TEST_F(XWindow, HeldKeysAndButtonsReadAsTheirLevelAndReleaseAtOnce) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "Left key" : "middle button");
        auto read = [key] { return key ? keyDown(KEY_LEFT) : mouseButtons(); };
        int held = key ? 1 : MOUSE_MIDDLE;
        xdo(key ? "keydown Left" : "mousedown 2");
        ASSERT_TRUE(waitFor([&] { return read() == held; }));
        for (int frame = 0; frame < 3; ++frame) {
            pumpMessages();
            EXPECT_EQ(read(), held);
        }
        xdo(key ? "keyup Left" : "mouseup 2");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(read(), 0) << "released within the frame, seen by the read after it";
        pumpMessages();
        EXPECT_EQ(read(), 0);
    }
}

TEST_F(XWindow, MouseReportsBackBufferPositionAndButtons) {
    xdo("mousemove --window " + id_ + " 100 50");
    EXPECT_TRUE(waitFor([] { int x, y; mousePosition(&x, &y); return x == 100 && y == 50; }));
    xdo("mousedown 1");
    EXPECT_TRUE(waitFor([] { return mouseButtons() == MOUSE_LEFT; }));
    xdo("mouseup 1");
    xdo("mousedown 3");
    EXPECT_TRUE(waitFor([] { return mouseButtons() == MOUSE_RIGHT; }));
    xdo("mouseup 3");
    EXPECT_TRUE(waitFor([] { return mouseButtons() == 0; }));
}

TEST_F(XWindow, BiggerWindowFillsItsHeightAndMapsTheMouse) {
    // Between whole sizes: the picture is 933x700 from x = 33, about 1.46
    // window pixels a game pixel (whole sizes are checked headless).
    // Moved to the corner: the pixels are read from the 1024x768 screen.
    xdo("windowmove --sync " + id_ + " 0 0");
    xdo("windowsize " + id_ + " 1000 700");
    ASSERT_TRUE(waitFor([] { int w, h; SDL_GetWindowSize(vexmoor_sdl::testWindow(), &w, &h); return w == 1000 && h == 700; }));
    presentMarkers();
    EXPECT_EQ(x11::pixel(window_, 32, 0), 0ul);
    EXPECT_EQ(x11::pixel(window_, 33, 0), 0xFF0000ul);
    EXPECT_EQ(x11::pixel(window_, 34, 1), 0xFF0000ul);
    EXPECT_EQ(x11::pixel(window_, 37, 4), 0ul);
    EXPECT_EQ(x11::pixel(window_, 33 + 932, 699), 0x0000FFul);
    EXPECT_EQ(x11::pixel(window_, 33 + 933, 699), 0ul);
    xdo("mousemove --window " + id_ + " 500 350");
    EXPECT_TRUE(waitFor([] { int x, y; mousePosition(&x, &y); return x == 320 && y == 240; }));
    xdo("mousemove --window " + id_ + " 10 10");
    EXPECT_TRUE(waitFor([] { int x, y; mousePosition(&x, &y); return x == -16 && y == 6; }));
}

TEST_F(XWindow, CannotBeMadeSmallerThan640x480) {
    xdo("windowsize " + id_ + " 300 200");
    waitFor([] { return false; }, 300);
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(vexmoor_sdl::testWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    std::string hints = shell("xprop -id " + id_ + " WM_NORMAL_HINTS 2>/dev/null");
    if (!hints.empty()) {
        EXPECT_NE(hints.find("minimum size: 640 by 480"), std::string::npos) << hints;
    }
}

TEST_F(XWindow, AltEnterAndF11ToggleFullscreenAndTheGameDoesNotSeeThatEnter) {
    auto fullscreen = [] { return (SDL_GetWindowFlags(vexmoor_sdl::testWindow()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(fullscreen());
    xdo("keydown Alt_L");
    xdo("keydown Return");
    EXPECT_TRUE(waitFor(fullscreen));
    EXPECT_EQ(keyDown(KEY_RETURN), 0);
    xdo("keyup Alt_L");
    waitFor([] { return false; }, 100);
    EXPECT_EQ(keyDown(KEY_RETURN), 0) << "still the window's Enter after Alt is let go";
    xdo("keyup Return");
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(fullscreen()) << "one toggle per press";
    xdo("key F11");
    EXPECT_TRUE(waitFor([&] { return !fullscreen(); }));
    xdo("keydown Return");
    EXPECT_TRUE(waitFor([] { return keyDown(KEY_RETURN) == 1; })) << "a plain Enter is the game's";
    xdo("keyup Return");
}

TEST_F(XWindow, ClosingMakesPumpMessagesReturnMinusOneFromThenOn) {
    EXPECT_EQ(pumpMessages(), 0);
    ASSERT_TRUE(x11::requestClose(window_));
    EXPECT_TRUE(waitFor([] { return pumpMessages() == -1; }));
    EXPECT_EQ(pumpMessages(), -1);
}

TEST_F(XWindow, PauseRunsToItsEndWhenTheWindowIsClosedDuringIt) {
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        x11::requestClose(window_);
    });
    auto start = Clock::now();
    pauseMs(400);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    closer.join();
    EXPECT_GE(took, 400);
    EXPECT_LT(took, 600);
    EXPECT_EQ(pumpMessages(), -1);
}

TEST_F(XWindow, InactiveWindowHoldsPumpMessagesAndPausesSound) {
    int sound = loadSound(testData("tone_44k.mp3").c_str(), 1);
    ASSERT_NE(sound, -1);
    x11::giveFocus(window_);
    ASSERT_TRUE(waitFor([] { return (SDL_GetWindowFlags(vexmoor_sdl::testWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
    unsigned long other = x11::openOtherWindow();
    x11::giveFocus(other);
    std::atomic<bool> soundPausedMeanwhile{false};
    std::thread back([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        soundPausedMeanwhile = vexmoor_sdl::testSoundOutputPaused();
        x11::giveFocus(window_);
    });
    auto start = Clock::now();
    int result = pumpMessages();
    while (result == 0 && Clock::now() - start < std::chrono::milliseconds(400)) result = pumpMessages();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    back.join();
    x11::closeOtherWindow(other);
    EXPECT_EQ(result, 0);
    EXPECT_GE(took, 600) << "pumpMessages returned while another window had the focus";
    EXPECT_TRUE(soundPausedMeanwhile);
}

// The game's pause holds the sound; leaving the window and coming back
// meanwhile must not let it go.
TEST_F(XWindow, SoundHeldByThePauseStaysHeldWhenTheWindowComesBack) {
    if (!vexmoor_sdl::testSoundAvailable()) GTEST_SKIP() << "no audio device";
    x11::giveFocus(window_);
    ASSERT_TRUE(waitFor([] { return (SDL_GetWindowFlags(vexmoor_sdl::testWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
    pauseSounds(true);
    unsigned long other = x11::openOtherWindow();
    x11::giveFocus(other);
    std::thread back([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x11::giveFocus(window_);
    });
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(600)) ASSERT_EQ(pumpMessages(), 0);
    back.join();
    x11::closeOtherWindow(other);
    EXPECT_TRUE(vexmoor_sdl::testSoundOutputPaused());
    pauseSounds(false);
    EXPECT_FALSE(vexmoor_sdl::testSoundOutputPaused());
}

TEST(NoDisplay, InitPlatformFailsWithOneLineSayingWhy) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    int result = 0;
    std::string err = stderrOf([&] { result = initPlatform(); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    EXPECT_EQ(pumpMessages(), -1);
}

}  // namespace
