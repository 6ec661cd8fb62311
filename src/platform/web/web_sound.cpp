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
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/common/asset_limits.h"
#include "platform/platform.h"
#include "platform/web/web_files.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {
namespace {

constexpr int kMaxVoices = 10;
int soundCount = 0;

}  // namespace

void stopSoundSystem() { soundCount = 0; }

}  // namespace vexmoor_web

using namespace vexmoor_web;

// A fetched sound's bytes: null when they may be played, else why not (for
// the page's warning), as loadSound checks a file.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vexmoor_web_sound_refusal(const unsigned char* bytes, int size) {
    static vexmoor_assets::Refusal refused;
    if (!bytes || size <= 0) return "empty file";
    if (const char* tooLarge = vexmoor_assets::sizeRefusal(std::uint64_t(size))) return tooLarge;
    refused = vexmoor_assets::mpegRefusal(bytes, std::size_t(size));
    return refused ? refused.text : nullptr;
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
    if (const auto refused = vexmoor_assets::mpegRefusal(bytes.data(), bytes.size())) {
        warn("cannot load sound \"%s\": %s", path, refused.text);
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
