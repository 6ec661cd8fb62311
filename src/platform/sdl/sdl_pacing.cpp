#include "platform/sdl/pacing.h"

#include <cerrno>
#include <ctime>

namespace vexmoor_sdl {

namespace {
// k-th deadline after base, exact in whole nanoseconds (no accumulated
// rounding of 16.666... ms).
std::int64_t dueAfter(std::int64_t baseNs, int k) {
    return baseNs + std::int64_t(k) * kSecondNs / kFramesPerSecond;
}
}  // namespace

std::int64_t nextFrameTime(FramePacer& pacer, std::int64_t nowNs) {
    if (pacer.running) {
        std::int64_t due = dueAfter(pacer.baseNs, pacer.frames + 1);
        if (nowNs - due <= kSecondNs / kFramesPerSecond) {
            ++pacer.frames;
            if (pacer.frames == kFramesPerSecond) {
                pacer.baseNs += kSecondNs;
                pacer.frames = 0;
            }
            return due;
        }
    }
    // First frame, or more than a whole period late: start over from now.
    pacer.running = true;
    pacer.baseNs = nowNs;
    pacer.frames = 0;
    return nowNs;
}

#ifndef _WIN32  // Windows: sdl/windows/win_pacing.cpp
std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * kSecondNs + ts.tv_nsec;
}

void sleepUntilNs(std::int64_t deadlineNs) {
    timespec ts{};
    ts.tv_sec = time_t(deadlineNs / kSecondNs);
    ts.tv_nsec = long(deadlineNs % kSecondNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}
#endif

}  // namespace vexmoor_sdl
