"""A small chiptune synthesiser: pulse, triangle and noise voices with
envelopes, mixed in pure Python and written as 16-bit mono WAV.

Everything is deterministic: the noise comes from a 15-bit shift register.
"""

import array
import math
import wave

RATE = 22050

NOTE_INDEX = {'C': 0, 'C#': 1, 'D': 2, 'D#': 3, 'E': 4, 'F': 5, 'F#': 6,
              'G': 7, 'G#': 8, 'A': 9, 'A#': 10, 'B': 11}
FLATS = {'Db': 'C#', 'Eb': 'D#', 'Gb': 'F#', 'Ab': 'G#', 'Bb': 'A#'}


def midi(name):
    """'A4' -> 69; sharps as 'C#5', flats as 'Bb3'."""
    pitch, octave = name[:-1], int(name[-1])
    pitch = FLATS.get(pitch, pitch)
    return 12 * (octave + 1) + NOTE_INDEX[pitch]


def freq(note):
    if isinstance(note, str):
        note = midi(note)
    return 440.0 * 2 ** ((note - 69) / 12)


class Mix:
    def __init__(self, seconds):
        self.buf = array.array('d', bytes(8 * (int(seconds * RATE) + RATE)))
        self.lfsr = 1

    # --- voices ------------------------------------------------------------
    def tone(self, start, dur, hz, wave='pulse', duty=0.5, vol=0.3,
             attack=0.004, decay=0.25, sustain=0.6, release=0.03,
             slide=0.0, vibrato=0.0):
        """One note. `slide` is the change of pitch in octaves over the note;
        `vibrato` the depth in semitones (at 5.5 Hz, after 0.15 s)."""
        buf = self.buf
        n = int(dur * RATE)
        rel = int(release * RATE)
        s0 = int(start * RATE)
        if s0 + n + rel >= len(buf):
            n = len(buf) - s0 - rel - 1
        att = max(1, int(attack * RATE))
        k = math.exp(-1.0 / max(1.0, decay * RATE))
        level = 0.0
        ph = 0.0
        base = hz / RATE
        step = 0.0 if not slide else slide / n
        tri = wave == 'triangle'
        g = 1.0  # decaying part above the sustain level
        for i in range(n + rel):
            if i < att:
                level = i / att
            elif i < n:
                g *= k
                level = sustain + (1.0 - sustain) * g
            else:
                level_at_end = sustain + (1.0 - sustain) * g
                level = level_at_end * (1.0 - (i - n) / rel)
            inc = base
            if step:
                inc = base * 2 ** (step * min(i, n))
            if vibrato and i > 3300:
                inc *= 2 ** (vibrato / 12 * math.sin(i * 0.001567))
            ph += inc
            ph -= int(ph)
            if tri:
                v = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
                v = int(v * 8) / 8.0  # the stepped triangle of old sound chips
            else:
                v = 1.0 if ph < duty else -1.0
            buf[s0 + i] += v * level * vol

    def noise(self, start, dur, vol=0.3, period=1, decay=0.05, short=False):
        """A burst of shift-register noise; `period` samples per step (low
        values hiss, high ones rumble); `short` gives the metallic mode."""
        buf = self.buf
        n = int(dur * RATE)
        s0 = int(start * RATE)
        if s0 + n >= len(buf):
            n = len(buf) - s0 - 1
        k = math.exp(-1.0 / max(1.0, decay * RATE))
        g = 1.0
        lfsr = self.lfsr
        tap = 6 if short else 1
        v = 1.0
        for i in range(n):
            if i % period == 0:
                bit = (lfsr ^ (lfsr >> tap)) & 1
                lfsr = (lfsr >> 1) | (bit << 14)
                v = 1.0 if lfsr & 1 else -1.0
            fade = 1.0 if i < n - 64 else (n - i) / 64
            buf[s0 + i] += v * g * vol * fade
            g *= k
        self.lfsr = lfsr

    # --- drums ---------------------------------------------------------------
    def kick(self, t, vol=0.5):
        self.tone(t, 0.12, 150, 'triangle', vol=vol, decay=0.05, sustain=0.0,
                  release=0.01, slide=-1.8)

    def snare(self, t, vol=0.3):
        self.noise(t, 0.14, vol=vol, period=1, decay=0.045)
        self.tone(t, 0.05, 190, 'triangle', vol=vol * 0.6, decay=0.03, sustain=0.0, slide=-0.5)

    def hat(self, t, vol=0.12):
        self.noise(t, 0.04, vol=vol, period=1, decay=0.012, short=True)

    # --- output --------------------------------------------------------------
    def write(self, path, seconds, peak=0.5):
        """Trims to `seconds`, scales so that the loudest sample is `peak` of
        full scale, fades the last 20 ms, and writes a 16-bit mono WAV."""
        n = int(seconds * RATE)
        data = self.buf[:n]
        top = max(max(data), -min(data)) or 1.0
        scale = peak / top * 32767
        fade = min(n, int(0.02 * RATE))
        out = array.array('h', (int(x * scale) for x in data))
        for i in range(fade):
            out[n - fade + i] = int(out[n - fade + i] * (fade - i) / fade)
        with wave.open(path, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(out.tobytes())
