// The shipped pictures and sounds in file/, loaded the way the game loads
// them (colour key first, then the grids and single pictures with their cell
// layouts) and drawn through the SDL platform where and as the game draws
// them. Sizes, transparency and the places of buttons and labels are checked
// against the back buffer; sounds are decoded to check lengths and levels.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/testing/sdl_testing.h"

namespace {

const std::string kFolder = std::string(VEXMOOR_SOURCE_DIR) + "/file/";

struct Grid {
    const char* name;
    int cells, columns, rows, width, height;
};
// The catalogue's grids, in loading order.
const Grid kGrids[] = {
    {"coin_item.png", 3, 2, 2, 8, 8},   {"coin_icon.png", 2, 2, 1, 16, 16},
    {"clock_icon1.png", 2, 2, 1, 16, 16}, {"big_rocket.png", 8, 8, 1, 20, 20},
    {"inseki.png", 5, 5, 1, 8, 8},      {"number.png", 10, 10, 1, 8, 16},
};
const char* const kSingles[] = {
    "back.png",      "score_bar.png", "title_back.png", "title_1.png",     "title_2.png",
    "title_3.png",   "title_4.png",   "stage.png",      "combo.png",       "nomal.png",
    "next.png",      "rate.png",      "game_clear.png", "Failed....png",   "tutorial.png",
    "sousa.png",     "success.png",   "stage_start.png", "retry.png",      "Quit.png",
    "Buy.png",       "length_bar.png", "srocket.png",
};
const char* const kSounds[] = {
    "title.mp3", "subBGM.mp3", "ending.mp3", "mainBGM.mp3", "stage clear.mp3", "gameover.mp3",
    "コイン.mp3", "岩.mp3", "選択音.mp3",
};
// Pictures that fill the whole screen by themselves.
const char* const kBackdrops[] = {
    "back.png",  "title_back.png", "nomal.png",       "game_clear.png",
    "Failed....png", "tutorial.png", "sousa.png", "stage_start.png",
};
// Layers drawn over a lower picture, full-screen size.
const char* const kLayers[] = {
    "score_bar.png", "title_1.png", "title_2.png", "title_4.png", "next.png",
    "rate.png",      "success.png", "retry.png",   "Quit.png",    "Buy.png",
};

// Every picture file: the single images and the grids.
std::vector<std::string> allPictureNames() {
    std::vector<std::string> names(std::begin(kSingles), std::end(kSingles));
    for (const Grid& g : kGrids) names.push_back(g.name);
    return names;
}

constexpr std::uint32_t kMagenta = 0xFF00FFu;  // clear colour no picture uses
constexpr std::uint32_t kInk = 0x120E22u;      // the outline colour of the set

class ShippedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setWindowed(true);
        setWindowTitle("Vexmoor");
        ASSERT_EQ(initPlatform(), 0);
        drawToBackBuffer();
        for (const char* name : kSounds) sounds()[name] = loadSound((kFolder + name).c_str(), 3);
        setColorKey(240, 240, 240);
        for (const Grid& g : kGrids) {
            std::vector<int>& cells = grids()[g.name];
            cells.assign(g.cells, -2);
            gridResults()[g.name] = loadImageGrid((kFolder + g.name).c_str(), g.cells, g.columns,
                                                  g.rows, g.width, g.height, cells.data());
        }
        for (const char* name : kSingles) singles()[name] = loadImage((kFolder + name).c_str());
    }
    static void TearDownTestSuite() { shutdownPlatform(); }

    static std::map<std::string, int>& sounds() { static std::map<std::string, int> m; return m; }
    static std::map<std::string, int>& singles() { static std::map<std::string, int> m; return m; }
    static std::map<std::string, std::vector<int>>& grids() {
        static std::map<std::string, std::vector<int>> m;
        return m;
    }
    static std::map<std::string, int>& gridResults() { static std::map<std::string, int> m; return m; }

    void SetUp() override {
        setClearColor(255, 0, 255);
        clearBackBuffer();
    }

    static std::vector<std::uint32_t> screen() {
        std::vector<std::uint32_t> pixels(640 * 480);
        EXPECT_TRUE(vexmoor_sdl::testReadBackBuffer(pixels.data()));
        for (auto& p : pixels) p &= 0xFFFFFFu;
        return pixels;
    }
    static void drawCentred(const char* name, int x, int y, double scale) {
        drawImageScaled(x, y, scale, 0.0, singles().at(name), true, false);
    }
    struct Box {
        int left = 640, top = 480, right = -1, bottom = -1;  // inclusive; empty if right < left
    };
    // The bounding box of everything drawn over the clear colour.
    static Box drawnBox(const std::vector<std::uint32_t>& s) {
        Box b;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (s[y * 640 + x] != kMagenta) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& name) {
        SDL_Surface* raw = IMG_Load((kFolder + name).c_str());
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    std::uint32_t at(int x, int y) const {
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }
    bool opaque(int x, int y) const { return (at(x, y) >> 24) != 0; }
};

