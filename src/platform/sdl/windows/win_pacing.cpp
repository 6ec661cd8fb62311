// The clock and the sleep of the frame pacing on Windows. (mingw's
// clock_nanosleep knows only the wall clock and fails at once for the
// monotonic one: the game would run its frames unpaced.)
#include <windows.h>

#include "platform/sdl/pacing.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vexmoor_sdl {

std::int64_t monotonicNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return std::int64_t(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const std::int64_t ticks = now.QuadPart;
    return ticks / frequency * kSecondNs + ticks % frequency * kSecondNs / frequency;
}

// A high-resolution waitable timer wakes within a fraction of a millisecond
// (Windows 10 1803 and later); elsewhere Sleep, whose steps SDL has set to
// 1 ms, ends the wait.
void sleepUntilNs(std::int64_t deadlineNs) {
    static HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                 TIMER_ALL_ACCESS);
    for (;;) {
        const std::int64_t left = deadlineNs - monotonicNs();
        if (left <= 0) return;
        if (timer) {
            LARGE_INTEGER due{};
            due.QuadPart = -((left + 99) / 100);  // relative, in 100 ns steps
            if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
                WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0) {
                continue;
            }
        }
        Sleep(DWORD((left + 999'999) / 1'000'000));
    }
}

}  // namespace vexmoor_sdl
