"""A small drawing surface over a PIL RGBA image, in palette letters."""

from PIL import Image

import font
from palette import rgba


def grid_size(rows):
    assert len({len(r) for r in rows}) == 1, 'ragged sprite grid'
    return len(rows[0]), len(rows)


class Canvas:
    def __init__(self, width, height, fill='.'):
        self.width = width
        self.height = height
        self.image = Image.new('RGBA', (width, height), rgba(fill))
        self.px = self.image.load()

    # --- single pixels and shapes ------------------------------------------
    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[x, y] = rgba(colour)

    def get(self, x, y):
        return self.px[x, y]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.px[x, y] = rgba(colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def hline(self, x0, x1, y, colour):
        self.rect(x0, y, x1, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r // 2:
                    self.put(x, y, colour)

    def panel(self, x0, y0, x1, y1, fill='n', edge='k', light='b'):
        """A plate with an ink edge, cut corners and a lit top row."""
        self.rect(x0 + 1, y0, x1 - 1, y1, edge)
        self.rect(x0, y0 + 1, x1, y1 - 1, edge)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
        if light:
            self.hline(x0 + 2, x1 - 2, y0 + 1, light)

    def button(self, x0, y0, x1, y1, label, fill='t', light='T', text='e', shadow='k'):
        """A raised button filling exactly the given rectangle."""
        self.rect(x0 + 1, y0, x1 - 1, y1, 'k')
        self.rect(x0, y0 + 1, x1, y1 - 1, 'k')
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
        self.hline(x0 + 2, x1 - 2, y0 + 1, light)
        self.rect(x0 + 1, y0 + 2, x0 + 1, y1 - 2, light)
        self.hline(x0 + 2, x1 - 1, y1 - 1, 'm')
        lines = label if isinstance(label, list) else [label]
        total = len(lines) * font.HEIGHT + (len(lines) - 1) * 2
        ty = (y0 + y1 + 1 - total) // 2
        for line in lines:
            self.text_centered((x0 + x1 + 1) // 2, ty, line, text, shadow=shadow)
            ty += font.HEIGHT + 2

    # --- sprites -----------------------------------------------------------
    def sprite(self, x, y, rows, flip=False):
        """Draws a character grid with its top-left at (x, y)."""
        w, _ = grid_size(rows)
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != '.':
                    self.put(x + (w - 1 - dx if flip else dx), y + dy, ch)

    def paste(self, other, x, y):
        self.image.alpha_composite(other.image, (x, y))

    # --- text --------------------------------------------------------------
    def text(self, x, y, text, colour, scale=1, outline=None, shadow=None):
        pixels = font.text_pixels(text)
        blocks = set()
        for px, py in pixels:
            for sy in range(scale):
                for sx in range(scale):
                    blocks.add((x + px * scale + sx, y + py * scale + sy))
        if outline:
            for bx, by in blocks:
                for ox in (-1, 0, 1):
                    for oy in (-1, 0, 1):
                        if (bx + ox, by + oy) not in blocks:
                            self.put(bx + ox, by + oy, outline)
        if shadow:
            for bx, by in blocks:
                if (bx + 1, by + 1) not in blocks:
                    self.put(bx + 1, by + 1, shadow)
        for bx, by in blocks:
            if isinstance(colour, str):
                self.put(bx, by, colour)
            else:  # a list of colours, one per band of rows from the top
                band = (by - y) * len(colour) // (font.HEIGHT * scale)
                self.put(bx, by, colour[band])

    def text_centered(self, cx, y, text, colour, scale=1, outline=None, shadow=None):
        w = font.text_width(text) * scale
        self.text(cx - w // 2, y, text, colour, scale, outline, shadow)

    def save(self, path):
        # Fixed metadata-free PNG so that every run writes the same bytes.
        self.image.save(path, format='PNG', optimize=False)
