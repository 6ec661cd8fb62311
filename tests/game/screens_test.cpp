// The screens around the stages, run through the real frame loop: every
// change of scene with what the frame of the change presents, its music and
// its pauses; the buttons' bounds; the title's blinking marker; the timed
// screens' 60 frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scripted/scenario.h"

using scripted::Event;
using scripted::InputLevels;
using scripted::Op;

namespace {

using Handles = std::vector<int>;
using HandlesOf = std::function<Handles(const Assets&)>;

// Shares the scene field of FrameSeen with the real scenes, so a single comparison covers both a
// change of scene and the end of the loop.
constexpr int kLeft = -1;  // "the loop was left" in place of a scene

// What one frame did, read from the scripted platform's log.
struct FrameSeen {
    int scene = 0;
    // Kept apart from picture because an empty list alone is ambiguous: the frame may have
    // presented a picture without any draws, or may not have presented at all.
    bool presented = false;
    Handles picture;  // handles drawn in the presented picture, in order
    std::vector<int> pauses;
    Handles started;
    Handles stopped;
};

// Runs exactly one frame and sorts what it logged by kind. Each list keeps its own order of calls,
// but the order between a stop, a start and a pause is lost here; effectsOfOneFrame checks that
// order.
FrameSeen runOneFrame(Scenario& s) {
    // Both readings have to be taken before the frame. Events are collected from this position on
    // and a present is recognised by the grown count, so whatever the setup logged stays out.
    const std::size_t from = s.mark();
    const long presents = s.platform().presents;
    s.frame();
    FrameSeen seen;
    // The end of the loop is asked for first, because the scene field in the state still holds
    // some scene and would not show that the loop is over.
    seen.scene = s.loopLeft() ? kLeft : s.state().scene;
    seen.presented = s.platform().presents > presents;
    // A picture counts here only if this very frame presented it; otherwise the list stays empty
    // and cannot be mistaken for the result of the frame.
    if (seen.presented) {
        for (const Event& e : s.lastPicture()) seen.picture.push_back(e.handle);
    }
    for (const Event& e : s.since(from)) {
        if (e.op == Op::PauseMs) seen.pauses.push_back(e.value);
        if (e.op == Op::PlaySound) seen.started.push_back(e.handle);
        if (e.op == Op::StopSound) seen.stopped.push_back(e.handle);
    }
    return seen;
}

// Used for failure messages, where bare handle numbers would not tell which image or sound was
// meant. Each name is followed by a space.
std::string names(Scenario& s, const Handles& handles) {
    std::string out;
    for (int h : handles) out += s.platform().nameOf(h) + " ";
    return out;
}

// Given to afterNextPause, this stands for a player who lets go during a pause, so that the next
// screen in the same frame finds no input.
InputLevels nothingHeld() { return InputLevels{}; }
InputLevels mouseAt(int x, int y, bool left) {
    InputLevels in;
    in.at(x, y).left(left);
    return in;
}

// The shop's picture up to its figures, for a visit with `money` and
// `seconds` of single digits.
Handles shopPicture(const Assets& a, int moneyDigit, Handles secondsDigitsRightToLeft) {
    // Order matters, as the pictures are compared as whole lists. Numbers are drawn right to left:
    // 0, 0, 3 reads as 300 and is followed by a 1, which matches the trade of 300 money for one
    // second.
    Handles h = {a.nomal,     a.next,      a.rate,        a.number[0],    a.number[0],
                 a.number[3], a.number[1], a.coinIcon[1], a.clockIcon[1], a.number[moneyDigit]};
    // The digits come in drawing order, last digit first: 600 frames are 10 seconds and are passed
    // as {0, 1}.
    for (int d : secondsDigitsRightToLeft) h.push_back(a.number[d]);
    return h;
}

// One row of the table: setUp prepares a fresh Scenario, one frame runs, then the expectations are
// compared and alsoCheck looks at the state that is left. Expected handles are functions because
// they can only be named once a Scenario has its assets.
struct Change {
    const char* name;
    std::function<void(Scenario&)> setUp;  // scene, fields and input before the frame
    int expectScene;                       // or kLeft
    // An empty function and none() mean different things: the first expects no present at all, the
    // second a presented picture without a single draw.
    HandlesOf expectPicture;               // nullptr: nothing presented
    std::vector<int> expectPauses;
    // This and expectStopped are called without a test for emptiness, so a row without sounds must
    // pass none(); an empty std::function would throw when called.
    HandlesOf expectStarted;
    HandlesOf expectStopped;
    // Runs after the frame, for state that the other columns do not cover. Unlike the sound
    // columns it may be left out.
    std::function<void(Scenario&)> alsoCheck = nullptr;
};

// Expects an empty list of handles, whether for a blank picture or for sounds.
HandlesOf none() {
    return [](const Assets&) { return Handles{}; };
}

// Puts the Scenario in the middle of a visit. With the flag set the scene does not start its track
// again, so a row sees only the sounds that the change itself causes.
void musicOn(Scenario& s, int scene) {
    s.state().scene = scene;
    s.state().musicStarted = true;
}

// One frame may pass through several scenes, because a scene entered by a key or click can run at
// once with the input as it stands after the pause. Two entries in the pauses column therefore
// mean that two screens were left in one frame.
TEST(Screens, EveryChangeOfSceneWithWhatItsFramePresentsItsMusicAndPauses) {
    const std::vector<Change> cases = {
        {"title: Enter passes the tutorial in the same frame",
         [](Scenario& s) { musicOn(s, Title); s.holdKey(KEY_RETURN); },
         Shop, none(), {300}, none(),
         [](const Assets& a) { return Handles{a.titleMusic}; },
         [](Scenario& s) { EXPECT_FALSE(s.state().musicStarted); }},
        {"title: a short click on start shows the tutorial",
         [](Scenario& s) {
             musicOn(s, Title);
             // Any value far from 0 will do; it makes the reset on entering the tutorial visible.
             s.state().frameCounter = 500;
             s.holdMouse(300, 220);
             // Letting go during the pause is what keeps the tutorial on screen. With the button
             // still down the tutorial takes it as its own click and hands over to the shop after
             // a second pause, as the next row shows.
             s.afterNextPause(mouseAt(300, 220, false));
         },
         Tutorial, [](const Assets& a) { return Handles{a.tutorial}; }, {300}, none(), none(),
         [](Scenario& s) {
             EXPECT_EQ(s.state().frameCounter, 0);
             EXPECT_TRUE(s.state().musicStarted);  // the title's track plays on
         }},
        {"title: start held through the pause passes the tutorial",
         [](Scenario& s) { musicOn(s, Title); s.holdMouse(300, 220); },
         Shop, none(), {300, 300}, none(),
         [](const Assets& a) { return Handles{a.titleMusic}; }},
        {"title: quit leaves without presenting",
         [](Scenario& s) { musicOn(s, Title); s.holdMouse(300, 390); },
         kLeft, nullptr, {}, none(), none()},
        {"title: a click on start, then the button held on quit after the pause, does not quit",
         [](Scenario& s) {
             musicOn(s, Title);
             s.holdMouse(300, 220);
             // The point lies inside the quit region, but the title must go by the cursor from
             // before the pause. The tutorial, which accepts the left button anywhere, then uses
             // it up: two pauses and the shop, with the loop still running.
             s.afterNextPause(mouseAt(300, 390, true));
         },
         Shop, none(), {300, 300}, none(),
         [](const Assets& a) { return Handles{a.titleMusic}; }},
        {"tutorial: left button anywhere",
         [](Scenario& s) { musicOn(s, Tutorial); s.holdMouse(5, 5); },
         Shop, none(), {300}, none(), [](const Assets& a) { return Handles{a.titleMusic}; }},
        {"tutorial: Enter",
         [](Scenario& s) { musicOn(s, Tutorial); s.holdKey(KEY_RETURN); },
         Shop, none(), {300}, none(), [](const Assets& a) { return Handles{a.titleMusic}; }},
        {"tutorial: Space",
         [](Scenario& s) { musicOn(s, Tutorial); s.holdKey(KEY_SPACE); },
         Shop, none(), {300}, none(), [](const Assets& a) { return Handles{a.titleMusic}; }},
        {"tutorial: nothing held",
         [](Scenario& s) { musicOn(s, Tutorial); },
         Tutorial, [](const Assets& a) { return Handles{a.tutorial}; }, {}, none(), none()},
        {"shop: first start with Enter held through the pause passes the controls",
         [](Scenario& s) {
             musicOn(s, Shop);
             // Stage 0 means that none has been started yet. Starting raises it to 1 and leads to
             // the controls first, while later starts skip them.
             s.state().stage = 0;
             s.state().money = 0;
             // Ten seconds of time are needed for the start to be accepted. With money at 0 as
             // well as no time the run would be lost instead.
             s.state().playTimeFrames = 600;
             // Enter stays down through both pauses, so the controls are entered and left in this
             // frame. They start the title's track and stop it again, and the picture has no shop
             // sprites because leaving the controls clears the back buffer.
             s.holdKey(KEY_RETURN);
         },
         StageStart, [](const Assets& a) { return Handles{a.stageStart, a.number[1]}; }, {300, 300},
         [](const Assets& a) { return Handles{a.titleMusic}; },
         [](const Assets& a) { return Handles{a.shopMusic, a.titleMusic}; },
         [](Scenario& s) {
             EXPECT_EQ(s.state().stage, 1);
             EXPECT_EQ(s.state().frameCounter, 0);
             EXPECT_FALSE(s.state().musicStarted);
         }},
        {"shop: first start let go during the pause shows the controls over the shop",
         [](Scenario& s) {
             musicOn(s, Shop);
             s.state().stage = 0;
             s.state().money = 0;
             s.state().playTimeFrames = 600;
             s.holdKey(KEY_RETURN);
             // With Enter released the controls stay. Nothing clears the back buffer in between,
             // so their image lies on top of the complete shop picture, figures included.
             s.afterNextPause(nothingHeld());
         },
         Controls,
         [](const Assets& a) {
             // Money 0 gives the single digit 0, and 600 frames divided by 60 give 10 seconds,
             // drawn as 0 and then 1.
             Handles h = shopPicture(a, 0, {0, 1});
             h.push_back(a.sousa);
             return h;
         },
         {300}, [](const Assets& a) { return Handles{a.titleMusic}; },
         [](const Assets& a) { return Handles{a.shopMusic}; },
         [](Scenario& s) { EXPECT_TRUE(s.state().musicStarted); }},
        {"shop: a later start draws the stage start over the shop",
         [](Scenario& s) {
             musicOn(s, Shop);
             // The start raises this to 3, which is the digit expected over the stage start image.
             // As it is not the first stage, the controls are skipped.
             s.state().stage = 2;
             s.state().money = 0;
             s.state().playTimeFrames = 600;
             // Inside the shop's start button, whose region is 440 < x < 630 and 395 < y < 465.
             s.holdMouse(500, 430);
             s.afterNextPause(nothingHeld());
         },
         StageStart,
         [](const Assets& a) {
             Handles h = shopPicture(a, 0, {0, 1});
             h.push_back(a.stageStart);
             // The stage's digit is already the raised one, 2 + 1, since the shop counts the stage
             // up before the stage start draws.
             h.push_back(a.number[3]);
             return h;
         },
         {300}, none(), [](const Assets& a) { return Handles{a.shopMusic}; },
         [](Scenario& s) { EXPECT_EQ(s.state().frameCounter, 0); }},
        {"controls: Space",
         [](Scenario& s) {
             musicOn(s, Controls);
             s.state().stage = 1;
             // A count left over from the controls must not shorten the stage start, which lasts
             // by this same counter; hence the check for 0 below.
             s.state().frameCounter = 40;
             s.holdKey(KEY_SPACE);
         },
         StageStart, [](const Assets& a) { return Handles{a.stageStart, a.number[1]}; }, {300},
         none(), [](const Assets& a) { return Handles{a.titleMusic}; },
         [](Scenario& s) {
             EXPECT_EQ(s.state().frameCounter, 0);
             EXPECT_FALSE(s.state().musicStarted);
         }},
        {"controls: nothing held",
         [](Scenario& s) { s.state().scene = Controls; s.state().musicStarted = false; },
         Controls, [](const Assets& a) { return Handles{a.sousa}; }, {},
         [](const Assets& a) { return Handles{a.titleMusic}; }, none()},
        {"stage start: frame 60 hands over to play with an empty frame",
         [](Scenario& s) {
             s.state().scene = StageStart;
             s.state().stage = 3;
             // A leftover of an earlier stage, there to show that the handover to play sets it
             // back to 0.
             s.state().stageFrame = 99;
             // The head of the frame adds one before the scene runs, so the stage start sees 60
             // here. The row after this one begins at 58, sees 59 and still shows its picture.
             s.state().frameCounter = 59;
         },
         Play, none(), {}, none(), none(),
         [](Scenario& s) { EXPECT_EQ(s.state().stageFrame, 0); }},
        {"stage start: frame 59 shows the stage's digit",
         [](Scenario& s) {
             s.state().scene = StageStart;
             s.state().stage = 3;
             s.state().frameCounter = 58;
         },
         StageStart, [](const Assets& a) { return Handles{a.stageStart, a.number[3]}; }, {}, none(),
         none()},
        {"stage success: frame 60 shows the buy notice in the same frame",
         [](Scenario& s) {
             s.state().scene = StageSuccess;
             // Becomes 60 in the frame head. Unlike the end of the stage start, this change leaves
             // no blank frame: the notice draws at once, with its counter restarted at 0.
             s.state().frameCounter = 59;
         },
         BuyNotice, [](const Assets& a) { return Handles{a.back, a.buy}; }, {}, none(), none(),
         [](Scenario& s) { EXPECT_EQ(s.state().frameCounter, 0); }},
        {"buy notice: frame 60 hands over to the shop with an empty frame",
         [](Scenario& s) {
             s.state().scene = BuyNotice;
             // Becomes 60 and stays 60, as checked below: this handover does not reset the
             // counter. The shop does that itself when a stage is started.
             s.state().frameCounter = 59;
         },
         Shop, none(), {}, none(), none(),
         [](Scenario& s) { EXPECT_EQ(s.state().frameCounter, 60); }},
        {"game clear: first frame starts its music and records the money",
         [](Scenario& s) {
             s.state().scene = GameClear;
             s.state().musicStarted = false;
             // A single digit keeps the expected picture short: the two images and one number
             // sprite. The same 7 must show up in titleMoney after this first frame, before any
             // key is pressed.
             s.state().money = 7;
         },
         GameClear,
         [](const Assets& a) { return Handles{a.gameClear, a.title3, a.number[7]}; }, {},
         [](const Assets& a) { return Handles{a.endingMusic}; }, none(),
         [](Scenario& s) { EXPECT_EQ(s.state().titleMoney, 7); }},
        // Enter and Space leave as the left button does, for a player
        // without a mouse; held from the stage as the screen opens, they wait
        // to be pressed again.
        {"game clear: Enter and Space held as it opens do nothing",
         [](Scenario& s) {
             s.state().scene = GameClear;
             s.state().musicStarted = false;
             s.state().money = 7;
             s.holdKey(KEY_RETURN);
             s.holdKey(KEY_SPACE);
             // The handover is what sets this row apart from the next one. There Enter is held
             // without it and leaves the screen at once; here the same held keys must be ignored.
             handOverKeys(s.state(), Play, GameClear);  // held as the stage ended
         },
         GameClear,
         [](const Assets& a) { return Handles{a.gameClear, a.title3, a.number[7]}; }, {},
         [](const Assets& a) { return Handles{a.endingMusic}; }, none()},
        {"game clear: Enter back to the title",
         [](Scenario& s) {
             musicOn(s, GameClear);
             s.state().money = 7;
             s.holdKey(KEY_RETURN);
         },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.endingMusic}; },
         [](Scenario& s) { EXPECT_EQ(s.state().titleMoney, 7); }},
        {"game clear: Space back to the title",
         [](Scenario& s) {
             musicOn(s, GameClear);
             s.state().money = 7;
             s.holdKey(KEY_SPACE);
         },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.endingMusic}; }},
        {"game clear: left button anywhere",
         [](Scenario& s) {
             musicOn(s, GameClear);
             // Five different digits show that the amount reaches titleMoney whole.
             s.state().money = 34567;
             s.holdMouse(5, 5);
         },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.endingMusic}; },
         [](Scenario& s) {
             EXPECT_EQ(s.state().titleMoney, 34567);
             EXPECT_FALSE(s.state().musicStarted);
         }},
        {"failed: first frame starts its music",
         [](Scenario& s) {
             s.state().scene = Failed;
             s.state().musicStarted = false;
         },
         Failed, [](const Assets& a) { return Handles{a.failed, a.retry, a.quit}; }, {},
         [](const Assets& a) { return Handles{a.gameOverMusic}; }, none()},
        {"failed: click on retry",
         [](Scenario& s) { musicOn(s, Failed); s.holdMouse(300, 270); },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.gameOverMusic}; },
         [](Scenario& s) { EXPECT_FALSE(s.state().musicStarted); }},
        {"failed: Enter anywhere",
         [](Scenario& s) { musicOn(s, Failed); s.holdKey(KEY_RETURN); },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.gameOverMusic}; }},
        {"failed: Space anywhere",
         [](Scenario& s) { musicOn(s, Failed); s.holdKey(KEY_SPACE); },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.gameOverMusic}; }},
        {"failed: a click between the buttons",
         [](Scenario& s) { musicOn(s, Failed); s.holdMouse(300, 330); },
         Failed, [](const Assets& a) { return Handles{a.failed, a.retry, a.quit}; }, {}, none(),
         none()},
        {"failed: click on quit leaves without presenting",
         [](Scenario& s) { musicOn(s, Failed); s.holdMouse(300, 380); },
         kLeft, nullptr, {}, none(), none()},
        {"failed: Enter retries, then the button held on quit still leaves",
         [](Scenario& s) {
             musicOn(s, Failed);
             // The cursor is on quit from the start of the frame. Enter is handled first, with its
             // music stop and pause, and the quit button is still tested afterwards, so the loop
             // ends with nothing presented although a retry had begun.
             s.holdMouse(300, 380);
             s.holdKey(KEY_RETURN);
         },
         kLeft, nullptr, {300}, none(), [](const Assets& a) { return Handles{a.gameOverMusic}; }},
        {"failed: retry, then the cursor on quit after the pause, does not quit",
         [](Scenario& s) {
             musicOn(s, Failed);
             s.holdMouse(300, 270);
             // The counterpart of the row above: the click was on retry when the frame began, and
             // the move onto quit comes only after the pause. Quit must go by the earlier
             // position, so the title follows.
             s.afterNextPause(mouseAt(300, 380, true));
         },
         Title, none(), {300}, none(), [](const Assets& a) { return Handles{a.gameOverMusic}; }},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Scenario for each row, so that no input, sound or state of one row reaches the
        // next.
        Scenario s;
        c.setUp(s);
        FrameSeen seen = runOneFrame(s);
        const Assets& a = s.assets();
        EXPECT_EQ(seen.scene, c.expectScene);
        // Comparing the std::function with nullptr tests whether the row gave one; a row with
        // none() therefore still demands a present.
        EXPECT_EQ(seen.presented, c.expectPicture != nullptr);
        if (c.expectPicture) {
            const Handles want = c.expectPicture(a);
            EXPECT_EQ(seen.picture, want) << "presented: " << names(s, seen.picture)
                                          << "\nexpected: " << names(s, want);
        }
        // Compares number, order and length of the pauses at once: {300} fails if a second screen
        // was passed as well.
        EXPECT_EQ(seen.pauses, c.expectPauses);
        EXPECT_EQ(seen.started, c.expectStarted(a)) << names(s, seen.started);
        EXPECT_EQ(seen.stopped, c.expectStopped(a)) << names(s, seen.stopped);
        if (c.alsoCheck) c.alsoCheck(s);
    }
}

