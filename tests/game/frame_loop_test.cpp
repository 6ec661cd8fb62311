// Start-up, the frame loop and shutdown, run whole through runGame() and a
// frame at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/scenario.h"
#include "shell/game.h"

using scripted::Event;
using scripted::Op;
using scripted::world;

namespace {

// Keeps the log's order, which lets the test compare it with the expected table entry by entry.
std::vector<Event> loads() {
    std::vector<Event> out;
    for (const Event& e : world().log) {
        if (e.op == Op::LoadSound || e.op == Op::LoadImage || e.op == Op::LoadImageGrid) {
            out.push_back(e);
        }
    }
    return out;
}

TEST(StartUp, CallsThePlatformInOrderAndLoadsTheCatalogueInTableOrder) {
    scripted::reset();
    // With the window closed on the first pump, runGame() goes through the whole start-up and then
    // leaves with 0, so no play gets into the log.
    world().closeOnPump = 1;
    ASSERT_EQ(runGame(), 0);

    const std::vector<Event>& log = world().log;
    // A fatal check, because the lines below index the log directly and a shorter log would be
    // read past its end.
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[0].op, Op::SetWindowed);
    EXPECT_EQ(log[0].value, 1);
    EXPECT_EQ(log[1].op, Op::SetWindowTitle);
    EXPECT_EQ(log[1].text, "Vexmoor");
    EXPECT_EQ(log[2].op, Op::InitPlatform);
    EXPECT_EQ(log[3].op, Op::SetScreenMode);
    EXPECT_EQ(std::vector<int>(log[3].args, log[3].args + 4), (std::vector<int>{640, 480, 24, 60}));
    EXPECT_EQ(log[4].op, Op::DrawToBackBuffer);
    EXPECT_EQ(log[5].op, Op::SetClearColor);
    EXPECT_EQ(std::vector<int>(log[5].args, log[5].args + 3), (std::vector<int>{0, 0, 0}));

    // The five numbers are compared for grids alone; sounds and single pictures carry zeros there.
    // cells may be less than columns times rows: coin_item.png takes 3 cells out of a 2 by 2 grid.
    struct Load {
        Op op;
        const char* path;
        int cells, columns, rows, width, height;
    };
    const std::vector<Load> expected = {
        {Op::LoadSound, "file/title.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/subBGM.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/ending.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/mainBGM.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/stage clear.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/gameover.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/コイン.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/岩.mp3", 0, 0, 0, 0, 0},
        {Op::LoadSound, "file/選択音.mp3", 0, 0, 0, 0, 0},
        {Op::LoadImageGrid, "file/coin_item.png", 3, 2, 2, 8, 8},
        {Op::LoadImageGrid, "file/coin_icon.png", 2, 2, 1, 16, 16},
        {Op::LoadImageGrid, "file/clock_icon1.png", 2, 2, 1, 16, 16},
        {Op::LoadImageGrid, "file/big_rocket.png", 8, 8, 1, 20, 20},
        {Op::LoadImageGrid, "file/inseki.png", 5, 5, 1, 8, 8},
        {Op::LoadImageGrid, "file/number.png", 10, 10, 1, 8, 16},
        {Op::LoadImage, "file/back.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/score_bar.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/title_back.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/title_1.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/title_2.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/title_3.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/title_4.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/stage.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/combo.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/nomal.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/next.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/rate.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/game_clear.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/Failed....png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/tutorial.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/sousa.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/success.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/stage_start.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/retry.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/Quit.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/Buy.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/length_bar.png", 0, 0, 0, 0, 0},
        {Op::LoadImage, "file/srocket.png", 0, 0, 0, 0, 0},
    };
    const std::vector<Event> got = loads();
    // Must stop here on a mismatch, as the loop uses got's index to read expected.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(got[i].op, expected[i].op);
        EXPECT_EQ(got[i].text, expected[i].path);
        if (got[i].op == Op::LoadSound) {
            EXPECT_EQ(got[i].value, 3);
        }
        if (got[i].op == Op::LoadImageGrid) {
            EXPECT_EQ(got[i].args[0], expected[i].cells);
            EXPECT_EQ(got[i].args[1], expected[i].columns);
            EXPECT_EQ(got[i].args[2], expected[i].rows);
            EXPECT_EQ(got[i].cellW, expected[i].width);
            EXPECT_EQ(got[i].cellH, expected[i].height);
        }
    }

    // The colour key (240, 240, 240) comes after the sounds and before the
    // first picture; the cursor is shown before the first frame.
    std::size_t key = 0, firstImage = 0, cursor = 0, firstPump = 0;
    // Each index keeps the first match, and 0 stands for not found, which works because entry 0 is
    // SetWindowed. A missing colour key fails the ASSERT_NE, and a missing picture fails the
    // comparison, since no index is below 0.
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].op == Op::SetColorKey && !key) key = i;
        if (log[i].op == Op::LoadImageGrid && !firstImage) firstImage = i;
        if (log[i].op == Op::ShowCursor && !cursor) cursor = i;
        if (log[i].op == Op::PumpMessages && !firstPump) firstPump = i;
    }
    ASSERT_NE(key, 0u);
    EXPECT_LT(key, firstImage);
    EXPECT_EQ(std::vector<int>(log[key].args, log[key].args + 3), (std::vector<int>{240, 240, 240}));
    EXPECT_LT(cursor, firstPump);
    EXPECT_EQ(log[cursor].value, 1);
}

