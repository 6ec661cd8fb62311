// Loaded pictures: each file's pixels kept as 32-bit ARGB, each handle a
// rectangle of them. Where the frame is drawn by SDL's renderer (a GPU),
// every file also has a texture.
#pragma once

#include <SDL2/SDL.h>

#include "platform/common/compose.h"

namespace vexmoor_sdl {

using namespace vexmoor_compose;

struct Image {
    SDL_Texture* texture;  // null when frames are composed in memory
    SDL_Rect source;
    PixelView pixels;  // the rectangle's pixels
    // Copy: no transparent or translucent pixel in the rectangle, drawn as a
    // plain copy, which is several times cheaper than blending.
    Blend blend;
};

// The image behind a handle, or null for -1 and handles never issued.
const Image* findImage(int handle);

}  // namespace vexmoor_sdl
