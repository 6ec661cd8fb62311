// Any bytes as a picture file through the desktop platform's own loaders.
#include "harness.h"
#include "platform/sdl/sdl_internal.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start(".png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz::write(data, size);
    fuzz::quietly([&] {
        setColorKey(240, 240, 240);
        // One load a run (a picture of the largest size allowed takes a
        // second under the sanitizers), cut into cells: the same reading
        // and decoding as loadImage.
        int cells[4];
        loadImageGrid(path, 4, 2, 2, 8, 8, cells);
        // Drawn too: the pixels kept must be as large as the picture said.
        drawImage(0, 0, cells[0], true);
        drawImageScaled(320, 240, 3.0, 0.5, cells[3], true, true);
    });
    vexmoor_sdl::releaseImages();
    return 0;
}
