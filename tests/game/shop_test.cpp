// The time shop: its buttons and their bounds, trading, the ceiling, the
// missing-time hint, starting a stage, the play state put back in every
// frame, and the lost run when no stage can ever start from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "button_points.h"
#include "scripted/scenario.h"

using scripted::Event;
using scripted::Op;

namespace {

// On no button at all.
constexpr int kNowhereX = 5, kNowhereY = 5;

// Keeps the order of the log, so comparing with a list such as {300} checks the lengths and the
// number of pauses together.
std::vector<int> pausesIn(const std::vector<Event>& events) {
    std::vector<int> ms;
    for (const Event& e : events) {
        if (e.op == Op::PauseMs) ms.push_back(e.value);
    }
    return ms;
}

// Returns the handles of stopped sounds in order, a sound stopped twice appearing twice.
std::vector<int> stopsIn(const std::vector<Event>& events) {
    std::vector<int> out;
    for (const Event& e : events) {
        if (e.op == Op::StopSound) out.push_back(e.handle);
    }
    return out;
}

// Reads a figure back from its digit sprites in the row ending at rightX.
std::string figure(const std::vector<Event>& events, const Assets& assets, int rightX, int y,
                   int maxDigits) {
    // The x position is kept with each digit, because the sprites are drawn right to left and have
    // to be put in reading order afterwards.
    std::vector<std::pair<int, char>> digits;
    for (const Event& e : events) {
        if (e.op != Op::DrawImageScaled || e.y != y || e.scale != 3) continue;
        // The places are 20 apart, so five digits ending at 565 reach back to 485. Sprites beyond
        // either end belong to something else.
        if (e.x > rightX || e.x < rightX - 20 * (maxDigits - 1)) continue;
        for (int d = 0; d < 10; ++d) {
            // Sprites in the row that are none of the ten digits add nothing; with no digit found
            // the result is an empty string.
            if (assets.number[d] == e.handle) digits.emplace_back(e.x, static_cast<char>('0' + d));
        }
    }
    // Pairs sort by x first, which gives left to right: 0, 0, 0, 2, 1 as drawn for 12000 reads
    // 12000 again.
    std::sort(digits.begin(), digits.end());
    std::string text;
    for (auto [x, c] : digits) text += c;
    return text;
}

// One shop frame step on its own, with the assets of a real start-up.
struct ShopTest : ::testing::Test {
    // Must stay declared before state, which is bound to a part of it; members are initialised in
    // the order of declaration.
    Scenario s;
    GameState& state = s.state();

