// Loaded pictures: one pixel sheet per file, each handle a rectangle of it.
#pragma once

#include "platform/common/compose.h"
#include "platform/web/web_internal.h"

namespace vexmoor_web {

struct Image {
    vexmoor_compose::PixelView pixels;  // the rectangle in its sheet
    vexmoor_compose::Blend blend;       // the cheapest exact way to draw it
};

// The image behind a handle, or null for -1 and handles never issued.
const Image* findImage(int handle);

// Whether a PNG file itself says which pixels are transparent: an alpha
// channel, a tRNS colour, or a palette entry that is not fully opaque.
// Pictures that do not take the colour key instead.
bool pngCarriesTransparency(const unsigned char* bytes, std::size_t size);

}  // namespace vexmoor_web
