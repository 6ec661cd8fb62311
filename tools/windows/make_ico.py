#!/usr/bin/python3
"""Makes the Windows icon (.ico) from the square pixel-art PNG icon.

Usage: make_ico.py ICON.png OUT.ico

Every size is the picture scaled by nearest neighbour, so the pixels stay
sharp; each entry is stored as PNG (Windows Vista and later read those).
The output is the same, byte for byte, on every run.
"""
import io
import struct
import sys

from PIL import Image

SIZES = (16, 24, 32, 48, 64, 128, 256)


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue()


def main(source, target):
    picture = Image.open(source).convert("RGBA")
    frames = [png_bytes(picture.resize((s, s), Image.NEAREST)) for s in SIZES]
    header = struct.pack("<HHH", 0, 1, len(frames))
    offset = len(header) + 16 * len(frames)
    entries, data = b"", b""
    for size, frame in zip(SIZES, frames):
        side = 0 if size == 256 else size  # 0 means 256 in an icon entry
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(frame), offset + len(data))
        data += frame
    with open(target, "wb") as f:
        f.write(header + entries + data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
