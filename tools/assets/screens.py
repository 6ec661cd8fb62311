"""The full-screen pictures and the labels of Vexmoor.

Full-screen pictures are 128x96 and drawn at scale 5 centred on the 640x480
screen, so one picture pixel is a 5x5 block on screen and a screen position
(x, y) is picture pixel (x / 5, y / 5). Buttons are drawn over exactly the
cursor regions that react to them; the figures that the game draws on top
(digits, icons) get a quiet plate to sit on.
"""

import math
import os
import random

import font
import sprites
from canvas import Canvas

W, H = 128, 96
TAU = 2 * math.pi
CONTROLS_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'packaging', 'controls.tsv')


# --- the night over the moor -------------------------------------------------

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def _sky(c, top=0):
    """Night sky in bands, darkest at the top, each band fading into the
    next over six rows of ordered dithering."""
    bands = [(0, 'n'), (34, 'b'), (58, 'v'), (72, 'p')]
    for y in range(top, H):
        for x in range(W):
            colour = bands[0][1]
            for i in range(1, len(bands)):
                start, name = bands[i]
                share = (y - (start - 3)) / 6  # 0 above the fade, 1 below it
                if share >= 1 or (share > 0 and BAYER[y % 4][x % 4] < share * 16):
                    colour = name
            c.put(x, y, colour)


def _stars(c, seed, count, bottom, tile=True, avoid=()):
    """Stars from a seeded generator; none inside the `avoid` rectangles
    (x0, y0, x1, y1), where words go."""
    rng = random.Random(seed)
    for _ in range(count):
        x = rng.randrange(W)
        y = rng.randrange(1, bottom)
        kind = rng.random()
        if any(x0 - 2 <= x <= x1 + 2 and y0 - 2 <= y <= y1 + 2 for x0, y0, x1, y1 in avoid):
            continue
        if kind < 0.12:  # a twinkling cross
            for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                c.put((x + dx) % W if tile else x + dx, y + dy, 'l' if (dx or dy) else 'w')
        else:
            c.put(x, y, 'w' if kind < 0.45 else 'l' if kind < 0.8 else 'c')


def _moon(c, cx, cy, r):
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x - cx, y - cy)
            bite = math.hypot(x - cx + r * 0.55, y - cy + r * 0.25)
            if d <= r + 0.3 and bite > r * 0.85:
                c.put(x, y, 'y' if d > r - 1.2 else 'e')


def _ridge(x, base, waves):
    return base + sum(a * math.sin(TAU * f * x / W + p) for a, f, p in waves)


