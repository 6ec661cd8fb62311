"""Sprites of Vexmoor as character grids (letters from palette.py).

Grids are the source of truth; a few variants are derived from them by exact
quarter turns or by a fixed 45-degree resampling (no randomness anywhere).
"""

import math

from canvas import Canvas, grid_size

# The player's rocket, nose to the right. 20x20.
ROCKET_RIGHT = [
    "....................",
    "....................",
    "....................",
    "....kkk.............",
    "....krrk............",
    "....krrrk...........",
    ".....kkkkkkkkkk.....",
    "....kwwwwwwwwwkkk...",
    "...kwwwwwwkkkwkrrk..",
    ".ofkwwwwwkcwckkrrrk.",
    "yyfkwwwwwkccckkrrrrk",
    ".ofkwwwwwkccckkRrrk.",
    "...kllllllkkklkRRk..",
    "....kllllllllkkkk...",
    ".....kkkkkkkkkk.....",
    "....kRRRk...........",
    "....kRRk............",
    "....kkk.............",
    "....................",
    "....................",
]

# The small marker on the progress bar: the rocket in miniature (drawn at
# two screen pixels to a sprite pixel).
SROCKET = [
    ".kk.......",
    ".krkkkkk..",
    "kkwwwwcwrk",
    "fowwwwwwrr",
    "kkllllllrk",
    ".kRkkkkk..",
    ".kk.......",
]

# Coin frames (8x8): face on, turning, edge on.
COIN_FRAMES = [
    [
        "..kkkk..",
        ".kyyyok.",
        "kyeyyyok",
        "kyeyoyok",
        "kyyyoyok",
        "kyyyyyok",
        ".koyood.",
        "..kkkk..",
    ],
    [
        "..kkkk..",
        ".kyyyok.",
        ".keyyok.",
        ".kyyook.",
        ".kyyook.",
        ".kyyyok.",
        ".kyoodk.",
        "..kkkk..",
    ],
    [
        "...kk...",
        "..kyok..",
        "..keok..",
        "..kyok..",
        "..kyok..",
        "..kyok..",
        "..kodk..",
        "...kk...",
    ],
]

# A meteor (8x8): the lit rock, its craters added per frame.
METEOR_BASE = [
    "..kkkk..",
    ".kqqqak.",
    "kqqaaaak",
    "kqaaaaak",
    "kaaaaaAk",
    "kaaaaAAk",
    ".kaAAAk.",
    "..kkkk..",
]

# The glowing rim on its trailing side (right, as meteors fly left), one
# flicker per frame: (x, y, letter).
METEOR_GLOW = [
    [(7, 3, 'f'), (7, 4, 'o'), (6, 6, 'f')],
    [(7, 2, 'o'), (7, 4, 'f'), (7, 5, 'y')],
    [(7, 3, 'y'), (6, 1, 'f'), (7, 5, 'f')],
    [(7, 2, 'f'), (7, 3, 'o'), (6, 6, 'o')],
    [(7, 4, 'y'), (7, 5, 'f'), (6, 1, 'o')],
]

