// CPU time of one Play frame's game logic: the platform does nothing, so
// what is measured is the game's own work (the frame has 16,667 us).
#include <benchmark/benchmark.h>

#include "shell/frame_loop.h"
#include "shell/scenes.h"

namespace {

// The busiest frame there is: both pools full (so every pass scans 80 live
// slots and the spawns find no room), top speed, the combo banner up, a
// seven-digit money figure.
void setUpFullPools(Game& game) {
    GameState& s = game.state;
    s.scene = Play;
    s.stage = 5;
    s.playTimeFrames = 1 << 30;  // never ends by time
    s.money = 1234567;
    s.scrollSpeed = -20;
    s.coinStreak = 15;
    s.comboShown = true;
    s.comboTier = 1;
    s.musicStarted = true;
    for (int i = 0; i < kPoolSize; ++i) {
        // Standing still far from the rocket at (30, 100): nothing touches or
        // leaves, so the pools stay full frame after frame.
        s.rocks[i] = {200.0f + 5 * i, 300, 0, 0, 0, true};
        s.coins[i] = {200.0f + 5 * i, 380, 0, 0, 0, true};
    }
}

void PlayFrameFullPools(benchmark::State& bench) {
    static Game game;
    startUp(game);
    setUpFullPools(game);
    for (auto _ : bench) {
        game.state.distance = 0;  // never ends by distance either
        playFrame(game.state, game.assets);
        benchmark::DoNotOptimize(game.state);
    }
    if (game.state.scene != Play) bench.SkipWithError("the stage ended");
}
BENCHMARK(PlayFrameFullPools);

// An ordinary stage from its start: objects come and go, the rocket stands.
void PlayFrameTypicalStage(benchmark::State& bench) {
    static Game game;
    startUp(game);
    GameState& s = game.state;
    for (auto _ : bench) {
        if (s.scene != Play) {
            s = GameState{};
            s.scene = Play;
            s.stage = 3;
            s.playTimeFrames = 9060;
        }
        playFrame(s, game.assets);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(PlayFrameTypicalStage);

}  // namespace

BENCHMARK_MAIN();
