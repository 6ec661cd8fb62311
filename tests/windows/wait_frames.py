#!/usr/bin/python3
"""Waits until the window has shown COUNT more pictures (X DAMAGE reports,
at least one per presented frame), for the scenes where the game draws
nothing to tell them apart: the game has then taken the input sent before
and gone through the pause of a change of scene, however slow its frames.

Usage: wait_frames.py WINDOW_ID COUNT SECONDS
exit 0 once COUNT reports came, 1 when SECONDS passed first.
"""
import select
import sys
import time

from Xlib import display
from Xlib.ext import damage


def main(argv):
    wid, count, seconds = int(argv[1], 0), int(argv[2]), float(argv[3])
    d = display.Display()
    if not d.has_extension("DAMAGE"):
        sys.exit("the X server has no DAMAGE extension")
    d.damage_query_version()
    dmg = d.create_resource_object("window", wid).damage_create(damage.DamageReportNonEmpty)
    d.flush()
    seen = 0
    deadline = time.monotonic() + seconds
    while seen < count:
        left = deadline - time.monotonic()
        if left <= 0:
            print(f"{seen} of {count} pictures in {seconds} s", file=sys.stderr)
            return 1
        if d.pending_events() == 0:
            select.select([d.fileno()], [], [], min(left, 0.1))
        while d.pending_events():
            d.next_event()
            seen += 1
        # Each report is followed by no other until the region is taken back.
        d.damage_subtract(dmg, 0, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