// The side effects of a frame after its head, in order: clears, music
// stopped and started, and pauses with the counter and the music flag as
// they stand during the pause.
std::string effectsOfOneFrame(Scenario& s) {
    std::vector<std::string> duringPauses;
    GameState* st = &s.state();
    // The hook reads the state while the pause is going on. After the frame only the final values
    // are left, and a counter reset before the pause could not be told from one reset after it.
    s.platform().onPause = [st, &duringPauses](int) {
        duringPauses.push_back(" fc" + std::to_string(st->frameCounter) +
                               (st->musicStarted ? " music-on" : " music-off"));
    };
    // Taken just before the frame, so that the log holds nothing from the setup and its first
    // clear is the one of the frame head.
    const std::size_t from = s.mark();
    s.frame();
    // The hook holds a reference to the local duringPauses, so it must be taken off before this
    // function returns.
    s.platform().onPause = nullptr;
    std::string out;
    bool headClear = true;
    std::size_t pauseIndex = 0;
    for (const Event& e : s.since(from)) {
        std::string item;
        if (e.op == Op::ClearBackBuffer) {
            // Only the first clear is left out, being the one that opens the frame. A later one is
            // reported, as it wipes what was drawn so far.
            if (headClear) {
                headClear = false;
                continue;
            }
            item = "clear";
        } else if (e.op == Op::StopSound) {
            item = "stop " + s.platform().nameOf(e.handle);
        } else if (e.op == Op::PlaySound) {
            item = "play " + s.platform().nameOf(e.handle);
        } else if (e.op == Op::PauseMs) {
            // The n-th pause in the log belongs to the n-th note of the hook. Should the two ever
            // disagree, at() throws rather than pairing the wrong ones.
            item = "pause " + std::to_string(e.value) + duringPauses.at(pauseIndex++);
        } else {
            // Draws and other operations are dropped; the pictures are checked by the table of
            // scene changes.
            continue;
        }
        out += (out.empty() ? "" : " | ") + item;
    }
    return out;
}

