/* Preloaded into the programs of tests/windows/test_wine_pictures.sh: the
 * wall clock (CLOCK_REALTIME, which the game's random numbers are seeded
 * from) stands still at 2020-01-01 00:00:00 UTC; every other clock and all
 * sleeping are left alone, so frames keep their pace. (libfaketime also
 * moves absolute sleeps on the monotonic clock, and the Linux program then
 * runs its frames unpaced.) Under Wine it freezes the time Windows
 * programs read as well, since Wine asks the same function. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

int clock_gettime(clockid_t clock, struct timespec* out) {
    static int (*real)(clockid_t, struct timespec*);
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        out->tv_sec = 1577836800;
        out->tv_nsec = 0;
        return 0;
    }
    if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return real(clock, out);
}
