"""Holds a key (an X keysym name, as xdotool's) for a time through XTEST and
prints how long it was held at the most: from just before the press was sent
to just after the X server had the release. A busy machine may stretch a hold;
this is the time to judge it by, not the time asked for.
Usage: hold_key.py KEY SECONDS"""
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

key, seconds = sys.argv[1], float(sys.argv[2])
d = display.Display()
code = d.keysym_to_keycode(XK.string_to_keysym(key))
if not code:
    sys.exit(f"no key {key}")
start = time.monotonic()
xtest.fake_input(d, X.KeyPress, code)
d.sync()
time.sleep(max(0.0, seconds - (time.monotonic() - start)))
xtest.fake_input(d, X.KeyRelease, code)
d.sync()
print(f"{time.monotonic() - start:.3f}")