// The strings show on which side of a pause a reset happens. The counter begins at 40 and the
// frame head makes it 41, so fc41 means it was not yet reset during the pause and fc0 means it
// already was.
TEST(Screens, SideEffectsOfEachChangeComeInTheirWrittenOrder) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> setUp;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"title by Enter, through the tutorial",
         [](Scenario& s) { musicOn(s, Title); s.holdKey(KEY_RETURN); },
         "clear | stop title.mp3 | pause 300 fc41 music-off"},
        {"title by a short click: the counter is reset after the pause",
         [](Scenario& s) {
             musicOn(s, Title);
             s.holdMouse(300, 220);
             // Released during the pause, so the tutorial stays and the title's track goes on: no
             // stop appears, and the flag is still on.
             s.afterNextPause(nothingHeld());
         },
         "clear | pause 300 fc41 music-on"},
        {"shop start: music stopped and counter reset before the pause, no clear",
         [](Scenario& s) {
             musicOn(s, Shop);
             s.state().stage = 2;
             // One second is enough to start a stage.
             s.state().playTimeFrames = 60;
             s.holdKey(KEY_SPACE);
             s.afterNextPause(nothingHeld());
         },
         "stop subBGM.mp3 | pause 300 fc0 music-off"},
        {"controls: the counter is reset after the pause",
         [](Scenario& s) { musicOn(s, Controls); s.holdKey(KEY_SPACE); },
         "clear | stop title.mp3 | pause 300 fc41 music-off"},
        {"stage start",
         [](Scenario& s) {
             s.state().scene = StageStart;
             s.state().stage = 1;
             // Overrides the 40 that the loop sets, so that this frame is the 60th. The change
             // then consists of one more clear and nothing else.
             s.state().frameCounter = 59;
         },
         "clear"},
        {"stage success",
         [](Scenario& s) {
             s.state().scene = StageSuccess;
             s.state().frameCounter = 59;
         },
         "clear"},
        {"buy notice",
         [](Scenario& s) {
             s.state().scene = BuyNotice;
             s.state().frameCounter = 59;
         },
         "clear"},
        {"game clear", [](Scenario& s) { musicOn(s, GameClear); s.holdMouse(5, 5); },
         "clear | stop ending.mp3 | pause 300 fc41 music-off"},
        {"failed", [](Scenario& s) { musicOn(s, Failed); s.holdKey(KEY_RETURN); },
         "clear | stop gameover.mp3 | pause 300 fc41 music-off"},
        {"a shop that can start no stage, then the failure screen's music",
         [](Scenario& s) {
             s.state().scene = Shop;
             s.state().musicStarted = false;
             // No time is bought either, so the shop gives the run up. The failure screen follows
             // in the same frame and starts its own track. The shop's stop is logged even though
             // its music never began.
             s.state().money = 0;
         },
         "stop subBGM.mp3 | play gameover.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        // Set before setUp, so that the rows for the timed screens can put their own 59 in its
        // place.
        s.state().frameCounter = 40;
        c.setUp(s);
        EXPECT_EQ(effectsOfOneFrame(s), c.expect);
    }
}

