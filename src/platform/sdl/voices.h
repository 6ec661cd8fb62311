// Which voice of a sound a start takes: the next one in turn, whether or
// not it is still sounding (a sounding one is cut off and restarted).
#pragma once

namespace vexmoor_sdl {

constexpr int kMaxVoices = 10;

struct VoiceRing {
    int count = 1;
    int next = 0;
    bool sounding[kMaxVoices] = {};
};

struct VoiceStart {
    int voice;
    bool cutOff;  // the voice was still sounding and starts over
};

// Voices asked for, limited to 1..kMaxVoices.
int voicesHonoured(int requested);
VoiceStart startNextVoice(VoiceRing& ring);
// The voice reached the end of the sound.
void voiceFinished(VoiceRing& ring, int voice);
// Silences every voice; the turn goes on where it was.
void stopAllVoices(VoiceRing& ring);

}  // namespace vexmoor_sdl
