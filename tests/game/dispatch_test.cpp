// The ten scene blocks tried once each per frame, in the order
// 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, against the scene current at each turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/scenario.h"
#include "shell/dispatch.h"

namespace {

// Fake blocks: each records that it ran and moves to the scene the test has
// set for it.
std::vector<int> ran;
// Indexed by scene id, so slot 4 exists though no block reads it.
int nextScene[11];

// The id recorded is the template argument, not state.scene, so a block run at the wrong turn
// would still show up under its own id.
template <int Id>
StepResult fake(GameState& state, const Assets&) {
    ran.push_back(Id);
    state.scene = nextScene[Id];
    return StepResult::Continue;
}

const SceneBlockTable fakes = {
    {0, fake<0>}, {1, fake<1>}, {2, fake<2>}, {3, fake<3>}, {5, fake<5>},
    {6, fake<6>}, {7, fake<7>}, {8, fake<8>}, {9, fake<9>}, {10, fake<10>},
};

struct Dispatch : ::testing::Test {
    GameState state;
    Assets assets;
    Dispatch() {
        ran.clear();
        for (int i = 0; i < 11; ++i) nextScene[i] = i;  // stay by default
    }
    std::vector<int> frame() {
        // Without this clear a second call would return the first frame's ids as well.
        ran.clear();
        runSceneBlocks(state, assets, fakes);
        return ran;
    }
};

TEST_F(Dispatch, TheGameTriesItsTenBlocksInIdOrderWithoutFour) {
    std::vector<int> ids;
    for (const SceneBlock& b : kSceneBlocks) ids.push_back(b.scene);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Dispatch, HandOverToALaterSceneRunsItsBlockInTheSameFrame) {
    struct Case {
        const char* name;
        int start;
        std::vector<std::pair<int, int>> moves;  // block id -> scene it sets
        std::vector<int> expectRan;
        int expectScene;
    };
    // A hand-over is taken up in the same frame only if the new block's turn is still to come.
    // From Shop, block 2 sets 7 and block 7 sets 9, both later, so 2, 7 and 9 run. In the last
    // case block 7 sets 0, whose turn has passed, so the frame ends on scene 0 and block 0's move
    // to 2 is not used.
    const std::vector<Case> cases = {
        {"title to tutorial to shop", Title, {{0, 6}, {6, 2}}, {0, 6}, 2},
        {"shop, controls, stage start", Shop, {{2, 7}, {7, 9}}, {2, 7, 9}, 9},
        {"play to stage success", Play, {{1, 8}}, {1, 8}, 8},
        {"play to failed", Play, {{1, 5}}, {1, 5}, 5},
        {"stage success to buy notice", StageSuccess, {{8, 10}}, {8, 10}, 10},
        {"stage start back to play waits", StageStart, {{9, 1}}, {9}, 1},
        {"buy notice back to shop waits", BuyNotice, {{10, 2}}, {10}, 2},
        {"failed back to title waits", Failed, {{5, 0}}, {5}, 0},
        {"tutorial back to shop waits", Tutorial, {{6, 2}}, {6}, 2},
        {"a chain never comes back round", Shop, {{2, 7}, {7, 0}, {0, 2}}, {2, 7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is built once for the whole test, so one case's moves would otherwise leak
        // into the next.
        for (int i = 0; i < 11; ++i) nextScene[i] = i;
        for (auto [id, to] : c.moves) nextScene[id] = to;
        state.scene = c.start;
        EXPECT_EQ(frame(), c.expectRan);
        EXPECT_EQ(state.scene, c.expectScene);
    }
}

TEST_F(Dispatch, ABackwardHandOverRunsTheNewBlockInTheNextFrame) {
    nextScene[9] = Play;
    state.scene = StageStart;
    EXPECT_EQ(frame(), (std::vector<int>{9}));
    EXPECT_EQ(frame(), (std::vector<int>{1}));
}

TEST_F(Dispatch, NoBlockRunsTwiceInAFrame) {
    // Every block hands over to the next one, the last back to the first.
    const int order[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
    // The remainder closes the ring: at i = 9 the index is 0, so block 10 sets scene 0, and block
    // 3 hands to 5 past the gap.
    for (int i = 0; i < 10; ++i) nextScene[order[i]] = order[(i + 1) % 10];
    state.scene = Title;
    EXPECT_EQ(frame(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(state.scene, Title);
}

TEST_F(Dispatch, SceneFourRunsNoBlock) {
    state.scene = 4;
    EXPECT_TRUE(frame().empty());
}

StepResult quitting(GameState& state, const Assets&) {
    ran.push_back(0);
    // Tutorial's block comes later in the table, so if the frame went on, fake<6> would add a 6 to
    // ran.
    state.scene = Tutorial;
    return StepResult::LeaveProgram;
}

TEST_F(Dispatch, LeavingFromABlockStopsTheFrameAtOnce) {
    SceneBlockTable blocks;
    for (int i = 0; i < kSceneBlockCount; ++i) blocks[i] = fakes[i];
    blocks[0] = {Title, quitting};
    state.scene = Title;
    ran.clear();
    EXPECT_EQ(runSceneBlocks(state, assets, blocks), StepResult::LeaveProgram);
    EXPECT_EQ(ran, (std::vector<int>{0}));  // Tutorial's block did not run
}

TEST(Music, StartsTheTrackOncePerVisit) {
    Scenario s;
    GameState& state = s.state();
    const std::size_t before = s.mark();
    musicStep(state, 42);
    // The second call finds the music already started and adds no sound; clearing musicStarted is
    // what lets 43 start.
    musicStep(state, 42);
    EXPECT_EQ(s.soundsStartedSince(before), (std::vector<int>{42}));
    state.musicStarted = false;
    musicStep(state, 43);
    EXPECT_EQ(s.soundsStartedSince(before), (std::vector<int>{42, 43}));
}

}  // namespace
