// Default-font text read back from the back buffer, and randomUpTo.
#include <map>
#include <set>

#include "headless.h"

namespace {

class Text : public Headless {
protected:
    // The starting values are inverted so that the first matching pixel sets all four edges. With
    // no match, count stays 0 and right stays below left. Edges are inclusive.
    struct Box {
        int count = 0, left = 9999, top = 9999, right = -1, bottom = -1;
    };
    // Pixels of exactly `colour` in the back buffer and their bounding box.
    Box find(std::uint32_t colour) {
        Box box;
        auto back = backBuffer();
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Only exact matches count, so a blended shade of the colour would be left out of
                // the box.
                if (rgb(back[y * 640 + x]) != colour) continue;
                ++box.count;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
};

TEST_F(Text, KanaIsDrawnSharpInSixteenPixelCellsFromTheTopLeftCorner) {
    drawText(100, 200, "あ", rgbColor(255, 0, 0));
    Box kana = find(0xFF0000);
    EXPECT_GT(kana.count, 20);
    EXPECT_GE(kana.left, 100);
    EXPECT_GE(kana.top, 200);
    // A 16 pixel cell starting at 100 ends at 115, since the edges are inclusive.
    EXPECT_LE(kana.right, 115);
    EXPECT_LE(kana.bottom, 215);
    // No anti-aliasing: every pixel is either the colour or the background.
    auto back = backBuffer();
    // The box above ignores blended pixels, so the whole cell is checked again for any third
    // colour.
    for (int y = 200; y < 216; ++y)
        for (int x = 100; x < 116; ++x) {
            std::uint32_t p = rgb(back[y * 640 + x]);
            EXPECT_TRUE(p == 0xFF0000u || p == 0u) << std::hex << p;
        }
}

TEST_F(Text, IdeographicSpaceAndFullWidthPunctuationTakeAFullCell) {
    drawText(0, 0, "あ", rgbColor(255, 0, 0));
    Box plain = find(0xFF0000);
    // find scans the whole buffer, so the first drawing has to go before the second is measured.
    clearBackBuffer();
    drawText(0, 0, "\u3000あ", rgbColor(255, 0, 0));
    Box shifted = find(0xFF0000);
    // Both left edges include the same inset of the glyph, so the difference is the width of the
    // space alone.
    EXPECT_EQ(shifted.left - plain.left, 16);
    EXPECT_EQ(shifted.count, plain.count);
    clearBackBuffer();
    drawText(0, 0, "アイ。！", rgbColor(0, 255, 0));
    Box punctuation = find(0x00FF00);
    EXPECT_GT(punctuation.count, 40);
    // The fourth cell covers x 48 to 63, beyond the reach of the three before it.
    EXPECT_GT(punctuation.right, 48) << "the fourth character is drawn";
}

TEST_F(Text, FormattedTextDrawsLikeTheFormattedString) {
    drawText(10, 10, "スコア 42", rgbColor(255, 0, 0));
    auto plain = backBuffer();
    clearBackBuffer();
    drawTextFormat(10, 10, rgbColor(255, 0, 0), "スコア %d", 42);
    EXPECT_EQ(backBuffer(), plain);
}

TEST_F(Text, SameTextEveryFrameDrawsTheSame) {
    // Drawn through the cache after the first time, and around other texts.
    for (int frame = 0; frame < 3; ++frame) {
        clearBackBuffer();
        // These use another colour, so the count below sees the kana only.
        for (int i = 0; i < 20; ++i) drawTextFormat(0, 300, rgbColor(9, 9, 9), "%d", i);
        drawText(0, 0, "あいう", rgbColor(255, 0, 0));
        EXPECT_GT(find(0xFF0000).count, 40) << "frame " << frame;
    }
}

class Random : public Headless {};

TEST_F(Random, StaysWithinZeroToNInclusiveAndIsEven) {
    for (int n : {0, 1, 2, 7}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = randomUpTo(n);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, n);
            seen.insert(r);
        }
        // With the range checked above, n + 1 distinct values means each one came up; for n = 0
        // that is just 0.
        EXPECT_EQ(int(seen.size()), n + 1) << "n = " << n;
    }
    // Chi-square over 0..9 (9 degrees of freedom; 27.9 is the 0.1% tail).
    std::map<int, int> counts;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[randomUpTo(9)];
    double chi = 0;
    for (int v = 0; v <= 9; ++v) {
        double expected = draws / 10.0;
        // Each value is expected 10000 times, so a count of 10100 adds 100 * 100 / 10000 = 1. A
        // value never drawn reads as 0 and adds 10000.
        chi += (counts[v] - expected) * (counts[v] - expected) / expected;
    }
    EXPECT_LT(chi, 27.9);
}

TEST_F(Random, EachStartIsSeededDifferently) {
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(randomUpTo(1000000));
    // Without the restart, the second list would merely continue the first sequence and differ
    // whatever the seed.
    shutdownPlatform();
    ASSERT_EQ(initPlatform(), 0);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(randomUpTo(1000000));
    EXPECT_NE(first, second);
}

}  // namespace
