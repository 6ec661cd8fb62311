// A stage's scrolling, speed, progress bar and end, frame by frame.
#include <gtest/gtest.h>

#include "scripted/scenario.h"

using scripted::Op;

namespace {

// Every object spawns at y 400, far below the rocket at (30, 100): no contact.
struct StageTest : ::testing::Test {
    Scenario s;
    StageTest() { s.platform().defaultRandom = 320; }

    // Runs Play frames until the stage ends; returns the number of Play frames.
    int playUntilStageEnds(int limit = 20000) {
        for (int n = 1; n <= limit; ++n) {
            s.frame();
            if (s.state().scene != Play) return n;
        }
        return -1;
    }
};

TEST_F(StageTest, FirstStageAfterStartUpEndsByDistanceOnFrame1147) {
    s.enterStage(1, 1200);
    float speedBefore = 0;
    double distanceBefore = 0;
    int n = 0;
    for (n = 1; n < 1147; ++n) {
        s.frame();
        ASSERT_EQ(s.state().scene, Play) << "ended early on frame " << n;
    }
    speedBefore = s.state().scrollSpeed;
    distanceBefore = s.state().distance;
    s.frame();
    EXPECT_NE(s.state().scene, Play);
    EXPECT_NE(s.state().scene, Failed);
    // Values of the last frame: the speed of frame 1147 and the distance it reached.
    EXPECT_NEAR(speedBefore - 0.01f, -14.46, 0.01);
    EXPECT_NEAR(distanceBefore + (speedBefore - 0.01f), -10013, 1);
}

}  // namespace
