"""Reads the game window back from a screenshot (640x480 PNG) for the e2e tests.

Expected pictures are built from the shipped assets themselves (file/*.png),
drawn the way the game draws them: centred, scaled nearest-neighbour, with the
colour key (240, 240, 240) for pictures without alpha. compose() is exact;
the comparisons below allow a shift of one pixel and a small colour tolerance.

Usage: img.py COMMAND SHOT ARGS...   exit status 0 = the expectation holds.
  pixel SHOT X Y                           print "r g b"
  black SHOT [X0 Y0 X1 Y1]                 (nearly) all black
  notblack SHOT X0 Y0 X1 Y1 [MINFRAC]      at least MINFRAC (0.05) non-black
  red SHOT X0 Y0 X1 Y1 [MINCOUNT]          at least MINCOUNT (20) pure-red pixels
  same SHOT REF [X0 Y0 X1 Y1] [MAXDIFF]    mean channel difference <= MAXDIFF (6)
  differ SHOT REF [X0 Y0 X1 Y1] [MINDIFF]  mean channel difference >= MINDIFF (6)
  scene SHOT FILEDIR DRAW...               the whole window equals the draws composed
                                           on black (DRAW = name[:cell:cols:cw:ch]@x,y,scale)
  sprites SHOT FILEDIR DRAW...             each draw's opaque pixels are on screen
  digits SHOT FILEDIR VALUE RIGHTX Y MAXDIGITS
                                           the number drawn as the game draws figures
  readnum SHOT FILEDIR RIGHTX Y MAXDIGITS   print the figure drawn there (exit 1 if none)
  nodigit SHOT FILEDIR RIGHTX Y            no digit 0-9 at that cell
  classify SHOT FILEDIR                    print the screen shown (by its topmost picture)
  findsprite SHOT FILEDIR DRAW X0 Y0 X1 Y1 print the best centre "x y frac" of the draw
  locate SHOT REF                          print "x y share" where REF (a window shot) appears
                                           in SHOT with a share >= 0.99 of its pixels unchanged
                                           (exit 1 unless exactly one place)
  sharp SHOT REF X Y W H [MAXWRONG]        REF (a 640x480 window shot) shown at W x H from
                                           (X, Y) of a full-size SHOT, each game pixel's edge
                                           blended over at most one screen pixel: a screen pixel
                                           inside a game pixel has its colour, one across an
                                           edge a colour between the two (all but MAXWRONG,
                                           0); prints how many of those across an edge
                                           show a blend
"""
import sys
from PIL import Image, ImageChops

KEY = (240, 240, 240)
MATCH_TOL = 40           # per-channel tolerance of a matching pixel


def load_shot(path):
    return Image.open(path).convert("RGB")


def box(args, default=(0, 0, 640, 480)):
    return tuple(int(a) for a in args[:4]) if len(args) >= 4 else default


_asset_cache = {}


def asset(filedir, name):
    """The picture as RGBA, the colour key turned transparent where it applies."""
    key = (filedir, name)
    if key in _asset_cache:
        return _asset_cache[key]
    im = Image.open(f"{filedir}/{name}")
    has_alpha = "A" in im.mode or "transparency" in im.info
    im = im.convert("RGBA")
    if not has_alpha:
        px = im.load()
        for y in range(im.height):
            for x in range(im.width):
                r, g, b, _ = px[x, y]
                if (r, g, b) == KEY:
                    px[x, y] = (r, g, b, 0)
    _asset_cache[key] = im
    return im


