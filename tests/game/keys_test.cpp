// The whole game by keys (and so by a controller, which presses the same
// keys): the shop's arrows and reminder, Space on the title, Back, the
// pause and the sound key, run through the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripted/scenario.h"
#include "shell/key_gate.h"

using scripted::Event;
using scripted::Op;

namespace {

// The lengths come in the order they happened, so one comparison checks both how many pauses there
// were and how long each lasted.
std::vector<int> pausesIn(const std::vector<Event>& events) {
    std::vector<int> ms;
    for (const Event& e : events) {
        if (e.op == Op::PauseMs) ms.push_back(e.value);
    }
    return ms;
}

std::vector<std::string> textsIn(const std::vector<Event>& events) { return scripted::texts(events); }

bool showsReminder(const std::vector<Event>& picture) {
    for (const std::string& t : textsIn(picture)) {
        if (t == "シテクダサイ") return true;
    }
    return false;
}

// A shop mid-visit (its music playing) with 12000 money and `seconds`
// bought.
void inShop(Scenario& s, int seconds) {
    s.state().scene = Shop;
    s.state().musicStarted = true;
    s.state().stage = 1;
    s.state().money = 12000;
    s.state().playTimeFrames = seconds * 60;
}

TEST(ShopKeys, EachArrowPressesTheButtonOnItsSideAsTheMouseDoes) {
    struct Case {
        const char* name;
        int key;
        int secondsBefore;
        int expectSeconds;
        int expectMoney;
        std::vector<int> expectPauses;
    };
    // A second costs 300. Up from 2 seconds leaves 3 and 11700; Left spends all of 12000 on 12000
    // / 300 = 40 seconds; Right gives 2 * 300 = 600 back. Single steps pause 100 ms and the
    // all-at-once buttons 150 ms, and Down at zero seconds is turned away without a pause.
    const std::vector<Case> cases = {
        {"up buys one second", KEY_UP, 2, 3, 12000 - 300, {100}},
        {"down sells one second", KEY_DOWN, 2, 1, 12000 + 300, {100}},
        {"left is the money box: buys all", KEY_LEFT, 0, 40, 0, {150}},
        {"right is the clock box: sells all", KEY_RIGHT, 2, 0, 12000 + 600, {150}},
        {"down with nothing bought does nothing", KEY_DOWN, 0, 0, 12000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        inShop(s, c.secondsBefore);
        s.moveMouse(5, 5);
        s.holdKey(c.key);
        const std::size_t from = s.mark();
        s.frame();
        EXPECT_EQ(s.state().scene, Shop);
        EXPECT_EQ(s.state().playTimeFrames, c.expectSeconds * 60);
        EXPECT_EQ(s.state().money, c.expectMoney);
        EXPECT_EQ(pausesIn(s.since(from)), c.expectPauses);
        const std::vector<int> started = s.soundsStartedSince(from);
        EXPECT_EQ(started.size(), c.expectPauses.size());
    }
}

// The buy notice's last frame: the shop opens with the next frame, the keys
// held now held over into it as the scene changes.
void openShopFromTheNotice(Scenario& s) {
    s.state().scene = BuyNotice;
    s.state().stage = 1;
    s.state().money = 12000;
    s.state().playTimeFrames = 0;
    // At 59 the next frame is the notice's last. The shop's block stands before the notice's in
    // the table, so it first runs, and first sees the held keys, in the frame after this one.
    s.state().frameCounter = 59;
    s.frame();
    ASSERT_EQ(s.state().scene, Shop);
}

TEST(ShopKeys, AHeldArrowActsOnItsPressThenRepeatsAfterTheFirstDelay) {
    // Time as it passes in the frames and the shop's own pauses.
    for (int key : {KEY_UP, KEY_LEFT}) {
        SCOPED_TRACE(key == KEY_UP ? "up: 100 ms per second bought" : "left: 150 ms per buy-all");
        const int pauseMs = key == KEY_UP ? 100 : 150;
        // 100 ms are 6 frames and 150 ms are 9, in whole numbers.
        const int pauseFrames = pauseMs * 60 / 1000;
        Scenario s;
        inShop(s, 0);
        s.state().money = 1000000;
        s.moveMouse(5, 5);
        s.holdKey(key);
        const std::size_t from = s.mark();
        std::vector<int> actedAt;  // frames (of 1/60 s, pauses counted) since the press
        int now = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const long before = s.platform().pauses;
            s.frame();
            // An action is recognised by its pause. Its time is noted before the pause is added:
            // Up acts at 0, then now is 0 + 6 + 1 = 7 for the next frame. The first delay is thus
            // measured with pause time included.
            if (s.platform().pauses != before) {
                actedAt.push_back(now);
                now += pauseFrames;
            }
            now += 1;
        }
        ASSERT_GE(actedAt.size(), 3u);
        EXPECT_EQ(actedAt[0], 0) << "on its press";
        EXPECT_EQ(actedAt[1], kRepeatDelayFrames) << "then once the first delay has passed";
        EXPECT_EQ(actedAt[2] - actedAt[1], pauseFrames + 1) << "then in every frame, paced by the pause";
        for (int ms : pausesIn(s.since(from))) EXPECT_EQ(ms, pauseMs);
    }
}

TEST(ShopKeys, APersonsTapBuysOneSecondAndAHoldRepeatsFromAboutFourTenths) {
    struct Case {
        const char* name;
        double heldMs;
        int seconds;
    };
    // The first press takes its 100 ms pause and a frame, about 117 ms, and so does each repeat.
    // With repeats from about 400 ms, a hold of 1000 ms buys at 0, 400, 517, 633, 750, 867 and
    // 983, which makes 7; 1200 ms adds the one at 1100.
    const std::vector<Case> cases = {
        {"a quick tap, 0.05 s", 50, 1},
        {"a tap, 0.12 s", 120, 1},
        {"a slow tap, 0.2 s", 200, 1},
        {"0.3 s", 300, 1},
        {"held to the first repeat, 0.41 s", 410, 2},
        {"held 1 s", 1000, 7},
        {"held 1.2 s", 1200, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        inShop(s, 0);
        s.moveMouse(5, 5);
        double clock = 0;
        // Adds the shop's pauses to the clock. Without them only the frames would count, and the
        // key would be held much longer than heldMs.
        s.platform().onPause = [&clock](int ms) { clock += ms; };
        s.holdKey(KEY_UP);
        while (clock < c.heldMs) {
            s.frame();
            clock += 1000.0 / 60;
        }
        s.releaseKey(KEY_UP).frames(3);
        EXPECT_EQ(s.state().playTimeFrames / 60, c.seconds);
    }
    // Counted in frames alone: a tap of 7 frames is one second.
    Scenario s;
    inShop(s, 0);
    s.holdKey(KEY_UP).forFrames(7);
    EXPECT_EQ(s.state().playTimeFrames, 60);
}

TEST(ShopKeys, AnArrowHeldAsTheShopOpensWaitsToBePressedAgain) {
    Scenario s;
    s.holdKey(KEY_UP);
    s.holdKey(KEY_RIGHT);
    openShopFromTheNotice(s);
    s.frames(3);
    EXPECT_EQ(s.state().playTimeFrames, 0);
    EXPECT_EQ(s.state().money, 12000);
    // Only Up is let go. Its next press then counts while Right stays held over, so the wait is
    // kept for each key on its own.
    s.releaseKey(KEY_UP);
    s.frame();
    EXPECT_EQ(s.state().playTimeFrames, 0);
    s.holdKey(KEY_UP);
    s.frame();
    EXPECT_EQ(s.state().playTimeFrames, 60);
    // Right is still held over: selling all has not happened; Up acted once.
    s.frame();
    // Still 60 because Up is inside its repeat delay and Right has not sold: a sale would have
    // left 0.
    EXPECT_EQ(s.state().playTimeFrames, 60);
}

TEST(ShopKeys, TheControllersStickPressesTheMenuDirectionAsTheArrowKeysDo) {
    Scenario s;
    inShop(s, 0);
    s.moveMouse(5, 5);
    scripted::InputLevels stick;
    stick.stickMenu = KEY_UP;
    s.platform().input = stick;
    // Five frames of a steady stick are one press, since the first delay has not run out. Back at
    // 0 it counts as let go, so the next push buys again.
    s.frames(5);
    EXPECT_EQ(s.state().playTimeFrames, 60);
    s.platform().input.stickMenu = 0;
    s.frame();
    s.platform().input.stickMenu = KEY_UP;
    s.frame();
    EXPECT_EQ(s.state().playTimeFrames, 120);
}

TEST(ShopKeys, StartKeysWithNoTimeBoughtShowTheReminderForTwoSeconds) {
    for (int key : {KEY_RETURN, KEY_SPACE}) {
        SCOPED_TRACE(key == KEY_RETURN ? "Enter" : "Space");
        Scenario s;
        inShop(s, 0);
        s.moveMouse(5, 5);
        s.frame();
        EXPECT_FALSE(showsReminder(s.lastPicture()));
        s.holdKey(key).forFrames(1);
        // The frame of the press is the first of the 120, so 119 more still show it and the next
        // one does not; 120 frames at 60 a second are the two seconds.
        EXPECT_TRUE(showsReminder(s.lastPicture()));
        EXPECT_EQ(s.state().scene, Shop);
        s.frames(119);
        EXPECT_TRUE(showsReminder(s.lastPicture())) << "the 120th frame";
        s.frame();
        EXPECT_FALSE(showsReminder(s.lastPicture()));
        // Held on, a key does not bring it back; pressed again it does.
        s.holdKey(key);
        s.frame();
        EXPECT_TRUE(showsReminder(s.lastPicture()));
        // With the frame before, this makes 121 frames with the key down, one past the reminder's
        // end. If a held key pressed again by itself the reminder would still be there.
        s.frames(120);
        EXPECT_FALSE(showsReminder(s.lastPicture()));
        s.releaseKey(key).frame();
        s.holdKey(key).forFrames(1);
        EXPECT_TRUE(showsReminder(s.lastPicture()));
    }
}

TEST(ShopKeys, ReminderNotForAKeyHeldAsTheShopOpensNorOnceTimeIsBought) {
    Scenario s;
    s.moveMouse(5, 5);
    s.holdKey(KEY_RETURN);  // held from the screen before
    openShopFromTheNotice(s);
    s.frames(3);
    EXPECT_FALSE(showsReminder(s.lastPicture()));
    s.releaseKey(KEY_RETURN).frame();
    s.holdKey(KEY_SPACE).forFrames(1);
    EXPECT_TRUE(showsReminder(s.lastPicture()));
    // The purchase takes the reminder away in the same frame, long before its 120 frames are over.
    s.holdKey(KEY_UP).forFrames(1);  // a second bought: the reminder goes
    EXPECT_EQ(s.state().playTimeFrames, 60);
    EXPECT_FALSE(showsReminder(s.lastPicture()));
}

TEST(ShopKeys, TheMouseOverStartDrawsTheReminderOnceAlsoWithAKeyPressed) {
    Scenario s;
    inShop(s, 0);
    s.moveMouse(500, 430);
    s.holdKey(KEY_SPACE).forFrames(1);
    const std::vector<std::string> texts = textsIn(s.lastPicture());
    // Counts the whole picture's texts: two are the reminder drawn once. Mouse and key both ask
    // for it here, and drawing it for each would give more.
    EXPECT_EQ(texts.size(), 2u);
}

// --- a press belongs to the screen where it was made --------------------------------

// A screen mid-visit (its music playing).
void onScreen(Scenario& s, int scene) {
    s.state().scene = scene;
    s.state().musicStarted = true;
    s.moveMouse(5, 5);
}

TEST(CarriedPresses, AKeyActsOnlyOnTheScreenWhereItWasPressedSaveAlongTheTwoChains) {
    // play brings the game to the moment in question and expect checks it, and both get the same
    // Scenario, so expect may go on pressing keys from where play stopped.
    struct Case {
        const char* name;
        std::function<void(Scenario&)> play;
        std::function<void(Scenario&)> expect;
    };
    const std::vector<Case> cases = {
        {"A or Space held into the shop from the tutorial, then up: a second bought, no start",
         [](Scenario& s) {
             onScreen(s, Tutorial);
             s.holdKey(KEY_SPACE);
             s.frame();
             ASSERT_EQ(s.state().scene, Shop);
             // The bought second matters: with time in hand a counted Space would start the stage,
             // so staying in the shop proves that it was ignored.
             s.holdKey(KEY_UP).forFrames(1);
             s.frames(3);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, Shop);
             EXPECT_EQ(s.state().playTimeFrames, 60);
             // A new press of Space starts the stage.
             s.releaseKey(KEY_SPACE).frame();
             s.holdKey(KEY_SPACE).forFrames(1);
             EXPECT_EQ(s.state().stage, 1);
             EXPECT_NE(s.state().scene, Shop);
         }},
        {"Enter on the title passes the tutorial over; held on in the shop it starts nothing",
         [](Scenario& s) {
             onScreen(s, Title);
             s.holdKey(KEY_RETURN);
             // One frame is enough for two screens. Title hands to Tutorial, whose block comes
             // later in the same pass and lets the held Enter through; Shop comes earlier in the
             // table, so its block waits for the next frame.
             s.frame();
             ASSERT_EQ(s.state().scene, Shop);
             // Without time bought Enter could at most bring up the reminder, and the check on the
             // scene would prove nothing.
             s.click(300, 100);  // a second bought with the mouse
             s.frames(3);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, Shop);
             EXPECT_EQ(s.state().playTimeFrames, 60);
             EXPECT_EQ(s.drawsInLastPicture(s.assets().tutorial), 0);
         }},
        {"a START click held through the title's pause passes the tutorial over",
         [](Scenario& s) {
             onScreen(s, Title);
             s.holdMouse(300, 220).forFrames(1);
         },
         [](Scenario& s) { EXPECT_EQ(s.state().scene, Shop); }},
        {"Enter held through the shop's start runs on through the controls picture",
         [](Scenario& s) {
             inShop(s, 1);
             // At stage 0 the start leads by way of the controls picture. Blocks 2, 7 and 9 follow
             // in table order, so one frame goes all the way to StageStart.
             s.state().stage = 0;
             s.holdKey(KEY_RETURN).forFrames(1);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, StageStart);
             EXPECT_EQ(s.drawsInLastPicture(s.assets().stageStart), 1);
         }},
        {"A or Space held through the shop's start runs on through the controls picture",
         [](Scenario& s) {
             inShop(s, 1);
             s.state().stage = 0;
             s.holdKey(KEY_SPACE).forFrames(1);
         },
         [](Scenario& s) { EXPECT_EQ(s.state().scene, StageStart); }},
        {"Back held as the time runs out: the failure screen, and Back pressed on it quits",
         [](Scenario& s) {
             s.enterStage(1, 3);
             s.holdKey(KEY_PAD_BACK);
             // The time is 3 frames, so the third sets Failed, and the block for it runs later in
             // that same pass with Back still down. Taking the key there would end the program
             // before the failure screen was seen.
             s.frames(3);
             ASSERT_EQ(s.state().scene, Failed);
             s.frames(5);
         },
         [](Scenario& s) {
             EXPECT_FALSE(s.loopLeft());
             EXPECT_EQ(s.drawsInLastPicture(s.assets().failed), 1);
             s.releaseKey(KEY_PAD_BACK).frame();
             s.holdKey(KEY_PAD_BACK);
             EXPECT_FALSE(s.frame());
         }},
        {"Back tapped in the time-up frame: the failure screen shows",
         [](Scenario& s) {
             s.enterStage(1, 3);
             s.frames(2);
             // Here the press is new in the very frame that changes the scene, so being fresh is
             // not enough: it was made in Play and must not count for Failed.
             s.holdKey(KEY_PAD_BACK).forFrames(1);
             ASSERT_EQ(s.state().scene, Failed);
             s.frames(2);
         },
         [](Scenario& s) {
             EXPECT_FALSE(s.loopLeft());
             EXPECT_EQ(s.drawsInLastPicture(s.assets().failed), 1);
         }},
        {"Enter held 0.35 s on game clear: the title, which waits for a new press",
         [](Scenario& s) {
             onScreen(s, GameClear);
             s.holdKey(KEY_RETURN).forFrames(21);
             s.frames(3);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, Title);
             EXPECT_EQ(s.drawsInLastPicture(s.assets().titleBack), 1);
             s.holdKey(KEY_RETURN).forFrames(1);
             EXPECT_EQ(s.state().scene, Shop) << "a new press on the title goes on";
         }},
        {"Enter held as the fifth stage is cleared: game clear waits",
         [](Scenario& s) {
             // Time for 6000 frames keeps the clock from ending the stage before the goal does.
             s.enterStage(5, 6000);
             s.state().distance = -49999;  // the goal passes in the next frame
             s.holdKey(KEY_RETURN);
             s.frame();
             ASSERT_EQ(s.state().scene, GameClear);
             s.frames(30);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, GameClear);
             EXPECT_EQ(s.drawsInLastPicture(s.assets().gameClear), 1);
         }},
        {"Space held from the failure screen: the title waits",
         [](Scenario& s) {
             onScreen(s, Failed);
             s.holdKey(KEY_SPACE);
             // Failed hands back to Title in the first of these frames, leaving the rest for the
             // title to show that it ignores the held Space.
             s.frames(10);
         },
         [](Scenario& s) { EXPECT_EQ(s.state().scene, Title); }},
        {"Enter held as a shop with no money and no time gives up: the failure screen stays",
         [](Scenario& s) {
             inShop(s, 0);
             // 100 is below the price of one second, so with no time either the shop cannot go on
             // and hands over to Failed.
             s.state().money = 100;
             s.holdKey(KEY_RETURN);
             s.frames(5);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().scene, Failed);
             EXPECT_EQ(s.drawsInLastPicture(s.assets().failed), 1);
         }},
        {"an arrow held as the time runs out does nothing in the shop after",
         [](Scenario& s) {
             s.enterStage(1, 3);
             s.state().distance = -9999;  // the goal passes: success, then the shop
             s.holdKey(KEY_UP);
             ASSERT_TRUE(s.runUntilScene(Shop, 300));
             s.frames(30);
         },
         [](Scenario& s) {
             EXPECT_EQ(s.state().playTimeFrames, 0);
             s.releaseKey(KEY_UP).frame();
             s.holdKey(KEY_UP).forFrames(1);
             EXPECT_EQ(s.state().playTimeFrames, 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        c.play(s);
        c.expect(s);
    }
}

TEST(TitleKeys, SpaceIsAClickOnStart) {
    Scenario s;
    s.state().musicStarted = true;
    // Any value but 0 would do; it makes the reset to 0 visible below.
    s.state().frameCounter = 400;
    s.holdKey(KEY_SPACE);
    // Tutorial's block runs in this same frame, after the pause. With the key still down it would
    // pass on to the shop, as the second half shows.
    s.afterNextPause(scripted::InputLevels{});  // let go during the pause
    const std::size_t from = s.mark();
    s.frame();
    EXPECT_EQ(s.state().scene, Tutorial);
    EXPECT_EQ(s.state().frameCounter, 0);
    EXPECT_EQ(pausesIn(s.since(from)), std::vector<int>{300});
    // Held through the pause, it passes the tutorial too, as the mouse does.
    Scenario held;
    held.state().musicStarted = true;
    held.holdKey(KEY_SPACE);
    held.frame();
    EXPECT_EQ(held.state().scene, Shop);
}

TEST(TitleKeys, SpaceHeldFromRetryWaitsToBePressedAgain) {
    Scenario s;
    s.state().scene = Failed;
    s.state().musicStarted = true;
    s.holdKey(KEY_SPACE);
    s.frame();
    ASSERT_EQ(s.state().scene, Title);
    // Space acts on the title too, so without the wait the first of these frames would already
    // move on.
    s.frames(5);
    EXPECT_EQ(s.state().scene, Title);
    s.releaseKey(KEY_SPACE).frame();
    s.holdKey(KEY_SPACE);
    s.afterNextPause(scripted::InputLevels{});
    s.frame();
    EXPECT_EQ(s.state().scene, Tutorial);
}

TEST(PadBack, QuitsOnlyFromTheTitleAndTheFailureScreen) {
    struct Case {
        const char* name;
        int scene;
        bool quits;
    };
    const std::vector<Case> cases = {
        {"title", Title, true},         {"failure screen", Failed, true},
        {"tutorial", Tutorial, false},  {"shop", Shop, false},
        {"controls", Controls, false},  {"play", Play, false},
        {"game clear", GameClear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        // Play is entered through enterStage() so that it has time to run; with no time left it
        // would turn to Failed, where Back does quit.
        if (c.scene == Play) {
            s.enterStage(1, 600);
        } else if (c.scene == Shop) {
            inShop(s, 1);
        } else {
            s.state().scene = c.scene;
            s.state().musicStarted = true;
        }
        s.moveMouse(5, 5);
        s.holdKey(KEY_PAD_BACK);
        s.frames(3);
        EXPECT_EQ(s.loopLeft(), c.quits);
    }
}

// --- the pause --------------------------------------------------------------------

// Arrow keys by play frame: a course that moves the rocket about.
void steerFor(Scenario& s, int playFrame) {
    // All four arrows go up first, so nothing is left from the frame before and the keys depend on
    // playFrame alone. Frame 5 holds Down and Right, frame 22 only Up, frame 35 none.
    s.releaseKey(KEY_UP).releaseKey(KEY_DOWN).releaseKey(KEY_LEFT).releaseKey(KEY_RIGHT);
    if (playFrame % 40 < 15) s.holdKey(KEY_DOWN);
    if (playFrame % 40 >= 20 && playFrame % 40 < 30) s.holdKey(KEY_UP);
    if (playFrame % 25 < 10) s.holdKey(KEY_RIGHT);
}

// The same random numbers whatever the frame: a counter's sequence.
void seededRandoms(Scenario& s) {
    // Shared, because the function outlives this call; its copies go on with one sequence.
    auto counter = std::make_shared<unsigned>(12345u);
    s.platform().randomFn = [counter](int n) {
        *counter = *counter * 1103515245u + 12345u;
        // n + 1 makes n itself possible: n = 3 gives 0 to 3. The unsigned arithmetic wraps round
        // at overflow, so the sequence is the same in each run.
        return static_cast<int>((*counter >> 16) % static_cast<unsigned>(n + 1));
    };
}

struct RunFigures {
    int money, stageFrame, coinStreak, scene;
    double distance;
    float playerX, playerY, scrollSpeed;
    int activeRocks, activeCoins;
};

RunFigures figures(const GameState& g) {
    // Filled by position, so the values must stay in the order in which the struct declares them.
    // The two counts start at 0 and are added up below.
    RunFigures f{g.money, g.stageFrame, g.coinStreak, g.scene, g.distance, g.playerX, g.playerY,
                 g.scrollSpeed, 0, 0};
    for (const FlyingObject& o : g.rocks) f.activeRocks += o.active;
    for (const FlyingObject& o : g.coins) f.activeCoins += o.active;
    return f;
}

void expectSame(const RunFigures& a, const RunFigures& b) {
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.stageFrame, b.stageFrame);
    EXPECT_EQ(a.coinStreak, b.coinStreak);
    EXPECT_EQ(a.scene, b.scene);
    // Exact equality works for floating point here, because the same steps with the same keys and
    // random numbers give the same bits.
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.playerX, b.playerX);
    EXPECT_EQ(a.playerY, b.playerY);
    EXPECT_EQ(a.scrollSpeed, b.scrollSpeed);
    EXPECT_EQ(a.activeRocks, b.activeRocks);
    EXPECT_EQ(a.activeCoins, b.activeCoins);
}

