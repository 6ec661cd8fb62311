// What a loader takes in, checked before any library decodes it: the
// decoders believe whatever a file declares (a 30000x30000 picture, a
// billion frames of sound) and read every file whole, so one bad file could
// otherwise take all the machine's memory or minutes of start-up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexmoor_assets {

// Our files are under 2 MB and our pictures at most 128x96; the limits leave
// room for far larger ones.
constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;
constexpr std::uint32_t kMaxPictureSide = 4096;

// The four bytes at p as a big-endian number (PNG chunk lengths, MP3 frame counts).
inline std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Why a file is refused, for its warning line.
struct Refusal {
    char text[96] = "";
    explicit operator bool() const { return text[0] != '\0'; }
};

// Why a file of `size` bytes is refused ("larger than 64 MB"), or null.
const char* sizeRefusal(std::uint64_t size);

// Refuses bytes that are not a PNG (its signature and header), that
// declare a picture wider or taller than kMaxPictureSide, that have a chunk
// running past the end of the file, or whose pixel data does not inflate to
// what the declared size needs (no further than that).
Refusal pngRefusal(const unsigned char* bytes, std::size_t size);

// Refuses bytes that are not MPEG audio (after an optional ID3v2 tag, three
// whole frames in a row, or as many as the file holds, at least one), and
// MPEG audio whose Xing/Info or VBRI header claims more frames than the
// file could hold.
Refusal mpegRefusal(const unsigned char* bytes, std::size_t size);

}  // namespace vexmoor_assets