TEST_F(ShippedAssets, EveryFileOfTheCatalogueLoadsWithItsCellLayout) {
    for (const char* name : kSounds) EXPECT_GE(sounds()[name], 0) << name;
    for (const Grid& g : kGrids) {
        EXPECT_EQ(gridResults()[g.name], 0) << g.name;
        // A cell that does not fit inside the picture would get -1.
        for (int i = 0; i < g.cells; ++i) EXPECT_GE(grids()[g.name][i], 0) << g.name << " cell " << i;
    }
    for (const char* name : kSingles) EXPECT_GE(singles()[name], 0) << name;
}

TEST_F(ShippedAssets, PicturesHaveTheSizesTheDrawingNeeds) {
    // Grids are exactly their cells; full-screen pictures are 640x480 at scale 5.
    for (const Grid& g : kGrids) {
        Picture p(g.name);
        ASSERT_NE(p.s, nullptr) << g.name;
        EXPECT_EQ(p.s->w, g.columns * g.width) << g.name;
        EXPECT_EQ(p.s->h, g.rows * g.height) << g.name;
    }
    std::vector<const char*> fullScreen(std::begin(kBackdrops), std::end(kBackdrops));
    fullScreen.insert(fullScreen.end(), std::begin(kLayers), std::end(kLayers));
    for (const char* name : fullScreen) {
        Picture p(name);
        ASSERT_NE(p.s, nullptr) << name;
        EXPECT_EQ(p.s->w, 128) << name;
        EXPECT_EQ(p.s->h, 96) << name;
    }
    Picture marker("srocket.png");
    ASSERT_NE(marker.s, nullptr);
    EXPECT_LE(marker.s->w, 32);  // a small marker at scale 1
    EXPECT_LE(marker.s->h, 32);
}

TEST_F(ShippedAssets, BackdropsFillTheScreenAndLayersLetTheLowerPictureShow) {
    for (const char* name : kBackdrops) {
        clearBackBuffer();
        drawCentred(name, 320, 240, 5);
        auto s = screen();
        EXPECT_EQ(std::count(s.begin(), s.end(), kMagenta), 0) << name;
    }
    for (const char* name : kLayers) {
        clearBackBuffer();
        drawCentred(name, 320, 240, 5);
        auto s = screen();
        auto clear = std::count(s.begin(), s.end(), kMagenta);
        EXPECT_GT(clear, 640 * 480 / 4) << name << " hides too much of what lies below";
        EXPECT_LT(clear, 640 * 480) << name << " draws nothing";
    }
}