    ShopTest() {
        state.scene = Shop;
        state.money = 12000;
        state.playTimeFrames = 0;
        // One stage has been started, so the next start goes straight to the stage start and not
        // to the controls.
        state.stage = 1;
        state.musicStarted = true;  // mid-visit unless a test says otherwise
        // Not 0, so that the reset when a stage starts can be seen.
        state.frameCounter = 77;
    }
    // Lets go of everything, then puts the cursor at (x, y).
    void cursor(int x, int y, bool left) {
        // Releasing first matters in the tables, whose rows share one fixture: a key held for one
        // row would otherwise still act in the next.
        s.releaseAll().moveMouse(x, y);
        if (left) s.holdMouse(x, y);
    }
    // Calls the shop alone, without the frame loop around it. The counter is not increased and the
    // scene chosen by the shop does not run yet, so tests can see Controls, StageStart or Failed
    // just as the shop leaves them.
    std::vector<Event> step() {
        const std::size_t from = s.mark();
        shopStep(state, s.assets());
        return s.since(from);
    }
    int selects(const std::vector<Event>& events) const {
        const std::vector<int> started = scripted::soundsStarted(events);
        return static_cast<int>(std::count(started.begin(), started.end(), s.assets().selectSound));
    }
};

// What one click in the shop did, from its effects.
enum class Reaction { None, BuyOne, SellOne, BuyAll, SellAll, Start, Unexplained };

// Gives words instead of numbers in the failure message of EXPECT_STREQ.
const char* name(Reaction r) {
    switch (r) {
        case Reaction::None: return "none";
        case Reaction::BuyOne: return "buy one";
        case Reaction::SellOne: return "sell one";
        case Reaction::BuyAll: return "buy all";
        case Reaction::SellAll: return "sell all";
        case Reaction::Start: return "start";
        case Reaction::Unexplained: return "unexplained";
    }
    return "?";
}

TEST_F(ShopTest, EachButtonReactsOnlyStrictlyInsideItsRegion) {
    struct Case {
        int x, y;
        Reaction expect;
    };
    using R = Reaction;
    // Four pairs for each button, one per side: the bound itself and the first pixel inside it.
    const std::vector<Case> cases = {
        // buy one: 207 < x < 430, 45 < y < 150
        {207, 100, R::None}, {208, 100, R::BuyOne}, {429, 100, R::BuyOne}, {430, 100, R::None},
        {300, 45, R::None}, {300, 46, R::BuyOne}, {300, 149, R::BuyOne}, {300, 150, R::None},
        // sell one: 205 < x < 430, 335 < y < 440 (its left bound is not buy-one's)
        {205, 400, R::None}, {206, 400, R::SellOne}, {429, 400, R::SellOne}, {430, 400, R::None},
        {300, 335, R::None}, {300, 336, R::SellOne}, {300, 439, R::SellOne}, {300, 440, R::None},
        // buy all: 10 < x < 215, 205 < y < 290
        {10, 250, R::None}, {11, 250, R::BuyAll}, {214, 250, R::BuyAll}, {215, 250, R::None},
        {100, 205, R::None}, {100, 206, R::BuyAll}, {100, 289, R::BuyAll}, {100, 290, R::None},
        // sell all: 420 < x < 625, 205 < y < 290
        {420, 250, R::None}, {421, 250, R::SellAll}, {624, 250, R::SellAll}, {625, 250, R::None},
        {500, 205, R::None}, {500, 206, R::SellAll}, {500, 289, R::SellAll}, {500, 290, R::None},
        // start: 440 < x < 630, 395 < y < 465
        {440, 430, R::None}, {441, 430, R::Start}, {629, 430, R::Start}, {630, 430, R::None},
        {500, 395, R::None}, {500, 396, R::Start}, {500, 464, R::Start}, {500, 465, R::None},
    };
    // The fixture is shared by all rows, so the fields that a click can change are put back each
    // time.
    for (const Case& c : cases) {
        state.scene = Shop;
        // With 12000 money and 600 frames each button ends in a different time: buy one 660, sell
        // one 540, buy all 600 + 40 * 60 = 3000, sell all 0.
        state.money = 12000;
        state.playTimeFrames = 600;
        state.stage = 1;
        cursor(c.x, c.y, true);
        std::vector<int> pauses = pausesIn(step());

        // Stays at this value for any mixture, such as a changed time with the wrong pause, so
        // that two buttons reacting to one click cannot pass as one of them.
        Reaction seen = Reaction::Unexplained;
        if (state.stage == 2 && pauses == std::vector<int>{300}) {
            seen = Reaction::Start;
        } else if (state.stage != 1) {
            seen = Reaction::Unexplained;
        } else if (pauses.empty() && state.playTimeFrames == 600) {
            // A button that does nothing must also make no pause; an unchanged time alone would
            // not prove it.
            seen = Reaction::None;
        } else if (pauses == std::vector<int>{100} && state.playTimeFrames == 660) {
            seen = Reaction::BuyOne;
        } else if (pauses == std::vector<int>{100} && state.playTimeFrames == 540) {
            seen = Reaction::SellOne;
        } else if (pauses == std::vector<int>{150} && state.playTimeFrames == 3000) {
            seen = Reaction::BuyAll;
        } else if (pauses == std::vector<int>{150} && state.playTimeFrames == 0) {
            seen = Reaction::SellAll;
        }
        EXPECT_STREQ(name(seen), name(c.expect)) << "cursor at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(ShopTest, TradesWithTheirConditionsSoundsAndPauses) {
    struct Case {
        const char* name;
        int money, frames, x, y;
        int expectMoney, expectFrames;
        std::vector<int> expectPauses;
        int expectSelects;
    };
    // A second costs 300 and counts 60 frames. The ceiling is 9060 frames, or 151 seconds, so
    // buying all with 100000 costs 45300 and leaves 54700. The single trades do nothing at all
    // when refused, whereas buy all and sell all sound and pause even if nothing changes hands.
    const std::vector<Case> cases = {
        {"buy one", 12000, 0, kBuyOneX, kBuyOneY, 11700, 60, {100}, 1},
        {"buy one at 9000 frames still buys", 12000, 9000, kBuyOneX, kBuyOneY, 11700, 9060, {100}, 1},
        {"buy one at 9060 frames is refused silently", 12000, 9060, kBuyOneX, kBuyOneY, 12000, 9060, {}, 0},
        {"buy one with 299 money is refused silently", 299, 60, kBuyOneX, kBuyOneY, 299, 60, {}, 0},
        {"buy one with exactly 300", 300, 60, kBuyOneX, kBuyOneY, 0, 120, {100}, 1},
        {"sell one", 0, 120, kSellOneX, kSellOneY, 300, 60, {100}, 1},
        {"sell one with no time is refused silently", 12000, 0, kSellOneX, kSellOneY, 12000, 0, {}, 0},
        {"buy all on a first visit", 12000, 0, kBuyAllX, kBuyAllY, 0, 2400, {150}, 1},
        {"buy all stops at 9060 frames", 100000, 0, kBuyAllX, kBuyAllY, 54700, 9060, {150}, 1},
        {"buy all with 299 money sounds and pauses", 299, 60, kBuyAllX, kBuyAllY, 299, 60, {150}, 1},
        {"buy all at 9060 sounds and pauses", 5000, 9060, kBuyAllX, kBuyAllY, 5000, 9060, {150}, 1},
        {"sell all of 40 seconds", 0, 2400, kSellAllX, kSellAllY, 12000, 0, {150}, 1},
        {"sell all with no time sounds and pauses", 12000, 0, kSellAllX, kSellAllY, 12000, 0, {150}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.money = c.money;
        state.playTimeFrames = c.frames;
        cursor(c.x, c.y, true);
        std::vector<Event> events = step();
        EXPECT_EQ(state.money, c.expectMoney);
        EXPECT_EQ(state.playTimeFrames, c.expectFrames);
        EXPECT_EQ(pausesIn(events), c.expectPauses);
        EXPECT_EQ(selects(events), c.expectSelects);
        // The figures of the same frame show the result.
        EXPECT_EQ(figure(events, s.assets(), 165, 250, 5), std::to_string(c.expectMoney % 100000));
        // Time is shown in whole seconds: 9060 frames read 151.
        EXPECT_EQ(figure(events, s.assets(), 565, 250, 5), std::to_string(c.expectFrames / 60));
        // Even 299 money does not end the run here, as those rows still hold a second of time.
        EXPECT_EQ(state.scene, Shop);
    }
}

TEST_F(ShopTest, HoldingBuyOneBuysOneSecondPerFrameUpToTheCeiling) {
    state.money = 100000;
    // Three seconds below the ceiling, so the fourth frame with the button down is the first to be
    // refused.
    state.playTimeFrames = 8880;
    cursor(kBuyOneX, kBuyOneY, true);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        step();
        frames.push_back(state.playTimeFrames);
    }
    // The last two values are equal because at 9060 nothing more is bought; accordingly three
    // seconds are paid for, not four.
    EXPECT_EQ(frames, (std::vector<int>{8940, 9000, 9060, 9060}));
    EXPECT_EQ(state.money, 100000 - 3 * 300);
}

TEST_F(ShopTest, AllButtonsTestTheOneCursorPositionReadAtTheStartOfTheFrame) {
    // After buying, the cursor has moved onto sell one and then onto start
    // (button still held): neither may react to the position of this frame.
    state.money = 12000;
    state.playTimeFrames = 600;
    cursor(kBuyOneX, kBuyOneY, true);
    scripted::InputLevels moved;
    moved.at(kSellOneX, kSellOneY).left();
    // Takes effect in the pause of 100 that buying makes, before the other buttons are tested.
    s.afterNextPause(moved);
    std::vector<Event> events = step();
    // If sell one used the new position, it would take the second back to 600 and add another
    // pause of 100.
    EXPECT_EQ(state.playTimeFrames, 660);
    EXPECT_EQ(pausesIn(events), std::vector<int>{100});
    EXPECT_EQ(state.stage, 1);
}

TEST_F(ShopTest, MissingTimeHintOnlyWithNoTimeAndTheCursorOnStart) {
    struct Case {
        const char* name;
        int frames, x, y;
        bool left, enter;
        bool expectHint;
    };
    const std::vector<Case> cases = {
        {"no time, cursor on start", 0, kShopStartX, kShopStartY, false, false, true},
        {"no time, clicking start", 0, kShopStartX, kShopStartY, true, false, true},
        {"no time, Enter, cursor on start", 0, kShopStartX, kShopStartY, false, true, true},
        {"no time, cursor just outside start", 0, 440, kShopStartY, false, false, false},
        // A key press with no time bought says why nothing happened.
        {"no time, cursor elsewhere, Enter", 0, kNowhereX, kNowhereY, false, true, true},
        {"time bought, cursor on start", 60, kShopStartX, kShopStartY, false, false, false},
    };
    const Colour red = rgbColor(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.scene = Shop;
        state.stage = 1;
        state.playTimeFrames = c.frames;
        state.reminderFrames = 0;  // no reminder left over from the case before
        cursor(c.x, c.y, c.left);
        if (c.enter) s.holdKey(KEY_RETURN);
        std::vector<Event> events = step();
        std::vector<Event> textEvents;
        for (const Event& e : events) {
            // Both kinds of text output are collected, so a row without the hint fails on text of
            // either kind.
            if (e.op == Op::DrawText || e.op == Op::DrawTextFormat) textEvents.push_back(e);
        }
        if (c.expectHint) {
            // Stops the test if the two parts are not there, before they are indexed below.
            ASSERT_EQ(textEvents.size(), 2u);
            EXPECT_EQ(textEvents[0].op, Op::DrawTextFormat);
            // The two parts together ask the player to buy time first. The gaps between the words
            // are ideographic spaces, U+3000, not ordinary ones.
            EXPECT_EQ(textEvents[0].text, "マズ\u3000ジカン\u3000ヲ\u3000コウニュウ");
            EXPECT_EQ(textEvents[0].x, 400);
            EXPECT_EQ(textEvents[0].y, 355);
            EXPECT_EQ(textEvents[0].colour, red);
            EXPECT_EQ(textEvents[1].op, Op::DrawTextFormat);
            EXPECT_EQ(textEvents[1].text, "シテクダサイ");
            EXPECT_EQ(textEvents[1].x, 500);
            EXPECT_EQ(textEvents[1].y, 375);
            EXPECT_EQ(textEvents[1].colour, red);
        } else {
            EXPECT_TRUE(textEvents.empty());
        }
        // Without time nothing starts, whatever is held.
        if (c.frames == 0) {
            // Neither a click on start nor Enter may get past the missing time: the scene, the
            // stage and the absence of a pause all have to show it.
            EXPECT_EQ(state.scene, Shop);
            EXPECT_EQ(state.stage, 1);
            EXPECT_TRUE(pausesIn(events).empty());
        }
    }
}

TEST_F(ShopTest, StartingGoesToControlsBeforeTheFirstStageElseToStageStart) {
    struct Case {
        const char* name;
        // The stage before the start. The shop adds one, so 0 leads to stage 1 by way of the
        // controls and 4 leads to stage 5 directly.
        int stage;
        bool click, enter, space;
        int expectScene;
    };
    const std::vector<Case> cases = {
        {"first stage by click", 0, true, false, false, Controls},
        {"first stage by Enter", 0, false, true, false, Controls},
        {"second stage by Space", 1, false, false, true, StageStart},
        {"fifth stage by click", 4, true, false, false, StageStart},
        {"click with Enter held starts one stage", 2, true, true, false, StageStart},
        {"click with Space and Enter held starts one stage", 3, true, true, true, StageStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.scene = Shop;
        state.stage = c.stage;
        // No money, but time in hand: that is enough to start, and the run is not lost.
        state.money = 0;
        state.playTimeFrames = 600;
        state.musicStarted = true;
        state.frameCounter = 77;
        // Keys start from anywhere on the screen.
        cursor(c.click ? kShopStartX : kNowhereX, c.click ? kShopStartY : kNowhereY, c.click);
        if (c.enter) s.holdKey(KEY_RETURN);
        if (c.space) s.holdKey(KEY_SPACE);
        std::vector<Event> events = step();
        // Exactly one more, even with the mouse and both keys held. Together with the single pause
        // of 300 below this shows that several inputs count as one start.
        EXPECT_EQ(state.stage, c.stage + 1);
        EXPECT_EQ(state.scene, c.expectScene);
        EXPECT_EQ(state.frameCounter, 0);
        EXPECT_FALSE(state.musicStarted);
        EXPECT_EQ(stopsIn(events), std::vector<int>{s.assets().shopMusic});
        EXPECT_EQ(pausesIn(events), std::vector<int>{300});
        // The music stops before the pause, and the figures are still drawn
        // after it in the same frame.
        auto stop = std::find_if(events.begin(), events.end(),
                                 [](const Event& e) { return e.op == Op::StopSound; });
        auto pause = std::find_if(events.begin(), events.end(),
                                  [](const Event& e) { return e.op == Op::PauseMs; });
        // Compares positions in the same list. A missing stop would be the end iterator, which is
        // not before the pause, so the check fails then too.
        EXPECT_LT(stop, pause);
        // Begins at the pause, so a figure found here was drawn after it; 600 frames read 10.
        std::vector<Event> after(pause, events.end());
        EXPECT_EQ(figure(after, s.assets(), 565, 250, 5), "10");
        // The time bought stays for the stage.
        EXPECT_EQ(state.playTimeFrames, 600);
    }
}

TEST_F(ShopTest, MusicStartsOnTheFirstFrameOfAVisitOnly) {
    // Makes the next step the first of a visit. The flag it sets keeps the second step silent.
    state.musicStarted = false;
    cursor(kNowhereX, kNowhereY, false);
    std::vector<Event> first = step();
    std::vector<Event> second = step();
    EXPECT_EQ(scripted::soundsStarted(first), std::vector<int>{s.assets().shopMusic});
    EXPECT_TRUE(scripted::soundsStarted(second).empty());
    EXPECT_TRUE(state.musicStarted);
    // The pictures, bottom to top, then the rate, the icons and the figures.
    const Assets& a = s.assets();
    // Taken from the second frame, which shows the picture of a visit already under way.
    std::vector<int> handles;
    for (const Event& e : second) {
        if (e.isDraw()) {
            handles.push_back(e.handle);
            EXPECT_EQ(e.op, Op::DrawImageScaled);
            EXPECT_EQ(e.angle, 0);
            EXPECT_TRUE(e.transparent);
            EXPECT_FALSE(e.mirrored);
        }
    }
    // 0, 0, 3 and 1 are the rate, drawn right to left like the other numbers; the money and the
    // time come after the icons.
    std::vector<int> expect = {a.nomal, a.next, a.rate, a.number[0], a.number[0], a.number[3],
                               a.number[1], a.coinIcon[1], a.clockIcon[1]};
    // money 12000 (five digits, right to left), then 0 seconds
    for (int d : {0, 0, 0, 2, 1, 0}) expect.push_back(a.number[d]);
    EXPECT_EQ(handles, expect);
    EXPECT_EQ(figure(second, a, 165, 250, 5), "12000");
    EXPECT_EQ(figure(second, a, 565, 250, 5), "0");
}

TEST_F(ShopTest, EveryShopFrameLeavesThePlayStateAtItsStartOfStageValues) {
    struct Case {
        const char* name;
        int money, frames, x, y;
        bool left, enter;
    };
    // The rows cover each way through the frame, including the start of a stage and the lost run,
    // which both change the scene but must still put the play state back.
    const std::vector<Case> cases = {
        {"idle", 12000, 0, kNowhereX, kNowhereY, false, false},
        {"buying all", 12000, 0, kBuyAllX, kBuyAllY, true, false},
        {"selling one", 12000, 600, kSellOneX, kSellOneY, true, false},
        {"starting a stage", 12000, 600, kNowhereX, kNowhereY, false, true},
        {"no way to start: the run is lost", 0, 0, kNowhereX, kNowhereY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.scene = Shop;
        state.stage = 2;
        state.money = c.money;
        state.playTimeFrames = c.frames;
        // These values all differ from the ones expected after the step, so none of the checks can
        // pass by chance.
        state.playerX = 400;
        state.playerY = 300;
        state.playerVX = 6;
        state.playerVY = -6;
        state.coinStreak = 17;
        state.scrollSpeed = -20;
        state.comboShown = true;
        // Fills the whole array with active objects; one left active would carry over into the
        // next stage.
        for (FlyingObject& o : state.rocks) o = FlyingObject{100, 200, -5, 0, -0.02f, true};
        for (FlyingObject& o : state.coins) o = FlyingObject{100, 200, -5, 0, -0.02f, true};
        // Play fields that the shop leaves alone.
        state.speedStep = -0.02f;
        state.backgroundOffset = -123.5f;
        state.comboTier = 3;
        state.comboAge = 44;
        state.distance = -77;
        cursor(c.x, c.y, c.left);
        if (c.enter) s.holdKey(KEY_RETURN);
        step();

        EXPECT_EQ(state.playerX, 30);
        EXPECT_EQ(state.playerY, 100);
        EXPECT_EQ(state.playerVX, 0);
        EXPECT_EQ(state.playerVY, 0);
        EXPECT_EQ(state.coinStreak, 0);
        EXPECT_EQ(state.scrollSpeed, -3);
        EXPECT_FALSE(state.comboShown);
        for (const FlyingObject& o : state.rocks) EXPECT_FALSE(o.active);
        for (const FlyingObject& o : state.coins) EXPECT_FALSE(o.active);
        // Compared exactly although they are floats: an untouched value is still the same number
        // that was stored.
        EXPECT_EQ(state.speedStep, -0.02f);
        EXPECT_EQ(state.backgroundOffset, -123.5f);
        EXPECT_EQ(state.comboTier, 3);
        EXPECT_EQ(state.comboAge, 44);
        EXPECT_EQ(state.distance, -77);
    }
}

// With no time held and less than 300 money no second can be bought, no
// time sold and no stage started: the run is lost as if its time ran out.
TEST_F(ShopTest, NoTimeAndTooLittleMoneyLosesTheRun) {
    struct Case {
        const char* name;
        int money, frames;
        bool lost;
    };
    // The limit is the price of one second, 300. At 299 without time nothing can be bought or
    // sold, and money below zero counts the same way; 60 frames in hand keep the run alive even
    // with no money.
    const std::vector<Case> cases = {
        {"299 money, no time", 299, 0, true},
        {"no money, no time", 0, 0, true},
        {"in debt from rocks, no time", -460, 0, true},
        {"300 money buys a second", 300, 0, false},
        {"no money but time to start with", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.scene = Shop;
        state.money = c.money;
        state.playTimeFrames = c.frames;
        state.musicStarted = false;  // first frame of the visit
        // The button is held on buy one in every row. With 300 money that buys a second; in the
        // lost rows it shows that the loss is decided before any trade.
        cursor(kBuyOneX, kBuyOneY, true);
        std::vector<Event> events = step();
        if (c.lost) {
            EXPECT_EQ(state.scene, Failed);
            EXPECT_FALSE(state.musicStarted);
            // The stop is made although the track never started in this visit.
            EXPECT_EQ(stopsIn(events), std::vector<int>{s.assets().shopMusic});
            // Nothing of the shop is drawn or heard, nothing bought, no pause.
            EXPECT_TRUE(scripted::soundsStarted(events).empty());
            // No draw at all, so no shop picture lies beneath the failure screen that comes next.
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [](const Event& e) { return e.isDraw(); }),
                      0);
            EXPECT_TRUE(pausesIn(events).empty());
            EXPECT_EQ(state.money, c.money);
            EXPECT_EQ(state.playTimeFrames, 0);
        } else {
            EXPECT_EQ(state.scene, Shop);
            // In a run that goes on, the first frame starts the shop's music as usual and sets the
            // flag.
            EXPECT_TRUE(state.musicStarted);
        }
    }
}

}  // namespace
