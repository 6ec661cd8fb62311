"""Records when a window's contents change, from outside the program: the X
DAMAGE extension reports every update of the window (one per presented frame),
and we note the time of each. Prints the intervals' figures.
Usage: frame_intervals.py WINDOW_ID SECONDS LABEL"""
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

from intervals import percentile, print_without_pauses

wid, seconds, label = int(sys.argv[1], 0), float(sys.argv[2]), sys.argv[3]
d = display.Display()
if not d.has_extension("DAMAGE"):
    sys.exit("the X server has no DAMAGE extension")
d.damage_query_version()
win = d.create_resource_object("window", wid)
dmg = win.damage_create(damage.DamageReportNonEmpty)
d.flush()

stamps = []
end = time.monotonic() + seconds
while True:
    now = time.monotonic()
    if now >= end:
        break
    # Wait for the next event without busy looping.
    if d.pending_events() == 0:
        import select
        select.select([d.fileno()], [], [], max(0.0, end - now))
        if d.pending_events() == 0:
            continue
    ev = d.next_event()
    if ev.type == d.extension_event.DamageNotify:
        stamps.append(time.monotonic())
        d.damage_subtract(dmg, 0, 0)
        d.flush()

iv = sorted((b - a) * 1000.0 for a, b in zip(stamps, stamps[1:]))
if len(iv) < 2:
    print(f"{label}: fewer than 3 updates in {seconds:.0f} s (a still screen shows nothing here)")
    sys.exit(0)


def pct(p):
    return percentile(iv, p)


span = stamps[-1] - stamps[0]
print(f"{label}: {len(stamps)} frames in {span:.1f} s = {(len(stamps) - 1) / span:.2f} fps; "
      f"interval ms mean {sum(iv) / len(iv):.3f} p50 {pct(50):.2f} p95 {pct(95):.2f} "
      f"p99 {pct(99):.2f} max {iv[-1]:.2f} min {iv[0]:.2f}; "
      f"> 20 ms: {sum(1 for v in iv if v > 20.0)}, > 34 ms: {sum(1 for v in iv if v > 34.0)}")
print_without_pauses(label, iv)
