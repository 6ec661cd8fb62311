// The platform's decisions that do not need a window: frame pacing, voice
// turns, where the picture goes in a window and the mouse's way back, and
// key codes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/picture.h"
#include "platform/platform.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/voices.h"

namespace {
using namespace vexmoor_sdl;

constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t us = 1'000;

// --- pacing -------------------------------------------------------------

struct PacingTrace {
    const char* name;
    // Times (ns after t0) at which presentFrame asks for the next frame, and
    // the times (ns after t0) at which each frame must be shown.
    std::vector<std::int64_t> asks;
    std::vector<std::int64_t> shows;
};

class Pacing : public ::testing::TestWithParam<PacingTrace> {};

TEST_P(Pacing, FramesAreShownOnAbsoluteDeadlines) {
    const PacingTrace& trace = GetParam();
    ASSERT_EQ(trace.asks.size(), trace.shows.size());
    const std::int64_t t0 = 5'000 * kSecondNs;  // any monotonic origin
    FramePacer pacer;
    for (std::size_t i = 0; i < trace.asks.size(); ++i) {
        EXPECT_EQ(nextFrameTime(pacer, t0 + trace.asks[i]) - t0, trace.shows[i]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traces, Pacing,
    ::testing::Values(
        // Quick frames wait for the next sixtieth; 16.666... ms is kept exact.
        PacingTrace{"QuickFramesWaitForTheirDeadline",
                    {0, 2 * ms, 18 * ms, 35 * ms},
                    {0, 16'666'666, 33'333'333, 50'000'000}},
        // A frame a little late is shown at once; the next keeps the old
        // schedule, so the average stays at 60 per second.
        PacingTrace{"SlightlyLateFrameKeepsTheSchedule",
                    {0, 20 * ms, 25 * ms, 40 * ms},
                    {0, 16'666'666, 33'333'333, 50'000'000}},
        PacingTrace{"LateByExactlyOnePeriodStillKeepsTheSchedule",
                    {0, 33'333'332},
                    {0, 16'666'666}},
        // A pause (pauseMs 100) or a stall: a new schedule from now, no burst
        // of catch-up frames afterwards.
        PacingTrace{"PauseRestartsFromNow",
                    {0, 1 * ms, 120 * ms, 121 * ms, 130 * ms},
                    {0, 16'666'666, 120 * ms, 120 * ms + 16'666'666, 120 * ms + 33'333'333}},
        PacingTrace{"JustOverOnePeriodLateRestarts",
                    {0, 33'333'334, 34 * ms},
                    {0, 33'333'334, 33'333'334 + 16'666'666}},
        // Waking up late from a sleep must not shift later deadlines.
        PacingTrace{"WakeUpLatencyDoesNotDrift",
                    {0, 5 * ms, 16'666'666 + 900 * us + 3 * ms, 33'333'333 + 800 * us + 3 * ms},
                    {0, 16'666'666, 33'333'333, 50'000'000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacingLongRun, SixHundredFramesTakeExactlyTenSeconds) {
    FramePacer pacer;
    std::int64_t now = 7 * kSecondNs, shown = 0;
    for (int i = 0; i <= 600; ++i) {
        shown = nextFrameTime(pacer, now);
        now = shown + 3 * ms;  // each frame's work takes 3 ms after its flip
    }
    EXPECT_EQ(shown, 17 * kSecondNs);
}

// --- voices -------------------------------------------------------------

// 's' = playSound, 'x' = stopSound, a digit = that voice reaches its end.
struct VoiceCase {
    const char* name;
    int voices;
    const char* steps;
    std::vector<VoiceStart> starts;  // what each 's' does, in order
};

class Voices : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(Voices, EachStartTakesTheNextVoiceAndCutsItOffIfStillSounding) {
    const VoiceCase& c = GetParam();
    VoiceRing ring;
    ring.count = voicesHonoured(c.voices);
    std::size_t next = 0;
    for (const char* s = c.steps; *s; ++s) {
        if (*s == 's') {
            VoiceStart got = startNextVoice(ring);
            ASSERT_LT(next, c.starts.size());
            EXPECT_EQ(got.voice, c.starts[next].voice) << "start " << next;
            EXPECT_EQ(got.cutOff, c.starts[next].cutOff) << "start " << next;
            EXPECT_TRUE(ring.sounding[got.voice]);
            ++next;
        } else if (*s == 'x') {
            stopAllVoices(ring);
            for (int v = 0; v < kMaxVoices; ++v) EXPECT_FALSE(ring.sounding[v]);
        } else {
            voiceFinished(ring, *s - '0');
        }
    }
    EXPECT_EQ(next, c.starts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Voices,
    ::testing::Values(
        // Starts in the same millisecond still take separate voices.
        VoiceCase{"ThreeStartsAtOnceUseThreeVoices", 3, "sss", {{0, false}, {1, false}, {2, false}}},
        VoiceCase{"FourthStartCutsOffTheOldest", 3, "ssss", {{0, false}, {1, false}, {2, false}, {0, true}}},
        VoiceCase{"TurnGoesOnEvenWhenAnEarlierVoiceHasEnded", 3, "ss0s",
                  {{0, false}, {1, false}, {2, false}}},
        VoiceCase{"EndedVoiceIsStartedAfreshNotCut", 3, "sss0s", {{0, false}, {1, false}, {2, false}, {0, false}}},
        VoiceCase{"SingleVoiceRestartsItself", 1, "ss0s", {{0, false}, {0, true}, {0, false}}},
        VoiceCase{"StopSilencesAllAndTheTurnContinues", 3, "ssxss",
                  {{0, false}, {1, false}, {2, false}, {0, false}}},
        VoiceCase{"AtMostTenVoices", 12, "sssssssssss",
                  {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false},
                   {6, false}, {7, false}, {8, false}, {9, false}, {0, true}}},
        VoiceCase{"NoVoicesAskedMeansOne", 0, "ss", {{0, false}, {0, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- window scaling and the mouse -----------------------------------------

// The cases are shared with the browser page's twin of the rule.
struct FitCase {
    std::string name;
    int outputWidth = 0, outputHeight = 0;
    int x = 0, y = 0, width = 0, height = 0, enlargement = 0;
};

std::vector<FitCase> fitCases() {
    std::vector<FitCase> cases;
    std::ifstream file(VEXMOOR_SOURCE_DIR "/tests/data/picture_fit.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        for (char& c : line) c = c == '|' ? '\t' : c;
        std::istringstream fields(line);
        FitCase c;
        std::getline(fields, c.name, '\t');
        while (!c.name.empty() && c.name.back() == ' ') c.name.pop_back();
        for (char& ch : c.name) ch = std::isalnum((unsigned char)ch) ? ch : '_';
        fields >> c.outputWidth >> c.outputHeight >> c.x >> c.y >> c.width >> c.height >> c.enlargement;
        if (fields) cases.push_back(c);
    }
    return cases;
}

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST(PictureFitTable, IsThere) { EXPECT_GE(fitCases().size(), 10u); }

TEST_P(PictureFit, PlacesThePictureAsTheTableSays) {
    const FitCase& c = GetParam();
    vexmoor_picture::Fit fit = vexmoor_picture::fitPicture(c.outputWidth, c.outputHeight);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.enlargement, c.enlargement);
    // Whole sizes are shown as they are; other sizes are stepped down from
    // the next whole size, never by more than half.
    if (fit.whole()) {
        EXPECT_EQ(fit.width, 640 * fit.enlargement);
    } else {
        EXPECT_LT(fit.width, 640 * fit.enlargement);
        EXPECT_TRUE(fit.enlargement == 1 || 2 * fit.width > 640 * fit.enlargement) << fit.width;
    }
    // The mouse comes back through the same rectangle: its corners are the
    // picture's corner pixels, one pixel further is outside.
    if (fit.width < 640) return;  // a window pixel covers more than one game pixel
    int x = 0, y = 0;
    vexmoor_picture::outputToPicture(fit, fit.x, fit.y, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    vexmoor_picture::outputToPicture(fit, fit.x + fit.width - 1, fit.y + fit.height - 1, &x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    vexmoor_picture::outputToPicture(fit, fit.x - 1, fit.y + fit.height, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 480);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PictureFit, ::testing::ValuesIn(fitCases()),
                         [](const auto& info) { return info.param.name; });

struct MouseCase {
    const char* name;
    int windowWidth, windowHeight;
    int windowX, windowY;
    int backX, backY;
};

class MouseMapping : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseMapping, WindowPixelsMapToBackBufferPixels) {
    const MouseCase& c = GetParam();
    int x = 12345, y = 12345;
    vexmoor_picture::outputToPicture(vexmoor_picture::fitPicture(c.windowWidth, c.windowHeight), c.windowX,
                                     c.windowY, &x, &y);
    EXPECT_EQ(x, c.backX);
    EXPECT_EQ(y, c.backY);
}

// At 1366x768 the picture is 1024x768 from x = 171: 1.6 window pixels a
// game pixel, so game pixel 100 starts at 171 + 160 = 331 and 101 at 332.6.
INSTANTIATE_TEST_SUITE_P(
    Windows, MouseMapping,
    ::testing::Values(
        MouseCase{"UnscaledIsIdentity", 640, 480, 123, 456, 123, 456},
        MouseCase{"UnscaledOutsideIsNotClamped", 640, 480, -5, 700, -5, 700},
        MouseCase{"DoubleSizeHalves", 1280, 960, 641, 479, 320, 239},
        MouseCase{"WindowWithBarsAtDoubleSize", 1400, 1000, 60 + 2, 20 + 3, 1, 1},
        MouseCase{"InsideTheLeftBarIsNegative", 1400, 1000, 59, 20, -1, 0},
        MouseCase{"FilledLeftEdgeOfAPixel", 1366, 768, 331, 160, 100, 100},
        MouseCase{"FilledJustLeftOfThatEdge", 1366, 768, 330, 159, 99, 99},
        MouseCase{"FilledPixelCutByTheNextEdge", 1366, 768, 332, 161, 100, 100},
        MouseCase{"FilledPastThatEdge", 1366, 768, 333, 162, 101, 101},
        MouseCase{"FilledLeftBarIsNegative", 1366, 768, 170, 0, -1, 0},
        MouseCase{"BottomRightPixelOfTripleScale", 1920, 1440, 1919, 1439, 639, 479}),
    [](const auto& info) { return std::string(info.param.name); });

// --- key codes ----------------------------------------------------------

TEST(KeyCodes, TheGameKeysMapAndNothingElse) {
    struct { int code; SDL_Scancode key; } table[] = {
        {KEY_ESCAPE, SDL_SCANCODE_ESCAPE}, {KEY_RETURN, SDL_SCANCODE_RETURN}, {KEY_SPACE, SDL_SCANCODE_SPACE},
        {KEY_UP, SDL_SCANCODE_UP},         {KEY_LEFT, SDL_SCANCODE_LEFT},     {KEY_RIGHT, SDL_SCANCODE_RIGHT},
        {KEY_DOWN, SDL_SCANCODE_DOWN},     {KEY_P, SDL_SCANCODE_P},           {KEY_M, SDL_SCANCODE_M},
        // A controller's own buttons: no key presses them.
        {KEY_PAD_START, SDL_SCANCODE_UNKNOWN}, {KEY_PAD_BACK, SDL_SCANCODE_UNKNOWN},
    };
    for (auto row : table) EXPECT_EQ(scancodeForKeyCode(row.code), row.key) << std::hex << row.code;
    int used = 0;
    for (int code = -1; code < 0x200; ++code) used += scancodeForKeyCode(code) != SDL_SCANCODE_UNKNOWN;
    EXPECT_EQ(used, 9);
    EXPECT_EQ(scancodeForKeyCode(0x9C), SDL_SCANCODE_UNKNOWN);  // keypad Enter is not the game's Enter
}

}  // namespace