TEST(StartUp, HandsEachHandleToItsAssetsField) {
    Scenario s;
    const Assets& a = s.assets();
    scripted::World& w = s.platform();
    EXPECT_EQ(a.coinSound, w.handleOf("コイン.mp3"));
    EXPECT_EQ(a.rockSound, w.handleOf("岩.mp3"));
    EXPECT_EQ(a.selectSound, w.handleOf("選択音.mp3"));
    EXPECT_EQ(a.playMusic, w.handleOf("mainBGM.mp3"));
    EXPECT_EQ(a.failed, w.handleOf("Failed....png"));
    EXPECT_EQ(a.nomal, w.handleOf("nomal.png"));
    EXPECT_EQ(a.srocket, w.handleOf("srocket.png"));
    // Cells are checked at the last index loaded for each grid: 2 of 3, 7 of 8 and 9 of 10, where
    // a short fill would show.
    EXPECT_EQ(a.coinItem[2], w.handleOf("coin_item.png", 2));
    EXPECT_EQ(a.bigRocket[7], w.handleOf("big_rocket.png", 7));
    EXPECT_EQ(a.number[9], w.handleOf("number.png", 9));
    // Fresh state: the first frame belongs to the title.
    EXPECT_EQ(s.state().scene, Title);
    EXPECT_EQ(s.state().money, 12000);
    for (const FlyingObject& o : s.state().rocks) EXPECT_FALSE(o.active);
}

TEST(StartUp, PlatformThatCannotStartEndsWithMinusOneLoadingNothing) {
    scripted::reset();
    world().initResult = -1;
    EXPECT_EQ(runGame(), -1);
    EXPECT_EQ(world().loads, 0);
    // A platform that did not start is not shut down either, so shutdown pairs only with a
    // successful start.
    EXPECT_EQ(world().shutdownCalls, 0);
    EXPECT_EQ(world().pumps, 0);
}

TEST(StartUp, MissingFilesLeaveInvalidHandlesAndTheGameRuns) {
    // false leaves start-up to the test, since the failing files have to be named before anything
    // is loaded.
    Scenario s(false);
    s.platform().failingFiles = {"number.png", "stage clear.mp3", "back.png"};
    ASSERT_EQ(s.startUp(), 0);
    // One missing grid file sets the handle of each of its cells to -1, not just the first.
    for (int h : s.assets().number) EXPECT_EQ(h, -1);
    EXPECT_EQ(s.assets().stageClear, -1);
    EXPECT_EQ(s.assets().back, -1);
    EXPECT_NE(s.assets().scoreBar, -1);
    // The stage has 600 frames of time and 600 are run, so the run covers a whole stage without
    // the number and back pictures and ends outside Play.
    s.enterStage(1, 600).frames(600);
    EXPECT_FALSE(s.loopLeft());
    EXPECT_NE(s.state().scene, Play);
}

TEST(FrameLoop, EscapeEndsTheProgramBeforeAnythingOfTheFrameIsDrawn) {
    for (int scene : {Title, Play, Shop, GameClear, Failed, Tutorial, Controls, StageSuccess,
                      StageStart, BuyNotice}) {
        SCOPED_TRACE(scene);
        // A fresh scenario per scene, because each round ends its loop.
        Scenario s;
        s.enterStage(2, 600);
        s.frames(3);
        // The scene is forced only after three real frames of play, so even Play has a running
        // stage behind it when Escape comes.
        s.state().scene = scene;
        const int counter = s.state().frameCounter;
        const std::size_t before = s.mark();
        s.holdKey(KEY_ESCAPE);
        EXPECT_FALSE(s.frame());
        std::vector<Event> frame = s.since(before);
        // Two events in all: the pass pumps and clears, then sees Escape. A draw or a present
        // would make it three, and the unchanged frameCounter shows that the key is looked at
        // before the count goes up.
        ASSERT_EQ(frame.size(), 2u);
        EXPECT_EQ(frame[0].op, Op::PumpMessages);
        EXPECT_EQ(frame[1].op, Op::ClearBackBuffer);
        EXPECT_EQ(s.state().frameCounter, counter);
    }
}

