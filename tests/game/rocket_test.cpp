// The rocket: velocity from the arrow keys, the cell drawn, the move, the
// bounds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "scripted/scenario.h"

using scripted::Event;

namespace {

// Checks how the rocket answers the arrow keys, frame by frame. Tests enter a stage, hold keys,
// run frames and compare the position and velocity in the state with the sprite found in the last
// picture. Within a frame the keys set velocity and cell, the sprite is drawn at the old position,
// and only then does the rocket move and get held inside its bounds, so picture and state differ
// by one step.
struct RocketTest : ::testing::Test {
    Scenario s;
    RocketTest() { s.platform().defaultRandom = 320; }  // objects pass far below

    // The rocket sprite of the last presented frame.
    Event rocketDrawn() {
        // Gathers every match instead of stopping at the first, so that a rocket drawn twice fails
        // as well as one not drawn.
        std::vector<Event> drawn;
        for (const Event& e : s.lastPicture()) {
            for (int h : s.assets().bigRocket) {
                if (e.handle == h) drawn.push_back(e);
            }
        }
        EXPECT_EQ(drawn.size(), 1u);
        // The check above does not stop the test, so an empty list must still give back a valid
        // Event.
        return drawn.empty() ? Event{} : drawn[0];
    }
    // Gives -1 when no cell has the handle, so a wrong sprite shows up as a failed comparison.
    int cellOf(const Event& e) {
        for (int c = 0; c < 8; ++c) {
            if (s.assets().bigRocket[c] == e.handle) return c;
        }
        return -1;
    }
};

TEST_F(RocketTest, KeysChooseVelocityAndCellFirstMatchWins) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int stage;
        float vx, vy;
        int cell;
    };
    // Speed along an axis is the stage number plus 4: 5 in stage 1, 9 in stage 5. Cells go
    // counterclockwise in eighths of a turn from 0 at right, through 2 at up and 4 at left, to 7
    // at right and down; y grows downward, so up is negative.
    const std::vector<Case> cases = {
        {"no key: still, facing right", {}, 1, 0, 0, 0},
        {"right", {KEY_RIGHT}, 1, 5, 0, 0},
        {"right in stage 5", {KEY_RIGHT}, 5, 9, 0, 0},
        {"left", {KEY_LEFT}, 1, -5, 0, 4},
        {"up", {KEY_UP}, 1, 0, -5, 2},
        {"down", {KEY_DOWN}, 3, 0, 7, 6},
        {"left and up", {KEY_LEFT, KEY_UP}, 1, -5, -5, 3},
        {"right and up: diagonal not scaled down", {KEY_RIGHT, KEY_UP}, 1, 5, -5, 1},
        {"left and down", {KEY_LEFT, KEY_DOWN}, 2, -6, 6, 5},
        {"right and down", {KEY_RIGHT, KEY_DOWN}, 4, 8, 8, 7},
        {"left beats right", {KEY_LEFT, KEY_RIGHT}, 1, -5, 0, 4},
        {"up beats down", {KEY_UP, KEY_DOWN}, 1, 0, -5, 2},
        {"all four: up and left", {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}, 1, -5, -5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left over from the previous case would win or add a direction, since left beats
        // right and up beats down.
        s.releaseAll();
        s.enterStage(c.stage, 600);
        // Far enough from the bounds that a step of at most 9 is never cut short.
        s.state().playerX = 300;
        s.state().playerY = 200;
        for (int k : c.keys) s.holdKey(k);
        s.frame();
        EXPECT_EQ(s.state().playerVX, c.vx);
        EXPECT_EQ(s.state().playerVY, c.vy);
        EXPECT_EQ(s.state().playerX, 300 + c.vx);
        EXPECT_EQ(s.state().playerY, 200 + c.vy);
        // Drawn where the frame found it, before the move.
        Event e = rocketDrawn();
        EXPECT_EQ(cellOf(e), c.cell);
        EXPECT_EQ(e.x, 300);
        EXPECT_EQ(e.y, 200);
        EXPECT_EQ(e.scale, 2);
        EXPECT_EQ(e.angle, 0);
        EXPECT_TRUE(e.transparent);
    }
}

TEST_F(RocketTest, VelocityIsSetAfreshEachFrame) {
    s.enterStage(1, 600);
    // Three frames of 5 take x from 30 to 45, and the key is up again for the next frame, which
    // must not coast.
    s.holdKey(KEY_RIGHT).forFrames(3);
    EXPECT_EQ(s.state().playerX, 30 + 3 * 5);
    s.frame();
    EXPECT_EQ(s.state().playerVX, 0);
    EXPECT_EQ(s.state().playerX, 45);  // no key: stays
}

TEST_F(RocketTest, FirstFrameOfAStageDrawsTheRocketAtThirtyHundred) {
    s.enterStage(2, 600);
    s.holdKey(KEY_DOWN);
    s.frame();
    Event e = rocketDrawn();
    EXPECT_EQ(e.x, 30);
    EXPECT_EQ(e.y, 100);
    // The cell already shows this frame's key although the position is still the starting one.
    EXPECT_EQ(cellOf(e), 6);
}

TEST_F(RocketTest, PositionIsTruncatedWhenDrawn) {
    // No key is held, so the fractions reach the drawing unchanged: 99.9 becomes 99, where
    // rounding would give 100.
    s.enterStage(1, 600);
    s.state().playerX = 99.9f;
    s.state().playerY = 200.5f;
    s.frame();
    Event e = rocketDrawn();
    EXPECT_EQ(e.x, 99);
    EXPECT_EQ(e.y, 200);
}

TEST_F(RocketTest, HeldInsideItsRectangle) {
    struct Case {
        const char* name;
        int stage;
        int key;
        float start;  // x for left/right, y for up/down
        std::vector<float> expect;
    };
    // The rows together give x from 20 to 640 and y from 80 to 420, bounds included. A step that
    // would overshoot is cut to the bound: in stage 5, 82 - 9 = 73 becomes 80, and 639 + 9 = 648
    // becomes 640.
    const std::vector<Case> cases = {
        {"left in stage 1 from 30", 1, KEY_LEFT, 30, {25, 20, 20}},
        {"up in stage 5 from 100", 5, KEY_UP, 100, {91, 82, 80}},
        {"down lands exactly on 420 and stays", 1, KEY_DOWN, 410, {415, 420, 420}},
        {"down past 420 is cut to 420", 2, KEY_DOWN, 415, {420, 420}},
        {"right stops at 640", 5, KEY_RIGHT, 630, {639, 640, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.releaseAll();
        s.enterStage(c.stage, 600);
        // Only the axis of the held key gets the case's start value; the other keeps the stage's
        // own starting position.
        const bool horizontal = c.key == KEY_LEFT || c.key == KEY_RIGHT;
        (horizontal ? s.state().playerX : s.state().playerY) = c.start;
        s.holdKey(c.key);
        // Checked after each frame, so the last repeated value shows that the rocket stays at the
        // bound while the key is still held.
        for (float want : c.expect) {
            s.frame();
            EXPECT_EQ(horizontal ? s.state().playerX : s.state().playerY, want);
        }
    }
}

}  // namespace
