// randomUpTo: uniform whole numbers, seeded from the clock at start-up.
#include <chrono>
#include <random>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {
namespace {
std::mt19937 generator;
}

void seedRandom() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{std::uint32_t(now), std::uint32_t(std::uint64_t(now) >> 32)};
    generator.seed(seed);
}

}  // namespace vexmoor_sdl

int randomUpTo(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n)(vexmoor_sdl::generator);
}
