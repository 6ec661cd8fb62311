// What loading costs, file by file: each file named on the command line is
// loaded through the SDL platform (SDL's dummy video and audio drivers) as a
// picture (.png) or a sound (anything else), and its wall time, CPU time
// and peak resident memory during the load are printed.
// Usage: load_files FILE...
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace {
double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, std::strlen(field)) == 0) kb = std::atol(line + std::strlen(field));
    }
    std::fclose(f);
    return kb;
}

// Starts the peak of resident memory again from what is resident now.
void resetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

bool endsWith(const std::string& s, const char* tail) {
    std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (initPlatform() != 0) return 1;
    std::printf("%-44s %8s %10s %10s %12s\n", "file", "handle", "wall ms", "cpu ms", "peak +MB");
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        resetPeak();
        long before = statusKb("VmRSS:");
        double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
        int handle = endsWith(path, ".png") ? loadImage(path.c_str()) : loadSound(path.c_str(), 3);
        wall = seconds(CLOCK_MONOTONIC) - wall;
        cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
        long peak = statusKb("VmHWM:");
        std::fflush(stderr);
        std::printf("%-44s %8s %10.1f %10.1f %12.1f\n", path.substr(path.rfind('/') + 1).c_str(),
                    handle == -1 ? "-1" : "ok", wall * 1e3, cpu * 1e3, (peak - before) / 1024.0);
        std::fflush(stdout);
    }
    shutdownPlatform();
    return 0;
}
