// A stage's scrolling, speed, background, progress bar and end, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/scenario.h"

using scripted::Event;
using scripted::Op;

namespace {

// Every object spawns at y 400, far below the rocket at (30, 100): no contact.
struct StageTest : ::testing::Test {
    Scenario s;
    StageTest() { s.platform().defaultRandom = 320; }

    // Runs Play frames until the stage ends; the number of the frame that
    // ended it, or -1.
    int playUntilStageEnds(int limit = 20000) {
        for (int n = 1; n <= limit; ++n) {
            s.frame();
            if (s.state().scene != Play) return n;
        }
        return -1;
    }
    // Centre x of the progress marker in the last presented picture.
    int markerX() {
        auto drawn = s.drawsInLastPictureOf(s.assets().srocket);
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? -9999 : drawn[0].x;
    }
};

TEST_F(StageTest, FirstPlayFrameAfterStartUp) {
    s.enterStage(1, 1200);
    const std::size_t before = s.mark();
    s.frame();
    EXPECT_EQ(s.state().scrollSpeed, -3);  // the step left from start-up is 0
    EXPECT_EQ(s.state().distance, -3);
    EXPECT_EQ(s.state().stageFrame, 1);
    EXPECT_EQ(s.state().speedStep, static_cast<float>(-0.01));
    EXPECT_EQ(s.state().stageLength, -10000);
    EXPECT_EQ(markerX(), 450);
    EXPECT_EQ(s.soundsStartedSince(before), std::vector<int>{s.assets().playMusic});
    EXPECT_TRUE(s.state().musicStarted);
    // The track starts once per visit.
    const std::size_t second = s.mark();
    s.frame();
    EXPECT_TRUE(s.soundsStartedSince(second).empty());
    EXPECT_FLOAT_EQ(s.state().scrollSpeed, -3.01f);
}

TEST_F(StageTest, TheSpeedStepIsTheStageTimesMinusOneHundredthRoundedOnce) {
    // Computed in double and rounded to float once: for stage 5 that is the
    // float nearest -0.05, not five times the float nearest -0.01.
    const float expected[6] = {0, -0.01f, -0.02f, -0.03f, -0.04f, -0.05f};
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        s.enterStage(stage, 600);
        s.frame();
        EXPECT_EQ(s.state().speedStep, expected[stage]);
    }
}

TEST_F(StageTest, FirstStageAfterStartUpEndsByDistanceOnFrame1147) {
    s.enterStage(1, 1200);
    for (int n = 1; n < 1147; ++n) {
        s.frame();
        ASSERT_EQ(s.state().scene, Play) << "ended early on frame " << n;
    }
    s.frame();
    EXPECT_EQ(s.state().scene, StageSuccess);
    // The picture shown with the end text: marker at the bar's end.
    std::vector<Event> picture = s.platform().presentedPicture(s.platform().presents - 1);
    EXPECT_EQ(scripted::drawsOf(picture, s.assets().srocket).at(0).x, 630);
    EXPECT_NEAR(s.state().scrollSpeed, -14.46, 0.01);
    EXPECT_EQ(s.state().distance, 0);  // reset by the end; the sum is checked below
}

TEST_F(StageTest, DistanceAtTheEndOfTheFirstStage) {
    // The sum the end test saw: capture it in the frame's present.
    s.enterStage(1, 1200);
    double seen = 0;
    s.platform().onPresent = [this, &seen] {
        if (s.state().distance != 0) seen = s.state().distance;
    };
    EXPECT_EQ(playUntilStageEnds(), 1147);
    EXPECT_NEAR(seen, -10013, 1);
}

TEST_F(StageTest, WithNineteenSecondsBoughtTheFirstStageEndsByTimeAndFails) {
    s.enterStage(1, 1140);
    EXPECT_EQ(playUntilStageEnds(), 1140);
    EXPECT_EQ(s.state().scene, Failed);
    EXPECT_EQ(s.state().playTimeFrames, 0);
}

TEST_F(StageTest, StageTwoAfterStageOneReachesMinusTwentyOnFrame851AndStays) {
    s.enterStage(1, 1200);
    ASSERT_EQ(playUntilStageEnds(), 1147);
    s.enterStage(2, 9060);
    s.frame();
    EXPECT_FLOAT_EQ(s.state().scrollSpeed, -3.01f);  // stage 1's step, then stage 2's
    s.frame();
    EXPECT_FLOAT_EQ(s.state().scrollSpeed, -3.03f);
    for (int n = 3; n < 851; ++n) {
        s.frame();
        ASSERT_GT(s.state().scrollSpeed, -20) << "frame " << n;
    }
    s.frame();
    EXPECT_EQ(s.state().scrollSpeed, -20);
    s.frames(100);
    EXPECT_EQ(s.state().scrollSpeed, -20);
}