# Digits 0-9, 5x9 ink; drawn with a fill, an outline and a drop shadow.
DIGITS = {
    0: [".###.", "#...#", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#", ".###."],
    1: ["..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    2: [".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    3: [".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."],
    4: ["...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."],
    5: ["#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."],
    6: [".###.", "#...#", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."],
    7: ["#####", "....#", "....#", "...#.", "...#.", "..#..", "..#..", "..#..", "..#.."],
    8: [".###.", "#...#", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."],
    9: [".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "#...#", ".###."],
}
DIGIT_FILL = ['w', 'w', 'e', 'e', 'y', 'y', 'y', 'o', 'o']

# Keycaps for the controls picture (9x9).
KEYCAP = [
    ".kkkkkkk.",
    "kllllllsk",
    "klwwwwwsk",
    "klwwwwwsk",
    "klwwwwwsk",
    "klwwwwwsk",
    "klwwwwwsk",
    "ksssssssk",
    ".kkkkkkk.",
]

FLAG = [
    "kkkkk",
    "kwkwk",
    "kkwkw",
    "kwkwk",
    "kkkkk",
    "k....",
    "k....",
]


def rotate_quarter(rows, turns):
    """Rotates a grid by `turns` quarter turns counterclockwise."""
    for _ in range(turns % 4):
        w, h = grid_size(rows)
        rows = [''.join(rows[y][w - 1 - x] for y in range(h)) for x in range(w)]
    return rows


def rotate_45(rows):
    """Turns a grid 45 degrees counterclockwise by sampling each target
    pixel at 8x8 points and keeping the most frequent letter; outlines are
    then closed so that every opaque pixel next to the outside is ink."""
    w, h = grid_size(rows)
    cx, cy = w / 2, h / 2
    c, s = math.cos(math.pi / 4), math.sin(math.pi / 4)
    out = []
    for y in range(h):
        line = ''
        for x in range(w):
            votes = {}
            for sy in range(8):
                for sx in range(8):
                    px = x + (sx + 0.5) / 8 - cx
                    py = y + (sy + 0.5) / 8 - cy
                    # Inverse of a counterclockwise turn on screen (y down).
                    ux = c * px - s * py
                    uy = s * px + c * py
                    ix, iy = math.floor(ux + cx), math.floor(uy + cy)
                    ch = rows[iy][ix] if 0 <= ix < w and 0 <= iy < h else '.'
                    votes[ch] = votes.get(ch, 0) + 1
            best = max(sorted(votes), key=lambda k: votes[k])
            if best == '.' and votes['.'] < 40:
                best = max(sorted(k for k in votes if k != '.'), key=lambda k: votes[k])
            line += best
        out.append(line)
    return out


def rocket_cells():
    """The eight directions of the rocket, counterclockwise from right."""
    diag = rotate_45(ROCKET_RIGHT)
    cells = []
    for i in range(8):
        base = ROCKET_RIGHT if i % 2 == 0 else diag
        cells.append(rotate_quarter(base, i // 2))
    return cells


def meteor_frames():
    """Five frames of a tumbling meteor: the craters turn round the centre."""
    frames = []
    for i in range(5):
        rows = [list(r) for r in METEOR_BASE]
        angle = -2 * math.pi * i / 5
        for offset, radius in ((0.0, 1.7), (3.1, 1.5)):
            x = round(3.5 + radius * math.cos(angle + offset))
            y = round(3.5 + radius * math.sin(angle + offset))
            for dx, dy, ch in ((0, 0, 'A'), (1, 0, 'A'), (0, 1, 'q'), (1, 1, 'q')):
                if rows[y + dy][x + dx] not in 'k.':
                    rows[y + dy][x + dx] = ch
        for x, y, ch in METEOR_GLOW[i]:
            rows[y][x] = ch
        frames.append([''.join(r) for r in rows])
    return frames


def draw_digit(canvas, x, y, digit):
    """Draws a digit into its 8x16 cell with top-left (x, y)."""
    ink = DIGITS[digit]
    ox, oy = x + 1, y + 3
    cells = {(ox + dx, oy + dy) for dy, row in enumerate(ink) for dx, ch in enumerate(row) if ch == '#'}
    for px, py in cells:
        for ax in (-1, 0, 1):
            for ay in (-1, 0, 1):
                canvas.put(px + ax, py + ay, 'k')
        canvas.put(px + 1, py + 2, 'k')
        canvas.put(px + 2, py + 1, 'k')
        canvas.put(px + 2, py + 2, 'k')
    for px, py in cells:
        canvas.put(px, py, DIGIT_FILL[py - oy])


def coin_icon(canvas, x, y, sparkle):
    """A 16x16 coin with a star, for the title marker and the shop."""
    cx, cy, r = x + 7.5, y + 7.5, 6.0
    for py in range(y, y + 16):
        for px in range(x, x + 16):
            d = math.hypot(px + 0.5 - cx - 0.5, py + 0.5 - cy - 0.5)
            if d <= r + 0.5:
                canvas.put(px, py, 'k')
            if d <= r - 0.5:
                lit = (px - cx) + (py - cy)
                canvas.put(px, py, 'e' if lit < -6 else 'y' if lit < 3 else 'o')
            if r - 2.0 < d <= r - 0.5 and (px - cx) + (py - cy) > 4:
                canvas.put(px, py, 'd')
    canvas.sprite(x + 6, y + 5, ["ed", "ed", "ed", "ed", "ed"])
    if sparkle:
        canvas.sprite(x + 10, y + 0, ["..w..", "..w..", "wwwww", "..w..", "..w.."])
        canvas.put(x + 3, y + 4, 'w')


def clock_icon(canvas, x, y, hand_turn):
    """A 16x16 alarm clock; the minute hand points up or to the right."""
    canvas.sprite(x + 2, y + 1, ["kkk......kkk", "krrk....krrk", "kkk......kkk"])
    cx, cy, r = x + 8, y + 9, 6.0
    for py in range(y + 2, y + 16):
        for px in range(x, x + 16):
            d = math.hypot(px + 0.5 - cx, py + 0.5 - cy)
            if d <= r + 0.5:
                canvas.put(px, py, 'k')
            if d <= r - 0.6:
                canvas.put(px, py, 'r')
            if d <= r - 1.6:
                canvas.put(px, py, 'w')
    canvas.put(x + 8, y + 6, 'k')
    canvas.put(x + 8, y + 7, 'k')
    canvas.put(x + 8, y + 8, 'k')
    if hand_turn:
        canvas.put(x + 9, y + 9, 'k')
        canvas.put(x + 10, y + 10, 'k')
    else:
        canvas.put(x + 9, y + 8, 'k')
        canvas.put(x + 10, y + 8, 'k')
    canvas.put(x + 8, y + 9, 'r')


# --- the cut pictures --------------------------------------------------------

def big_rocket():
    c = Canvas(160, 20)
    for i, cell in enumerate(rocket_cells()):
        c.sprite(20 * i, 0, cell)
    return c


def inseki():
    c = Canvas(40, 8)
    for i, frame in enumerate(meteor_frames()):
        c.sprite(8 * i, 0, frame)
    return c


def coin_item():
    c = Canvas(16, 16)
    for i, frame in enumerate(COIN_FRAMES):
        c.sprite(8 * (i % 2), 8 * (i // 2), frame)
    return c


def coin_icon_sheet():
    c = Canvas(32, 16)
    coin_icon(c, 0, 0, sparkle=True)
    coin_icon(c, 16, 0, sparkle=False)
    return c


def clock_icon_sheet():
    c = Canvas(32, 16)
    clock_icon(c, 0, 0, hand_turn=False)
    clock_icon(c, 16, 0, hand_turn=True)
    return c


def number():
    c = Canvas(80, 16)
    for d in range(10):
        draw_digit(c, 8 * d, 0, d)
    return c


def srocket():
    c = Canvas(20, 14)
    for y, row in enumerate(SROCKET):
        for x, ch in enumerate(row):
            if ch != '.':
                c.rect(2 * x, 2 * y, 2 * x + 1, 2 * y + 1, ch)
    return c
