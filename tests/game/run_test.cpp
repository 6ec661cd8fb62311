// Whole runs from start-up, played through the real frame loop with the
// scripted platform: a run cleared in five stages, a failed run, the ways
// through the title, tutorial and controls, and a run lost in the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "button_points.h"
#include "scripted/scenario.h"

using scripted::Event;
using scripted::InputLevels;
using scripted::Op;

namespace {

// A run driven frame by frame, remembering the scene after every frame and
// the names of the screens it presented.
struct RunDriver {
    Scenario s;
    std::vector<int> scenes;  // consecutive duplicates dropped
    GameState& state = s.state();
    const Assets& a = s.assets();

    RunDriver() { scenes.push_back(state.scene); }

    void frame() {
        ASSERT_FALSE(s.loopLeft());
        s.frame();
        if (state.scene != scenes.back()) scenes.push_back(state.scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void holdKeyForOneFrame(int key) {
        s.holdKey(key);
        frame();
        s.releaseKey(key);
    }
    void clickForOneFrame(int x, int y) {
        s.holdMouse(x, y);
        frame();
        s.releaseMouse();
    }
    // Frames until the scene is `scene`; fails the test after maxFrames.
    void until(int scene, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && state.scene != scene; ++i) frame();
        ASSERT_EQ(state.scene, scene);
    }
    // Plays the current stage to its end, keeping only the latest frame's log
    // (a stage's is long and not looked at here), so the frame that ends the
    // stage can still be read.
    void playStage() {
        ASSERT_EQ(state.scene, Play);
        for (int i = 0; i < 4000 && state.scene == Play; ++i) {
            s.platform().log.clear();
            frame();
        }
        ASSERT_NE(state.scene, Play);
    }
    // The handles of the last presented picture.
    std::vector<int> picture() const {
        std::vector<int> h;
        for (const Event& e : s.lastPicture()) h.push_back(e.handle);
        return h;
    }
    bool showed(int handle) const { return s.drawsInLastPicture(handle) > 0; }
    // A figure read back from the digit sprites of the last picture.
    std::string figure(int rightX, int y, int maxDigits) const {
        std::vector<std::pair<int, char>> digits;
        for (const Event& e : s.lastPicture()) {
            if (e.y != y || e.x > rightX || e.x < rightX - 20 * (maxDigits - 1)) continue;
            for (int d = 0; d < 10; ++d) {
                if (a.number[d] == e.handle) digits.emplace_back(e.x, static_cast<char>('0' + d));
            }
        }
        std::sort(digits.begin(), digits.end());
        std::string text;
        for (auto [x, c] : digits) text += c;
        return text;
    }
};

// Rocks fly along the bottom lane (y 400) and coins along the rocket's
// starting lane (y 100), so a rocket left alone catches every coin and no
// rock. Rocks spawn before coins within a frame, on the frames when
// stageFrame is a multiple of rockInterval.
void rocksLowCoinsOnTheRocket(RunDriver& run) {
    GameState* st = &run.state;
    auto lastRock = std::make_shared<std::pair<int, int>>(-1, -1);
    run.s.platform().randomFn = [st, lastRock](int) {
        const std::pair<int, int> now{st->stage, st->stageFrame};
        if (st->rockInterval > 0 && st->stageFrame % st->rockInterval == 0 && *lastRock != now) {
            *lastRock = now;
            return 320;
        }
        return 20;
    };
}

std::vector<int> scenesNamed(std::initializer_list<int> ids) { return std::vector<int>(ids); }

TEST(WholeRun, AClearedRunReturnsToTheTitleShowingItsFinalMoney) {
    RunDriver run;
    rocksLowCoinsOnTheRocket(run);
    run.frame();
    run.holdKeyForOneFrame(KEY_RETURN);  // title, tutorial, shop
    ASSERT_EQ(run.state.scene, Shop);

    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        run.until(Shop);
        run.frame();
        ASSERT_TRUE(run.showed(run.a.nomal));
        run.clickForOneFrame(kBuyAllX, kBuyAllY);
        ASSERT_GE(run.state.playTimeFrames, 2400) << "money " << run.state.money;
        if (stage == 1) {
            // The controls, shown once, then Space.
            run.s.holdMouse(kShopStartX, kShopStartY);
            run.s.afterNextPause(InputLevels{});
            run.frame();
            ASSERT_EQ(run.state.scene, Controls);
            ASSERT_TRUE(run.showed(run.a.sousa));
            run.holdKeyForOneFrame(KEY_SPACE);
        } else {
            run.holdKeyForOneFrame(KEY_RETURN);
        }
        ASSERT_EQ(run.state.scene, StageStart);
        EXPECT_EQ(run.state.stage, stage);
        run.until(Play, 61);
        run.playStage();
    }
    ASSERT_EQ(run.state.scene, GameClear);
    const int finalMoney = run.state.money;
    EXPECT_GT(finalMoney, 0);
    EXPECT_EQ(run.state.titleMoney, finalMoney);
    std::string clearFigure = std::to_string(finalMoney % 100000);
    EXPECT_EQ(run.figure(480, 300, 5), clearFigure);

