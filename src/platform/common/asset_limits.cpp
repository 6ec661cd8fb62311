#include "platform/common/asset_limits.h"

// stb_image's inflater alone, private to this file: it writes into a buffer
// of a fixed size and stops when the data would go past it.
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vexmoor_assets {

namespace {

Refusal refusal(const char* format, unsigned long long a = 0, unsigned long long b = 0) {
    Refusal r;
    std::snprintf(r.text, sizeof r.text, format, a, b);
    return r;
}

// The fields of an MPEG audio frame header.
struct FrameHeader {
    int version;  // 0: 2.5, 2: 2, 3: 1
    int layer;    // 0: I, 1: II, 2: III
    int channels;
    int rate;
    std::size_t length;  // of the whole frame, in bytes
    std::size_t shortest;  // of any frame of this version, layer and rate
};

std::size_t lengthAt(int version, int layer, int bitrateIndex, int rate, int padding) {
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    const bool mpeg1 = version == 3;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer][bitrateIndex] * 1000;
    if (layer == 0) return std::size_t((12 * bitrate / rate + padding) * 4);
    const int perFrame = layer == 2 && !mpeg1 ? 72 : 144;
    return std::size_t(perFrame * bitrate / rate + padding);
}

// The frame header at p (4 bytes), or false when p is not one.
bool readFrameHeader(const unsigned char* p, FrameHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;  // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kRates[3] = {44100, 48000, 32000};
    h.version = version;
    h.layer = 3 - layerBits;
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    h.length = lengthAt(version, h.layer, bitrateIndex, h.rate, (p[2] >> 1) & 1);
    h.shortest = lengthAt(version, h.layer, 1, h.rate, 0);
    return true;
}

// Where the audio starts: past an ID3v2 tag, if any.
std::size_t audioStart(const unsigned char* bytes, std::size_t size) {
    if (size < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
    std::size_t tag = (std::size_t(bytes[6] & 0x7F) << 21) | (std::size_t(bytes[7] & 0x7F) << 14) |
                      (std::size_t(bytes[8] & 0x7F) << 7) | std::size_t(bytes[9] & 0x7F);
    return 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
}

// The first of three whole frames in a row (or of as many as the file
// holds, at least one), searched for a little way as decoders do; `size`
// when there is none.
std::size_t firstFrame(const unsigned char* bytes, std::size_t size, FrameHeader& first) {
    std::size_t at = audioStart(bytes, size);
    const std::size_t searchEnd = at < size && size - at > 4096 ? at + 4096 : size;
    for (; at < searchEnd && size - at >= 4; ++at) {
        int frames = 0;
        std::size_t p = at;
        FrameHeader h{};
        while (frames < 3 && size - p >= 4 && readFrameHeader(&bytes[p], h)) {
            if (h.length < 4 || h.length > size - p) break;
            if (frames == 0) first = h;
            ++frames;
            p += h.length;
        }
        if (frames == 3 || (frames >= 1 && size - p < 4)) return at;
    }
    return size;
}

// Frames claimed by the Xing/Info or VBRI header in the frame at `at`; 0
// when it has none.
std::uint64_t claimedFrames(const unsigned char* bytes, std::size_t size, std::size_t at, const FrameHeader& h) {
    const unsigned char* frame = bytes + at;
    const std::size_t length = h.length;
    // Xing/Info: after the side information of a layer III frame.
    const std::size_t side = h.version == 3 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    const std::size_t xing = 4 + side;
    if (h.layer == 2 && xing + 12 <= length && at + length <= size &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0) &&
        (frame[xing + 7] & 1)) {
        return bigEndian32(frame + xing + 8);
    }
    // VBRI: 32 bytes after the header.
    if (36 + 18 <= length && at + length <= size && std::memcmp(frame + 36, "VBRI", 4) == 0) {
        return bigEndian32(frame + 36 + 14);
    }
    return 0;
}

// Bytes of filtered pixel data a PNG of this header holds (each row with
// its filter byte; an interlaced picture as its seven passes); 0 for a
// colour type or bit depth that PNG does not have.
std::uint64_t pixelDataBytes(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced) {
    int channels = 0;
    switch (colourType) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return 0;
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
    const std::uint64_t bitsPerPixel = std::uint64_t(channels) * std::uint64_t(depth);
    auto pass = [&](std::uint64_t w, std::uint64_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return pass(width, height);
    static const int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& p : kAdam7) {
        total += pass((width + p[2] - 1 - p[0]) / p[2], (height + p[3] - 1 - p[1]) / p[3]);
    }
    return total;
}

// Why the pixel data of a PNG (its chunks known to lie within the file)
// is refused: compressed data that inflates to more than the picture's
// size needs (a few kilobytes can inflate to gigabytes, which decoders go
// through or keep) or that does not inflate at all. Inflated into a buffer
// of the size needed, and no further.
Refusal pixelDataRefusal(const unsigned char* bytes, std::size_t size, std::uint32_t width, std::uint32_t height) {
    const std::uint64_t needed = pixelDataBytes(width, height, bytes[24], bytes[25], bytes[28] == 1);
    if (needed == 0 || bytes[28] > 1) return refusal("a damaged PNG picture (an unknown kind of pixels)");
    std::vector<char> compressed;
    for (std::size_t at = 8; size - at >= 12;) {
        const std::uint32_t length = bigEndian32(bytes + at);
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
            compressed.insert(compressed.end(), bytes + at + 8, bytes + at + 8 + length);
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);
    }
    // One byte more than needed: inflating that far means too much data.
    char* out = static_cast<char*>(std::malloc(std::size_t(needed) + 1));
    if (!out) return refusal("out of memory");
    const int got = stbi_zlib_decode_buffer(out, int(needed + 1), compressed.data(), int(compressed.size()));
    const bool overrun = got < 0 && std::strcmp(stbi_failure_reason(), "output buffer limit") == 0;
    std::free(out);
    if (overrun || std::uint64_t(got) > needed) {
        return refusal("a damaged PNG picture (its pixel data does not match its size)");
    }
    if (got < 0) return refusal("a damaged PNG picture (its pixel data does not decode)");
    return Refusal();
}

}  // namespace

