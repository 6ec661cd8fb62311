// Game controllers through the SDL platform, with SDL's virtual joystick
// attached in this process as a standard game controller: which keys its
// buttons and stick hold, dead zone, two pads at once, unplugging and
// plugging in. The dummy video driver's window never has the focus, so the
// pads' events are let through with SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS
// (the program itself leaves that hint alone: without the focus it waits).
#include <SDL2/SDL.h>

#include <set>
#include <string>
#include <vector>

#include "../e2e/test_pad.h"
#include "headless.h"
#include "platform/sdl/controller.h"

namespace {

constexpr int kGameKeys[] = {KEY_ESCAPE, KEY_RETURN, KEY_SPACE, KEY_UP,        KEY_LEFT,
                             KEY_RIGHT,  KEY_DOWN,   KEY_P,     KEY_M,         KEY_PAD_START,
                             KEY_PAD_BACK};

// A standard pad: SDL maps a virtual joystick of the game-controller type
// with the full set of buttons and axes by the buttons' own numbers.
class VirtualPad {
public:
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    void plugIn() {
        int index = attachTestPad();
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        id_ = SDL_JoystickInstanceID(joystick_);
    }
    void unplug() {
        if (!joystick_) return;
        int index = -1;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) index = i;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void stick(int x, int y) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

std::set<int> held() {
    std::set<int> keys;
    for (int key : kGameKeys) {
        if (keyDown(key)) keys.insert(key);
    }
    return keys;
}

std::string names(const std::set<int>& keys) {
    std::string out;
    for (int k : keys) out += std::to_string(k) + " ";
    return out;
}

class Controller : public Headless {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Headless::SetUp();
    }
    // One frame's head: device events taken (a new pad opens here).
    static void nextFrame() { ASSERT_EQ(pumpMessages(), 0); }
};

TEST_F(Controller, ButtonsHoldTheGameKeys) {
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    ASSERT_EQ(vexmoor_sdl::controllersOpen(), 1);
    struct Case {
        const char* name;
        SDL_GameControllerButton button;
        std::set<int> keys;
    };
    const std::vector<Case> cases = {
        {"A confirms as Space", SDL_CONTROLLER_BUTTON_A, {KEY_SPACE}},
        {"Start is Enter and the pad's Start", SDL_CONTROLLER_BUTTON_START, {KEY_RETURN, KEY_PAD_START}},
        {"Back is the pad's Back, never Escape", SDL_CONTROLLER_BUTTON_BACK, {KEY_PAD_BACK}},
        {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, {KEY_UP}},
        {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KEY_DOWN}},
        {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KEY_LEFT}},
        {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KEY_RIGHT}},
        {"B does nothing", SDL_CONTROLLER_BUTTON_B, {}},
        {"X does nothing", SDL_CONTROLLER_BUTTON_X, {}},
        {"Y does nothing", SDL_CONTROLLER_BUTTON_Y, {}},
        {"Guide does nothing", SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {"a shoulder does nothing", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.button(c.button, true);
        nextFrame();
        EXPECT_EQ(held(), c.keys) << names(held());
        pad.button(c.button, false);
        EXPECT_TRUE(held().empty()) << "a release seen by a read ends at once";
        nextFrame();
    }
}

