"""Vexmoor's music and sound effects as note data, rendered with synth.py
and encoded to MP3 with `lame` (mono, 44.1 kHz, the rate the game plays).

A melody is written bar by bar as 'NOTE:STEPS' tokens in sixteenth notes
('r' rests); chords name the harmony of each bar and give the bass, the
arpeggios and the pads.
"""

import os
import shutil
import subprocess
import tempfile

from synth import Mix, freq, midi

CHORDS = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10)}


def chord_notes(name, octave):
    """'Em' -> midi notes of E G B from the root in that octave."""
    root = name[:2] if len(name) > 1 and name[1] in '#b' else name[:1]
    quality = name[len(root):]
    base = midi(root + str(octave))
    return [base + i for i in CHORDS[quality]]


def parse(text):
    """'E5:2 r:2 G5:4' -> [(note or None, steps)]."""
    out = []
    for token in text.split():
        name, steps = token.split(':')
        out.append((None if name == 'r' else midi(name), int(steps)))
    return out


class Song:
    def __init__(self, bpm, bars, tail=2.0):
        self.step = 60.0 / bpm / 4
        self.bar = 16 * self.step
        self.seconds = bars * self.bar + tail
        self.mix = Mix(self.seconds + 1)

    def t(self, bar, step=0):
        return bar * self.bar + step * self.step

    def melody(self, bar, text, transpose=0, **voice):
        pos = 0
        for note, steps in parse(text):
            if note is not None:
                self.mix.tone(self.t(bar, pos), steps * self.step * 0.92,
                              freq(note + transpose), **voice)
            pos += steps

    def bass(self, bar, chord, style, transpose=0, vol=0.42):
        root = chord_notes(chord, 2)[0] + transpose
        fifth = root + 7
        if style == 'drive':      # eighths, root and octave
            pattern = [(i * 2, root + (12 if i % 2 else 0), 2) for i in range(8)]
        elif style == 'bounce':   # quarters: root, fifth, octave, fifth
            pattern = [(0, root, 3), (4, fifth, 3), (8, root + 12, 3), (12, fifth, 3)]
        else:                     # 'long': one note a bar
            pattern = [(0, root, 15)]
        for step, note, steps in pattern:
            self.mix.tone(self.t(bar, step), steps * self.step * 0.85, freq(note),
                          'triangle', vol=vol, decay=0.2, sustain=0.7)

    def arp(self, bar, chord, rate=1, octave=4, transpose=0, vol=0.07, duty=0.125, echo=False):
        notes = chord_notes(chord, octave)
        notes = notes + [notes[0] + 12]
        for i, step in enumerate(range(0, 16, rate)):
            note = notes[i % len(notes)] + transpose
            t = self.t(bar, step)
            self.mix.tone(t, self.step * rate * 0.7, freq(note), 'pulse', duty=duty,
                          vol=vol, decay=0.06, sustain=0.3)
            if echo:
                self.mix.tone(t + 3 * self.step, self.step * rate * 0.7, freq(note),
                              'pulse', duty=duty, vol=vol * 0.4, decay=0.06, sustain=0.3)

    def drums(self, bar, style):
        m = self.mix
        for step in range(16):
            t = self.t(bar, step)
            if style == 'rock':
                if step in (0, 8, 10):
                    m.kick(t)
                if step in (4, 12):
                    m.snare(t)
                if step % 2 == 0:
                    m.hat(t)
            elif style == 'half':
                if step == 0:
                    m.kick(t)
                if step == 8:
                    m.snare(t, 0.2)
                if step % 4 == 2:
                    m.hat(t)
            elif style == 'soft':
                if step in (0, 8):
                    m.kick(t, 0.3)
                if step % 4 == 2:
                    m.hat(t, 0.06)
            elif style == 'fill':
                if step in (0, 8):
                    m.kick(t)
                if step >= 8 or step == 4:
                    m.snare(t, 0.12 + 0.015 * step)

    def phrase(self, bar, chords, melody=None, lead=None, bass='drive', arp=None,
               drums=None, transpose=0, harmony=None):
        for i, chord in enumerate(chords):
            b = bar + i
            shift = transpose
            if bass:
                self.bass(b, chord, bass, shift)
            if arp:
                self.arp(b, chord, transpose=shift, **arp)
            if drums:
                self.drums(b, drums if i < len(chords) - 1 or drums == 'soft' else
                           ('fill' if drums == 'rock' else drums))
            if melody:
                self.melody(b, melody[i], shift, **lead)
                if harmony:
                    self.melody(b, melody[i], shift + harmony['interval'],
                                **{k: v for k, v in harmony.items() if k != 'interval'})
        return bar + len(chords)


