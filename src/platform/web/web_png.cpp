#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// Checked again by asset_limits before stb sees the file.
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>

#include "platform/common/asset_limits.h"
#include "platform/web/web_png.h"

namespace vexmoor_web {

using vexmoor_assets::bigEndian32;

namespace {

// The file without its empty IDAT chunks (legal, and carrying nothing):
// stb_image copies an empty one into its buffer before it has one
// (memcpy from a null pointer, undefined even for no bytes). False when
// there are none to leave out, so the file goes as it is.
bool withoutEmptyImageData(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& out) {
    std::size_t at = 8, kept = 8;
    bool any = false;
    while (size - at >= 12) {
        const std::uint32_t length = bigEndian32(bytes + at);
        if (length > size - at - 12) break;  // a damaged chunk: stb tells
        const std::size_t next = at + 12 + length;
        if (length == 0 && std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
            if (!any) out.assign(bytes, bytes + at);
            any = true;
        } else if (any) {
            out.insert(out.end(), bytes + at, bytes + next);
        }
        at = next;
        kept = next;
    }
    if (any) out.insert(out.end(), bytes + kept, bytes + size);
    return any;
}

}  // namespace

bool decodePng(const unsigned char* bytes, std::size_t size, int* width, int* height,
               std::vector<std::uint32_t>& pixels, const char** why) {
    static vexmoor_assets::Refusal refused;
    refused = vexmoor_assets::pngRefusal(bytes, size);
    if (refused) return *why = refused.text, false;
    std::vector<unsigned char> mended;
    if (withoutEmptyImageData(bytes, size, mended)) {
        bytes = mended.data();
        size = mended.size();
    }
    int channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes, int(size), width, height, &channels, 4);
    if (!rgba) return *why = stbi_failure_reason(), false;
    pixels.resize(std::size_t(*width) * std::size_t(*height));
    std::memcpy(pixels.data(), rgba, pixels.size() * sizeof pixels[0]);
    stbi_image_free(rgba);
    return true;
}

bool pngCarriesTransparency(const unsigned char* bytes, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 33 || std::memcmp(bytes, kSignature, 8) != 0) return false;
    const int colourType = bytes[25];
    if (colourType == 4 || colourType == 6) return true;  // grey or colour with alpha
    std::size_t at = 8;
    while (at + 8 <= size) {
        std::uint32_t length = bigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "tRNS", 4) == 0) {
            if (colourType != 3) return true;  // a transparent colour
            for (std::uint32_t i = 0; i < length && at + 8 + i < size; ++i) {
                if (bytes[at + 8 + i] != 255) return true;
            }
            return false;
        }
        if (length > size) break;
        at += 12 + std::size_t(length);
    }
    return false;
}

}  // namespace vexmoor_web