const char* sizeRefusal(std::uint64_t size) {
    static const Refusal tooLarge = refusal("larger than %llu MB", kMaxFileBytes >> 20);
    return size > kMaxFileBytes ? tooLarge.text : nullptr;
}

Refusal pngRefusal(const unsigned char* bytes, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk (13 bytes of data) first of all.
    if (size < 33 || std::memcmp(bytes, kSignature, 8) != 0 || bigEndian32(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return refusal("not a PNG picture");
    }
    const std::uint32_t width = bigEndian32(bytes + 16), height = bigEndian32(bytes + 20);
    if (width == 0 || height == 0) return refusal("a PNG picture without pixels");
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        Refusal r;
        std::snprintf(r.text, sizeof r.text, "declares %lux%lu pixels, more than %ux%u", (unsigned long)width,
                      (unsigned long)height, unsigned(kMaxPictureSide), unsigned(kMaxPictureSide));
        return r;
    }
    // Every chunk within the file: stb_image makes room for a chunk's
    // declared length before it reads it (1.5 GB for a file of 400 bytes).
    for (std::size_t at = 8; size - at >= 8;) {
        const std::uint32_t length = bigEndian32(bytes + at);
        const std::size_t left = size - at - 8;  // after the chunk's length and type
        if (length > left || left - length < 4) {
            return refusal("a damaged PNG picture (a chunk runs past the end)");
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);
    }
    return pixelDataRefusal(bytes, size, width, height);
}

Refusal mpegRefusal(const unsigned char* bytes, std::size_t size) {
    FrameHeader first{};
    const std::size_t at = firstFrame(bytes, size, first);
    if (at >= size) return refusal("not a playable MP3");
    const std::uint64_t claimed = claimedFrames(bytes, size, at, first);
    if (claimed > (size - at) / first.shortest + 1) {
        return refusal("claims %llu frames, more than its %llu bytes can hold", claimed, size);
    }
    return Refusal();
}

}  // namespace vexmoor_assets
