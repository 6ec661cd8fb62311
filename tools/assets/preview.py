"""Writes ×5 previews of pictures for looking at them (not part of file/)."""
import sys
from PIL import Image


def preview(paths, out, scale=5, bg=(255, 0, 255, 255)):
    ims = [Image.open(p).convert('RGBA') for p in paths]
    w = max(i.width for i in ims) * scale
    h = sum(i.height * scale + 4 for i in ims)
    o = Image.new('RGBA', (w, h), (0, 0, 0, 255))
    y = 0
    for im in ims:
        base = Image.new('RGBA', im.size, bg)
        base.alpha_composite(im)
        o.paste(base.resize((im.width * scale, im.height * scale), Image.NEAREST), (0, y))
        y += im.height * scale + 4
    o.save(out)


if __name__ == '__main__':
    preview(sys.argv[2:], sys.argv[1])
