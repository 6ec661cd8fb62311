// The short-press rule, as traces of device events, frame starts and reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/press_latch.h"

namespace {

// Steps: 'p' press, 'r' release, 'f' frame start, 'P' end of a pause, 'x'
// focus lost, 'R' read (its result is appended to the output as '1' or '0').
std::string run(const char* steps) {
    PressLatch latch;
    std::string reads;
    for (const char* s = steps; *s; ++s) {
        switch (*s) {
            case 'p': latchPress(latch); break;
            case 'r': latchRelease(latch); break;
            case 'f': latchNewFrame(latch); break;
            case 'P': latchEndPause(latch); break;
            case 'R': reads += latchRead(latch) ? '1' : '0'; break;
            case 'x': latchForget(latch); break;
        }
    }
    return reads;
}

struct Case {
    const char* name;
    const char* steps;
    const char* reads;
};

const Case kCases[] = {
    {"held_reads_as_its_level", "fRpfRRfRrRfR", "011100"},
    {"tap_between_reads_shows_through_next_frame_only", "fRprRfRRRfR", "001110"},
    {"tap_inside_one_frame_holds_the_next_frame", "fprfRRfR", "110"},
    {"tap_seen_while_down_is_not_repeated", "fpRrfRfR", "100"},
    {"release_after_a_read_is_a_plain_release", "fRpRrRfR", "0100"},
    {"auto_repeat_press_does_not_reset_seen", "fpRpprfR", "10"},
    {"two_taps_in_one_frame_show_once", "fprprfRfR", "10"},
    {"tap_during_a_held_frame_is_owed_again", "fprfRprRfRfR", "1110"},
    {"released_key_without_press_reads_up", "frfR", "0"},
    {"forget_drops_held_and_owed", "fprpxfRfR", "00"},
    // A screen that reacts to a tap and pauses as it hands over: the next
    // screen, later in the same frame, must not see the tap again.
    {"pause_ends_a_tap_shown_late", "fprfRPRfR", "100"},
    {"pause_keeps_a_press_still_down", "fpfRPRrfR", "110"},
    {"tap_inside_a_pause_shows_the_next_frame", "fRprPRfRfR", "0010"},
    // A block that pauses before any read saw the late tap (the mouse held
    // on a shop button) leaves it to the blocks after it.
    {"pause_keeps_a_late_tap_no_read_has_seen", "fprfPRfR", "10"},
    {"tap_in_one_pause_survives_the_next_frame_pause", "fRprPfPPRfR", "010"},
    {"press_down_at_the_pause_end_released_unseen_shows_next_frame", "fRpPrfRfR", "010"},
};

class PressLatchTest : public ::testing::TestWithParam<Case> {};

TEST_P(PressLatchTest, Reads) { EXPECT_EQ(run(GetParam().steps), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(Traces, PressLatchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
