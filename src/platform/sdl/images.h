// Loaded pictures: one texture per file, each handle a rectangle of it.
#pragma once

#include <SDL2/SDL.h>

namespace vexmoor_sdl {

struct Image {
    SDL_Texture* texture;
    SDL_Rect source;
    // No transparent or translucent pixel in the rectangle: drawn as a
    // plain copy, which is several times cheaper than blending.
    bool opaque;
};

// The image behind a handle, or null for -1 and handles never issued.
const Image* findImage(int handle);

}  // namespace vexmoor_sdl
