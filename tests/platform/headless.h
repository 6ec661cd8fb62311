// A started SDL platform with SDL's dummy video and audio drivers (or a real
// window on another render driver, see headless.cpp), a scratch directory
// for generated pictures, and a read-back of the back buffer.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace testpng {

// Writes a PNG of w x h pixels given as 0xAARRGGBB. `alpha` keeps the alpha
// channel; otherwise the file is plain RGB.
void write(const std::string& path, int w, int h, const std::vector<std::uint32_t>& argb, bool alpha);
// Writes an 8-bit paletted PNG; `indices` picks entries of `palette` (0xRRGGBB).
void writePaletted(const std::string& path, int w, int h, const std::vector<std::uint8_t>& indices,
                   const std::vector<std::uint32_t>& palette);
// The colour type byte of the PNG header (3 = paletted, 2 = RGB, 6 = RGBA).
int colourType(const std::string& path);

}  // namespace testpng

// A file of tests/platform/data.
inline std::string testData(const char* name) {
    return std::string(VEXMOOR_SOURCE_DIR) + "/tests/platform/data/" + name;
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // The back buffer as 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> backBuffer() const;
    static std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }
    static std::string dataFile(const char* name) { return testData(name); }

    std::string dir_;
    int lock_ = -1;
};

// Runs `body` with stderr captured; returns what it printed.
template <class F>
std::string stderrOf(F body) {
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}

inline int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}
