// Loading pictures: PNG through SDL_image, converted to 32-bit ARGB; images
// without an alpha channel take the colour key in force at load time as
// fully transparent pixels.
#include <SDL2/SDL_image.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/images.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {

namespace {
std::vector<SDL_Texture*> textures;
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

bool opaqueIn(SDL_Surface* argb, SDL_Rect rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

// Reads the picture into a texture, keeping the 32-bit pixels in `*pixels`
// for the caller to free; null (after one warning line) when the file is
// missing, unreadable, empty or not a picture.
SDL_Texture* loadTexture(const char* path, SDL_Surface** pixels) {
    if (!video().started) return nullptr;
    if (!path) return nullptr;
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
    SDL_Surface* loaded = nullptr;
    withLibraryOutputSilenced([&] {
        loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(video().renderer, argb);
    if (!texture) {
        SDL_FreeSurface(argb);
        warn("cannot keep image \"%s\": %s", path, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures.push_back(texture);
    *pixels = argb;
    return texture;
}

int issue(SDL_Texture* texture, SDL_Surface* pixels, SDL_Rect source) {
    images.push_back(Image{texture, source, opaqueIn(pixels, source)});
    return kImageTag | int(images.size() - 1);
}
}  // namespace

const Image* findImage(int handle) {
    if ((handle & kTagMask) != kImageTag || handle < 0) return nullptr;
    std::size_t index = std::size_t(handle & kIndexMask);
    return index < images.size() ? &images[index] : nullptr;
}

void releaseImages() {
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    textures.clear();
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
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = loadTexture(path, &pixels);
    if (!texture) return -1;
    int handle = issue(texture, pixels, SDL_Rect{0, 0, pixels->w, pixels->h});
    SDL_FreeSurface(pixels);
    return handle;
}

int loadImageGrid(const char* path, int cellCount, int columns, int, int cellWidth,
                  int cellHeight, int* handles) {
    if (!handles || cellCount <= 0) return -1;
    for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    if (columns <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        warn("cannot cut image \"%s\": bad cell layout", path ? path : "");
        return -1;
    }
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = loadTexture(path, &pixels);
    if (!texture) return -1;
    const int width = pixels->w, height = pixels->h;
    int missing = 0;
    for (int i = 0; i < cellCount; ++i) {
        long long x = (long long)(i % columns) * cellWidth;
        long long y = (long long)(i / columns) * cellHeight;
        if (x + cellWidth <= width && y + cellHeight <= height) {
            handles[i] = issue(texture, pixels, SDL_Rect{int(x), int(y), cellWidth, cellHeight});
        } else {
            ++missing;
        }
    }
    SDL_FreeSurface(pixels);
    if (missing > 0) warn("image \"%s\" (%dx%d) is too small for %d of its cells", path, width, height, missing);
    return 0;
}
