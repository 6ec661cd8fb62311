// The mixer driven by the test instead of the audio device: what is heard
// after playSound, stopSound and repeated starts of real MP3 files.
#include <cmath>
#include <vector>

#include "headless.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/testing/sdl_testing.h"

namespace {

constexpr int kRate = 44100;
constexpr int kToneFrames = kRate * 3 / 10;  // the fixtures are 0.3 s of 440 Hz

class Sound : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        ASSERT_TRUE(vexmoor_sdl::testSoundAvailable());
        vexmoor_sdl::testHoldSoundOutput();
    }
    // Left channel of the next `frames` frames.
    std::vector<float> mix(int frames) {
        std::vector<float> stereo(std::size_t(frames) * 2);
        vexmoor_sdl::testMixSound(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) left[std::size_t(i)] = stereo[std::size_t(i) * 2];
        return left;
    }
    static float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
        float p = 0;
        for (std::size_t i = from; i < s.size() && i < to; ++i) p = std::max(p, std::fabs(s[i]));
        return p;
    }
    static int firstAudible(const std::vector<float>& s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::fabs(s[i]) > 0.01f) return int(i);
        return int(s.size());
    }
    // Frames until the last audible sample.
    static int audibleLength(const std::vector<float>& s) {
        for (std::size_t i = s.size(); i-- > 0;)
            if (std::fabs(s[i]) > 0.01f) return int(i + 1);
        return 0;
    }
};

TEST_F(Sound, PlaysOnceToTheEndAndNeverLoops) {
    int sound = loadSound(dataFile("tone_44k.mp3").c_str(), 3);
    ASSERT_NE(sound, -1);
    EXPECT_EQ(peak(mix(kRate / 10)), 0.0f) << "nothing sounds before playSound";
    playSound(sound);
    auto heard = mix(kRate * 2);
    EXPECT_GT(peak(heard, 0, kRate / 10), 0.2f);
    EXPECT_NEAR(audibleLength(heard), kToneFrames, kRate / 20);
    EXPECT_EQ(peak(mix(kRate)), 0.0f) << "an ended sound stays silent";
}

TEST_F(Sound, OtherSampleRatesPlayAtTheRightSpeed) {
    int sound = loadSound(dataFile("tone_22k.mp3").c_str(), 1);
    ASSERT_NE(sound, -1);
    playSound(sound);
    auto heard = mix(kRate);
    // The decoder leaves the encoder's lead-in in when it resamples (about
    // 50 ms of silence here), so measure the tone itself.
    int from = firstAudible(heard), to = audibleLength(heard);
    EXPECT_LT(from, kRate / 10);
    EXPECT_NEAR(to - from, kToneFrames, kRate / 50);
    // 440 Hz: about 880 sign changes per second of tone.
    int crossings = 0;
    for (int i = from + 1; i < to; ++i) crossings += (heard[std::size_t(i - 1)] < 0) != (heard[std::size_t(i)] < 0);
    EXPECT_NEAR(crossings, 880 * 3 / 10, 10);
}

TEST_F(Sound, StopSilencesEveryVoice) {
    int sound = loadSound(dataFile("tone_44k.mp3").c_str(), 3);
    playSound(sound);
    mix(kRate / 20);
    playSound(sound);
    mix(kRate / 20);
    stopSound(sound);
    EXPECT_EQ(peak(mix(kRate / 2)), 0.0f);
    playSound(sound);  // a stopped sound starts again from its beginning
    EXPECT_NEAR(audibleLength(mix(kRate)), kToneFrames, kRate / 20);
}

TEST_F(Sound, StartOnABusySingleVoiceRestartsItFromTheBeginning) {
    int sound = loadSound(dataFile("tone_44k.mp3").c_str(), 1);
    playSound(sound);
    auto first = mix(kRate / 5);  // 0.2 s of the 0.3 s tone
    playSound(sound);
    auto rest = mix(kRate);
    EXPECT_GT(peak(first, kRate / 5 - 100), 0.2f);
    EXPECT_NEAR(audibleLength(rest), kToneFrames, kRate / 20) << "a full 0.3 s again, not the remaining 0.1 s";
}

TEST_F(Sound, VoicesOfOneSoundSoundTogether) {
    int single = loadSound(dataFile("tone_44k.mp3").c_str(), 1);
    int triple = loadSound(dataFile("tone_44k.mp3").c_str(), 3);
    playSound(single);
    float one = peak(mix(kRate / 10));
    stopSound(single);
    playSound(triple);
    playSound(triple);  // same instant: in phase, twice as loud
    float two = peak(mix(kRate / 10));
    EXPECT_NEAR(two, 2 * one, 0.04f);
    stopSound(triple);
    playSound(single);  // one voice only: a second start replaces the first
    playSound(single);
    EXPECT_NEAR(peak(mix(kRate / 10)), one, 0.02f);
}

TEST(SoundWithoutDevice, LoadsGiveMinusOneAndTheGameStillStarts) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string err = stderrOf([] { ASSERT_EQ(initPlatform(), 0); });
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("sound"), std::string::npos) << err;
    std::string loads = stderrOf([] {
        EXPECT_EQ(loadSound((std::string(VEXMOOR_SOURCE_DIR) + "/tests/platform/data/tone_44k.mp3").c_str(), 3), -1);
    });
    EXPECT_EQ(loads, "");
    playSound(-1);
    EXPECT_EQ(pumpMessages(), 0);
    shutdownPlatform();
}

// Muted, voices run on unheard: what comes back is where they would be.
TEST_F(Sound, MutedVoicesRunOnUnheard) {
    int sound = loadSound(dataFile("tone_44k.mp3").c_str(), 1);
    ASSERT_NE(sound, -1);
    EXPECT_FALSE(soundMuted());
    playSound(sound);
    EXPECT_GT(peak(mix(kRate / 10)), 0.2f);
    setSoundMuted(true);
    EXPECT_TRUE(soundMuted());
    EXPECT_EQ(peak(mix(kRate / 10)), 0.0f);
    playSound(sound);  // started while muted: unheard too
    EXPECT_EQ(peak(mix(kRate / 10)), 0.0f);
    setSoundMuted(false);
    EXPECT_FALSE(soundMuted());
    auto heard = mix(kRate);
    EXPECT_GT(peak(heard, 0, kRate / 20), 0.2f) << "back at once";
    // The restart 0.1 s ago has 0.2 s of its 0.3 s left.
    EXPECT_NEAR(audibleLength(heard), kToneFrames - kRate / 10, kRate / 20);
}

using SoundHold = Headless;

// The game's pause holds the output whatever the window does; the window
// coming back does not let it go.
TEST_F(SoundHold, PauseSoundsHoldsTheOutputUntilLetGo) {
    if (!vexmoor_sdl::testSoundAvailable()) GTEST_SKIP() << "no audio device";
    EXPECT_FALSE(vexmoor_sdl::testSoundOutputPaused());
    pauseSounds(true);
    EXPECT_TRUE(vexmoor_sdl::testSoundOutputPaused());
    // The window away and back (what pumpMessages does around its wait).
    vexmoor_sdl::pauseSoundOutput(true);
    vexmoor_sdl::pauseSoundOutput(false);
    EXPECT_TRUE(vexmoor_sdl::testSoundOutputPaused());
    pauseSounds(false);
    EXPECT_FALSE(vexmoor_sdl::testSoundOutputPaused());
    // And the window away holds it as before.
    vexmoor_sdl::pauseSoundOutput(true);
    EXPECT_TRUE(vexmoor_sdl::testSoundOutputPaused());
    vexmoor_sdl::pauseSoundOutput(false);
}

}  // namespace
