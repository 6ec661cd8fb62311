// Sound: MP3 files kept in memory as they are and decoded on the fly with
// libmpg123, one decoder per voice, mixed in SDL's audio callback. Nothing is
// decoded ahead, so a long track costs its file size, not its samples.
#include <mpg123.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/asset_limits.h"
#include "platform/platform.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/voices.h"

namespace vexmoor_sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;  // stereo frames mixed per step

// The file's bytes, read by a decoder through its own cursor.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

ssize_t readMemory(void* handle, void* buffer, size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(handle);
    std::size_t left = reader->size - reader->position;
    if (bytes > left) bytes = left;
    std::memcpy(buffer, reader->data + reader->position, bytes);
    reader->position += bytes;
    return ssize_t(bytes);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(reader->position) : off_t(reader->size);
    off_t target = base + offset;
    if (target < 0 || target > off_t(reader->size)) return -1;
    reader->position = std::size_t(target);
    return target;
}

struct Voice {
    mpg123_handle* decoder = nullptr;
    MemoryReader reader{};
    bool rewind = false;  // start from the beginning at the next mix
};

struct Sound {
    FileBytes bytes;
    VoiceRing ring;
    Voice voices[kMaxVoices];
};

std::vector<std::unique_ptr<Sound>> sounds;
SDL_AudioDeviceID device = 0;
bool audioStarted = false;
float scratch[kChunkFrames * 2];

void closeVoice(Voice& voice) {
    if (voice.decoder) {
        mpg123_close(voice.decoder);
        mpg123_delete(voice.decoder);
    }
    voice.decoder = nullptr;
}

// A decoder over the sound's bytes giving 44.1 kHz stereo float.
bool openVoice(Voice& voice, const FileBytes& bytes) {
    int error = MPG123_OK;
    voice.decoder = mpg123_new(nullptr, &error);
    if (!voice.decoder) return false;
    mpg123_handle* decoder = voice.decoder;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, kRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    voice.reader = MemoryReader{bytes.data(), bytes.size(), 0};
    if (mpg123_replace_reader_handle(decoder, readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, &voice.reader) != MPG123_OK) {
        closeVoice(voice);
        return false;
    }
    return true;
}

// Whether the bytes decode to sound at all: a garbage or truncated file
// is refused at load rather than failing silently in the middle of play.
bool decodesToSound(Voice& voice) {
    static float probe[kChunkFrames * 2];  // not the mixer's: it may be running
    size_t done = 0;
    int result = MPG123_OK;
    for (int attempt = 0; attempt < 4 && done == 0; ++attempt) {
        result = mpg123_read(voice.decoder, reinterpret_cast<unsigned char*>(probe), sizeof probe, &done);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    }
    if (done == 0) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(voice.decoder, &rate, &channels, &encoding) != MPG123_OK) return false;
    return rate == kRate && channels == 2 && encoding == MPG123_ENC_FLOAT_32 &&
           mpg123_seek(voice.decoder, 0, SEEK_SET) >= 0;
}

// Adds up to `frames` frames of the voice into `out`; false once the sound
// has ended.
bool mixVoice(Voice& voice, float* out, int frames) {
    if (voice.rewind) {
        voice.rewind = false;
        if (mpg123_seek(voice.decoder, 0, SEEK_SET) < 0) return false;
    }
    int filled = 0;
    while (filled < frames) {
        size_t done = 0;
        int result = mpg123_read(voice.decoder, reinterpret_cast<unsigned char*>(scratch),
                                 size_t(frames - filled) * 2 * sizeof(float), &done);
        int got = int(done / (2 * sizeof(float)));
        float* into = out + filled * 2;
        for (int i = 0; i < got * 2; ++i) into[i] += scratch[i];
        filled += got;
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK || got == 0) return false;
    }
    return true;
}

// The voices run on while muted, so sound comes back where it would be.
std::atomic<bool> muted{false};
// Output is held while the window is inactive or the game asks for it.
bool heldByWindow = false;
bool heldByGame = false;

void applyHold() {
    if (device) SDL_PauseAudioDevice(device, heldByWindow || heldByGame ? 1 : 0);
}

