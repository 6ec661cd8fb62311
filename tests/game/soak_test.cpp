// Millions of Play frames with random keys and random numbers, checking the
// invariants of stage play after every frame. Built with ASan and UBSan too
// (game_tests_asan).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "scripted/scenario.h"
#include "shell/scenes.h"

using scripted::Event;
using scripted::Op;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kFrames = 1'500'000;  // several times slower under the sanitizers
#else
constexpr long kFrames = 3'000'000;
#endif

TEST(Soak, PlayFramesKeepTheirInvariants) {
    Scenario s;
    scripted::World& w = s.platform();
    std::mt19937 rng(20261216);
    w.randomFn = [&rng](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };

    std::set<int> issued;
    for (const auto& [handle, name] : w.handleNames) issued.insert(handle);

    // Play alone never has more than a few objects live, so one stage in
    // four starts crowded: slow objects in random slots, up to full pools, so
    // that spawning into a full pool and the passes over full pools run too.
    auto crowd = [&](FlyingObject (&pool)[kPoolSize]) {
        const double share[3] = {0.3, 0.8, 1.0};
        std::bernoulli_distribution live(share[rng() % 3]);
        for (FlyingObject& o : pool) {
            if (!live(rng)) continue;
            o.active = true;
            o.x = std::uniform_real_distribution<float>(1, 640)(rng);
            o.y = static_cast<float>(std::uniform_int_distribution<int>(80, 400)(rng));
            o.vx = std::uniform_real_distribution<float>(-3, 0)(rng);
            o.vy = 0;
            o.ax = -0.01f;
        }
    };
    auto newStage = [&] {
        const int stage = std::uniform_int_distribution<int>(1, 5)(rng);
        const int seconds = std::uniform_int_distribution<int>(1, 151)(rng);
        s.enterStage(stage, seconds * 60);
        if (rng() % 4 == 0) {
            crowd(s.state().rocks);
            crowd(s.state().coins);
        }
    };
    newStage();

    GameState& st = s.state();
    const Assets& a = s.assets();
    const int arrows[4] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};
    long stages = 0, rockHits = 0, coinsTaken = 0;
    int mostRocks = 0, mostCoins = 0;
    w.log.reserve(4096);

    for (long frame = 0; frame < kFrames; ++frame) {
        // Keys change every few frames, as a player's would.
        if (frame % 7 == 0) {
            const unsigned bits = static_cast<unsigned>(rng());
            for (int i = 0; i < 4; ++i) {
                if (bits & (1u << i)) {
                    w.input.hold(arrows[i]);
                } else {
                    w.input.release(arrows[i]);
                }
            }
        }
        w.log.clear();
        playFrame(st, a);

        // The rocket inside its rectangle, the speed within its range.
        ASSERT_GE(st.playerX, 20) << "frame " << frame;
        ASSERT_LE(st.playerX, 640) << "frame " << frame;
        ASSERT_GE(st.playerY, 80) << "frame " << frame;
        ASSERT_LE(st.playerY, 420) << "frame " << frame;
        ASSERT_GE(st.scrollSpeed, -20) << "frame " << frame;
        ASSERT_LE(st.scrollSpeed, -3) << "frame " << frame;

        // Every object drawn is a live slot, drawn where it is, coins first;
        // nothing else is drawn at scale 4.
        std::vector<const Event*> objects;
        for (const Event& e : w.log) {
            if (e.op == Op::ClearBackBuffer) break;  // the end of a stage clears
            if (e.op == Op::DrawImage || e.op == Op::DrawImageScaled) {
                ASSERT_TRUE(issued.count(e.handle)) << "frame " << frame << " drew handle " << e.handle << " at " << e.x << "," << e.y << " scale " << e.scale << " op " << scripted::opName(e.op);
                if (e.scale == 4) objects.push_back(&e);
            }
        }
        std::size_t k = 0;
        int liveRocks = 0, liveCoins = 0;
        for (const FlyingObject& c : st.coins) {
            if (!c.active) continue;
            ++liveCoins;
            ASSERT_LT(k, objects.size()) << "frame " << frame;
            ASSERT_EQ(objects[k]->x, static_cast<int>(c.x));
            ASSERT_EQ(objects[k]->y, static_cast<int>(c.y));
            ++k;
        }
        for (const FlyingObject& r : st.rocks) {
            if (!r.active) continue;
            ++liveRocks;
            ASSERT_LT(k, objects.size()) << "frame " << frame;
            ASSERT_EQ(objects[k]->x, static_cast<int>(r.x));
            ASSERT_EQ(objects[k]->y, static_cast<int>(r.y));
            ++k;
        }
        ASSERT_EQ(k, objects.size()) << "frame " << frame << ": a free slot was drawn";
        ASSERT_LE(liveRocks, kPoolSize);
        ASSERT_LE(liveCoins, kPoolSize);
        mostRocks = std::max(mostRocks, liveRocks);
        mostCoins = std::max(mostCoins, liveCoins);

        // Every spawned object starts inside the band of rows.
        for (const FlyingObject& o : st.rocks) {
            if (o.active) {
                ASSERT_TRUE(o.y >= 80 && o.y <= 400);
            }
        }

        for (const Event& e : w.log) {
            if (e.op == Op::PlaySound && e.handle == a.rockSound) ++rockHits;
            if (e.op == Op::PlaySound && e.handle == a.coinSound) ++coinsTaken;
        }

        if (st.scene != Play) {
            ++stages;
            newStage();
        }
    }
    // The run really played: stages ended, rocks hit, coins taken.
    EXPECT_GT(stages, 100);
    EXPECT_GT(rockHits, 1000);
    EXPECT_GT(coinsTaken, 1000);
    EXPECT_EQ(mostRocks, kPoolSize);
    EXPECT_EQ(mostCoins, kPoolSize);
    RecordProperty("stages", static_cast<int>(stages));
    RecordProperty("mostRocks", mostRocks);
    RecordProperty("mostCoins", mostCoins);
    std::printf("soak: %ld frames, %ld stages, %ld rock hits, %ld coins, at most %d rocks and %d coins live\n",
                kFrames, stages, rockHits, coinsTaken, mostRocks, mostCoins);
}

}  // namespace
