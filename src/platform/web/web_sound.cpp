// Sound: the MP3 bytes go to the page, which decodes them with Web Audio
// and plays each start on a voice of its own (library_vexmoor_sound.js). Here:
// reading the file, refusing what is not MPEG audio (as the desktop build
// refuses a file its decoder cannot read), and the handles.
//
// On the site the sounds are not in the file system when the game starts:
// the page fetches them while the game runs. A sound the page will fetch
// gets its handle at once; its bytes are checked when they arrive.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/web/web_files.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {
namespace {

constexpr int kMaxVoices = 10;
int soundCount = 0;

// Length in bytes of the MPEG audio frame whose header starts at p, or 0
// when p is not a frame header.
std::size_t frameLength(const unsigned char* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    const int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    if (layerIndex == 0) return std::size_t((12 * bitrate / rate + padding) * 4);
    const int perFrame = layerIndex == 2 && !mpeg1 ? 72 : 144;
    return std::size_t(perFrame * bitrate / rate + padding);
}

// Whether the bytes hold MPEG audio: after an optional ID3v2 tag, three
// whole frames in a row (or as many as the file holds, at least one).
bool looksLikeMpegAudio(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
    if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        std::size_t tag = (std::size_t(bytes[6] & 0x7F) << 21) | (std::size_t(bytes[7] & 0x7F) << 14) |
                          (std::size_t(bytes[8] & 0x7F) << 7) | std::size_t(bytes[9] & 0x7F);
        at = 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
    }
    // Decoders skip some junk before the first frame; so do we, a little.
    const std::size_t searchEnd = at + 4096 < size ? at + 4096 : size;
    for (; at + 4 <= searchEnd; ++at) {
        int frames = 0;
        std::size_t p = at;
        while (frames < 3 && p + 4 <= size) {
            std::size_t length = frameLength(&bytes[p]);
            if (length < 4 || p + length > size) break;
            ++frames;
            p += length;
        }
        if (frames == 3 || (frames >= 1 && p + 4 > size)) return true;
    }
    return false;
}

}  // namespace

void stopSoundSystem() { soundCount = 0; }

}  // namespace vexmoor_web

using namespace vexmoor_web;

// A fetched sound's bytes: 1 when they hold MPEG audio.
extern "C" EMSCRIPTEN_KEEPALIVE int vexmoor_web_sound_check(const unsigned char* bytes, int size) {
    return bytes && size > 0 && looksLikeMpegAudio(bytes, std::size_t(size)) ? 1 : 0;
}

int loadSound(const char* path, int voices) {
    if (!video().started || !path) return -1;
    if (voices < 1) voices = 1;
    if (voices > kMaxVoices) voices = kMaxVoices;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (!readWholeFile(path, bytes, &why)) {
        if (std::strcmp(why, "no such file") == 0 && vexmoor_js_sound_fetch(soundCount, path, voices)) {
            return kSoundTag | soundCount++;
        }
        warn("cannot load sound \"%s\": %s", path, why);
        return -1;
    }
    if (!looksLikeMpegAudio(bytes.data(), bytes.size())) {
        warn("cannot load sound \"%s\": not a playable MP3", path);
        return -1;
    }
    int index = soundCount++;
    vexmoor_js_sound_load(index, path, bytes.data(), int(bytes.size()), voices);
    return kSoundTag | index;
}

void playSound(int handle) {
    if (handle < 0 || (handle & kTagMask) != kSoundTag || (handle & kIndexMask) >= soundCount) return;
    vexmoor_js_sound_play(handle & kIndexMask);
}

void stopSound(int handle) {
    if (handle < 0 || (handle & kTagMask) != kSoundTag || (handle & kIndexMask) >= soundCount) return;
    vexmoor_js_sound_stop(handle & kIndexMask);
}

// Held and muted: the page suspends its AudioContext while the sound is
// held and silences a master gain while muted (library_vexmoor_sound.js).
// The muted state lives here, so the page's sound button and the game's M
// key turn the same switch.
namespace {
bool soundsMuted = false;
}  // namespace

void pauseSounds(bool paused) {
    if (video().started) vexmoor_js_sound_hold(paused ? 1 : 0);
}

void setSoundMuted(bool muted) {
    soundsMuted = muted;
    if (video().started) vexmoor_js_sound_mute(muted ? 1 : 0);
}

bool soundMuted() { return soundsMuted; }

// The page's sound button.
extern "C" EMSCRIPTEN_KEEPALIVE void vexmoor_web_sound_button() { setSoundMuted(!soundsMuted); }
