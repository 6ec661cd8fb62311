"""Vexmoor's pixel font: capitals, digits and a few signs, 5 pixels high.

Each glyph is a grid of '#' (ink) and '.' (paper); glyphs differ in width.
Letters are set one pixel apart; a space is two pixels wide.
"""

_GLYPHS = """
A .#. #.# ### #.# #.#
B ##. #.# ##. #.# ##.
C .## #.. #.. #.. .##
D ##. #.# #.# #.# ##.
E ### #.. ##. #.. ###
F ### #.. ##. #.. #..
G .## #.. #.# #.# .##
H #.# #.# ### #.# #.#
I ### .#. .#. .#. ###
J ..# ..# ..# #.# .#.
K #.# #.# ##. #.# #.#
L #.. #.. #.. #.. ###
M #...# ##.## #.#.# #...# #...#
N #..# ##.# #.## #..# #..#
O .#. #.# #.# #.# .#.
P ##. #.# ##. #.. #..
Q .#. #.# #.# ##. .##
R ##. #.# ##. #.# #.#
S .## #.. .#. ..# ##.
T ### .#. .#. .#. .#.
U #.# #.# #.# #.# ###
V #.# #.# #.# #.# .#.
W #...# #...# #.#.# ##.## #...#
X #.# #.# .#. #.# #.#
Y #.# #.# .#. .#. .#.
Z ### ..# .#. #.. ###
0 ### #.# #.# #.# ###
1 .#. ##. .#. .#. ###
2 ##. ..# .#. #.. ###
3 ##. ..# .#. ..# ##.
4 #.# #.# ### ..# ..#
5 ### #.. ##. ..# ##.
6 .## #.. ### #.# ###
7 ### ..# .#. .#. .#.
8 ### #.# ### #.# ###
9 ### #.# ### ..# ##.
. . . . . #
, . . . # #
! # # # . #
? ##. ..# .#. ... .#.
: . # . # .
- ... ... ### ... ...
+ ... .#. ### .#. ...
= ... ### ... ### ...
/ ..# ..# .#. #.. #..
' # # . . .
( .# #. #. #. .#
) #. .# .# .# #.
% #.# ..# .#. #.. #.#
* ... #.# .#. #.# ...
← ..#.. .#... ##### .#... ..#..
→ ..#.. ...#. ##### ...#. ..#..
↑ ..#.. .###. #.#.# ..#.. ..#..
↓ ..#.. ..#.. #.#.# .###. ..#..
"""

GLYPHS = {}
for _line in _GLYPHS.strip().splitlines():
    _char, *_rows = _line.split(' ')
    assert len(_rows) == 5 and len({len(r) for r in _rows}) == 1, _line
    GLYPHS[_char] = _rows

HEIGHT = 5
SPACE_WIDTH = 2


def text_width(text):
    """Width in pixels of a line of text set in the font."""
    widths = [SPACE_WIDTH if ch == ' ' else len(GLYPHS[ch][0]) for ch in text]
    return sum(widths) + max(0, len(widths) - 1)


def text_pixels(text):
    """The (x, y) of every ink pixel of a line, top-left at (0, 0)."""
    pixels = []
    x = 0
    for ch in text:
        if ch == ' ':
            x += SPACE_WIDTH + 1
            continue
        rows = GLYPHS[ch]
        for y, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == '#':
                    pixels.append((x + dx, y))
        x += len(rows[0]) + 1
    return pixels