constexpr int kPlayFrames = 400;
constexpr int kPauseAt = 150;

RunFigures playWithoutPause() {
    Scenario s;
    seededRandoms(s);
    s.enterStage(2, 3000);
    for (int i = 0; i < kPlayFrames; ++i) {
        steerFor(s, i);
        s.frame();
    }
    return figures(s.state());
}

TEST(Pause, TheStageStandsStillAndTheRunGoesOnAsIfThereHadBeenNone) {
    for (int key : {KEY_P, KEY_PAD_START}) {
        SCOPED_TRACE(key == KEY_P ? "P" : "a controller's Start");
        const RunFigures plain = playWithoutPause();

        Scenario s;
        seededRandoms(s);
        s.enterStage(2, 3000);
        for (int i = 0; i < kPauseAt; ++i) {
            steerFor(s, i);
            s.frame();
        }
        // A copy, taken before the key goes down, so the frame of the press has to be frozen as
        // well.
        const GameState before = s.state();
        const std::size_t from = s.mark();
        s.holdKey(key).forFrames(1);
        EXPECT_TRUE(s.state().paused);
        // Held on, or steered meanwhile: nothing moves for as long as it lasts.
        for (int i = 0; i < 200; ++i) {
            // The factor 7 runs through the steering pattern faster, so arrows change while paused
            // and would move the rocket if they were read.
            steerFor(s, i * 7);
            s.frame();
            ASSERT_EQ(s.state().stageFrame, before.stageFrame);
            ASSERT_EQ(s.state().frameCounter, before.frameCounter);
            ASSERT_EQ(s.state().distance, before.distance);
            ASSERT_EQ(s.state().playerX, before.playerX);
            ASSERT_EQ(s.state().playerY, before.playerY);
            ASSERT_EQ(s.state().rocks[0].x, before.rocks[0].x);
            ASSERT_EQ(s.state().scene, Play);
        }
        const std::vector<Event> during = s.since(from);
        EXPECT_TRUE(s.soundsStartedSince(from).empty());
        // Over 201 paused frames the sounds are paused once, at the press.
        ASSERT_EQ(s.platform().ofOp(Op::PauseSounds, from).size(), 1u);
        EXPECT_EQ(s.platform().ofOp(Op::PauseSounds, from)[0].value, 1);
        EXPECT_TRUE(s.platform().soundsPaused);
        // The frozen stage with the sign over it.
        const std::vector<Event> picture = s.lastPicture();
        EXPECT_EQ(scripted::countDraws(picture, s.assets().scoreBar), 1);
        EXPECT_EQ(scripted::countDraws(picture, s.assets().bigRocket[0]), 1);
        const std::vector<std::string> sign = textsIn(picture);
        EXPECT_NE(std::find(sign.begin(), sign.end(), "PAUSED"), sign.end());

        // The same key goes on; that frame is the next play frame.
        steerFor(s, kPauseAt);
        s.holdKey(key);
        s.frame();
        s.releaseKey(key);
        EXPECT_FALSE(s.state().paused);
        EXPECT_FALSE(s.platform().soundsPaused);
        for (int i = kPauseAt + 1; i < kPlayFrames; ++i) {
            steerFor(s, i);
            s.frame();
        }
        expectSame(figures(s.state()), plain);
    }
}

