// The stick's rules as the desktop build compiles them (the same table runs
// under node from the browser's build: tests/web/stick_rule.sh).
#include <gtest/gtest.h>

#include "../common/stick_cases.h"

namespace {

TEST(StickRule, EveryCaseOfTheTable) {
    const int steps = stick_cases::runStickCases(
        [](const stick_cases::Case& c, int step, unsigned menu, unsigned steer) {
            ADD_FAILURE() << c.name << ", step " << step + 1 << ": menu " << menu << " (want "
                          << c.steps[step].menu << "), steer " << steer << " (want "
                          << c.steps[step].steer << ")";
        });
    EXPECT_GT(steps, 30);
}

}  // namespace