// For each edge there is one point on the bound, which must do nothing, and one a pixel further
// in, which must react. At the title, x = 230 is still outside start and x = 231 is inside.
TEST(Screens, TitleAndFailedButtonsReactOnlyStrictlyInsideTheirRegions) {
    enum What { Nothing, TitleStart, TitleQuit, Retry, FailedQuit };
    struct Case {
        int scene, x, y;
        What expect;
    };
    const std::vector<Case> cases = {
        // title start: 230 < x < 385, 190 < y < 245
        {Title, 230, 220, Nothing}, {Title, 231, 220, TitleStart}, {Title, 384, 220, TitleStart},
        {Title, 385, 220, Nothing}, {Title, 300, 190, Nothing}, {Title, 300, 191, TitleStart},
        {Title, 300, 244, TitleStart}, {Title, 300, 245, Nothing},
        // title quit: 250 < x < 355, 360 < y < 415
        {Title, 250, 390, Nothing}, {Title, 251, 390, TitleQuit}, {Title, 354, 390, TitleQuit},
        {Title, 355, 390, Nothing}, {Title, 300, 360, Nothing}, {Title, 300, 361, TitleQuit},
        {Title, 300, 414, TitleQuit}, {Title, 300, 415, Nothing},
        // failed retry: 240 < x < 370, 240 < y < 300
        {Failed, 240, 270, Nothing}, {Failed, 241, 270, Retry}, {Failed, 369, 270, Retry},
        {Failed, 370, 270, Nothing}, {Failed, 300, 240, Nothing}, {Failed, 300, 241, Retry},
        {Failed, 300, 299, Retry}, {Failed, 300, 300, Nothing},
        // failed quit: 260 < x < 370, 355 < y < 410
        {Failed, 260, 380, Nothing}, {Failed, 261, 380, FailedQuit}, {Failed, 369, 380, FailedQuit},
        {Failed, 370, 380, Nothing}, {Failed, 300, 355, Nothing}, {Failed, 300, 356, FailedQuit},
        {Failed, 300, 409, FailedQuit}, {Failed, 300, 410, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " at (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ")");
        Scenario s;
        musicOn(s, c.scene);
        s.holdMouse(c.x, c.y);
        // Without the release a click on start would also pass the tutorial and end in the shop,
        // and TitleStart would not be recognised.
        s.afterNextPause(nothingHeld());
        FrameSeen seen = runOneFrame(s);
        What got = Nothing;
        // Both quit buttons show the same effect, so the scene the row began in decides which one
        // it was.
        if (seen.scene == kLeft) {
            got = c.scene == Title ? TitleQuit : FailedQuit;
        } else if (c.scene == Title && seen.scene == Tutorial) {
            got = TitleStart;
        } else if (c.scene == Failed && seen.scene == Title) {
            got = Retry;
        } else {
            // Reached when no known reaction was seen. The scene must then be unchanged and no
            // pause made, so that an unexpected change is not taken for Nothing.
            EXPECT_EQ(seen.scene, c.scene);
            EXPECT_TRUE(seen.pauses.empty());
        }
        EXPECT_EQ(got, c.expect);
    }
    // The title's marker shows exactly where its buttons react.
    for (const Case& c : cases) {
        if (c.scene != Title) continue;
        SCOPED_TRACE("marker at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        Scenario s;
        musicOn(s, Title);
        // Moves the cursor without pressing, since the marker has to appear on hovering alone.
        s.moveMouse(c.x, c.y);
        s.frame();
        // The marker alternates between two cells, so both are counted; exactly one may be drawn
        // whatever the phase.
        const int markers = s.drawsInLastPicture(s.assets().coinIcon[0]) +
                            s.drawsInLastPicture(s.assets().coinIcon[1]);
        EXPECT_EQ(markers, c.expect == Nothing ? 0 : 1);
    }
}

TEST(Screens, TitleMarkerBlinksWithAPeriodOfSixtyFramesOverEitherButton) {
    struct Case {
        int frameCounter;  // as the title sees it, after the frame head's increment
        int cell;
    };
    // The second cell shows while the remainder of the counter by 60 is above 30: 30 gives the
    // first, 31 and 59 the second, 60 starts over, and 91 leaves 31 and gives the second again.
    const std::vector<Case> cases = {{0, 0}, {30, 0}, {31, 1}, {59, 1}, {60, 0}, {61, 0}, {91, 1}};
    struct Spot {
        int x, y;  // cursor
        int markerY;
    };
    const std::vector<Spot> spots = {{300, 220, 220}, {300, 390, 390}};
    for (const Spot& spot : spots) {
        for (const Case& c : cases) {
            SCOPED_TRACE("frameCounter " + std::to_string(c.frameCounter) + ", cursor y " +
                         std::to_string(spot.y));
            Scenario s;
            // One less, because the frame head adds one before the title draws. For the case 0 the
            // counter thus starts at -1.
            s.state().frameCounter = c.frameCounter - 1;
            s.moveMouse(spot.x, spot.y);
            s.frame();
            const Assets& a = s.assets();
            std::vector<Event> marker0 = s.drawsInLastPictureOf(a.coinIcon[0]);
            std::vector<Event> marker1 = s.drawsInLastPictureOf(a.coinIcon[1]);
            ASSERT_EQ(marker0.size() + marker1.size(), 1u);
            // The check before ensures one marker in total. If it is in the wrong cell, at(0)
            // throws on the empty list and the test fails there.
            const Event& m = c.cell == 0 ? marker0.at(0) : marker1.at(0);
            EXPECT_EQ(m.x, 210);
            EXPECT_EQ(m.y, spot.markerY);
            EXPECT_EQ(m.scale, 2);
        }
    }
    // Off both buttons there is no marker.
    Scenario s;
    // x = 230 is the excluded left bound of start, the closest point that is still off the button.
    s.moveMouse(230, 220);
    s.frame();
    EXPECT_EQ(s.drawsInLastPicture(s.assets().coinIcon[0]) +
                  s.drawsInLastPicture(s.assets().coinIcon[1]),
              0);
}

TEST(Screens, TitleResetsTheRunAndShowsItsPicturesAndTheLastClearedMoney) {
    Scenario s;
    GameState& st = s.state();
    // This and the values below differ from what the title must set, so each check proves a reset.
    st.money = -50;
    st.stage = 5;
    st.stageFrame = 1234;
    // Seven different digits, so that a swapped or missing one shows up in the list of draws.
    st.titleMoney = 1234567;
    const std::size_t from = s.mark();
    s.frame();
    EXPECT_EQ(st.money, 12000);
    EXPECT_EQ(st.stage, 0);
    EXPECT_EQ(st.stageFrame, 0);
    const Assets& a = s.assets();
    EXPECT_EQ(s.soundsStartedSince(from), Handles{a.titleMusic});

    struct Draw {
        int handle, x, y;
        double scale;
    };
    // The digits run from the last to the first, starting at x = 600 and going 20 to the left each
    // time, which puts the seventh at 480.
    const std::vector<Draw> want = {
        {a.titleBack, 320, 240, 5}, {a.title1, 320, 240, 5}, {a.title2, 320, 240, 5},
        {a.title3, 430, 420, 3},    {a.title4, 320, 240, 5}, {a.number[7], 600, 460, 3},
        {a.number[6], 580, 460, 3}, {a.number[5], 560, 460, 3}, {a.number[4], 540, 460, 3},
        {a.number[3], 520, 460, 3}, {a.number[2], 500, 460, 3}, {a.number[1], 480, 460, 3},
    };
    std::vector<Event> picture = s.lastPicture();
    // Has to stop the test on failure, as the loop below indexes the picture by the length of
    // want.
    ASSERT_EQ(picture.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picture[i].op, Op::DrawImageScaled);
        EXPECT_EQ(picture[i].handle, want[i].handle);
        EXPECT_EQ(picture[i].x, want[i].x);
        EXPECT_EQ(picture[i].y, want[i].y);
        EXPECT_EQ(picture[i].scale, want[i].scale);
        EXPECT_EQ(picture[i].angle, 0);
        EXPECT_TRUE(picture[i].transparent);
        EXPECT_FALSE(picture[i].mirrored);
    }
    // The music starts once per visit.
    const std::size_t second = s.mark();
    s.frame();
    EXPECT_TRUE(s.soundsStartedSince(second).empty());
}

