"""Reads recordings of the game's sound for the e2e tests (raw 16-bit stereo
at 44.1 kHz as parec writes it; references as WAV).

Usage: sound.py COMMAND REC ARGS...   exit status 0 = the expectation holds.
  level REC                      print "rms_dB peak" (peak of 1.0 = full scale)
  silent REC                     every sample is zero (digital silence)
  peak REC MIN                   the peak is at least MIN
  match REC REF [MIN]            REC is REF playing (REF: a WAV decoded from the
                                 game's MP3): some whole second of REC (as
                                 recorded, or with gaps of silence taken out)
                                 correlates (normalised) with REF's first 40 s
                                 by at least MIN (0.75); print "best start_s",
                                 start_s where REC starts in REF
"""
import sys
import wave

import numpy as np


def load(path):
    """Mono samples and rate of a WAV file, or of a .raw recording (16-bit
    little-endian stereo at 44.1 kHz, as parec writes it)."""
    if path.endswith(".raw"):
        with open(path, "rb") as f:
            raw = f.read()
        a = np.frombuffer(raw[:len(raw) // 4 * 4], dtype="<i2").astype(np.float64) / 32768
        return a.reshape(-1, 2).mean(axis=1), 44100
    w = wave.open(path)
    a = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(np.float64) / 32768
    return a.reshape(-1, w.getnchannels()).mean(axis=1), w.getframerate()


def without_gaps(a, rate):
    """a with every run of digital silence over 2 ms taken out. On a loaded
    machine the sound server fills each underrun with silence and the tune
    goes on after it from where it was: stitched, it is the tune again."""
    zero = np.concatenate(([False], a == 0, [False]))
    edges = np.flatnonzero(zero[1:] != zero[:-1])
    keep = np.ones(len(a), dtype=bool)
    for start, end in zip(edges[::2], edges[1::2]):
        if end - start > rate // 500:
            keep[start:end] = False
    return a[keep]


class Reference:
    """Finds where a short stretch of sound best matches a reference sound."""

    def __init__(self, y, chunk):
        self.y, self.chunk = y, chunk
        self.size = 1 << (len(y) + chunk - 1).bit_length()
        self.spectrum = np.fft.rfft(y, self.size)
        energy = np.concatenate(([0.0], np.cumsum(y * y)))
        self.window = energy[chunk:] - energy[:-chunk]

    def best(self, x):
        """(largest normalised correlation, offset in samples) of x in y."""
        corr = np.fft.irfft(self.spectrum * np.conj(np.fft.rfft(x, self.size)), self.size)
        corr = corr[:len(self.y) - self.chunk + 1]
        score = corr / np.sqrt(np.maximum(self.window, 1e-12) * np.dot(x, x))
        score[self.window < 1e-6 * self.chunk] = 0  # silent stretches match nothing
        at = int(np.argmax(score))
        return float(score[at]), at


def main(argv):
    cmd, path, args = argv[1], argv[2], argv[3:]
    rec, rate = load(path)
    peak = float(np.abs(rec).max()) if len(rec) else 0.0
    if cmd == "level":
        rms = float(np.sqrt(np.mean(rec * rec))) if len(rec) else 0.0
        print(f"{20 * np.log10(rms + 1e-12):.1f} {peak:.3f}")
        return 0
    if cmd == "silent":
        print(f"peak {peak:.5f}")
        return 0 if peak == 0.0 else 1
    if cmd == "peak":
        print(f"peak {peak:.3f}")
        return 0 if peak >= float(args[0]) else 1
    if cmd == "match":
        ref, ref_rate = load(args[0])
        if ref_rate != rate:
            sys.exit(f"rates differ: {rate} and {ref_rate}")
        need = float(args[1]) if len(args) > 1 else 0.75
        # Whole seconds tell the tunes apart (they share voices and chords,
        # so shorter stretches of one can pass for the other); the best
        # second counts, as a loaded machine may spoil some with underruns.
        finder = Reference(ref[:40 * rate], rate)
        best, start = 0.0, -1.0
        for samples in (rec, without_gaps(rec, rate)):
            for at in range(0, len(samples) - rate + 1, rate // 4):
                x = samples[at:at + rate]
                if not x.any():
                    continue
                score, where = finder.best(x)
                if score > best:
                    best, start = score, (where - at) / rate
        print(f"{best:.2f} {start:.2f}")
        return 0 if best >= need else 1
    print(f"unknown command {cmd}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
