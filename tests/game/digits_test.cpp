// drawDigits: the digit rule, the six figure rows, and negative values.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "scripted/scenario.h"
#include "shell/digits.h"

using scripted::Event;
using scripted::Op;

namespace {

struct Drawn {
    std::string text;    // the digits as drawn, left to right; '-' first for a minus
    std::vector<int> x;  // centre x of each digit, left to right
    int minusX = 0;      // centre of the minus mark, if any
    int minusY = 0;
    int minusThickness = 0;
};

// Draws and reads the result back, checking that every sprite is one of the
// ten digit cells drawn like a digit, and that the only other thing drawn is
// the minus mark: stamps of the font's long bar, all at one column.
Drawn draw(Scenario& s, int value, int rightX, int y, int maxDigits) {
    const std::size_t before = s.mark();
    drawDigits(s.assets(), value, rightX, y, 20, 3, maxDigits);
    std::vector<Event> drawn = s.since(before);
    Drawn d;
    std::vector<Event> fill;
    // Digits are drawn right to left; read them left to right.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (it->op == Op::DrawText) {
            EXPECT_EQ(it->text, "ー");
            if (it->colour != rgbColor(18, 14, 34)) fill.push_back(*it);
            continue;
        }
        EXPECT_EQ(it->op, Op::DrawImageScaled);
        EXPECT_EQ(it->y, y);
        EXPECT_EQ(it->scale, 3);
        EXPECT_EQ(it->angle, 0);
        EXPECT_TRUE(it->transparent);
        EXPECT_FALSE(it->mirrored);
        int cell = -1;
        for (int c = 0; c < 10; ++c) {
            if (s.assets().number[c] == it->handle) cell = c;
        }
        EXPECT_NE(cell, -1) << "a sprite that is no digit cell";
        d.text += static_cast<char>('0' + cell);
        d.x.push_back(it->x);
    }
    if (!fill.empty()) {
        d.text = "-" + d.text;
        int top = fill[0].y, bottom = fill[0].y;
        for (const Event& e : fill) {
            EXPECT_EQ(e.x, fill[0].x);
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y);
        }
        // A 16-pixel glyph box: its middle is 8 right of and 8 below the stamp.
        d.minusX = fill[0].x + 8;
        d.minusY = (top + bottom + 1) / 2 + 8;
        d.minusThickness = bottom - top + 1;
    }
    return d;
}

TEST(Digits, TheDigitRuleAndTheRowsOfTheGame) {
    struct Case {
        const char* name;
        int value, rightX, maxDigits;
        std::string text;
        int leftX;
    };
    const std::vector<Case> cases = {
        {"zero is one digit at rightX", 0, 615, 7, "0", 615},
        {"play money 12000", 12000, 615, 7, "12000", 535},
        {"shop money keeps five digits", 123456, 165, 5, "23456", 85},
        {"title money shows seven digits", 1234567, 600, 7, "1234567", 480},
        {"cut value keeps its zeros", 1200005, 480, 5, "00005", 400},
        {"ten to the max digits", 100000, 565, 5, "00000", 485},
        {"play seconds of 9060 bought", (9060 - 1) / 60, 450, 3, "150", 410},
        {"play seconds with 59 frames left", 59 / 60, 450, 3, "0", 450},
        {"no leading zeros", 7, 450, 3, "7", 450},
        {"largest int in a seven-digit row", INT_MAX, 600, 7, "7483647", 480},
    };
    Scenario s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = draw(s, c.value, c.rightX, 30, c.maxDigits);
        EXPECT_EQ(d.text, c.text);
        ASSERT_FALSE(d.x.empty());
        EXPECT_EQ(d.x.front(), c.leftX);
        EXPECT_EQ(d.x.back(), c.rightX);
        for (std::size_t i = 1; i < d.x.size(); ++i) EXPECT_EQ(d.x[i] - d.x[i - 1], 20);
    }
}

TEST(Digits, ANegativeValueIsItsMagnitudeWithAMinusOneSpacingToTheLeft) {
    struct Case {
        const char* name;
        int value, rightX, maxDigits;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one rock from zero", -20, 615, 7, "-20"},
        {"single digit", -5, 615, 7, "-5"},
        {"fills the row", -1234567, 615, 7, "-1234567"},
        {"cut like a positive value", -1234567, 165, 5, "-34567"},
        {"lowest int, cut to seven digits", INT_MIN, 600, 7, "-7483648"},
    };
    Scenario s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = draw(s, c.value, c.rightX, 30, c.maxDigits);
        EXPECT_EQ(d.text, c.text);
        // The digits stand where the positive value's would; the minus is
        // centred one spacing left of the leftmost, as thick as a stroke.
        ASSERT_FALSE(d.x.empty());
        for (std::size_t i = 1; i < d.x.size(); ++i) EXPECT_EQ(d.x[i] - d.x[i - 1], 20);
        EXPECT_EQ(d.x.back(), c.rightX);
        EXPECT_EQ(d.minusX, d.x.front() - 20);
        EXPECT_NEAR(d.minusY, 30, 1);
        EXPECT_EQ(d.minusThickness, 6);
    }
}

TEST(Digits, ValuesOfZeroAndMoreDrawNoMinus) {
    Scenario s;
    for (int value : {0, 1, 12000, INT_MAX}) {
        Drawn d = draw(s, value, 615, 30, 7);
        EXPECT_EQ(d.text.find('-'), std::string::npos) << value;
    }
}

}  // namespace