TEST_F(ShippedAssets, PlayFieldShowsOnlyTheBackground) {
    // Score bar, progress bar and its marker at the start and at the goal.
    drawCentred("score_bar.png", 320, 240, 5);
    drawImage(440, 45, singles()["length_bar.png"], true);
    drawImageScaled(450, 65, 1, 0, singles()["srocket.png"], true, false);
    drawImageScaled(630, 65, 1, 0, singles()["srocket.png"], true, false);
    auto s = screen();
    for (int y = 0; y < 80; ++y) EXPECT_NE(s[y * 640 + 5], kMagenta) << "score bar open at y " << y;
    for (int y = 80; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(s[y * 640 + x], kMagenta) << x << "," << y;
}

TEST_F(ShippedAssets, ProgressBarCarriesTheMarkerTrack) {
    drawImage(440, 45, singles()["length_bar.png"], true);
    auto s = screen();
    for (int x = 450; x <= 630; ++x) EXPECT_NE(s[65 * 640 + x], kMagenta) << "track gap at x " << x;
}

TEST_F(ShippedAssets, LabelsKeepClearOfTheDigitsBesideThem) {
    struct Case {
        const char* what;
        const char* name;
        int x, y;
        double scale;
        int minLeft, maxRight;  // where the label may reach on screen
    };
    const Case cases[] = {
        // The stage digit is centred at x 125 at scale 3: its cell starts at 113.
        {"stage label", "stage.png", 80, 35, 3, 0, 112},
        // A banner 20 frames old: its second digit is centred at 690 - 140
        // at scale 5, so the digit's cell ends at 570.
        {"combo banner", "combo.png", 830 - 140, 100, 5, 570, 639},
        // Title money: seven digits from x 480 at scale 3, cells from 468.
        {"title score label", "title_3.png", 430, 420, 3, 0, 467},
        // Clear money: five digits from x 400 at scale 5's label, cells from 388.
        {"clear score label", "title_3.png", 250, 240, 5, 0, 387},
    };
    for (const Case& c : cases) {
        clearBackBuffer();
        drawCentred(c.name, c.x, c.y, c.scale);
        Box b = drawnBox(screen());
        ASSERT_GE(b.right, b.left) << c.what << " draws nothing";
        EXPECT_GE(b.left, c.minLeft) << c.what;
        EXPECT_LE(b.right, c.maxRight) << c.what;
    }
    // The combo picture itself may be at most 48 pixels wide.
    Picture combo("combo.png");
    ASSERT_NE(combo.s, nullptr);
    EXPECT_LE(combo.s->w, 48);
}

TEST_F(ShippedAssets, ButtonsAreDrawnOverTheirCursorRegions) {
    struct Case {
        const char* button;
        std::vector<const char*> layers;  // drawn in this order at (320, 240), scale 5
        int x0, x1, y0, y1;               // the region: x0 < x < x1, y0 < y < y1
    };
    const Case cases[] = {
        {"title start", {"title_2.png"}, 230, 385, 190, 245},
        {"title quit", {"title_2.png"}, 250, 355, 360, 415},
        {"shop buy one", {"nomal.png"}, 207, 430, 45, 150},
        {"shop sell one", {"nomal.png"}, 205, 430, 335, 440},
        {"shop buy all", {"nomal.png"}, 10, 215, 205, 290},
        {"shop sell all", {"nomal.png"}, 420, 625, 205, 290},
        {"shop start", {"next.png"}, 440, 630, 395, 465},
        {"failed retry", {"retry.png"}, 240, 370, 240, 300},
        {"failed quit", {"Quit.png"}, 260, 370, 355, 410},
    };
    // The button's ink outline crosses each middle line within a picture
    // pixel (5 screen pixels) of the region's bound.
    auto inkNear = [](const std::vector<std::uint32_t>& s, int fromX, int toX, int fromY, int toY) {
        for (int y = std::max(0, fromY); y <= std::min(479, toY); ++y)
            for (int x = std::max(0, fromX); x <= std::min(639, toX); ++x)
                if (s[y * 640 + x] == kInk) return true;
        return false;
    };
    for (const Case& c : cases) {
        clearBackBuffer();
        for (const char* layer : c.layers) drawCentred(layer, 320, 240, 5);
        auto s = screen();
        int midX = (c.x0 + c.x1) / 2, midY = (c.y0 + c.y1) / 2;
        EXPECT_TRUE(inkNear(s, c.x0 - 5, c.x0 + 5, midY, midY)) << c.button << ": left edge";
        EXPECT_TRUE(inkNear(s, c.x1 - 5, c.x1 + 5, midY, midY)) << c.button << ": right edge";
        EXPECT_TRUE(inkNear(s, midX - 20, midX + 20, c.y0 - 5, c.y0 + 5)) << c.button << ": top edge";
        EXPECT_TRUE(inkNear(s, midX - 20, midX + 20, c.y1 - 5, c.y1 + 5)) << c.button << ": bottom edge";
        // Everything well inside the region is the button (nothing see-through;
        // the margin spares the cut corners).
        for (int y = c.y0 + 10; y < c.y1 - 9; y += 3)
            for (int x = c.x0 + 10; x < c.x1 - 9; x += 3)
                ASSERT_NE(s[y * 640 + x], kMagenta) << c.button << " open at " << x << "," << y;
    }
}

TEST_F(ShippedAssets, DigitsAreDistinctAndFitTheFigureSpacing) {
    Picture p("number.png");
    ASSERT_NE(p.s, nullptr);
    std::vector<std::vector<std::uint32_t>> cells;
    for (int d = 0; d < 10; ++d) {
        std::vector<std::uint32_t> cell;
        int leftFill = 8, rightFill = -1, filled = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint32_t c = p.at(8 * d + x, y);
                cell.push_back(c);
                // The bright fill, not the dark outline.
                if ((c >> 24) && (c & 0xFFFFFFu) != kInk) {
                    leftFill = std::min(leftFill, x);
                    rightFill = std::max(rightFill, x);
                    ++filled;
                }
            }
        EXPECT_GE(filled, 9) << "digit " << d;
        // Figures put digits 20 pixels apart at scale 3: 6 picture pixels of
        // fill leave a gap of 2 screen pixels between neighbours.
        EXPECT_LE(rightFill - leftFill + 1, 6) << "digit " << d;
        for (const auto& earlier : cells) EXPECT_NE(cell, earlier) << "digit " << d << " repeats";
        cells.push_back(cell);
    }
}