# --- stage music ---------------------------------------------------------------

MAIN_P1 = ['Em', 'C', 'G', 'D']
MAIN_P2 = ['Em', 'C', 'D', 'B']
MAIN_P3 = ['Am', 'Em', 'C', 'D']
MAIN_P4 = ['C', 'D', 'Em', 'Em']
MAIN_A = ['E5:2 G5:2 B5:4 A5:2 G5:2 F#5:2 G5:2', 'E5:6 G5:2 E5:2 D5:2 C5:2 D5:2',
          'D5:2 G5:2 B5:2 D6:2 B5:4 A5:2 G5:2', 'F#5:6 A5:2 F#5:4 D5:4']
MAIN_A2 = ['E5:2 G5:2 B5:4 A5:2 G5:2 B5:2 E6:2', 'E6:4 D6:2 C6:2 B5:4 G5:4',
           'A5:2 F#5:2 D5:2 F#5:2 A5:4 C6:2 B5:2', 'B5:6 A5:2 F#5:4 D#5:4']
MAIN_B = ['A5:4 C6:4 E6:4 C6:4', 'B5:6 G5:2 E5:8', 'C6:4 B5:2 A5:2 G5:4 E5:4',
          'F#5:8 D5:4 F#5:4']
MAIN_C = ['G5:2 G5:2 C6:2 G5:2 E6:4 D6:4', 'F#5:2 F#5:2 A5:2 F#5:2 D6:4 C6:4',
          'B5:4 G5:2 E5:2 G5:2 B5:2 E6:4', 'E6:12 r:4']
MAIN_LEAD = dict(wave='pulse', duty=0.25, vol=0.2, decay=0.3, sustain=0.55, vibrato=0.15)
MAIN_LEAD2 = dict(wave='pulse', duty=0.5, vol=0.12, decay=0.2, sustain=0.5)


def main_bgm():
    """Stage music, at least 152 s so that no stage (151 s at most) falls
    silent: 97 bars at 150 bpm, the second half a tone higher."""
    s = Song(150, 97, tail=1.5)
    arp = dict(rate=1, octave=4, vol=0.06)
    plan = [
        (MAIN_P1, None, 'half', None, 0),
        (MAIN_P1, None, 'rock', arp, 0),
        (MAIN_P1, MAIN_A, 'rock', None, 0),
        (MAIN_P2, MAIN_A2, 'rock', None, 0),
        (MAIN_P1, MAIN_A, 'rock', arp, 0),
        (MAIN_P2, MAIN_A2, 'rock', arp, 0),
        (MAIN_P3, MAIN_B, 'rock', None, 0),
        (MAIN_P4, MAIN_C, 'rock', arp, 0),
        (MAIN_P3, MAIN_B, 'rock', arp, 0),
        (MAIN_P4, MAIN_C, 'rock', arp, 0),
        (MAIN_P1, None, 'half', arp, 0),
        (MAIN_P2, None, 'rock', arp, 0),
        (MAIN_P1, MAIN_A, 'rock', None, 0),
        (MAIN_P2, MAIN_A2, 'rock', arp, 0),
        (MAIN_P3, MAIN_B, 'rock', arp, 0),
        (MAIN_P4, MAIN_C, 'rock', arp, 0),
        (MAIN_P1, MAIN_A, 'rock', arp, 2),
        (MAIN_P2, MAIN_A2, 'rock', arp, 2),
        (MAIN_P3, MAIN_B, 'rock', None, 2),
        (MAIN_P4, MAIN_C, 'rock', arp, 2),
        (MAIN_P3, MAIN_B, 'rock', arp, 2),
        (MAIN_P4, MAIN_C, 'rock', arp, 2),
        (MAIN_P1, MAIN_A, 'rock', arp, 2),
        (MAIN_P2, MAIN_A2, 'rock', arp, 2),
    ]
    bar = 0
    for n, (chords, mel, drums, arp_voice, up) in enumerate(plan):
        harmony = dict(interval=-12, **MAIN_LEAD2) if n >= 8 and mel else None
        bar = s.phrase(bar, chords, mel, MAIN_LEAD, 'drive', arp_voice, drums, up, harmony)
    # Last bar: one ringing chord.
    s.mix.kick(s.t(bar))
    for note in chord_notes('F#m', 4) + [midi('F#2')]:
        s.mix.tone(s.t(bar), 2.2, freq(note), 'pulse' if note > 50 else 'triangle',
                   duty=0.25, vol=0.12 if note > 50 else 0.4, decay=0.8, sustain=0.2)
    return s