TEST_F(Controller, TheStickPastARoundDeadZoneHoldsArrows) {
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    struct Case {
        const char* name;
        int x, y;
        std::set<int> keys;
    };
    const int q = 8192;  // a quarter of the range
    const std::vector<Case> cases = {
        {"centre", 0, 0, {}},
        {"within the dead zone right", q - 200, 0, {}},
        {"within the dead zone up-left", -5000, -5000, {}},
        {"just past it right", q + 300, 0, {KEY_RIGHT}},
        {"just past it diagonally: the zone is round, not square", 6000, 6000, {KEY_RIGHT, KEY_DOWN}},
        {"full left", -32768, 0, {KEY_LEFT}},
        {"full up", 0, -32768, {KEY_UP}},
        {"full down", 0, 32767, {KEY_DOWN}},
        {"up-right", 23000, -23000, {KEY_UP, KEY_RIGHT}},
        {"mostly right, a little down: right alone", 30000, 9000, {KEY_RIGHT}},
        {"mostly down, a little left: down alone", -9000, 30000, {KEY_DOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.stick(c.x, c.y);
        nextFrame();
        EXPECT_EQ(held(), c.keys) << names(held());
    }
    pad.stick(0, 0);
    nextFrame();
    EXPECT_TRUE(held().empty());
}

std::set<int> menuHeld() {
    std::set<int> keys;
    for (int key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
        if (menuDirectionDown(key)) keys.insert(key);
    }
    return keys;
}

// The stick read as a menu reads it (the rule's own table of cases is in
// tests/common/stick_cases.h): one direction, pressed past half the range,
// let go within a third, kept on past the diagonal; the D-pad as it is.
TEST_F(Controller, TheStickHoldsOneMenuDirectionWithHysteresis) {
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    struct Case {
        const char* name;
        int x, y;
        std::set<int> menu;
        std::set<int> steer;
    };
    const std::vector<Case> cases = {
        {"25 degrees off up: up alone (steering: up and right)", 13848, -29698, {KEY_UP}, {KEY_UP, KEY_RIGHT}},
        {"turned on past the diagonal: still up", 24000, -22000, {KEY_UP}, {KEY_UP, KEY_RIGHT}},
        {"more than 60 degrees off up: right", 29000, -15000, {KEY_RIGHT}, {KEY_UP, KEY_RIGHT}},
        {"back within a third: let go", 10000, 0, {}, {KEY_RIGHT}},
        {"at the dead zone's edge, 30%: no menu press", 0, 9830, {}, {KEY_DOWN}},
        {"just past half: down", 0, 17000, {KEY_DOWN}, {KEY_DOWN}},
        {"centre", 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.stick(c.x, c.y);
        nextFrame();
        EXPECT_EQ(menuHeld(), c.menu) << names(menuHeld());
        EXPECT_EQ(held(), c.steer) << names(held());
    }
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    nextFrame();
    EXPECT_EQ(menuHeld(), (std::set<int>{KEY_UP, KEY_LEFT})) << "the D-pad holds what it presses";
}

TEST_F(Controller, StickRuleOnItsOwn) {
    using vexmoor_sdl::stickBits;
    EXPECT_EQ(stickBits(0, 0), 0u);
    EXPECT_EQ(stickBits(8191, 0), 0u);
    EXPECT_NE(stickBits(8193, 0), 0u);
    EXPECT_EQ(stickBits(5790, 5790), 0u);  // |v| = 8188
    EXPECT_NE(stickBits(5800, 5800), 0u);  // |v| = 8202
    // The eight directions split the circle evenly: the same two arrows on
    // either side of a diagonal, one arrow near an axis.
    EXPECT_EQ(stickBits(20000, 20000), stickBits(20000, 9000) | stickBits(9000, 20000));
    EXPECT_EQ(stickBits(20000, 8000), stickBits(20000, 0));
}

TEST_F(Controller, TwoPadsCombineAndNeverFight) {
    VirtualPad first, second;
    first.plugIn();
    second.plugIn();
    nextFrame();
    ASSERT_EQ(vexmoor_sdl::controllersOpen(), 2);
    first.button(SDL_CONTROLLER_BUTTON_A, true);
    second.button(SDL_CONTROLLER_BUTTON_A, true);
    nextFrame();
    EXPECT_EQ(held(), std::set<int>{KEY_SPACE});
    first.button(SDL_CONTROLLER_BUTTON_A, false);
    nextFrame();
    EXPECT_EQ(held(), std::set<int>{KEY_SPACE}) << "the other pad still holds it";
    // One steers, the other confirms.
    first.stick(32767, 0);
    nextFrame();
    EXPECT_EQ(held(), (std::set<int>{KEY_SPACE, KEY_RIGHT}));
    second.button(SDL_CONTROLLER_BUTTON_A, false);
    first.stick(0, 0);
    nextFrame();
    EXPECT_TRUE(held().empty());
}

TEST_F(Controller, UnpluggedWhileHeldLetsGoOfEverything) {
    VirtualPad pad, other;
    pad.plugIn();
    other.plugIn();
    nextFrame();
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pad.stick(-32768, 0);
    other.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    nextFrame();
    EXPECT_EQ(held(), (std::set<int>{KEY_RETURN, KEY_PAD_START, KEY_LEFT, KEY_UP}));
    pad.unplug();
    EXPECT_EQ(held(), std::set<int>{KEY_UP}) << "the pad still plugged in holds on";
    nextFrame();
    EXPECT_EQ(vexmoor_sdl::controllersOpen(), 1);
    EXPECT_EQ(held(), std::set<int>{KEY_UP});
}

TEST_F(Controller, APadPluggedInDuringPlayWorksFromTheNextFrame) {
    for (int i = 0; i < 5; ++i) {
        nextFrame();
        clearBackBuffer();
        presentFrame();
    }
    EXPECT_EQ(vexmoor_sdl::controllersOpen(), 0);
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    EXPECT_EQ(vexmoor_sdl::controllersOpen(), 1);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(held(), std::set<int>{KEY_RIGHT});
    // Unplugged and plugged in again: a new pad, working as the first.
    pad.unplug();
    EXPECT_TRUE(held().empty());
    pad.plugIn();
    nextFrame();
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(held(), std::set<int>{KEY_SPACE});
}

TEST_F(Controller, ATapBetweenTwoFramesShowsForTheWholeNextFrame) {
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    EXPECT_TRUE(held().empty());
    // Pressed and let go between the game's reads (SDL saw both).
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    SDL_PumpEvents();
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    SDL_PumpEvents();
    nextFrame();
    EXPECT_EQ(held(), std::set<int>{KEY_SPACE});
    pauseMs(1);  // a pause after the read ends its showing
    EXPECT_TRUE(held().empty());
    nextFrame();
    EXPECT_TRUE(held().empty());
}

TEST_F(Controller, TheKeyboardAndAPadHoldTheSameKeyTogether) {
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    nextFrame();
    EXPECT_EQ(held(), std::set<int>{KEY_DOWN});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_DOWN;
    SDL_PushEvent(&key);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    nextFrame();
    EXPECT_EQ(held(), std::set<int>{KEY_DOWN}) << "the key still holds it";
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    EXPECT_TRUE(held().empty());
}

// A pad connected before the program starts comes as one plugged in later.
TEST_F(Controller, APadConnectedAtStartUpIsOpened) {
    shutdownPlatform();  // SDL_Quit: the hints are gone with it
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    VirtualPad pad;
    pad.plugIn();
    ASSERT_EQ(initPlatform(), 0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the platform holds its own
    nextFrame();
    EXPECT_EQ(vexmoor_sdl::controllersOpen(), 1);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(held(), std::set<int>{KEY_PAD_BACK});
}

// Without the hint, SDL drops a pad's events while no window of the process
// has the keyboard focus (as here): the case the tests above leave out.
TEST_F(Controller, WithoutTheFocusAndTheHintAPadIsNotHeard) {
    shutdownPlatform();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    ASSERT_EQ(initPlatform(), 0);
    VirtualPad pad;
    pad.plugIn();
    nextFrame();
    EXPECT_EQ(vexmoor_sdl::controllersOpen(), 1);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    nextFrame();
    EXPECT_TRUE(held().empty());
}

}  // namespace
