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

}  // namespace vexmoor_web
