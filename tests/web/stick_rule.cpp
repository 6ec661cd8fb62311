// The stick rule's table of cases (tests/common/stick_cases.h), built by
// tests/web/stick_rule.sh against the browser build's own object of the
// shared rules and run under node. Ends with "N passed, N failed".
#include <cstdio>

#include "../common/stick_cases.h"

int main() {
    int failed = 0;
    const int steps = stick_cases::runStickCases(
        [&failed](const stick_cases::Case& c, int step, unsigned menu, unsigned steer) {
            std::printf("FAILED %s, step %d: menu %u (want %u), steer %u (want %u)\n", c.name,
                        step + 1, menu, c.steps[step].menu, steer, c.steps[step].steer);
            ++failed;
        });
    std::printf("%d passed, %d failed\n", steps - failed, failed);
    return failed == 0 && steps > 0 ? 0 : 1;
}
