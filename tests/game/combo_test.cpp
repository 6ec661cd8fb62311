// The combo banner: milestones, the one-time bonus, sliding, clearing and
// coming up again.
#include <gtest/gtest.h>

#include <vector>

#include "scripted/scenario.h"

using scripted::Event;

namespace {

struct ComboTest : ::testing::Test {
    Scenario s;
    ComboTest() {
        s.platform().defaultRandom = 320;  // nothing spawned comes near the rocket
        s.enterStage(1, 9060);
        s.state().musicStarted = true;
    }
    GameState& st() { return s.state(); }

    // Runs n frames with the streak held at `streak`; the 1-based frames in
    // which money rose (only a bonus can raise it here) and by how much.
    std::vector<std::pair<int, int>> bonuses(int n, int streak) {
        std::vector<std::pair<int, int>> out;
        for (int i = 1; i <= n; ++i) {
            st().coinStreak = streak;
            const int before = st().money;
            s.frame();
            if (st().money != before) out.emplace_back(i, st().money - before);
        }
        return out;
    }
    // x of the banner's picture in the last presented frame, or 0 if none.
    int bannerX() {
        auto drawn = s.drawsInLastPictureOf(s.assets().combo);
        return drawn.empty() ? 0 : drawn[0].x;
    }
};

TEST_F(ComboTest, EachMilestoneBringsItsTierAndPaysFiveHundredPerTier) {
    for (int j = 1; j <= 9; ++j) {
        SCOPED_TRACE(j);
        st().comboShown = false;
        EXPECT_EQ(bonuses(1, 10 * j), (std::vector<std::pair<int, int>>{{1, 500 * j}}));
        EXPECT_TRUE(st().comboShown);
        EXPECT_EQ(st().comboTier, j);
        EXPECT_EQ(st().comboAge, 0);
        // Tier digit, 0, picture: at 650, 690, 830, y 100, scale 5.
        auto tier = s.drawsInLastPictureOf(s.assets().number[j]);
        ASSERT_FALSE(tier.empty());
        EXPECT_EQ(tier[0].x, 650);
        EXPECT_EQ(tier[0].y, 100);
        EXPECT_EQ(tier[0].scale, 5);
        EXPECT_EQ(bannerX(), 830);
    }
}

TEST_F(ComboTest, TheTenthCoinBringsTheBannerInItsOwnFrame) {
    st().coinStreak = 9;
    st().money = 0;
    st().coins[0] = {30, 100, 0, 0, 0, true};
    s.frame();
    EXPECT_EQ(st().coinStreak, 10);
    EXPECT_TRUE(st().comboShown);
    EXPECT_EQ(st().money, 300 + 500);
    EXPECT_EQ(bannerX(), 830);
}

TEST_F(ComboTest, TwoCoinsPassingTheMilestoneInOneFrameBringNoBanner) {
    st().coinStreak = 9;
    st().money = 0;
    st().coins[0] = {30, 100, 0, 0, 0, true};
    st().coins[1] = {40, 110, 0, 0, 0, true};
    s.frame();
    EXPECT_EQ(st().coinStreak, 11);
    EXPECT_FALSE(st().comboShown);
    EXPECT_EQ(st().money, 600);
}

TEST_F(ComboTest, ABannerSlidesSevenPixelsAFrame) {
    bonuses(1, 10);
    bonuses(3, 11);
    EXPECT_EQ(st().comboAge, 3);
    EXPECT_EQ(bannerX(), 830 - 21);
    EXPECT_EQ(s.drawsInLastPictureOf(s.assets().number[0]).at(0).x, 690 - 21);
}

TEST_F(ComboTest, AStreakStayingAtAMilestonePaysAgainEvery130Frames) {
    EXPECT_EQ(bonuses(400, 10),
              (std::vector<std::pair<int, int>>{{1, 500}, {131, 500}, {261, 500}, {391, 500}}));
}

TEST_F(ComboTest, AnOldBannerWaitsForAMultipleOfTenThenTheNextTierComesUp) {
    bonuses(1, 10);
    EXPECT_TRUE(bonuses(200, 13).empty());  // old since frame 130, never cleared
    EXPECT_TRUE(st().comboShown);
    EXPECT_EQ(bannerX(), 830 - 7 * 200);
    // Cleared in the frame the streak stands at 20 (still drawn there) ...
    EXPECT_TRUE(bonuses(1, 20).empty());
    EXPECT_FALSE(st().comboShown);
    EXPECT_NE(bannerX(), 0);
    // ... and the banner for 20 comes up in the next.
    EXPECT_EQ(bonuses(1, 20), (std::vector<std::pair<int, int>>{{1, 1000}}));
    EXPECT_EQ(st().comboTier, 2);
}

TEST_F(ComboTest, AMilestonePassedWhileABannerIsUpIsNeverPaid) {
    bonuses(1, 10);
    EXPECT_TRUE(bonuses(10, 20).empty());
    EXPECT_TRUE(bonuses(200, 21).empty());
    EXPECT_EQ(st().comboTier, 1);
    // At 30, with the banner old enough: cleared, then 30 pays 1500.
    EXPECT_EQ(bonuses(2, 30), (std::vector<std::pair<int, int>>{{2, 1500}}));
}

TEST_F(ComboTest, ARockContactBreaksTheStreakButNotTheBanner) {
    bonuses(1, 10);
    bonuses(5, 14);
    st().rocks[0] = {30, 100, 0, 0, 0, true};
    s.frame();
    EXPECT_EQ(st().coinStreak, 0);
    EXPECT_TRUE(st().comboShown);
    EXPECT_TRUE(bonuses(200, 3).empty());
    EXPECT_TRUE(st().comboShown);
    EXPECT_EQ(bonuses(2, 10), (std::vector<std::pair<int, int>>{{2, 500}}));
}

TEST_F(ComboTest, AtAHundredAnOldBannerGoesAndNoneFollows) {
    bonuses(1, 90);
    EXPECT_TRUE(bonuses(128, 95).empty());
    EXPECT_TRUE(bonuses(5, 100).empty());
    EXPECT_FALSE(st().comboShown);
    EXPECT_EQ(bannerX(), 0);
}

}  // namespace
