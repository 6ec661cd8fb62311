#!/usr/bin/python3
"""Checks the icon a window shows (its _NET_WM_ICON, which Wine fills from
the program's icon resource) against the picture it was made from.

Usage: window_icon.py WINDOW_ID ICON.png   exit 0 when the 32x32 icon is
ICON.png scaled to 32x32 by nearest neighbour: the same opaque pixels, the
same colours in them. Prints the sizes found.
"""
import sys

from PIL import Image
from Xlib import X, display


def main(argv):
    d = display.Display()
    w = d.create_resource_object("window", int(argv[1], 0))
    prop = w.get_full_property(d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    if not prop:
        print("no _NET_WM_ICON")
        return 1
    data, icons, i = list(prop.value), {}, 0
    while i + 2 <= len(data):
        width, height = data[i], data[i + 1]
        icons[(width, height)] = data[i + 2:i + 2 + width * height]
        i += 2 + width * height
    print("icon sizes:", " ".join(f"{a}x{b}" for a, b in sorted(icons)))
    if (32, 32) not in icons:
        return 1
    want = Image.open(argv[2]).convert("RGBA").resize((32, 32), Image.NEAREST)
    bad = 0
    for k, argb in enumerate(icons[(32, 32)]):
        r, g, b, a = want.getpixel((k % 32, k // 32))
        got_a, got = argb >> 24 & 255, (argb >> 16 & 255, argb >> 8 & 255, argb & 255)
        if (a > 0) != (got_a > 0) or (a == 255 and got != (r, g, b)):
            bad += 1
    print(f"{bad} of 1024 pixels differ")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
