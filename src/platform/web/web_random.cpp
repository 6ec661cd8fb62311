// randomUpTo: uniform whole numbers, seeded from the clock at start-up.
#include <cstdint>
#include <random>

#include "platform/platform.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {
namespace {
std::mt19937 generator;
}

void seedRandom() {
    double now = vexmoor_js_seed();  // milliseconds with a fraction
    auto bits = std::uint64_t(now * 1000.0);
    std::seed_seq seed{std::uint32_t(bits), std::uint32_t(bits >> 32)};
    generator.seed(seed);
}

}  // namespace vexmoor_web

int randomUpTo(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n)(vexmoor_web::generator);
}
