// The stick's rules (platform/common/key_levels) as one table of cases:
// positions given by angle and reach, each with the menu direction and the
// steering arrows it must hold, in order, so hysteresis shows. Run natively
// by the platform tests and, compiled with emscripten as the browser build
// compiles it, under node (tests/web/stick_rule.sh). Header-only, no test
// framework: runStickCases reports each mismatch through a callback.
#pragma once

#include <cmath>

#include "platform/common/key_levels.h"

namespace stick_cases {

using namespace vexmoor_keys;

constexpr unsigned U = kArrowUp, D = kArrowDown, L = kArrowLeft, R = kArrowRight;

struct Step {
    double degrees;  // clockwise from straight up: 90 is right, 180 down
    double reach;    // 0 at rest, 1 at the edge of the range
    unsigned menu;   // the menu direction it holds
    unsigned steer;  // the steering arrows it holds
};

struct Case {
    const char* name;
    Step steps[8];
    int count;
};

const Case kCases[] = {
    {"at rest", {{0, 0, 0, 0}}, 1},
    {"25 degrees off up: up alone for a menu, up and right for steering",
     {{25, 1, U, U | R}}, 1},
    {"25 degrees off down, to the left", {{155 + 50, 1, D, D | L}}, 1},
    {"resting at the dead zone's edge, wobbling between 24% and 30%: no menu press",
     {{0, 0.24, 0, 0}, {0, 0.30, 0, U}, {0, 0.24, 0, 0}, {0, 0.30, 0, U}, {3, 0.29, 0, U}}, 5},
    {"a menu direction presses past half the range",
     {{90, 0.49, 0, R}, {90, 0.51, R, R}}, 2},
    {"and lets go below a third, then presses again only past half",
     {{180, 0.6, D, D}, {180, 0.34, D, D}, {180, 0.32, 0, D}, {180, 0.45, 0, D}, {180, 0.52, D, D}}, 5},
    {"turned from up to right: up holds to 60 degrees, no flip near 45",
     {{0, 1, U, U}, {44, 1, U, U | R}, {46, 1, U, U | R}, {59, 1, U, U | R}, {61, 1, R, U | R},
      {46, 1, R, U | R}, {44, 1, R, U | R}, {29, 1, U, U | R}}, 8},
    {"from rest straight to a diagonal: the nearer axis", {{46, 1, R, U | R}}, 1},
    {"flicked through the centre to the other side", {{270, 1, L, L}, {90, 1, R, R}}, 2},
    {"off the held direction's side but short of half: lets go",
     {{0, 0.8, U, U}, {90, 0.45, 0, R}, {90, 0.55, R, R}}, 3},
    {"steering: eight directions, the diagonals two arrows",
     {{0, 0.9, U, U}, {20, 0.9, U, U}, {44, 0.9, U, U | R}, {134, 0.9, R, D | R},
      {226, 0.9, L, D | L}, {316, 0.9, L, U | L}}, 6},
};

// Runs every case on a fresh stick; `fail` gets the case, the step and what
// was held, for each step that differs. Returns the number of steps run.
template <typename Fail>
int runStickCases(Fail fail) {
    int steps = 0;
    for (const Case& c : kCases) {
        MenuStick stick;
        for (int i = 0; i < c.count; ++i) {
            const Step& s = c.steps[i];
            const double radians = s.degrees * 3.14159265358979323846 / 180;
            const double x = s.reach * std::sin(radians);
            const double y = -s.reach * std::cos(radians);
            const unsigned menu = menuArrow(stick, x, y);
            const unsigned steer = steerArrows(x, y);
            if (menu != s.menu || steer != s.steer) fail(c, i, menu, steer);
            ++steps;
        }
    }
    return steps;
}

}  // namespace stick_cases
