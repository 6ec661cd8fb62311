// Any bytes as a sound file through the desktop platform's own loader, and
// what it accepts played through the mixer to its end.
#include "harness.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/testing/sdl_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start(".mp3");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz::write(data, size);
    vexmoor_sdl::testHoldSoundOutput();
    int sound = -1;
    fuzz::quietly([&] { sound = loadSound(path, 2); });
    if (sound != -1) {
        static float out[1024 * 2];
        playSound(sound);
        playSound(sound);
        // A second of sound at most: inputs are short.
        for (int i = 0; i < 44; ++i) vexmoor_sdl::testMixSound(out, 1024);
    }
    vexmoor_sdl::releaseSounds();
    return 0;
}
