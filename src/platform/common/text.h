// What every backend's text does alike: texts are cut at a byte limit, on a
// character boundary so that no half character is ever drawn.
#pragma once

#include <cstddef>

namespace vexmoor_text {

constexpr std::size_t kLongestText = 256;  // bytes; longer texts are drawn cut short

// Length in bytes of the longest whole-character start of `text` that fits
// the limit.
inline std::size_t cutLength(const char* text, std::size_t length) {
    if (length <= kLongestText) return length;
    std::size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace vexmoor_text