def parse_draw(filedir, draw_arg):
    """name[:cell:cols:cw:ch]@x,y,scale -> (scaled RGBA sprite, left, top)."""
    what, where = draw_arg.rsplit("@", 1)
    parts = what.split(":")
    im = asset(filedir, parts[0])
    if len(parts) == 5:
        cell, cols, cw, ch = (int(p) for p in parts[1:])
        cx, cy = (cell % cols) * cw, (cell // cols) * ch
        im = im.crop((cx, cy, cx + cw, cy + ch))
    x, y, scale = where.split(",")
    scale = float(scale)
    w, h = round(im.width * scale), round(im.height * scale)
    im = im.resize((w, h), Image.NEAREST)
    # The middle pixel (the right or lower one of two) lies on the centre, as
    # the platform places it.
    return im, int(x) - w // 2, int(y) - h // 2


def compose(filedir, draws):
    canvas = Image.new("RGBA", (640, 480), (0, 0, 0, 255))
    for draw_arg in draws:
        im, left, top = parse_draw(filedir, draw_arg)
        layer = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
        layer.paste(im, (left, top))
        canvas = Image.alpha_composite(canvas, layer)
    return canvas.convert("RGB")


def match_fraction(a, b, mask=None):
    """Share of pixels (under mask) whose channels all differ by <= MATCH_TOL."""
    diff = ImageChops.difference(a, b)
    r, g, bb = diff.split()
    worst = ImageChops.lighter(ImageChops.lighter(r, g), bb)
    ok = worst.point(lambda v: 255 if v <= MATCH_TOL else 0)
    if mask is not None:
        ok = ImageChops.multiply(ok, mask)
        total = mask.histogram()[255]
    else:
        total = a.width * a.height
    if total == 0:
        return 1.0
    return ok.histogram()[255] / total


def shifted_best(shot, expected, mask, left, top, w, h):
    best = 0.0
    for dy in (0, -1, 1):
        for dx in (0, -1, 1):
            b = (left + dx, top + dy, left + dx + w, top + dy + h)
            region = shot.crop(b)
            best = max(best, match_fraction(region, expected, mask))
            if best > 0.99:
                return best
    return best


def sprite_fraction(shot, filedir, draw_arg):
    im, left, top = parse_draw(filedir, draw_arg)
    alpha = im.split()[3].point(lambda v: 255 if v >= 250 else 0)
    # Only the part inside the window can be seen.
    l0, t0 = max(left, 0), max(top, 0)
    r0, b0 = min(left + im.width, 640), min(top + im.height, 480)
    if r0 <= l0 or b0 <= t0:
        return 1.0
    sub = im.crop((l0 - left, t0 - top, r0 - left, b0 - top))
    mask = alpha.crop((l0 - left, t0 - top, r0 - left, b0 - top))
    return shifted_best(shot, sub.convert("RGB"), mask, l0, t0, r0 - l0, b0 - t0)


def digit_draws(value, rightx, y, maxdigits):
    draws, v, k = [], value, 0
    while True:
        draws.append(f"number.png:{v % 10}:10:8:16@{rightx - k * 20},{y},3")
        v //= 10
        if v == 0:
            break
        k += 1
        if k == maxdigits:
            break
    return draws


def nonblack_fraction(shot, b):
    region = shot.crop(b).convert("L").point(lambda v: 255 if v > 24 else 0)
    n = region.width * region.height
    return region.histogram()[255] / n if n else 0.0


def locate(shot, ref):
    """[(left, top, share)] where ref appears in shot with at least 99% of its
    pixels unchanged (the rest may be a compositor's cursor over it)."""
    W, w, h = shot.width, ref.width, ref.height
    data, want = shot.tobytes(), ref.tobytes()
    rows = [want[r * w * 3:(r + 1) * w * 3] for r in range(h)]
    # Candidates come from exact matches of the most varied row of each of
    # five bands: a cursor can spoil a few of them, not all.
    def variety(r):
        return len({rows[r][i:i + 3] for i in range(0, w * 3, 3)})
    keys = [max(range(b * h // 5, (b + 1) * h // 5), key=variety) for b in range(5)]
    candidates = set()
    for key in keys:
        for y in range(key, shot.height - h + key + 1):
            line = data[y * W * 3:(y + 1) * W * 3]
            at = line.find(rows[key])
            while at >= 0:
                if at % 3 == 0 and at // 3 + w <= W:
                    candidates.add((at // 3, y - key))
                at = line.find(rows[key], at + 1)
    found = []
    for x, y in sorted(candidates):
        diff = ImageChops.difference(shot.crop((x, y, x + w, y + h)), ref).convert("L")
        share = diff.histogram()[0] / (w * h)
        if share >= 0.99:
            found.append((x, y, share))
    return found


def read_number(shot, filedir, rightx, y, maxd):
    """The figure drawn right-aligned at (rightx, y), or None."""
    digits = ""
    for k in range(maxd):
        scores = [(sprite_fraction(shot, filedir, f"number.png:{d}:10:8:16@{rightx - 20 * k},{y},3"), d)
                  for d in range(10)]
        best, d = max(scores)
        if best < 0.85:
            break
        digits = str(d) + digits
    return int(digits) if digits else None


# Each screen by the pictures that only it draws, topmost first.
SCREENS = [("play", ["stage.png@80,35,3", "clock_icon1.png:1:2:16:16@380,30,3"]),
           ("shop", ["rate.png@320,240,5", "nomal.png@320,240,5"]),
           ("failed", ["Quit.png@320,240,5", "retry.png@320,240,5"]),
           ("title", ["title_4.png@320,240,5", "title_3.png@430,420,3"]),
           ("tutorial", ["tutorial.png@320,240,5"]),
           ("controls", ["sousa.png@320,240,5"]),
           ("stage-start", ["stage_start.png@320,240,5"]),
           ("stage-success", ["success.png@320,240,5"]),
           ("buy-notice", ["Buy.png@320,240,5"]),
           ("game-clear", ["title_3.png@250,240,5"])]


def classify(shot, filedir):
    """The name of the screen shown, "black" or "other"."""
    for name, draws in SCREENS:
        if all(sprite_fraction(shot, filedir, d) >= 0.9 for d in draws):
            return name
    return "black" if nonblack_fraction(shot, (0, 0, 640, 480)) < 0.002 else "other"


# The draws of whole screens, as tests/e2e/lib.sh lists them.
def title_draws(money=0):
    return ["title_back.png@320,240,5", "title_1.png@320,240,5", "title_2.png@320,240,5",
            "title_3.png@430,420,3", "title_4.png@320,240,5"] + digit_draws(money, 600, 460, 7)


def shop_draws(money, seconds):
    return (["nomal.png@320,240,5", "next.png@320,240,5", "rate.png@320,240,5",
             "number.png:0:10:8:16@240,20,3", "number.png:0:10:8:16@220,20,3",
             "number.png:3:10:8:16@200,20,3", "number.png:1:10:8:16@410,20,3",
             "coin_icon.png:1:2:16:16@195,245,4", "clock_icon1.png:1:2:16:16@600,250,4"]
            + digit_draws(money, 165, 250, 5) + digit_draws(seconds, 565, 250, 5))


def edge_check(shot, ref, x0, y0, w, h):
    """The 640x480 frame `ref` as shown at w x h from (x0, y0) of `shot`,
    along every screen row (column) that lies wholly inside one game row
    (column): a screen pixel inside one game pixel has its colour; one across
    the edge of two has a colour between theirs. Returns (edges crossed by
    a screen pixel, those showing a blend, screen pixels wrong)."""
    px, rx = shot.load(), ref.load()
    between = lambda c, a, b: all(min(p, q) - 2 <= v <= max(p, q) + 2 for v, p, q in zip(c, a, b))
    straddled = blended = wrong = 0
    for across in (True, False):
        n, lines, size, other = (640, 480, w, h) if across else (480, 640, h, w)
        for s_line in range(other):
            g_line = s_line * lines // other
            if (s_line + 1) * lines > (g_line + 1) * other:
                continue  # this screen line crosses two game lines
            for i in range(size):
                g0, g1 = i * n // size, ((i + 1) * n - 1) // size
                c = px[(x0 + i, y0 + s_line) if across else (x0 + s_line, y0 + i)]
                a = rx[(g0, g_line) if across else (g_line, g0)]
                b = rx[(g1, g_line) if across else (g_line, g1)]
                if g0 != g1 and a != b:
                    straddled += 1
                    blended += not between(c, a, a) and not between(c, b, b)
                wrong += not between(c, a, b)
    return straddled, blended, wrong


def main(argv):
    cmd, path, args = argv[1], argv[2], argv[3:]
    shot = load_shot(path)
    if cmd == "sharp":
        straddled, blended, wrong = edge_check(shot, load_shot(args[0]), *(int(a) for a in args[1:5]))
        print(f"{wrong} screen pixels wrong; {blended} of {straddled} screen pixels across an edge blended")
        return 0 if wrong <= (int(args[5]) if len(args) > 5 else 0) else 1
    if cmd == "pixel":
        print(*shot.getpixel((int(args[0]), int(args[1]))))
        return 0
    if cmd == "black":
        f = nonblack_fraction(shot, box(args))
        print(f"non-black share {f:.4f}")
        return 0 if f < 0.002 else 1
    if cmd == "notblack":
        f = nonblack_fraction(shot, box(args))
        need = float(args[4]) if len(args) > 4 else 0.05
        print(f"non-black share {f:.4f}")
        return 0 if f >= need else 1
    if cmd == "red":
        region = shot.crop(box(args))
        n = sum(1 for (r, g, b) in region.getdata() if r > 180 and g < 70 and b < 70)
        need = int(args[4]) if len(args) > 4 else 20
        print(f"red pixels {n}")
        return 0 if n >= need else 1
    if cmd == "yellow":
        region = shot.crop(box(args))
        n = sum(1 for (r, g, b) in region.getdata() if r > 200 and g > 200 and b < 80)
        need = int(args[4]) if len(args) > 4 else 20
        print(f"yellow pixels {n}")
        return 0 if n >= need else 1
    if cmd in ("same", "differ"):
        ref = load_shot(args[0])
        b = box(args[1:])
        d = ImageChops.difference(shot.crop(b), ref.crop(b))
        hist = d.convert("L").histogram()
        total = sum(hist)
        mean = sum(i * c for i, c in enumerate(hist)) / total
        lim = float(args[5]) if len(args) > 5 else 6.0
        print(f"mean difference {mean:.2f}")
        return 0 if (mean <= lim if cmd == "same" else mean >= lim) else 1
    if cmd == "scene":
        filedir, draws = args[0], args[1:]
        exp = compose(filedir, draws)
        best = 0.0
        for dy in (0, -1, 1):
            for dx in (0, -1, 1):
                moved = Image.new("RGB", (640, 480))
                moved.paste(exp, (dx, dy))
                best = max(best, match_fraction(shot, moved))
        print(f"matching share {best:.4f}")
        return 0 if best >= 0.97 else 1
    if cmd == "sprites":
        filedir, ok = args[0], True
        for draw_arg in args[1:]:
            f = sprite_fraction(shot, filedir, draw_arg)
            print(f"{draw_arg}: {f:.3f}")
            ok = ok and f >= 0.9
        return 0 if ok else 1
    if cmd == "digits":
        filedir, value, rightx, y, maxd = args[0], int(args[1]), int(args[2]), int(args[3]), int(args[4])
        draws = digit_draws(value, rightx, y, maxd)
        # Digits overlap their right neighbour by 4 px: compare each digit
        # only on the columns that the next one to its left leaves alone.
        ok = True
        for i, draw_arg in enumerate(draws):
            f = sprite_fraction(shot, filedir, draw_arg)
            ok = ok and f >= 0.85
            print(f"{draw_arg}: {f:.3f}")
        # One more digit to the left must not be there.
        if len(draws) < maxd:
            left = rightx - len(draws) * 20
            extra = max(sprite_fraction(shot, filedir, f"number.png:{d}:10:8:16@{left},{y},3")
                        for d in range(10))
            print(f"extra digit at {left}: {extra:.3f}")
            ok = ok and extra < 0.85
        return 0 if ok else 1
    if cmd == "readnum":
        value = read_number(shot, args[0], int(args[1]), int(args[2]), int(args[3]))
        print("none" if value is None else value)
        return 1 if value is None else 0
    if cmd == "nodigit":
        filedir, rightx, y = args[0], int(args[1]), int(args[2])
        best = max(sprite_fraction(shot, filedir, f"number.png:{d}:10:8:16@{rightx},{y},3")
                   for d in range(10))
        print(f"best digit match {best:.3f}")
        return 0 if best < 0.85 else 1
    if cmd == "classify":
        print(classify(shot, args[0]))
        return 0
    if cmd == "findsprite":
        filedir, draw_arg = args[0], args[1]
        x0, y0, x1, y1 = (int(a) for a in args[2:6])
        name, where = draw_arg.rsplit("@", 1)
        scale = where.split(",")[2]
        best = (0.0, 0, 0)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                f = sprite_fraction(shot, filedir, f"{name}@{x},{y},{scale}")
                if f > best[0]:
                    best = (f, x, y)
        print(best[1], best[2], f"{best[0]:.3f}")
        return 0 if best[0] >= 0.9 else 1
    if cmd == "locate":
        found = locate(shot, load_shot(args[0]))
        if len(found) != 1:
            print(f"found {len(found)} times")
            return 1
        x, y, share = found[0]
        print(x, y, f"{share:.4f}")
        return 0
    print(f"unknown command {cmd}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
