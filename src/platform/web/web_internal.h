// State shared by the web platform's files. The game sees none of it;
// platform.h is its only view of the machine. The JavaScript half lives in
// library_vexmoor.js (functions vexmoor_js_*).
#pragma once

#include <cstdint>

namespace vexmoor_web {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Handles carry a tag so that an image handle given to a sound operation
// (or the reverse) is simply not one that operation issued.
constexpr int kImageTag = 1 << 24;
constexpr int kSoundTag = 2 << 24;
constexpr int kTagMask = 0x7f << 24;
constexpr int kIndexMask = (1 << 24) - 1;

// Pixels are kept as the canvas wants them: bytes R, G, B, A in memory,
// so a frame goes to putImageData without conversion.
using Pixel = std::uint32_t;
constexpr Pixel kOpaque = 0xFF000000u;
inline Pixel pixelFromRgb(std::uint32_t rgb) {
    return kOpaque | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}
inline std::uint32_t alphaOf(Pixel p) { return p >> 24; }

struct Video {
    bool started = false;
    Pixel clear = kOpaque;
    Pixel back[kScreenWidth * kScreenHeight];
};

Video& video();

void releaseImages();
void stopSoundSystem();
void seedRandom();
void forgetInput();
void releaseInput();
void startInputFrame();

// Prints one warning line on the browser console ("vexmoor: ...").
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vexmoor_web