TEST_F(ShippedAssets, NoPictureUsesTheColourKeyAsAColour) {
    for (const std::string& name : allPictureNames()) {
        Picture p(name);
        ASSERT_NE(p.s, nullptr) << name;
        for (int y = 0; y < p.s->h; ++y)
            for (int x = 0; x < p.s->w; ++x)
                if (p.opaque(x, y)) {
                    ASSERT_NE(p.at(x, y) & 0xFFFFFFu, 0xF0F0F0u) << name;
                }
    }
}

// Every renderer draws fully transparent and fully opaque pixels alike; a
// GPU would blend partly transparent ones in its own rounding.
TEST_F(ShippedAssets, PicturesHaveNoPartlyTransparentPixel) {
    for (const std::string& name : allPictureNames()) {
        Picture p(name);
        ASSERT_NE(p.s, nullptr) << name;
        for (int y = 0; y < p.s->h; ++y)
            for (int x = 0; x < p.s->w; ++x) {
                std::uint32_t alpha = p.at(x, y) >> 24;
                ASSERT_TRUE(alpha == 0 || alpha == 255) << name << " (" << x << ", " << y << "): alpha " << alpha;
            }
    }
}

// --- sounds ------------------------------------------------------------------

struct Decoded {
    double seconds = 0;
    float peak = 0;
    std::vector<float> samples;  // mono
};