TEST(FrameLoop, EscapeEndsRunGameWithZeroAndShutsDownOnce) {
    scripted::reset();
    // Pumps count from 1. Passes 1 to 4 are presented and the fifth sees Escape and leaves, hence
    // 4 presents.
    world().onPump = [](long pump) {
        if (pump == 5) world().input.hold(KEY_ESCAPE);
    };
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(world().presents, 4);
    EXPECT_EQ(world().shutdownCalls, 1);
    EXPECT_EQ(world().log.back().op, Op::ShutdownPlatform);
}

TEST(FrameLoop, ClosedWindowEndsAtTheNextPumpEvenWhenClosedDuringAPause) {
    Scenario s;
    s.enterStage(1, 60);
    // The stage ends by time on its 60th frame with a 100 ms pause; the
    // window closes during that pause.
    s.platform().onPause = [](int) { world().windowClosed = true; };
    // Stops one frame short of the 60 the stage has, so that the marked frame is the one with the
    // pause.
    s.frames(59);
    ASSERT_FALSE(s.loopLeft());
    const std::size_t before = s.mark();
    EXPECT_TRUE(s.frame());  // the pause runs to its end, the frame is presented
    EXPECT_EQ(s.platform().ofOp(Op::PauseMs, before).size(), 1u);
    // The pass itself presents once at its end; the other present comes from within it, where the
    // stage ends.
    EXPECT_EQ(s.platform().ofOp(Op::PresentFrame, before).size(), 2u);
    const std::size_t next = s.mark();
    EXPECT_FALSE(s.frame());
    // The closed window shows in the pump itself, so this pass does not even clear, unlike one
    // that Escape ends.
    ASSERT_EQ(s.since(next).size(), 1u);
    EXPECT_EQ(s.since(next)[0].op, Op::PumpMessages);
}

TEST(FrameLoop, EachPassClearsCountsRunsTheBlocksAndPresents) {
    Scenario s;
    s.enterStage(1, 600);
    const int counter = s.state().frameCounter;
    const std::size_t before = s.mark();
    ASSERT_TRUE(s.frame());
    std::vector<Event> frame = s.since(before);
    EXPECT_EQ(frame.front().op, Op::PumpMessages);
    EXPECT_EQ(frame[1].op, Op::ClearBackBuffer);
    EXPECT_EQ(frame.back().op, Op::PresentFrame);
    // One pass adds one to each counter, and stageFrame stands at 1 after the stage's first frame.
    EXPECT_EQ(s.state().frameCounter, counter + 1);
    EXPECT_EQ(s.state().stageFrame, 1);
}

// Blocks that draw a mark with their scene id as the handle.
StepResult leaving(GameState&, const Assets&) {
    drawImage(0, 0, 777, true);
    return StepResult::LeaveProgram;
}
StepResult drawingTitle(GameState&, const Assets&) {
    drawImage(0, 0, 100, true);
    return StepResult::Continue;
}
// Its handle in the log gives away a block that ran when it should not have.
StepResult never(GameState&, const Assets&) {
    drawImage(0, 0, 999, true);
    return StepResult::Continue;
}

TEST(FrameLoop, APassLeftFromInsideABlockIsNotPresentedAndRunsNoLaterBlock) {
    Scenario s;
    // Three entries share the title's id. All three match the scene, so scene order alone would
    // let the third run; only the LeaveProgram from the second keeps 999 out of the log.
    const SceneBlockTable blocks = {
        {Title, drawingTitle}, {Title, leaving}, {Title, never}, {3, never}, {5, never},
        {6, never},            {7, never},       {8, never},     {9, never}, {10, never},
    };
    const std::size_t before = s.mark();
    EXPECT_EQ(runFrame(s.game, blocks), FrameEnd::LeaveLoop);
    EXPECT_EQ(scripted::countDraws(s.since(before), 777), 1);
    EXPECT_EQ(scripted::countDraws(s.since(before), 999), 0);
    EXPECT_TRUE(s.platform().ofOp(Op::PresentFrame, before).empty());
}

TEST(FrameLoop, APassLeftThroughABlockEndsRunGameWithZero) {
    // The title's quit button, pressed in the first frame.
    scripted::reset();
    int frames = 0;
    // Counts the pumps, so frames ends at 1 for a single pass and start-up adds none.
    world().onPump = [&frames](long) { ++frames; };
    Game game;
    ASSERT_EQ(startUp(game), 0);
    const SceneBlockTable blocks = {
        {Title, leaving}, {1, never}, {2, never}, {3, never}, {5, never},
        {6, never},       {7, never}, {8, never}, {9, never}, {10, never},
    };
    EXPECT_EQ(runFrame(game, blocks), FrameEnd::LeaveLoop);
    EXPECT_EQ(world().presents, 0);
    EXPECT_EQ(frames, 1);
}

}  // namespace