TEST_F(StageTest, WhereAStageEnds) {
    struct Case {
        const char* name;
        int stage;
        int playTimeFrames;
        double distanceBefore;  // set before the frame
        int framesPlayedBefore;  // stageFrame before the frame
        int expectScene;        // after one more frame
    };
    // speedStep is 0 after start-up, so the frame scrolls exactly -3.
    const std::vector<Case> cases = {
        {"goal passed in stage 3", 3, 9060, -29998, 500, StageSuccess},
        {"goal passed in stage 4", 4, 9060, -39998, 500, StageSuccess},
        {"goal passed in stage 5", 5, 9060, -49998, 500, GameClear},
        {"time out in stage 5", 5, 600, -100, 599, Failed},
        {"goal and time in the same frame", 5, 600, -49998, 599, Failed},
        {"goal and time together in stage 2", 2, 600, -19998, 599, Failed},
        {"distance equal to the goal does not end it", 1, 9060, -9997, 500, Play},
        {"one frame short of the time", 1, 600, -100, 598, Play},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario t;
        t.platform().defaultRandom = 320;
        t.enterStage(c.stage, c.playTimeFrames);
        t.state().distance = c.distanceBefore;
        t.state().stageFrame = c.framesPlayedBefore;
        t.frame();
        EXPECT_EQ(t.state().scene, c.expectScene);
        if (c.expectScene != Play) {
            EXPECT_EQ(t.state().playTimeFrames, 0);
            EXPECT_EQ(t.state().distance, 0);
        }
    }
}

TEST_F(StageTest, SixtyFramesBoughtEndOnTheSixtiethFrame) {
    s.enterStage(1, 60);
    EXPECT_EQ(playUntilStageEnds(), 60);
    EXPECT_EQ(s.state().scene, Failed);
}

TEST_F(StageTest, TheEndShowsTheTextPausesAndHandsOverInTheSameFrame) {
    s.enterStage(3, 9060);
    s.state().distance = -29998;
    s.state().frameCounter = 77;
    const std::size_t before = s.mark();
    s.frame();
    ASSERT_EQ(s.state().scene, StageSuccess);
    std::vector<Event> frame = s.since(before);
    // From the end text on: text, present, pause 100, clear, stop the music.
    std::size_t at = 0;
    while (at < frame.size() && frame[at].op != Op::DrawText) ++at;
    ASSERT_LT(at + 4, frame.size());
    EXPECT_EQ(frame[at].text, "しゅーりょー！");
    EXPECT_EQ(frame[at].x, 330);
    EXPECT_EQ(frame[at].y, 250);
    EXPECT_EQ(frame[at].colour, rgbColor(255, 0, 0));
    EXPECT_EQ(frame[at + 1].op, Op::PresentFrame);
    EXPECT_EQ(frame[at + 2].op, Op::PauseMs);
    EXPECT_EQ(frame[at + 2].value, 100);
    EXPECT_EQ(frame[at + 3].op, Op::ClearBackBuffer);
    EXPECT_EQ(frame[at + 4].op, Op::StopSound);
    EXPECT_EQ(frame[at + 4].handle, s.assets().playMusic);
    // The text is drawn over the whole finished picture.
    std::vector<Event> shown = s.platform().presentedPicture(s.platform().presents - 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().op, Op::DrawText);
    EXPECT_EQ(shown.front().handle, s.assets().back);
    EXPECT_FALSE(s.state().musicStarted);
    // frameCounter is 0 for the next screen, which ran in this frame.
    EXPECT_EQ(s.platform().ofOp(Op::PresentFrame, before).size(), 2u);
    EXPECT_EQ(s.state().frameCounter, 0);
}