def _moor(c, tile=True):
    """Far purple hills, the near moor, its standing stones and wisps.
    Every shape is periodic in x over 128 pixels, so the picture tiles."""
    far = [(3.0, 2, 0.4), (1.6, 5, 1.9), (0.8, 9, 0.7)]
    near = [(1.6, 3, 2.2), (1.0, 7, 0.3), (0.5, 13, 1.1)]
    for x in range(W):
        top = round(_ridge(x, 76, far))
        for y in range(top, H):
            c.put(x, y, 'v' if y > top else 'p')
    for x in range(W):
        top = round(_ridge(x, 85, near))
        for y in range(top, H):
            c.put(x, y, 'm')
        c.put(x, top, 'g')
        if x % 5 in (1, 3) and (x * 7) % 11 < 5:
            c.put(x, top - 1, 'g')
        if (x * 13) % 17 == 3:
            c.put(x, top + 2, 'p')  # heather
        if (x * 5) % 23 == 7:
            c.put(x, top + 5, 'g')
    # Standing stones, leaning a little, and a crooked tree.
    for sx, h, lean in ((22, 8, 0), (27, 6, 1), (86, 9, -1)):
        base = round(_ridge(sx, 85, near))
        for i in range(h):
            x = sx + (lean if i > h // 2 else 0)
            c.put(x, base - i, 'k')
            c.put(x + 1, base - i, 'A' if i > 1 else 'k')
        c.put(sx, base - h, 'k')
    tx = 56
    base = round(_ridge(tx, 85, near))
    for i in range(7):
        c.put(tx + (i // 3), base - i, 'k')
    c.sprite(tx - 1, base - 10, ["k..kk", ".k.k.", "..k.."])
    # Will-o'-wisps over the moor.
    for wx, wy in ((40, 79), (71, 81), (110, 78)):
        c.put(wx, wy, 'G')
        c.put(wx, wy - 1, 'y')


def night(seed=7, moon=(100, 20, 6), tile=True, stars=46, avoid=()):
    c = Canvas(W, H)
    _sky(c)
    _stars(c, seed, stars, 70, tile, avoid)
    if moon:
        _moon(c, *moon)
    _moor(c, tile)
    return c


# --- play ----------------------------------------------------------------------

def back():
    return night()


def score_bar():
    """The bar behind the play HUD: screen rows 0 to 79, nothing below."""
    c = Canvas(W, H)
    c.rect(0, 0, W - 1, 14, 'n')
    c.hline(0, W - 1, 15, 'k')
    c.hline(0, W - 1, 14, 'b')
    for x in range(0, W, 2):
        c.put(x, 13, 'b')
    # Plates behind the stage, the time and the money, and the track's bed.
    c.panel(8, 1, 29, 12, fill='k', edge='b', light=None)
    c.panel(69, 1, 92, 10, fill='k', edge='b', light=None)
    c.panel(91, 1, 126, 10, fill='k', edge='b', light=None)
    return c


def length_bar():
    """The progress track, drawn unscaled at (440, 45): the marker runs from
    screen x 450 to 630 along y 65, that is local x 10 to 190 at y 20."""
    c = Canvas(200, 33)
    c.rect(6, 16, 191, 24, 'k')
    c.rect(8, 18, 189, 22, 'n')
    c.hline(8, 189, 18, 'b')
    c.hline(8, 189, 20, 's')
    for i in range(1, 5):
        x = 10 + 36 * i
        c.rect(x, 17, x + 1, 23, 'l')
    # Start post and goal flag.
    c.rect(6, 10, 9, 28, 'k')
    c.rect(7, 11, 8, 27, 'G')
    c.rect(189, 4, 192, 30, 'k')
    c.rect(190, 5, 191, 29, 'l')
    for y in range(4, 14):
        for x in range(193, 200):
            c.put(x, y, 'w' if ((x - 193) // 2 + (y - 4) // 2) % 2 else 'k')
    return c


def stage_label():
    """'STAGE', scale 3 at (80, 35); must end left of the digit at x 113."""
    c = Canvas(21, 7)
    c.text(1, 1, 'STAGE', 'e', outline='k')
    return c


def combo_label():
    """'COMBO' after the banner's digits; at most 48 pixels wide."""
    c = Canvas(44, 12)
    c.text(1, 1, 'COMBO', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    return c


def score_label():
    """Labels the money figure: scale 3 on the title, scale 5 on game clear."""
    c = Canvas(25, 7)
    c.text(1, 1, 'SCORE', 'e', outline='k')
    c.put(23, 1, 'y')
    c.put(23, 3, 'y')
    return c


# --- title -----------------------------------------------------------------------

def title_back():
    c = night(seed=11, moon=(118, 11, 6), tile=False, stars=60,
              avoid=[(18, 5, 110, 31), (44, 36, 78, 50), (24, 58, 104, 66)])
    # A plate for the score at the bottom right (label and digits).
    c.panel(78, 80, 127, 95, fill='k', edge='b', light=None)
    return c


def title_logo():
    c = Canvas(W, H)
    word = 'VEXMOOR'
    x = (W - font.text_width(word) * 3) // 2
    c.text(x + 1, 8, word, 'R', scale=3)
    c.text(x + 2, 9, word, 'R', scale=3)
    c.text(x, 7, word, ['w', 'y', 'y', 'o', 'f'], scale=3, outline='k')
    c.text_centered(W // 2, 26, 'A ROCKET OVER THE MOOR', 'l', shadow='k')
    return c


def title_buttons():
    """Start (screen 230<x<385, 190<y<245) and quit (250<x<355, 360<y<415)."""
    c = Canvas(W, H)
    c.button(46, 38, 76, 48, 'START')
    c.button(50, 72, 70, 82, 'QUIT', fill='R', light='r')
    return c


def title_art():
    """The top layer: the rocket climbing among meteors, coins and a hint."""
    c = Canvas(W, H)
    rocket = sprites.rocket_cells()[1]
    c.sprite(12, 44, rocket)
    for i, (x, y) in enumerate(((9, 64), (6, 67), (4, 70))):
        c.put(x, y, 'o' if i == 0 else 'f')
    meteors = sprites.meteor_frames()
    for i, (x, y) in enumerate(((98, 40), (112, 52), (106, 67))):
        c.sprite(x, y, meteors[i])
    for x, y in ((20, 34), (104, 32)):
        c.sprite(x, y, sprites.COIN_FRAMES[0])
    c.text_centered(W // 2, 60, 'ENTER OR CLICK START', 'e', shadow='k')
    c.text(3, 89, 'ESC: QUIT', 'l', shadow='k')
    return c


# --- the time shop -------------------------------------------------------------------

SHOP_BUY_ONE = (42, 10, 85, 29)      # screen 207<x<430, 45<y<150
SHOP_SELL_ONE = (42, 68, 85, 87)     # screen 205<x<430, 335<y<440
SHOP_BUY_ALL = (3, 42, 42, 57)       # screen 10<x<215, 205<y<290
SHOP_SELL_ALL = (85, 42, 124, 57)    # screen 420<x<625, 205<y<290
SHOP_START = (89, 80, 125, 92)       # screen 440<x<630, 395<y<465


def _figure_button(c, rect, caption):
    """A button that carries one of the game's figures and its icon."""
    x0, y0, x1, y1 = rect
    c.rect(x0 + 1, y0, x1 - 1, y1, 'k')
    c.rect(x0, y0 + 1, x1, y1 - 1, 'k')
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 't')
    c.hline(x0 + 2, x1 - 2, y0 + 1, 'T')
    c.rect(x0 + 2, y0 + 3, x1 - 2, y1 - 2, 'n')
    c.text_centered((x0 + x1 + 1) // 2, y0 - 7, caption, 'e', shadow='k')


def shop():
    c = Canvas(W, H)
    _sky(c)
    _stars(c, 23, 30, 66, False, avoid=[(0, 0, 127, 40)])
    _moor(c, False)
    c.text(2, 12, 'TIME', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    c.text(2, 24, 'SHOP', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    c.button(*SHOP_BUY_ONE, ['↑ BUY', '1 SECOND'])
    c.button(*SHOP_SELL_ONE, ['↓ SELL', '1 SECOND'], fill='p', light='v')
    _figure_button(c, SHOP_BUY_ALL, 'BUY ALL →')
    _figure_button(c, SHOP_SELL_ALL, '← SELL ALL')
    for i, line in enumerate(('SPEND', 'MONEY ON', 'SECONDS')):
        c.text(90, 12 + 7 * i, line, 'l', shadow='k')
    # A dark board over the start button, where the game writes its red
    # reminder when no time has been bought (screen x 400 to 610, y 355 to 391).
    c.panel(86, 69, 126, 78, fill='n', edge='k', light=None)
    c.put(88, 71, 's')
    c.put(124, 71, 's')
    # The rocket waiting on its pad.
    c.rect(6, 86, 30, 88, 's')
    c.hline(6, 30, 86, 'l')
    c.sprite(9, 66, sprites.rocket_cells()[2])
    return c


def shop_start():
    c = Canvas(W, H)
    c.button(*SHOP_START, 'START →', fill='G', light='y', text='k', shadow=None)
    return c


def shop_rate():
    """The rate strip around the game's digits at y 20: '3 0 0' at x 200 to
    240 and '1' at x 410 (picture x 40 to 48 and 82)."""
    c = Canvas(W, H)
    c.panel(16, 0, 109, 9, fill='n', edge='k', light=None)
    c.sprite(27, 1, sprites.COIN_FRAMES[0])
    c.text(60, 2, '=', 'e', shadow='k')
    c.text(88, 2, 'SEC', 'e', shadow='k')
    return c


# --- instructions ------------------------------------------------------------------

def _plain(seed):
    c = Canvas(W, H)
    _sky(c)
    _stars(c, seed, 24, 90, False, avoid=[(14, 0, 127, 96)])
    return c


def tutorial():
    c = _plain(31)
    c.text_centered(W // 2, 3, 'HOW TO PLAY', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    rows = [
        ('coin', ['COINS PAY MORE THE', 'FASTER THE WORLD GOES']),
        (None, ['10 IN A ROW: BONUS!']),
        ('rock', ['A ROCK COSTS 20 AND', 'THROWS THE SPEED BACK']),
        ('clock', ['BUY SECONDS IN THE SHOP,', '300 EACH: ↑ BUYS ↓ SELLS']),
        ('flag', ['REACH THE GOAL BEFORE', 'THE TIME RUNS OUT']),
        (None, ['5 STAGES. GOOD LUCK!']),
    ]
    y = 16
    for icon, lines in rows:
        if icon == 'coin':
            c.sprite(3, y, sprites.COIN_FRAMES[0])
        elif icon == 'rock':
            c.sprite(3, y, sprites.meteor_frames()[0])
        elif icon == 'clock':
            sprites.clock_icon(c, 0, y - 5, True)
        elif icon == 'flag':
            c.sprite(4, y, sprites.FLAG)
        for line in lines:
            c.text(16, y, line, 'e' if icon else 'y', shadow='k')
            y += 6
        y += 2
    c.text_centered(W // 2, 89, 'CLICK, ENTER OR A', 'G', shadow='k')
    return c


def _key(c, x, y, label):
    """A keyboard key: a light cap wide enough for its label."""
    x1 = x + font.text_width(label) + 5
    c.panel(x, y, x1, y + 8, fill='w', edge='k', light=None)
    c.text(x + 3, y + 2, label, 'k')
    return x1


def _pad_button(c, x, y, label):
    """A controller button: a round dark badge with a light letter."""
    c.disc(x + 4, y + 4, 4, 'k')
    c.disc(x + 4, y + 4, 3, 's')
    c.text(x + 3, y + 2, label, 'w')
    return x + 8


def _pad_pill(c, x, y, label):
    """A controller's small centre button (Start, Back): a dark pill."""
    x1 = x + font.text_width(label) + 5
    c.panel(x, y, x1, y + 8, fill='s', edge='k', light=None)
    c.text(x + 3, y + 2, label, 'w')
    return x1


def picture_controls():
    """[(label, [key caps], (kind, pad button) or None)] of the rows of
    packaging/controls.tsv that the CONTROLS picture shows, in its order."""
    rows = []
    with open(CONTROLS_TABLE, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            cells = line.rstrip('\n').split('\t') + [''] * 6
            label, keys_, pad = cells[3:6]
            if label:
                rows.append((label, keys_.split(), tuple(pad.split()) if pad else None))
    return rows


def controls():
    c = _plain(37)
    c.text_centered(W // 2, 3, 'CONTROLS', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    # Three columns: what it does, the keys, the controller's buttons.
    kx, px = 36, 96
    c.text(kx, 17, 'KEYBOARD', 'l', shadow='k')
    c.text(px, 17, 'PAD', 'l', shadow='k')
    # Steering: the arrow keys, an inverted T, or the pad's cross and stick.
    c.text(6, 31, 'STEER', 'e', shadow='k')
    keys = {(1, 0): '↑', (0, 1): '←', (1, 1): '↓', (2, 1): '→'}
    for (gx, gy), arrow in keys.items():
        x, y = kx + 10 * gx, 24 + 10 * gy
        c.sprite(x, y, sprites.KEYCAP)
        c.text(x + 2, y + 2, arrow, 'k')
    # The D-pad: a light plus with an ink edge.
    cx, cy = px + 6, 33
    c.rect(cx - 2, cy - 6, cx + 2, cy + 6, 'k')
    c.rect(cx - 6, cy - 2, cx + 6, cy + 2, 'k')
    c.rect(cx - 1, cy - 5, cx + 1, cy + 5, 'l')
    c.rect(cx - 5, cy - 1, cx + 5, cy + 1, 'l')
    c.put(cx, cy, 's')
    # The left stick, seen from above.
    c.disc(px + 22, cy, 5, 'k')
    c.disc(px + 22, cy, 4, 's')
    c.disc(px + 22, cy, 2, 'l')
    # The other buttons, one row each, as the table of the controls has them.
    y = 47
    for action, keys_, pad in picture_controls():
        c.text(6, y + 2, action, 'e', shadow='k')
        x = kx
        for key in keys_:
            x = _key(c, x, y, key) + 2
        if pad:
            kind, label = pad
            (_pad_button if kind == 'button' else _pad_pill)(c, px, y, label)
        y += 10
    c.text_centered(W // 2, 88, 'CLICK, ENTER OR A', 'G', shadow='k')
    return c


# --- between the stages ------------------------------------------------------------

def stage_start():
    """The stage's digit is drawn at (460, 120) scale 8: picture x 85 to 99,
    y 11 to 37 stays free."""
    c = night(seed=41, moon=None, tile=False, stars=40, avoid=[(22, 14, 100, 33)])
    c.text(24, 16, 'STAGE', ['w', 'y', 'y', 'o', 'f'], scale=3, outline='k')
    c.panel(14, 46, 113, 64, fill='n', edge='k', light='b')
    c.text_centered(W // 2, 49, 'GET READY!', 'e', shadow='k')
    c.text_centered(W // 2, 57, 'REACH THE GOAL FLAG', 'l', shadow='k')
    return c


def _banner(c, y0, y1):
    c.rect(0, y0, W - 1, y1, 'k')
    c.rect(0, y0 + 1, W - 1, y1 - 1, 'n')
    c.hline(0, W - 1, y0 + 1, 'b')
    c.hline(0, W - 1, y1 - 1, 'b')


def success():
    c = Canvas(W, H)
    _banner(c, 32, 60)
    c.text_centered(W // 2, 36, 'STAGE CLEAR!', ['w', 'y', 'y', 'G', 'G'], scale=2, outline='k')
    c.text_centered(W // 2, 51, 'NICE FLYING', 'e', shadow='k')
    # The rocket shooting past the banner with a trail of sparks.
    c.sprite(100, 8, sprites.rocket_cells()[1])
    for i, (x, y) in enumerate(((98, 27), (95, 30), (91, 32), (87, 35), (84, 38))):
        c.put(x, y, 'y' if i % 2 == 0 else 'o')
    for x, y in ((14, 22), (28, 16), (112, 64)):
        c.sprite(x - 2, y - 2, ["..w..", "..w..", "wwyww", "..w..", "..w.."])
    return c


def buy_notice():
    c = Canvas(W, H)
    _banner(c, 32, 60)
    c.text_centered(W // 2, 36, 'TIME SHOP', ['y', 'y', 'o', 'o', 'f'], scale=2, outline='k')
    c.text_centered(W // 2, 51, 'BUY TIME FOR THE NEXT STAGE', 'e', shadow='k')
    # A coin turning into time: coin, arrow, clock.
    sprites.coin_icon(c, 44, 13, sparkle=False)
    c.text(60, 18, '→', 'e', shadow='k')
    sprites.clock_icon(c, 68, 12, hand_turn=True)
    return c


def game_clear():
    """'SCORE' lands at (250, 240) scale 5 and the money's digits end at
    (480, 300): a plate from picture x 34 to 101, y 41 to 66 holds both."""
    c = night(seed=53, moon=(20, 18, 7), tile=False, stars=50,
              avoid=[(20, 1, 108, 15), (10, 68, 118, 76)])
    for fx, fy, colour in ((34, 30, 'y'), (96, 24, 'G'), (66, 14, 'c')):
        for i in range(12):
            a = TAU * i / 12
            for r in (3, 5, 6):
                c.put(round(fx + r * math.cos(a)), round(fy + r * math.sin(a)),
                      colour if r < 6 else 'w')
        c.put(fx, fy, 'w')
    c.text_centered(W // 2, 3, 'ALL CLEAR!', ['w', 'y', 'y', 'o', 'f'], scale=2, outline='k')
    c.panel(34, 41, 101, 66, fill='n', edge='k', light='b')
    c.text_centered(W // 2, 70, 'FIVE STAGES FLOWN!', 'e', shadow='k')
    c.text_centered(W // 2, 89, 'CLICK FOR THE TITLE', 'G', shadow='k')
    return c


def failed():
    c = night(seed=61, moon=(18, 14, 5), tile=False, stars=30,
              avoid=[(24, 8, 104, 46), (44, 46, 80, 84)])
    c.text_centered(W // 2, 10, 'TIME UP...', ['w', 'l', 'r', 'r', 'R'], scale=2, outline='k')
    c.text_centered(W // 2, 28, 'THE CLOCK BEAT YOU', 'e', shadow='k')
    c.text_centered(W // 2, 40, 'BACK TO THE TITLE?', 'l', shadow='k')
    # The rocket drifting down with its engine out.
    c.sprite(96, 44, sprites.rocket_cells()[5])
    for x, y in ((115, 40), (118, 36), (117, 33), (121, 31)):
        c.put(x, y, 'l')
    return c


def retry():
    """Retry (back to the title): screen 240<x<370, 240<y<300."""
    c = Canvas(W, H)
    c.button(48, 48, 73, 59, 'RETRY')
    c.text_centered(61, 62, 'OR ENTER', 'l', shadow='k')
    return c


def quit_button():
    """Quit: screen 260<x<370, 355<y<410."""
    c = Canvas(W, H)
    c.button(52, 71, 73, 81, 'QUIT', fill='R', light='r')
    return c


def icon():
    """The application icon: the rocket climbing past the moon, 64x64."""
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            d = math.hypot(x - 31.5, y - 31.5)
            if d <= 31.5:
                c.put(x, y, 'k')
            if d <= 30:
                c.put(x, y, 'n' if y < 30 else 'b' if y < 46 else 'v')
    _moon(c, 44, 14, 5)
    for x, y in ((12, 14), (22, 8), (54, 36), (9, 34), (30, 20)):
        c.put(x, y, 'w')
    rocket = sprites.rocket_cells()[1]
    for y, row in enumerate(rocket):
        for x, ch in enumerate(row):
            if ch != '.':
                c.rect(11 + 2 * x, 13 + 2 * y, 12 + 2 * x, 14 + 2 * y, ch)
    return c
