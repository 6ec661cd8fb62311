#!/usr/bin/python3
"""Catches a frame that the game shows only briefly: reads the window's
640x480 client area back (XGetImage) as fast as the X server answers until
at least MINCOUNT pure-red pixels lie in the box, and saves that picture.

Usage: catch_frame.py WINDOW_ID OUT.png SECONDS X0 Y0 X1 Y1 [MINCOUNT]
exit 0 when caught, 1 when SECONDS passed without it.

The stage's last frame, with the red end text, stays up for 100 ms: more than
a dozen reads, where a screenshot tool started per shot would miss it.
"""
import sys
import time

from PIL import Image
from Xlib import X, display


def main(argv):
    wid = int(argv[1], 0)
    out, seconds = argv[2], float(argv[3])
    x0, y0, x1, y1 = (int(a) for a in argv[4:8])
    mincount = int(argv[8]) if len(argv) > 8 else 20
    d = display.Display()
    window = d.create_resource_object("window", wid)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        raw = window.get_image(0, 0, 640, 480, X.ZPixmap, 0xFFFFFFFF).data
        picture = Image.frombytes("RGB", (640, 480), raw, "raw", "BGRX")
        box = picture.crop((x0, y0, x1, y1)).getdata()
        if sum(1 for p in box if p == (255, 0, 0)) >= mincount:
            picture.save(out)
            return 0
        time.sleep(0.002)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
