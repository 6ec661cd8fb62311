// Rocks and coins: speed bands, spawning, motion, contacts, retiring, drawing.
#include <gtest/gtest.h>

#include <vector>

#include "play/play.h"
#include "scripted/scenario.h"

using scripted::Event;
using scripted::Op;

namespace {

// Checks how flying rocks and coins behave in a running stage. The fixture's tests put objects
// straight into the rock and coin pools, run whole frames through the scenario, then read back the
// state, the logged sounds and random calls, or the last picture. Expected numbers rest on the
// order within a frame: rocks are handled slot by slot before coins, each one moves before it can
// meet the rocket, and a rock's hit changes the speed for what comes after it. The interval table,
// the box check and the animation cells are tested by calling their functions directly.
struct ObjectsTest : ::testing::Test {
    Scenario s;
    // The overrides come after enterStage so that they hold for the stage just entered. A random
    // value of 320 gives y = 320 + 80 = 400, which is 300 below the rocket, so a chance spawn
    // cannot alter money, streak or sounds.
    ObjectsTest() {
        s.platform().defaultRandom = 320;  // spawns at y 400, away from the rocket
        s.enterStage(1, 9060);
        s.state().speedStep = 0;  // a steady speed unless a test sets one
        s.state().musicStarted = true;  // mid-stage: only the effects' sounds start
    }
    GameState& st() { return s.state(); }
    int activeRocks() {
        int n = 0;
        for (const FlyingObject& o : st().rocks) n += o.active;
        return n;
    }
    int activeCoins() {
        int n = 0;
        for (const FlyingObject& o : st().coins) n += o.active;
        return n;
    }
    // A live object with no acceleration.
    static FlyingObject at(float x, float y, float vx = 0) { return {x, y, vx, 0, 0, true}; }
};

TEST(SpawnIntervals, FollowTheSpeedBandsWithStrictBounds) {
    struct Case {
        float speed;
        int rock, coin;
    };
    // Values sit on both sides of a bound: -3.99 still gives 36 and 46, while -4 gives 32 and 42,
    // so a bound belongs to the faster band. In each row the coin interval is the rock interval
    // plus 10.
    const std::vector<Case> cases = {
        {-3, 36, 46},     {-3.99f, 36, 46}, {-4, 32, 42},   {-4.99f, 32, 42},
        {-5, 27, 37},     {-6.5f, 24, 34},  {-7.99f, 21, 31}, {-8, 19, 29},
        {-9.99f, 17, 27}, {-10, 15, 25},    {-14.46f, 11, 21}, {-20, 5, 15},
    };
    // One state serves all the cases, so each call must overwrite both intervals left by the call
    // before.
    GameState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        state.scrollSpeed = c.speed;
        chooseSpawnIntervals(state);
        EXPECT_EQ(state.rockInterval, c.rock);
        EXPECT_EQ(state.coinInterval, c.coin);
    }
}

TEST_F(ObjectsTest, AtMinusThreeRocksComeEvery36FramesAndCoinsEvery46) {
    std::vector<int> rockFrames, coinFrames;
    int rocks = 0, coins = 0;
    for (int n = 1; n <= 100; ++n) {
        s.frame();
        // A rise in the count marks a spawn. This works only while nothing retires: a retirement
        // in the same frame would hide the spawn, but these objects start near x 640 and cannot
        // cross the screen by frame 100.
        if (activeRocks() > rocks) rockFrames.push_back(st().stageFrame);
        if (activeCoins() > coins) coinFrames.push_back(st().stageFrame);
        rocks = activeRocks();
        coins = activeCoins();
    }
    EXPECT_EQ(rockFrames, (std::vector<int>{36, 72}));
    EXPECT_EQ(coinFrames, (std::vector<int>{46, 92}));
}

TEST_F(ObjectsTest, ASpawnFillsTheLowestFreeSlotAndMovesInItsFirstFrame) {
    st().scrollSpeed = -6.5f;
    st().speedStep = -0.02f;  // applied in step 2, then stage 1's -0.01 is stored
    // Floats are compared exactly below, so the expected speed is built by the same additions in
    // the same order as the game's; a single literal could round differently.
    const float speed = -6.5f + -0.02f;
    st().stageFrame = 23;     // the next frame is 24, a multiple of 24
    // Takes slot 0, so the spawn must land in slot 1. With no velocity it stays at x 300 and is
    // the first of the two rocks drawn.
    st().rocks[0] = at(300, 400);
    // Frame 24 is a multiple of the rock interval 24 but not of the coin interval 34, so the
    // single queued 0 goes to the rock's y.
    s.platform().randoms = {0};
    s.frame();
    const FlyingObject& r = st().rocks[1];
    ASSERT_TRUE(r.active);
    EXPECT_EQ(r.y, 80);  // randomUpTo(320) + 80 with 0
    EXPECT_EQ(r.ax, st().speedStep);
    // vx: the speed of the frame, then its own first acceleration.
    EXPECT_EQ(r.vx, speed + st().speedStep);
    EXPECT_EQ(r.x, 640 + (speed + st().speedStep));
    auto rand = s.platform().ofOp(Op::RandomUpTo);
    ASSERT_FALSE(rand.empty());
    EXPECT_EQ(rand.back().value, 320);
    // First drawn at 640 + speed + step, truncated.
    auto drawn = s.drawsInLastPictureOf(s.assets().inseki[rockCell(24)]);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].x, 633);
    EXPECT_EQ(drawn[1].y, 80);
}

