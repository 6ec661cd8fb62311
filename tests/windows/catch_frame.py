#!/usr/bin/python3
"""Catches a frame that the game shows only briefly and holds it still.
Sleeps until the window's contents change (X DAMAGE: one report per
presented frame), reads a small box of it back, and once at least MINCOUNT
pure-red pixels lie in the box stops the program (SIGSTOP), reads the whole
640x480 client area, saves it and lets the program go on (SIGCONT).

Usage: catch_frame.py WINDOW_ID PID OUT.png SECONDS X0 Y0 X1 Y1 [MINCOUNT]
exit 0 when caught, 1 when SECONDS passed without it (the last picture is
saved as OUT.png.missed.png), 2 when the frame had changed before the
program could be stopped.

The stage's last frame, with the red end text, stays up for 100 ms. A
process that sleeps until the X server reports a change wakes at once even
on a loaded machine, where one polling all the time is put back in the queue
for longer than that.
"""
import os
import select
import signal
import sys
import time

from PIL import Image
from Xlib import X, display
from Xlib.ext import damage


def picture(window, box):
    x0, y0, x1, y1 = box
    raw = window.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF).data
    return Image.frombytes("RGB", (x1 - x0, y1 - y0), raw, "raw", "BGRX")


def red_count(window, box):
    return sum(1 for p in picture(window, box).getdata() if p == (255, 0, 0))


def main(argv):
    wid, pid = int(argv[1], 0), int(argv[2])
    out, seconds = argv[3], float(argv[4])
    box = tuple(int(a) for a in argv[5:9])
    mincount = int(argv[9]) if len(argv) > 9 else 20
    d = display.Display()
    if not d.has_extension("DAMAGE"):
        sys.exit("the X server has no DAMAGE extension")
    d.damage_query_version()
    window = d.create_resource_object("window", wid)
    dmg = window.damage_create(damage.DamageReportNonEmpty)
    d.flush()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if d.pending_events() == 0:
            select.select([d.fileno()], [], [], 0.05)
        while d.pending_events():
            d.next_event()
        d.damage_subtract(dmg, 0, 0)
        if red_count(window, box) < mincount:
            continue
        os.kill(pid, signal.SIGSTOP)
        try:
            whole = picture(window, (0, 0, 640, 480))
            held = red_count(window, box) >= mincount
        finally:
            os.kill(pid, signal.SIGCONT)
        if not held:
            return 2
        whole.save(out)
        return 0
    picture(window, (0, 0, 640, 480)).save(out + ".missed.png")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