// Classifies each presented frame by the screen it shows.
std::string screenOf(Scenario& s) {
    // The first match wins, so order matters. A stage start reached from the shop has the shop's
    // sprites beneath it and must be found before the shop is tested.
    const Assets& a = s.assets();
    if (s.drawsInLastPicture(a.success) > 0) return "success";
    if (s.drawsInLastPicture(a.buy) > 0) return "notice";
    if (s.drawsInLastPicture(a.stageStart) > 0) return "start";
    if (s.drawsInLastPicture(a.nomal) > 0) return "shop";
    if (s.drawsInLastPicture(a.scoreBar) > 0) return "play";
    if (s.lastPicture().empty()) return "empty";
    return "other";
}

// Runs of equal screens, e.g. "start x60, empty x1, play x1".
std::string runsOf(const std::vector<std::string>& screens) {
    std::string out;
    // No step in the loop header: i jumps to j, the first index past the current run. An element
    // equals itself, so j moves on by at least one and the loop ends.
    for (std::size_t i = 0; i < screens.size();) {
        std::size_t j = i;
        while (j < screens.size() && screens[j] == screens[i]) ++j;
        if (!out.empty()) out += ", ";
        out += screens[i] + " x" + std::to_string(j - i);
        i = j;
    }
    return out;
}

