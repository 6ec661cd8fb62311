// Any bytes as a picture file through the browser build's decoding.
#include <cstdint>
#include <vector>

#include "platform/web/web_png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    const char* why = nullptr;
    if (vexmoor_web::decodePng(data, size, &width, &height, pixels, &why)) {
        if (pixels.size() != std::size_t(width) * std::size_t(height)) __builtin_trap();
    }
    vexmoor_web::pngCarriesTransparency(data, size);
    return 0;
}
