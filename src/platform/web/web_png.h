// Decoding a picture file for the browser build: PNG alone, through
// stb_image, within the limits of asset_limits.h. Nothing here needs the
// browser, so the fuzzer runs this very code natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexmoor_web {

// The picture's pixels as bytes R, G, B, A in memory, row by row; false,
// with `why` set (valid until the next call), for bytes that are not a PNG
// within the limits or do not decode.
bool decodePng(const unsigned char* bytes, std::size_t size, int* width, int* height,
               std::vector<std::uint32_t>& pixels, const char** why);

// Whether a PNG file itself says which pixels are transparent: an alpha
// channel, a tRNS colour, or a palette entry that is not fully opaque.
// Pictures that do not take the colour key instead.
bool pngCarriesTransparency(const unsigned char* bytes, std::size_t size);

}  // namespace vexmoor_web
