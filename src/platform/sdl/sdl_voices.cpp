/*
 * Gives a sound's starts its voices in turn; a start advances the turn, while finishing or
 * stopping clears the sounding flags from which a later start reports a cut-off.
 */
#include "platform/sdl/voices.h"

namespace vexmoor_sdl {

int voicesHonoured(int requested) {
    if (requested < 1) return 1;
    return requested > kMaxVoices ? kMaxVoices : requested;
}

VoiceStart startNextVoice(VoiceRing& ring) {
    VoiceStart start{ring.next, ring.sounding[ring.next]};
    ring.sounding[ring.next] = true;
    // With a count of 3 the turn runs 0, 1, 2, 0.
    ring.next = (ring.next + 1) % ring.count;
    return start;
}

void voiceFinished(VoiceRing& ring, int voice) {
    if (voice >= 0 && voice < ring.count) ring.sounding[voice] = false;
}

void stopAllVoices(VoiceRing& ring) {
    for (bool& s : ring.sounding) s = false;
}

}  // namespace vexmoor_sdl
