// Any bytes through the browser build's check of a sound file (the browser
// decodes what it lets through).
#include <cstdint>

#include "platform/common/asset_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vexmoor_assets::sizeRefusal(size)) vexmoor_assets::mpegRefusal(data, size);
    return 0;
}
