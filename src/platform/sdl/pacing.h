// When to show the next frame. Frames are due on absolute deadlines
// (base + k/60 s) so that small delays are absorbed without drift; a frame
// that comes more than one period late (a pause, a stall) starts a new
// schedule from now instead of running catch-up frames.
#pragma once

#include <cstdint>

namespace vexmoor_sdl {

constexpr std::int64_t kSecondNs = 1'000'000'000;
constexpr int kFramesPerSecond = 60;

struct FramePacer {
    std::int64_t baseNs = 0;  // when frame 0 of the current schedule was due
    int frames = 0;           // frames shown since base (rebased every second)
    bool running = false;
};

// The absolute monotonic time (ns) at which the frame asked for at `nowNs`
// should be shown; at or before `nowNs` means "show it now". Updates the
// schedule.
std::int64_t nextFrameTime(FramePacer& pacer, std::int64_t nowNs);

std::int64_t monotonicNs();
// Sleeps until the absolute monotonic time (no drift from wake-up latency).
void sleepUntilNs(std::int64_t deadlineNs);

}  // namespace vexmoor_sdl