void mix(float* out, int frames) {
    std::memset(out, 0, std::size_t(frames) * 2 * sizeof(float));
    for (int start = 0; start < frames; start += kChunkFrames) {
        int count = frames - start < kChunkFrames ? frames - start : kChunkFrames;
        float* chunk = out + start * 2;
        for (auto& sound : sounds) {
            VoiceRing& ring = sound->ring;
            for (int v = 0; v < ring.count; ++v) {
                if (ring.sounding[v] && !mixVoice(sound->voices[v], chunk, count)) voiceFinished(ring, v);
            }
        }
    }
    if (muted.load(std::memory_order_relaxed)) {
        std::memset(out, 0, std::size_t(frames) * 2 * sizeof(float));
        return;
    }
    for (int i = 0; i < frames * 2; ++i) {
        if (out[i] > 1.0f) out[i] = 1.0f;
        if (out[i] < -1.0f) out[i] = -1.0f;
    }
}

void SDLCALL audioCallback(void*, Uint8* stream, int bytes) {
    mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

Sound* findSound(int handle) {
    if (handle < 0 || (handle & kTagMask) != kSoundTag) return nullptr;
    std::size_t index = std::size_t(handle & kIndexMask);
    return index < sounds.size() ? sounds[index].get() : nullptr;
}

}  // namespace

void startSound() {
    // ALSA and friends print their own diagnostics when there is no device;
    // the one line below says what matters.
    int started = -1;
    withLibraryOutputSilenced([&] { started = SDL_InitSubSystem(SDL_INIT_AUDIO); });
    if (started != 0) {
        warn("no audio (%s); playing without sound", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    SDL_AudioSpec have{};
    withLibraryOutputSilenced([&] { device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); });
    if (device == 0) {
        // The audio subsystem stays up until shutdown: quitting it here waits
        // for SDL's device-watching thread (about 100 ms at start-up).
        warn("no audio device (%s); playing without sound", SDL_GetError());
        return;
    }
    audioStarted = true;
    applyHold();
}

void releaseSounds() {
    if (device) SDL_LockAudioDevice(device);
    for (auto& sound : sounds) {
        for (Voice& voice : sound->voices) closeVoice(voice);
    }
    sounds.clear();
    if (device) SDL_UnlockAudioDevice(device);
}

void stopSoundSystem() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    releaseSounds();
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
    heldByWindow = heldByGame = false;
    muted = false;
}

void pauseSoundOutput(bool paused) {
    heldByWindow = paused;
    applyHold();
}

SDL_AudioDeviceID audioDevice() { return device; }

bool audioRunning() { return audioStarted; }

void mixSound(float* out, int frames) { mix(out, frames); }

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

int loadSound(const char* path, int voices) {
    if (!audioStarted || !path) return -1;  // already reported once at start
    if (loadingCancelled()) return -1;
    auto sound = std::make_unique<Sound>();
    const char* why = nullptr;
    if (!readWholeFile(path, sound->bytes, &why)) {
        warn("cannot load sound \"%s\": %s", path, why);
        return -1;
    }
    // libmpg123 would believe a header's frame count, however far beyond
    // the file it goes, and spend seconds on it.
    if (const auto refused = vexmoor_assets::mpegRefusal(sound->bytes.data(), sound->bytes.size())) {
        warn("cannot load sound \"%s\": %s", path, refused.text);
        return -1;
    }
    sound->ring.count = voicesHonoured(voices);
    for (int v = 0; v < sound->ring.count; ++v) {
        if (!openVoice(sound->voices[v], sound->bytes) || (v == 0 && !decodesToSound(sound->voices[0]))) {
            warn("cannot load sound \"%s\": not a playable MP3", path);
            for (Voice& voice : sound->voices) closeVoice(voice);
            return -1;
        }
    }
    SDL_LockAudioDevice(device);
    sounds.push_back(std::move(sound));
    int handle = kSoundTag | int(sounds.size() - 1);
    SDL_UnlockAudioDevice(device);
    return handle;
}

void playSound(int handle) {
    Sound* sound = findSound(handle);
    if (!sound) return;
    SDL_LockAudioDevice(device);
    VoiceStart start = startNextVoice(sound->ring);
    sound->voices[start.voice].rewind = true;
    SDL_UnlockAudioDevice(device);
}

void stopSound(int handle) {
    Sound* sound = findSound(handle);
    if (!sound) return;
    SDL_LockAudioDevice(device);
    stopAllVoices(sound->ring);
    SDL_UnlockAudioDevice(device);
}

void pauseSounds(bool paused) {
    heldByGame = paused;
    applyHold();
}

void setSoundMuted(bool on) { muted = on; }

bool soundMuted() { return muted; }