TEST_F(StageTest, BackgroundWrapsAfterItIsDrawnPastMinus640) {
    struct Case {
        const char* name;
        float offsetBefore;
        int drawnLeft;   // centre x of the first copy
        int drawnRight;  // of the second: truncated toward zero, so not always left + 640
        float offsetAfter;
    };
    // speedStep is 0 after start-up: this frame's speed is -3.
    const std::vector<Case> cases = {
        {"not yet", -639, -319, 321, -642},
        {"exactly -640 wraps", -640, -320, 320, -3},
        {"the overshoot is dropped", -655.5f, -335, 304, -3},
        {"from the start", 0, 320, 960, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.enterStage(1, 600);
        s.state().speedStep = 0;
        s.state().backgroundOffset = c.offsetBefore;
        s.frame();
        auto backs = s.drawsInLastPictureOf(s.assets().back);
        ASSERT_EQ(backs.size(), 2u);
        EXPECT_EQ(backs[0].x, c.drawnLeft);
        EXPECT_EQ(backs[1].x, c.drawnRight);
        EXPECT_EQ(backs[0].y, 240);
        EXPECT_EQ(backs[0].scale, 5);
        EXPECT_EQ(s.state().backgroundOffset, c.offsetAfter);
    }
}

TEST_F(StageTest, APlayFrameDrawsInItsLayerOrder) {
    s.enterStage(2, 600);
    s.state().money = 0;
    s.state().comboShown = true;
    s.state().comboTier = 1;
    s.state().comboAge = 10;
    s.state().coins[0] = {600, 300, -3, 0, 0, true};
    s.state().rocks[0] = {600, 350, -3, 0, 0, true};
    s.frame();
    const Assets& a = s.assets();
    std::vector<int> handles;
    for (const Event& e : s.lastPicture()) handles.push_back(e.handle);
    const int cc = a.coinItem[0];  // stageFrame 1: first phase of both cycles
    const int rc = a.inseki[0];
    const std::vector<int> expect = {
        a.back, a.back, a.scoreBar, a.lengthBar, a.srocket, a.bigRocket[0],
        cc, rc,                                         // coins, then rocks
        a.number[1], a.number[0], a.combo,              // banner
        a.coinItem[0], a.number[0], a.stage, a.number[2], a.clockIcon[1], a.number[9],  // HUD
    };
    EXPECT_EQ(handles, expect);
    // The bar is drawn unscaled from its top-left corner.
    auto bar = s.drawsInLastPictureOf(a.lengthBar);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].op, Op::DrawImage);
    EXPECT_EQ(bar[0].x, 440);
    EXPECT_EQ(bar[0].y, 45);
}

TEST_F(StageTest, HudShowsMoneyStageAndWholeSecondsLeft) {
    s.enterStage(4, 600);
    s.state().money = 12000;
    s.frame();
    const Assets& a = s.assets();
    std::vector<Event> p = s.lastPicture();
    auto at = [&](int handle, int x, int y, double scale) {
        for (const Event& e : p) {
            if (e.handle == handle && e.x == x && e.y == y && e.scale == scale) return true;
        }
        return false;
    };
    EXPECT_TRUE(at(a.coinItem[0], 470, 30, 3));
    EXPECT_TRUE(at(a.stage, 80, 35, 3));
    EXPECT_TRUE(at(a.number[4], 125, 35, 3));
    EXPECT_TRUE(at(a.clockIcon[1], 380, 30, 3));
    EXPECT_TRUE(at(a.number[9], 450, 30, 3));  // (600 - 1) / 60
    const int money[5] = {1, 2, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(at(a.number[money[i]], 535 + 20 * i, 30, 3)) << i;
    // 0 seconds through the last 60 frames.
    s.frames(540);
    ASSERT_EQ(s.state().scene, Play);
    EXPECT_EQ(s.state().stageFrame, 541);
    p = s.lastPicture();
    EXPECT_TRUE(at(a.number[0], 450, 30, 3));
    EXPECT_FALSE(at(a.number[0], 430, 30, 3));
}

TEST_F(StageTest, NegativeMoneyShowsAMinusInTheHud) {
    s.enterStage(1, 600);
    s.state().money = 10;
    s.state().rocks[0] = {30, 100, 0, 0, 0, true};  // on the rocket
    s.frame();
    EXPECT_EQ(s.state().money, -10);
    // "10" at 595 and 615, the minus mark centred at 575.
    std::vector<Event> p = s.lastPicture();
    int stamps = 0;
    for (const Event& e : p) {
        if (e.op == Op::DrawText && e.text == "ー") {
            ++stamps;
            EXPECT_NEAR(e.x + 8, 575, 1);
        }
    }
    EXPECT_GT(stamps, 0);
    EXPECT_EQ(s.drawsInLastPictureOf(s.assets().number[1]).at(0).x, 595);
}

}  // namespace