# --- title, shop and ending -----------------------------------------------------

TITLE_T1 = ['Am', 'F', 'C', 'G']
TITLE_T2 = ['Dm', 'Am', 'E', 'Am']
TITLE_A = ['A4:6 C5:2 E5:8', 'F5:6 E5:2 C5:8', 'E5:4 G5:4 C6:4 B5:2 A5:2', 'B5:12 G5:4']
TITLE_B = ['D5:4 F5:4 A5:6 G5:2', 'E5:8 C5:4 A4:4', 'G#4:4 B4:4 E5:4 D5:2 B4:2', 'A4:16']
TITLE_LEAD = dict(wave='pulse', duty=0.5, vol=0.16, attack=0.03, decay=0.6, sustain=0.6,
                  release=0.12, vibrato=0.25)


def title_bgm():
    """Title music, 80 s: a slow, misty tune over echoing arpeggios."""
    s = Song(96, 32, tail=2.5)
    arp = dict(rate=2, octave=4, vol=0.07, duty=0.25, echo=True)
    bar = 0
    bar = s.phrase(bar, TITLE_T1, None, None, 'long', arp, None)
    bar = s.phrase(bar, TITLE_T1, TITLE_A, TITLE_LEAD, 'long', arp, None)
    bar = s.phrase(bar, TITLE_T2, TITLE_B, TITLE_LEAD, 'long', arp, 'soft')
    third = dict(interval=-12, wave='triangle', vol=0.12, decay=0.5, sustain=0.6)
    bar = s.phrase(bar, TITLE_T1, TITLE_A, TITLE_LEAD, 'long', arp, 'soft', harmony=third)
    bar = s.phrase(bar, TITLE_T2, TITLE_B, TITLE_LEAD, 'long', arp, 'soft', harmony=third)
    bar = s.phrase(bar, TITLE_T1, None, None, 'long', dict(arp, rate=1), 'soft')
    bar = s.phrase(bar, TITLE_T1, TITLE_A, TITLE_LEAD, 'long', arp, 'soft', harmony=third)
    bar = s.phrase(bar, TITLE_T2, TITLE_B, TITLE_LEAD, 'long', arp, None)
    return s


SHOP_S1 = ['C', 'Am', 'F', 'G']
SHOP_S2 = ['C', 'Am', 'Dm', 'G']
SHOP_S3 = ['F', 'G', 'Em', 'Am']
SHOP_S4 = ['F', 'G', 'C', 'C']
SHOP_A = ['E5:2 G5:2 C6:2 G5:2 E5:2 G5:2 C6:4', 'C6:2 B5:2 A5:2 E5:2 A5:4 r:4',
          'F5:2 A5:2 C6:2 A5:2 F5:2 A5:2 C6:4', 'B5:4 D6:4 G5:8']
SHOP_A2 = SHOP_A[:2] + ['F5:2 A5:2 D6:2 A5:2 F5:2 A5:2 D6:4', 'B5:2 A5:2 G5:2 F5:2 D5:8']
SHOP_B = ['A5:4 G5:2 F5:2 A5:4 C6:4', 'B5:4 A5:2 G5:2 D5:8',
          'E5:2 G5:2 B5:2 G5:2 E6:4 D6:4', 'C6:8 A5:8']