Decoded decode(const std::string& name) {
    Decoded out;
    int error = 0;
    mpg123_init();
    mpg123_handle* h = mpg123_new(nullptr, &error);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_MONO_MIX, 0);
    if (mpg123_open(h, (kFolder + name).c_str()) != MPG123_OK) {
        mpg123_delete(h);
        return out;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(h, &rate, &channels, &encoding);
    float buffer[4096];
    std::size_t done = 0;
    int result;
    do {
        result = mpg123_read(h, reinterpret_cast<unsigned char*>(buffer), sizeof buffer, &done);
        for (std::size_t i = 0; i < done / sizeof(float); ++i) {
            out.samples.push_back(buffer[i]);
            out.peak = std::max(out.peak, std::fabs(buffer[i]));
        }
    } while (result == MPG123_OK);
    out.seconds = rate > 0 ? double(out.samples.size()) / rate : 0;
    mpg123_close(h);
    mpg123_delete(h);
    return out;
}

TEST(ShippedSounds, LengthsFitWhereTheyPlay) {
    struct Case {
        const char* name;
        double atLeast, atMost;
    };
    const Case cases[] = {
        {"mainBGM.mp3", 152, 200},  // a stage lasts at most 151 s; tracks never loop
        {"title.mp3", 60, 120},      {"subBGM.mp3", 60, 120},  {"ending.mp3", 30, 120},
        {"gameover.mp3", 1, 8},      {"stage clear.mp3", 1, 8}, {"コイン.mp3", 0.03, 0.3},
        {"岩.mp3", 0.03, 0.3},      {"選択音.mp3", 0.03, 0.3},
    };
    for (const Case& c : cases) {
        Decoded d = decode(c.name);
        EXPECT_GE(d.seconds, c.atLeast) << c.name;
        EXPECT_LE(d.seconds, c.atMost) << c.name;
        EXPECT_LT(d.peak, 1.0f) << c.name << " clips";
    }
}

TEST(ShippedSounds, EffectsStandOutFromTheMusicAndFromEachOther) {
    float loudestMusic = 0;
    for (const char* name : {"title.mp3", "subBGM.mp3", "ending.mp3", "mainBGM.mp3"})
        loudestMusic = std::max(loudestMusic, decode(name).peak);
    const char* effects[] = {"コイン.mp3", "岩.mp3", "選択音.mp3"};
    std::vector<Decoded> decoded;
    for (const char* name : effects) {
        decoded.push_back(decode(name));
        EXPECT_GT(decoded.back().peak, loudestMusic * 1.1f) << name << " drowns in the music";
    }
    for (std::size_t a = 0; a < decoded.size(); ++a)
        for (std::size_t b = a + 1; b < decoded.size(); ++b) {
            std::size_t n = std::min(decoded[a].samples.size(), decoded[b].samples.size());
            double diff = 0;
            for (std::size_t i = 0; i < n; ++i) diff += std::fabs(decoded[a].samples[i] - decoded[b].samples[i]);
            EXPECT_GT(diff / double(n), 0.1) << effects[a] << " sounds like " << effects[b];
        }
}

TEST_F(ShippedAssets, EffectsSoundThroughThePlatform) {
    if (!vexmoor_sdl::testSoundAvailable()) GTEST_SKIP() << "no audio device";
    vexmoor_sdl::testHoldSoundOutput();
    std::vector<float> out(2 * 4410);
    for (const char* name : {"コイン.mp3", "岩.mp3", "選択音.mp3"}) {
        playSound(sounds()[name]);
        vexmoor_sdl::testMixSound(out.data(), 4410);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f) << name;
        stopSound(sounds()[name]);
    }
}

TEST(ShippedFolder, HoldsTheCatalogueAndStaysSmall) {
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        total += entry.file_size();
        ++files;
    }
    EXPECT_EQ(files, 38);  // 29 pictures and 9 sounds
    EXPECT_LT(total, 8u * 1024 * 1024);
}

}  // namespace
