// drawDigits: the digit rule, the six figure rows, and negative values.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "scripted/scenario.h"
#include "shell/digits.h"

using scripted::Event;
using scripted::Op;

namespace {

struct Drawn {
    std::string text;   // the digits as drawn, left to right; '-' for the minus
    std::vector<int> x;  // centre x of each, left to right
};

// Draws and reads the sprites back into text, checking that every sprite is
// one of the ten digit cells and is drawn like a digit.
Drawn draw(Scenario& s, int value, int rightX, int y, int maxDigits) {
    const std::size_t before = s.mark();
    drawDigits(s.assets(), value, rightX, y, 20, 3, maxDigits);
    std::vector<Event> sprites = s.since(before);
    Drawn d;
    // Drawn right to left; read them left to right.
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        EXPECT_EQ(it->op, Op::DrawImageScaled);
        EXPECT_EQ(it->y, y);
        EXPECT_EQ(it->scale, 3);
        EXPECT_TRUE(it->transparent);
        EXPECT_FALSE(it->mirrored);
        int cell = -1;
        for (int c = 0; c < 10; ++c) {
            if (s.assets().number[c] == it->handle) cell = c;
        }
        EXPECT_NE(cell, -1) << "a sprite that is no digit cell";
        const bool minus = it->angle != 0;
        d.text += minus ? '-' : static_cast<char>('0' + cell);
        d.x.push_back(it->x);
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
        // The minus sits one spacing left of the leftmost digit; the digits
        // stand where the positive value's would.
        ASSERT_GE(d.x.size(), 2u);
        for (std::size_t i = 1; i < d.x.size(); ++i) EXPECT_EQ(d.x[i] - d.x[i - 1], 20);
        EXPECT_EQ(d.x.back(), c.rightX);
    }
}

TEST(Digits, TheMinusIsADigitCellAtTheDigitsScaleTurnedAQuarter) {
    Scenario s;
    const std::size_t before = s.mark();
    drawDigits(s.assets(), -3, 615, 30, 20, 3, 7);
    std::vector<Event> sprites = s.since(before);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].handle, s.assets().number[3]);
    EXPECT_EQ(sprites[0].angle, 0);
    EXPECT_EQ(sprites[1].x, 595);
    EXPECT_EQ(sprites[1].scale, 3);
    EXPECT_NEAR(sprites[1].angle, 1.5707963, 1e-6);
}

}  // namespace