SHOP_C = ['C6:2 A5:2 F5:2 A5:2 C6:4 D6:4', 'D6:2 B5:2 G5:2 B5:2 D6:8',
          'E6:4 C6:4 G5:4 E5:4', 'C6:12 r:4']
SHOP_LEAD = dict(wave='pulse', duty=0.125, vol=0.2, decay=0.12, sustain=0.35, release=0.02)


def shop_bgm():
    """Shop music, 72 s: a bouncy tune for counting coins."""
    s = Song(120, 36, tail=1.5)
    arp = dict(rate=2, octave=4, vol=0.05, duty=0.25)
    bar = 0
    bar = s.phrase(bar, SHOP_S1, None, None, 'bounce', arp, 'half')
    for mel, chords in ((SHOP_A, SHOP_S1), (SHOP_A2, SHOP_S2), (SHOP_B, SHOP_S3),
                        (SHOP_C, SHOP_S4)):
        bar = s.phrase(bar, chords, mel, SHOP_LEAD, 'bounce', None, 'rock')
    octave = dict(interval=12, wave='pulse', duty=0.5, vol=0.06, decay=0.1, sustain=0.3)
    for mel, chords in ((SHOP_A, SHOP_S1), (SHOP_A2, SHOP_S2), (SHOP_B, SHOP_S3),
                        (SHOP_C, SHOP_S4)):
        bar = s.phrase(bar, chords, mel, SHOP_LEAD, 'bounce', arp, 'rock', harmony=octave)
    return s


END_E1 = ['C', 'F', 'G', 'C']
END_E2 = ['Am', 'F', 'G', 'C']
END_E4 = ['F', 'G', 'C', 'C']
END_A = ['C5:2 C5:1 C5:1 G5:4 E5:2 G5:2 C6:4', 'A5:4 C6:4 F5:4 A5:4',
         'B5:2 B5:1 B5:1 D6:4 B5:2 G5:2 D5:4', 'C6:12 r:4']
END_B = ['E5:4 A5:4 C6:4 E6:4', 'F6:4 E6:2 D6:2 C6:8', 'D6:4 B5:4 G5:4 D6:4', 'E6:12 r:4']
END_C = ['A5:4 C6:4 F6:4 C6:4', 'B5:4 D6:4 G6:8', 'C6:2 E6:2 G6:4 E6:4 C6:4', 'C6:16']
END_LEAD = dict(wave='pulse', duty=0.25, vol=0.2, decay=0.25, sustain=0.6, vibrato=0.2)


def ending_bgm():
    """Game-clear music, about 38 s: a fanfare for five stages flown."""
    s = Song(112, 18, tail=0.5)
    arp = dict(rate=1, octave=4, vol=0.05)
    third = dict(interval=-5, wave='pulse', duty=0.5, vol=0.09, decay=0.2, sustain=0.5)
    bar = 0
    bar = s.phrase(bar, END_E1, END_A, END_LEAD, 'drive', None, 'rock')
    bar = s.phrase(bar, END_E2, END_B, END_LEAD, 'drive', arp, 'rock')
    bar = s.phrase(bar, END_E1, END_A, END_LEAD, 'drive', arp, 'rock', harmony=third)
    bar = s.phrase(bar, END_E4, END_C, END_LEAD, 'drive', arp, 'rock', harmony=third)
    s.mix.kick(s.t(bar))
    for note in chord_notes('C', 4) + [midi('C5'), midi('C2')]:
        s.mix.tone(s.t(bar), 3.0, freq(note), 'pulse' if note > 40 else 'triangle',
                   duty=0.25, vol=0.1 if note > 40 else 0.4, decay=1.0, sustain=0.1)
    return s


# --- jingles and effects ------------------------------------------------------------