TEST(Pause, OnlyInPlayAndOnlyOnAFreshPress) {
    // P and Start on other screens do nothing.
    for (int scene : {Title, Shop, Failed, GameClear}) {
        Scenario s;
        s.state().scene = scene;
        s.state().musicStarted = true;
        s.moveMouse(5, 5);
        s.holdKey(KEY_P).forFrames(2);
        EXPECT_FALSE(s.state().paused) << scene;
        EXPECT_TRUE(s.platform().ofOp(Op::PauseSounds).empty());
    }
    // Start held from the shop (where it started the stage) into play: not a
    // pause until let go and pressed again.
    Scenario s;
    s.holdKey(KEY_PAD_START);
    // This frame lets the key be seen as down before play begins, so that in the stage it is no
    // new press.
    s.frame();
    s.enterStage(1, 600);
    s.frames(5);
    EXPECT_FALSE(s.state().paused);
    EXPECT_EQ(s.state().stageFrame, 5);
    s.releaseKey(KEY_PAD_START).frame();
    s.holdKey(KEY_PAD_START).forFrames(1);
    EXPECT_TRUE(s.state().paused);
}

TEST(Pause, EscapeStillQuits) {
    Scenario s;
    s.enterStage(1, 600);
    s.frames(3);
    s.holdKey(KEY_P).forFrames(1);
    ASSERT_TRUE(s.state().paused);
    s.holdKey(KEY_ESCAPE);
    EXPECT_FALSE(s.frame());
}

