// State shared by the web platform's files. The game sees none of it;
// platform.h is its only view of the machine. The JavaScript half lives in
// library_vexmoor_*.js (functions vexmoor_js_*).
#pragma once

#include <cstdint>

#include "platform/common/handles.h"

namespace vexmoor_web {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

using namespace vexmoor_handles;

// Pixels are kept as the canvas wants them: bytes R, G, B, A in memory,
// so a frame goes to putImageData without conversion.
using Pixel = std::uint32_t;
constexpr Pixel kOpaque = 0xFF000000u;
inline Pixel pixelFromRgb(std::uint32_t rgb) {
    return kOpaque | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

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
void startInputFrame();
void endPauseInput();

// Prints one warning line on the browser console ("vexmoor: ...").
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vexmoor_web