def stage_clear_jingle():
    s = Song(160, 3, tail=0.0)
    lead = dict(wave='pulse', duty=0.25, vol=0.25, decay=0.2, sustain=0.5)
    s.melody(0, 'C5:1 E5:1 G5:1 C6:1 r:2 G5:1 C6:1 E6:8', **lead)
    s.melody(0, 'r:4 r:2 E5:1 G5:1 C6:8', **dict(lead, duty=0.5, vol=0.12))
    s.melody(1, 'D6:2 E6:2 G6:12', **lead)
    s.melody(1, 'B5:2 C6:2 E6:12', **dict(lead, duty=0.5, vol=0.12))
    s.melody(0, 'C3:8 G2:8', wave='triangle', vol=0.45, decay=0.3, sustain=0.6)
    s.melody(1, 'C3:16', wave='triangle', vol=0.45, decay=0.6, sustain=0.3)
    s.mix.kick(s.t(0))
    s.mix.kick(s.t(1))
    s.seconds = 2 * s.bar + 0.4
    return s


def gameover_jingle():
    s = Song(120, 3, tail=0.0)
    lead = dict(wave='pulse', duty=0.5, vol=0.22, attack=0.01, decay=0.4, sustain=0.5,
                release=0.1, vibrato=0.3)
    s.melody(0, 'E5:4 D#5:4 D5:4 C#5:4', **lead)
    s.melody(1, 'C5:2 A4:2 E4:2 C4:2 A3:8', **lead)
    s.melody(0, 'A2:8 G#2:8', wave='triangle', vol=0.45, decay=0.5, sustain=0.6)
    s.melody(1, 'A2:16', wave='triangle', vol=0.45, decay=0.8, sustain=0.3)
    s.seconds = 2 * s.bar + 0.6
    return s


def coin_effect():
    m = Mix(1)
    m.tone(0.0, 0.05, freq('B5'), 'pulse', duty=0.25, vol=0.5, decay=1.0, sustain=1.0,
           release=0.002)
    m.tone(0.05, 0.07, freq('E6'), 'pulse', duty=0.25, vol=0.5, decay=0.06, sustain=0.3,
           release=0.04)
    return m, 0.17


def rock_effect():
    m = Mix(1)
    m.noise(0.0, 0.24, vol=0.6, period=7, decay=0.07)
    m.tone(0.0, 0.18, 220, 'triangle', vol=0.6, decay=0.1, sustain=0.2, release=0.04,
           slide=-2.0)
    return m, 0.25


def select_effect():
    """A dry double pip, unlike the coin's rising chime."""
    m = Mix(1)
    for start in (0.0, 0.045):
        m.tone(start, 0.025, freq('G5'), 'pulse', duty=0.125, vol=0.4, decay=1.0,
               sustain=1.0, release=0.004)
    return m, 0.08


# Every sound of the game's catalogue: (maker, peak level, MP3 bitrate).
# Music peaks well below the effects, so that coins and rocks cut through.
SOUNDS = {
    'title.mp3': (title_bgm, 0.45, 80),
    'subBGM.mp3': (shop_bgm, 0.45, 80),
    'ending.mp3': (ending_bgm, 0.5, 80),
    'mainBGM.mp3': (main_bgm, 0.45, 80),
    'stage clear.mp3': (stage_clear_jingle, 0.55, 96),
    'gameover.mp3': (gameover_jingle, 0.55, 96),
    'コイン.mp3': (coin_effect, 0.5, 96),
    '岩.mp3': (rock_effect, 0.9, 96),
    '選択音.mp3': (select_effect, 0.45, 96),
}


def render(name, wav_path):
    make, peak, _ = SOUNDS[name]
    made = make()
    if isinstance(made, tuple):
        mix, seconds = made
    else:
        mix, seconds = made.mix, made.seconds
    mix.write(wav_path, seconds, peak)
    return seconds


def write_all(out, names=None):
    lame = shutil.which('lame')
    if not lame:
        raise SystemExit('the `lame` encoder is needed for the sounds (apt-get install lame)')
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in names or SOUNDS:
            wav = os.path.join(tmp, 'sound.wav')
            seconds = render(name, wav)
            bitrate = SOUNDS[name][2]
            subprocess.run([lame, '--quiet', '--resample', '44.1', '-m', 'm', '-b', str(bitrate),
                            '--cbr', wav, os.path.join(out, name)], check=True)
            print(f'{name}: {seconds:.2f} s')
