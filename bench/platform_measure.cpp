// Figures both benchmark programs print, measured the same way: time from
// launch (BENCH_T0_NS, CLOCK_MONOTONIC, set just before exec) to the first
// shown frame, peak resident memory, CPU per frame of all threads after a
// warm-up second, and the intervals between frames.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
long peakRssKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    }
    std::fclose(f);
    return kb;
}

std::vector<std::int64_t> shownAt;
double cpuAtWarm = 0;
std::size_t warmFrames = 60;
}  // namespace

// Call once right after each frame has been shown.
void benchFrameShown() {
    if (shownAt.empty()) shownAt.reserve(60 * 60 * 20);
    shownAt.push_back(nowNs());
    if (shownAt.size() == warmFrames) cpuAtWarm = cpuMs();
}

std::size_t benchFramesShown() { return shownAt.size(); }

// Prints one line of figures.
void benchReport(const char* name, const char* renderer) {
    double cpuPerFrame = 0;
    if (shownAt.size() > warmFrames) cpuPerFrame = (cpuMs() - cpuAtWarm) / double(shownAt.size() - warmFrames);
    const char* t0 = std::getenv("BENCH_T0_NS");
    double firstMs = t0 && !shownAt.empty() ? (shownAt[0] - std::atoll(t0)) / 1e6 : -1;
    std::vector<double> gaps;
    for (std::size_t i = warmFrames; i < shownAt.size(); ++i) gaps.push_back((shownAt[i] - shownAt[i - 1]) / 1e6);
    double mean = 0;
    for (double g : gaps) mean += g;
    if (!gaps.empty()) mean /= double(gaps.size());
    std::sort(gaps.begin(), gaps.end());
    double p99 = gaps.empty() ? 0 : gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
    double worst = gaps.empty() ? 0 : gaps.back();
    std::printf("%s renderer=%s first_frame_ms=%.1f peak_rss_mb=%.1f cpu_ms_per_frame=%.3f frames=%zu "
                "interval_mean_ms=%.4f interval_p99_ms=%.3f interval_max_ms=%.3f\n",
                name, renderer, firstMs, peakRssKb() / 1024.0, cpuPerFrame, shownAt.size(), mean, p99, worst);
    std::fflush(stdout);
}
