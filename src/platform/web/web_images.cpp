// Loading pictures: decoded by stb_image to RGBA (web_png.cpp); images without
// transparency of their own take the colour key in force at load time as
// fully transparent pixels (the same rule as the desktop build).
#include <cstring>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/web/web_files.h"
#include "platform/web/web_images.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_png.h"

namespace vexmoor_web {

namespace {

struct Sheet {
    int width, height;
    std::vector<Pixel> pixels;
};

std::vector<std::unique_ptr<Sheet>> sheets;
std::vector<Image> images;
std::uint32_t colourKey = 0;  // RGB, 0xRRGGBB

// The picture's pixels, or null after one warning line when the file is
// missing, unreadable, empty, not a PNG or larger than any picture of ours
// may be.
Sheet* loadSheet(const char* path) {
    if (!video().started || !path) return nullptr;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (!readWholeFile(path, bytes, &why)) {
        warn("cannot load image \"%s\": %s", path, why);
        return nullptr;
    }
    auto sheet = std::make_unique<Sheet>();
    if (!decodePng(bytes.data(), bytes.size(), &sheet->width, &sheet->height, sheet->pixels, &why)) {
        warn("cannot load image \"%s\": %s", path, why);
        return nullptr;
    }
    bool keyed = !pngCarriesTransparency(bytes.data(), bytes.size());
    if (keyed) {
        const Pixel key = pixelFromRgb(colourKey) & 0x00FFFFFFu;
        for (Pixel& p : sheet->pixels) {
            p |= kOpaque;  // a picture without transparency is opaque
            if ((p & 0x00FFFFFFu) == key) p = key;
        }
    }
    sheets.push_back(std::move(sheet));
    return sheets.back().get();
}

int issue(const Sheet& sheet, int x, int y, int w, int h) {
    vexmoor_compose::PixelView view{sheet.pixels.data() + std::size_t(y) * sheet.width + x, w, h, sheet.width};
    images.push_back(Image{view, vexmoor_compose::blendFor(view)});
    return kImageTag | int(images.size() - 1);
}

}  // namespace

const Image* findImage(int handle) {
    if (handle < 0 || (handle & kTagMask) != kImageTag) return nullptr;
    std::size_t index = std::size_t(handle & kIndexMask);
    return index < images.size() ? &images[index] : nullptr;
}

void releaseImages() {
    images.clear();
    sheets.clear();
    colourKey = 0;
}

}  // namespace vexmoor_web

using namespace vexmoor_web;

void setColorKey(int red, int green, int blue) {
    colourKey = (std::uint32_t(red & 255) << 16) | (std::uint32_t(green & 255) << 8) | std::uint32_t(blue & 255);
}

int loadImage(const char* path) {
    Sheet* sheet = loadSheet(path);
    if (!sheet) return -1;
    return issue(*sheet, 0, 0, sheet->width, sheet->height);
}

int loadImageGrid(const char* path, int cellCount, int columns, int, int cellWidth, int cellHeight,
                  int* handles) {
    if (!handles || cellCount <= 0) return -1;
    for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    if (columns <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        warn("cannot cut image \"%s\": bad cell layout", path ? path : "");
        return -1;
    }
    Sheet* sheet = loadSheet(path);
    if (!sheet) return -1;
    int missing = 0;
    for (int i = 0; i < cellCount; ++i) {
        long long x = (long long)(i % columns) * cellWidth;
        long long y = (long long)(i / columns) * cellHeight;
        if (x + cellWidth <= sheet->width && y + cellHeight <= sheet->height) {
            handles[i] = issue(*sheet, int(x), int(y), cellWidth, cellHeight);
        } else {
            ++missing;
        }
    }
    if (missing > 0)
        warn("image \"%s\" (%dx%d) is too small for %d of its cells", path, sheet->width, sheet->height, missing);
    return 0;
}