    run.frames(5);
    run.clickForOneFrame(10, 10);  // anywhere
    ASSERT_EQ(run.state.scene, Title);
    EXPECT_TRUE(run.picture().empty());
    run.frame();
    EXPECT_EQ(run.figure(600, 460, 7), std::to_string(finalMoney % 10000000));
    EXPECT_EQ(run.state.money, 12000);
    EXPECT_EQ(run.state.stage, 0);

    EXPECT_EQ(run.scenes, scenesNamed({Title, Shop, Controls, StageStart, Play,
                                       StageSuccess, BuyNotice, Shop, StageStart, Play,
                                       StageSuccess, BuyNotice, Shop, StageStart, Play,
                                       StageSuccess, BuyNotice, Shop, StageStart, Play,
                                       StageSuccess, BuyNotice, Shop, StageStart, Play,
                                       GameClear, Title}));
}

TEST(WholeRun, AFailedRunLeavesTheTitleMoneyAsItWas) {
    RunDriver run;
    run.s.platform().defaultRandom = 320;  // nothing in the rocket's lane
    run.state.titleMoney = 34567;           // from an earlier cleared run
    run.frame();
    run.holdKeyForOneFrame(KEY_RETURN);
    run.frame();
    run.clickForOneFrame(kBuyOneX, kBuyOneY);  // one second is too short
    EXPECT_EQ(run.state.money, 11700);
    run.holdKeyForOneFrame(KEY_RETURN);
    run.until(Play, 61);
    run.playStage();

    ASSERT_EQ(run.state.scene, Failed);
    EXPECT_TRUE(run.showed(run.a.failed));
    run.frames(3);
    run.holdKeyForOneFrame(KEY_SPACE);
    ASSERT_EQ(run.state.scene, Title);
    EXPECT_TRUE(run.picture().empty());
    const std::size_t back = run.s.mark();
    run.frame();
    EXPECT_EQ(run.state.titleMoney, 34567);
    EXPECT_EQ(run.figure(600, 460, 7), "34567");
    EXPECT_EQ(run.state.money, 12000);
    EXPECT_EQ(run.s.soundsStartedSince(back), std::vector<int>{run.a.titleMusic});
    EXPECT_EQ(run.scenes, scenesNamed({Title, Shop, StageStart, Play, Failed, Title}));
}

TEST(WholeRun, EnterHeldOnTheTitlePassesTheTutorialInTheSameFrame) {
    RunDriver run;
    run.frame();
    EXPECT_TRUE(run.showed(run.a.titleBack));
    const std::size_t from = run.s.mark();
    run.holdKeyForOneFrame(KEY_RETURN);
    EXPECT_EQ(run.state.scene, Shop);
    EXPECT_TRUE(run.picture().empty());
    EXPECT_EQ(run.s.soundsStoppedSince(from), std::vector<int>{run.a.titleMusic});
    run.frames(3);
    EXPECT_TRUE(run.showed(run.a.nomal));
    // The tutorial picture was drawn once, then cleared, and never shown.
    for (long n = 1; n <= run.s.platform().presents; ++n) {
        EXPECT_EQ(scripted::countDraws(run.s.platform().presentedPicture(n), run.a.tutorial), 0);
    }
}

TEST(WholeRun, AShortClickOnTheTitleShowsTheTutorial) {
    RunDriver run;
    run.frame();
    run.s.holdMouse(kTitleStartX, kTitleStartY);
    run.s.afterNextPause(InputLevels{}.at(kTitleStartX, kTitleStartY));
    run.frame();
    EXPECT_EQ(run.state.scene, Tutorial);
    EXPECT_EQ(run.picture(), std::vector<int>{run.a.tutorial});
    run.frames(10);
    EXPECT_EQ(run.picture(), std::vector<int>{run.a.tutorial});
    run.clickForOneFrame(5, 5);
    EXPECT_EQ(run.state.scene, Shop);
    run.frame();
    EXPECT_TRUE(run.showed(run.a.nomal));
}

TEST(WholeRun, EnterHeldThroughTheShopsPausePassesTheControls) {
    RunDriver run;
    run.frame();
    run.holdKeyForOneFrame(KEY_RETURN);
    run.frame();
    run.clickForOneFrame(kBuyAllX, kBuyAllY);
    const std::size_t from = run.s.mark();
    run.holdKeyForOneFrame(KEY_RETURN);
    EXPECT_EQ(run.state.scene, StageStart);
    EXPECT_EQ(run.picture(), (std::vector<int>{run.a.stageStart, run.a.number[1]}));
    // The controls' music was started and stopped within the frame.
    EXPECT_EQ(run.s.soundsStartedSince(from), std::vector<int>{run.a.titleMusic});
    EXPECT_EQ(run.s.soundsStoppedSince(from),
              (std::vector<int>{run.a.shopMusic, run.a.titleMusic}));
    run.frames(59);
    EXPECT_EQ(run.state.scene, StageStart);
    EXPECT_TRUE(run.showed(run.a.stageStart));
    run.frame();
    EXPECT_EQ(run.state.scene, Play);
    for (long n = 1; n <= run.s.platform().presents; ++n) {
        EXPECT_EQ(scripted::countDraws(run.s.platform().presentedPicture(n), run.a.sousa), 0);
    }
}

// A player who spends everything on time and ends a stage with less than
// 300 money can buy no time and start no stage: the shop loses the run.
TEST(WholeRun, AShopThatCanStartNoStageLosesTheRun) {
    RunDriver run;
    run.s.platform().defaultRandom = 320;  // nothing in the rocket's lane: no coins
    run.frame();
    run.holdKeyForOneFrame(KEY_RETURN);
    run.frame();
    run.clickForOneFrame(kBuyAllX, kBuyAllY);
    ASSERT_EQ(run.state.money, 0);
    run.holdKeyForOneFrame(KEY_RETURN);
    run.until(Play, 61);
    run.playStage();
    ASSERT_EQ(run.state.scene, StageSuccess);
    run.until(Shop, 130);
    EXPECT_TRUE(run.picture().empty());  // the buy notice's last frame

    const std::size_t from = run.s.mark();
    run.frame();
    EXPECT_EQ(run.state.scene, Failed);
    EXPECT_EQ(run.picture(), (std::vector<int>{run.a.failed, run.a.retry, run.a.quit}));
    EXPECT_EQ(run.s.soundsStartedSince(from), std::vector<int>{run.a.gameOverMusic});
    EXPECT_EQ(run.s.soundsStoppedSince(from), std::vector<int>{run.a.shopMusic});
    EXPECT_EQ(run.state.stage, 1);

    // From here the failure screen works as after a lost stage.
    run.holdKeyForOneFrame(KEY_RETURN);
    EXPECT_EQ(run.state.scene, Title);
    run.frame();
    EXPECT_EQ(run.state.money, 12000);
    EXPECT_EQ(run.state.titleMoney, 0);
    EXPECT_EQ(run.scenes, scenesNamed({Title, Shop, StageStart, Play, StageSuccess, BuyNotice,
                                       Shop, Failed, Title}));
}

}  // namespace
