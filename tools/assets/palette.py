"""The one palette of Vexmoor's pictures.

Every picture is drawn from these colours only. Sprites name them with one
letter each; '.' is transparent. (240, 240, 240) is the game's colour key and
must never appear as a colour here.
"""

COLOURS = {
    'k': (18, 14, 34),      # ink: outlines
    'n': (30, 26, 66),      # night
    'b': (46, 46, 112),     # blue sky
    'v': (70, 56, 138),     # violet dusk
    'p': (112, 68, 150),    # heather purple
    'm': (20, 44, 50),      # moor, dark
    'g': (40, 86, 74),      # moor, green
    'G': (92, 170, 104),    # bright green (will-o'-wisp, good news)
    'w': (238, 236, 226),   # white
    'l': (172, 178, 204),   # light grey
    's': (104, 112, 150),   # steel
    'c': (98, 200, 236),    # cyan glass
    'e': (252, 238, 196),   # cream text
    'y': (255, 224, 96),    # yellow
    'o': (240, 156, 44),    # gold / orange
    'f': (250, 104, 36),    # flame
    'd': (172, 92, 36),     # dark gold
    'r': (222, 62, 64),     # red
    'R': (136, 30, 52),     # dark red
    'a': (130, 108, 104),   # rock
    'A': (80, 62, 72),      # rock, dark
    'q': (182, 158, 142),   # rock, light
    't': (34, 112, 128),    # button teal
    'T': (82, 182, 176),    # button highlight
}

TRANSPARENT = (0, 0, 0, 0)


def rgba(name):
    """The RGBA of a palette letter ('.' is transparent)."""
    if name == '.':
        return TRANSPARENT
    r, g, b = COLOURS[name]
    return (r, g, b, 255)


assert all(c != (240, 240, 240) for c in COLOURS.values())
