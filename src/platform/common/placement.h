// Where a scaled draw centred at a point starts.
#pragma once

namespace vexmoor_sdl {

// Left (or top) destination pixel of a draw `extent` pixels wide centred at
// `centre`: the middle pixel (the right one of the two middle pixels for
// even extents) lies at `centre`, so odd sizes are placed the same way at
// every scale.
inline int centredStart(int centre, int extent) { return centre - extent / 2; }

}  // namespace vexmoor_sdl