TEST_F(ObjectsTest, AFullPoolSpawnsNothingUntilTheNextMultiple) {
    // The objects have no velocity, so they stay at x 600 and none frees its slot by leaving the
    // screen.
    for (FlyingObject& o : st().rocks) o = at(600, 400);
    st().stageFrame = 35;
    s.frame();  // frame 36: full
    EXPECT_EQ(activeRocks(), 80);
    // Freed just after the spawn of frame 36 was skipped. That spawn is not made up later: the
    // slot stays empty until 72.
    st().rocks[5].active = false;
    s.frames(35);  // up to 71: not a multiple
    EXPECT_FALSE(st().rocks[5].active);
    s.frame();  // 72
    EXPECT_TRUE(st().rocks[5].active);
    EXPECT_EQ(st().rocks[5].x, 640 + (st().scrollSpeed + st().speedStep));
}

TEST(BoxesTouch, InclusiveBoundsOf32By32Boxes) {
    struct Case {
        const char* name;
        float dx, dy;
        bool touch;
    };
    const std::vector<Case> cases = {
        {"same centre", 0, 0, true},
        {"32 apart in x share an edge", 32, 0, true},
        {"32 apart to the left", -32, 0, true},
        {"32.5 apart in x", 32.5f, 0, false},
        {"32 apart in y", 0, 32, true},
        {"32.5 apart in y", 0, -32.5f, false},
        {"corners meet", 32, 32, true},
        {"corner just off", 32, 32.5f, false},
        {"overlap", 10, -20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both axes must be within 32, so one axis at 32.5 is enough to separate the boxes. The
        // offsets and centres are exact in float, so rounding cannot blur the edge cases.
        EXPECT_EQ(boxesTouch(300 + c.dx, 200 + c.dy, 300, 200), c.touch);
    }
}

TEST_F(ObjectsTest, ARockTouchingCostsTwentyResetsSpeedAndStreakAndSounds) {
    st().scrollSpeed = -12;
    st().money = 1000;
    st().coinStreak = 7;
    st().rocks[3] = at(60, 100);  // 30 from the rocket at (30, 100)
    // The mark limits the check to sounds of the coming frame, and comparing the whole list also
    // rules out an extra sound.
    const std::size_t before = s.mark();
    s.frame();
    EXPECT_FALSE(st().rocks[3].active);
    EXPECT_EQ(st().money, 980);
    EXPECT_EQ(st().scrollSpeed, -3);
    EXPECT_EQ(st().coinStreak, 0);
    EXPECT_EQ(s.soundsStartedSince(before), std::vector<int>{s.assets().rockSound});
}

TEST_F(ObjectsTest, AfterAContactEveryObjectFliesAtMinusThreeLaterRocksAtOnce) {
    st().scrollSpeed = -12;
    // Slot order decides the result: slot 0 moves by its own -10 to 490, slot 1 hits and sets each
    // object's vx to -3, then slot 2 and the coin move by -3 to 497.
    st().rocks[0] = at(500, 300, -10);
    st().rocks[1] = at(30, 100);  // on the rocket
    st().rocks[2] = at(500, 350, -10);
    st().coins[0] = at(500, 300, -10);
    s.frame();
    EXPECT_EQ(st().rocks[0].x, 490);  // moved before the contact
    EXPECT_EQ(st().rocks[2].x, 497);  // after it
    EXPECT_EQ(st().coins[0].x, 497);
    EXPECT_EQ(st().rocks[0].vx, -3);
    EXPECT_EQ(st().rocks[2].vx, -3);
    EXPECT_EQ(st().coins[0].vx, -3);
}

TEST_F(ObjectsTest, TwoRocksInOneFrameCostFortyAndSoundTwice) {
    // Starting from zero shows that money may go negative: the cost is not cut off at 0.
    st().money = 0;
    st().rocks[0] = at(40, 90);
    st().rocks[7] = at(20, 110);
    const std::size_t before = s.mark();
    s.frame();
    EXPECT_EQ(st().money, -40);
    EXPECT_EQ(s.soundsStartedSince(before),
              (std::vector<int>{s.assets().rockSound, s.assets().rockSound}));
}

TEST_F(ObjectsTest, ACoinPaysTheWholeSpeedTimesAHundred) {
    struct Case {
        float speed;
        int pay;
    };
    // The speed loses its fraction before it is multiplied: -3.99 counts as 3 and pays 300, and
    // -14.46 counts as 14 and pays 1400.
    for (const Case& c : std::vector<Case>{{-3, 300}, {-3.99f, 300}, {-14.46f, 1400}, {-20, 2000}}) {
        SCOPED_TRACE(c.speed);
        // Each case enters the stage again, so the fixture's two overrides have to be repeated
        // after it.
        s.enterStage(1, 9060);
        st().speedStep = 0;
        st().musicStarted = true;
        st().scrollSpeed = c.speed;
        st().money = 0;
        st().coinStreak = 4;
        st().coins[0] = at(30, 100);
        const std::size_t before = s.mark();
        s.frame();
        EXPECT_EQ(st().money, c.pay);
        EXPECT_EQ(st().coinStreak, 5);
        EXPECT_FALSE(st().coins[0].active);
        EXPECT_EQ(s.soundsStartedSince(before), std::vector<int>{s.assets().coinSound});
    }
}

TEST_F(ObjectsTest, ACoinAfterARockInTheSameFramePays300) {
    st().scrollSpeed = -15;
    st().money = 0;
    st().rocks[0] = at(30, 100);
    st().coins[0] = at(30, 100);
    st().coins[1] = at(35, 95);
    s.frame();
    // At -15 a coin would pay 1500, but the rock is handled first and resets the speed to -3, so
    // each coin pays 300 and the total is 580.
    EXPECT_EQ(st().money, -20 + 300 + 300);
    // The rock sets the streak to 0 before the two coins raise it to 2.
    EXPECT_EQ(st().coinStreak, 2);
}

TEST_F(ObjectsTest, AnObjectJustPastTheLeftEdgeCanTouchThenRetiresUndrawn) {
    st().playerX = 20;
    // Contact is judged on the moved position and before the left edge is checked, so this rock
    // still costs 20.
    st().rocks[0] = at(3, 100, -5);   // touches at x -2, 22 from the rocket
    // The contact in slot 0 has already replaced this -5 with -3, so the rock lands on exactly 0,
    // which is enough to retire it.
    st().rocks[1] = at(3, 300, -5);   // misses, retires
    // The contact sets every coin's vx to -3.
    st().coins[0] = at(3, 300, -0.5f);  // lands on 0: retires
    st().coins[1] = at(3.5f, 300);      // 0.5 is still on screen
    st().money = 100;
    s.frame();
    EXPECT_EQ(st().money, 80);
    EXPECT_FALSE(st().rocks[0].active);
    EXPECT_FALSE(st().rocks[1].active);
    EXPECT_FALSE(st().coins[0].active);
    EXPECT_TRUE(st().coins[1].active);
    for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(s.drawsInLastPicture(s.assets().inseki[cell]), 0);
    int coinsDrawn = 0;
    for (int cell = 0; cell < 3; ++cell) coinsDrawn += s.drawsInLastPicture(s.assets().coinItem[cell]);
    EXPECT_EQ(coinsDrawn, 2);  // the live coin, and the HUD's coin icon
}

TEST_F(ObjectsTest, LiveObjectsAreDrawnTruncatedAtScaleFourCoinsFirst) {
    // Slot 2 is filled before slot 0 to show that drawing follows slot order, not the order of
    // filling.
    st().coins[2] = at(300.9f, 250.5f);
    st().coins[0] = at(200, 260);
    st().rocks[1] = at(400.2f, 270);
    s.frame();
    std::vector<Event> objects;
    for (const Event& e : s.lastPicture()) {
        // Scale 4 picks out the rocks and coins; the rocket, for one, is drawn at scale 2.
        if (e.scale == 4) objects.push_back(e);
    }
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].x, 200);
    EXPECT_EQ(objects[1].x, 300);
    EXPECT_EQ(objects[1].y, 250);
    EXPECT_EQ(objects[2].x, 400);
    EXPECT_EQ(objects[0].handle, s.assets().coinItem[coinCell(1)]);
    EXPECT_EQ(objects[2].handle, s.assets().inseki[rockCell(1)]);
}

TEST(Animation, CyclesOnStageFrameInPhasesOfFourAndFive) {
    std::vector<int> coin, rock;
    for (int f = 0; f < 24; ++f) coin.push_back(coinCell(f));
    for (int f = 0; f < 42; ++f) rock.push_back(rockCell(f));
    EXPECT_EQ(coin, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                      0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
    // The rock's cells last 4, 4, 5, 4 and 4 frames, a cycle of 21, so frame 24 is the same as
    // frame 3 and shows cell 0. The coin's three cells of 4 frames repeat every 12.
    const std::vector<int> cycle = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    std::vector<int> twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(rock, twice);
}

}  // namespace