// --- sound on and off -------------------------------------------------------------

TEST(SoundKey, EachPressOfMTogglesOnceOnEveryScreen) {
    for (int scene : {Title, Shop, Play, Failed, GameClear, Tutorial}) {
        Scenario s;
        if (scene == Play) {
            s.enterStage(1, 600);
        } else {
            s.state().scene = scene;
            s.state().musicStarted = true;
        }
        s.moveMouse(5, 5);
        EXPECT_FALSE(s.platform().muted);
        s.holdKey(KEY_M).forFrames(3);  // held: one toggle
        EXPECT_TRUE(s.platform().muted) << scene;
        EXPECT_EQ(s.platform().ofOp(Op::SetSoundMuted).size(), 1u);
        // A frame with the key up, without which the next hold would count as the same press.
        s.frame();
        s.holdKey(KEY_M).forFrames(1);
        EXPECT_FALSE(s.platform().muted) << scene;
        // The game's own course is untouched: sounds are still asked for.
        EXPECT_EQ(s.platform().ofOp(Op::SetSoundMuted).size(), 2u);
    }
}

TEST(SoundKey, MutedTheGameStillPlaysItsSounds) {
    Scenario s;
    s.holdKey(KEY_M).forFrames(1);
    ASSERT_TRUE(s.platform().muted);
    // The title's music has already started in the frame above. Clearing this lets it start again
    // inside the marked span, where muting must not keep it from being asked for.
    s.state().musicStarted = false;
    const std::size_t from = s.mark();
    s.frame();
    EXPECT_EQ(s.soundsStartedSince(from), std::vector<int>{s.assets().titleMusic});
}

}  // namespace
