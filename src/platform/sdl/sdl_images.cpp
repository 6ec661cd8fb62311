// Loading pictures: PNG through SDL_image, converted to 32-bit ARGB; images
// without an alpha channel take the colour key in force at load time as
// fully transparent pixels. Only PNG is decoded: SDL_image would otherwise
// decode whatever format the bytes look like (PCX, XCF, SVG, ...), at
// whatever size it declares.
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/asset_limits.h"
#include "platform/platform.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/images.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {

namespace {
// One per file: its pixels and, when the renderer draws, its texture.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
};
std::vector<std::unique_ptr<Picture>> pictures;
std::vector<Image> images;
Uint32 colourKey = 0;  // RGB, 0xRRGGBB
bool imageLibraryStarted = false;

// Whether the file itself says which pixels are transparent: an alpha
// channel, a transparent palette entry or a tRNS colour.
bool carriesTransparency(SDL_Surface* surface) {
    if (SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    if (SDL_HasColorKey(surface)) return true;
    const SDL_Palette* palette = surface->format->palette;
    if (palette) {
        for (int i = 0; i < palette->ncolors; ++i) {
            if (palette->colors[i].a != 255) return true;
        }
    }
    return false;
}

void applyColourKey(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] & 0x00FFFFFFu) == colourKey) row[x] &= 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(argb);
}

// Reads the picture, keeping its pixels and (when the renderer draws) a
// texture of them; null (after one warning line) when the file is missing,
// unreadable, empty, not a PNG or larger than any picture of ours may be.
const Picture* loadPicture(const char* path) {
    if (!video().started) return nullptr;
    if (!path || loadingCancelled()) return nullptr;
    if (!imageLibraryStarted) {
        IMG_Init(IMG_INIT_PNG);
        imageLibraryStarted = true;
    }
    FileBytes bytes;
    const char* why = nullptr;
    if (!readWholeFile(path, bytes, &why)) {
        warn("cannot load image \"%s\": %s", path, why);
        return nullptr;
    }
    if (const auto refused = vexmoor_assets::pngRefusal(bytes.data(), bytes.size())) {
        warn("cannot load image \"%s\": %s", path, refused.text);
        return nullptr;
    }
    SDL_Surface* loaded = nullptr;
    withLibraryOutputSilenced([&] {
        if (SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
            loaded = IMG_LoadPNG_RW(source);
            SDL_RWclose(source);
        }
    });
    if (!loaded) {
        warn("cannot load image \"%s\": %s", path, SDL_GetError());
        return nullptr;
    }
    bool keyed = !carriesTransparency(loaded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        warn("cannot convert image \"%s\": %s", path, SDL_GetError());
        return nullptr;
    }
    if (keyed) applyColourKey(argb);
    auto picture = std::make_unique<Picture>();
    picture->width = argb->w;
    picture->height = argb->h;
    picture->pixels.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
        std::memcpy(&picture->pixels[std::size_t(y) * std::size_t(argb->w)], row, std::size_t(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    if (!video().compose) {
        picture->texture = SDL_CreateTextureFromSurface(video().renderer, argb);
        if (!picture->texture) {
            SDL_FreeSurface(argb);
            warn("cannot keep image \"%s\": %s", path, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(argb);
    pictures.push_back(std::move(picture));
    return pictures.back().get();
}

int issue(const Picture& picture, SDL_Rect source) {
    PixelView view{picture.pixels.data() + std::size_t(source.y) * std::size_t(picture.width) + std::size_t(source.x),
                   source.w, source.h, picture.width};
    images.push_back(Image{picture.texture, source, view, blendFor(view)});
    return kImageTag | int(images.size() - 1);
}
}  // namespace

const Image* findImage(int handle) {
    if ((handle & kTagMask) != kImageTag || handle < 0) return nullptr;
    std::size_t index = std::size_t(handle & kIndexMask);
    return index < images.size() ? &images[index] : nullptr;
}

void releaseImages() {
    for (auto& picture : pictures) {
        if (picture->texture) SDL_DestroyTexture(picture->texture);
    }
    pictures.clear();
    images.clear();
    if (imageLibraryStarted) IMG_Quit();
    imageLibraryStarted = false;
    colourKey = 0;
}

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

void setColorKey(int red, int green, int blue) {
    colourKey = (Uint32(red & 255) << 16) | (Uint32(green & 255) << 8) | Uint32(blue & 255);
}

int loadImage(const char* path) {
    const Picture* picture = loadPicture(path);
    if (!picture) return -1;
    return issue(*picture, SDL_Rect{0, 0, picture->width, picture->height});
}

int loadImageGrid(const char* path, int cellCount, int columns, int, int cellWidth,
                  int cellHeight, int* handles) {
    if (!handles || cellCount <= 0) return -1;
    for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    if (columns <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        warn("cannot cut image \"%s\": bad cell layout", path ? path : "");
        return -1;
    }
    const Picture* picture = loadPicture(path);
    if (!picture) return -1;
    const int width = picture->width, height = picture->height;
    int missing = 0;
    for (int i = 0; i < cellCount; ++i) {
        long long x = (long long)(i % columns) * cellWidth;
        long long y = (long long)(i / columns) * cellHeight;
        if (x + cellWidth <= width && y + cellHeight <= height) {
            handles[i] = issue(*picture, SDL_Rect{int(x), int(y), cellWidth, cellHeight});
        } else {
            ++missing;
        }
    }
    if (missing > 0) warn("image \"%s\" (%dx%d) is too small for %d of its cells", path, width, height, missing);
    return 0;
}