TEST(Screens, StageStartIsPresentedForSixtyFramesThenOneEmptyFrameThenPlay) {
    Scenario s;
    GameState& st = s.state();
    st.scene = Shop;
    st.stage = 2;
    st.money = 0;
    st.playTimeFrames = 600;
    s.holdKey(KEY_RETURN).forFrames(1);
    // The frame of the key press already shows the stage start over the shop and counts as the
    // first of the 60.
    std::vector<std::string> screens{screenOf(s)};
    // 61 more frames make 62 in all: 59 further ones of the stage start with the counter at 1 to
    // 59, the blank one at 60, and one of play.
    for (int i = 0; i < 61; ++i) {
        s.frame();
        screens.push_back(screenOf(s));
    }
    EXPECT_EQ(runsOf(screens), "start x60, empty x1, play x1");
    // The handover set it to 0, and the single frame of play has counted one.
    EXPECT_EQ(s.state().stageFrame, 1);
    EXPECT_EQ(s.state().stage, 3);
}

TEST(Screens, SuccessAndBuyNoticeArePresentedForSixtyFramesEachBeforeTheShop) {
    Scenario s;
    s.platform().defaultRandom = 320;  // rocks and coins keep to the bottom lane
    s.enterStage(1, 1200);
    ASSERT_TRUE(s.runUntilScene(StageSuccess, 2000));
    std::vector<std::string> screens{screenOf(s)};
    // The scene alone is not enough: the blank frame at the end of the notice already has the
    // scene Shop. Waiting for the shop's picture too takes in the frame after it.
    while (s.state().scene != Shop || screens.back() != "shop") {
        // A bound for the loop, well above the 122 frames expected, so that a screen that never
        // ends fails instead of hanging.
        ASSERT_LT(screens.size(), 200u);
        s.frame();
        screens.push_back(screenOf(s));
    }
    EXPECT_EQ(runsOf(screens), "success x60, notice x60, empty x1, shop x1");
}

}  // namespace
