#!/usr/bin/python3
"""Time from a program's start to its first picture: waits for a mapped
window named Vexmoor of the given process and reads it back until any pixel
of its 640x480 client area is not black. Prints the milliseconds since T0.

Usage: first_frame.py PID T0_NS [TIMEOUT_S]   (T0_NS: `date +%s%N` just before exec)
"""
import sys
import time

from PIL import Image
from Xlib import X, display


def windows(d, w):
    yield w
    for child in w.query_tree().children:
        yield from windows(d, child)


def find(d, pid):
    atom = d.intern_atom("_NET_WM_PID")
    for w in windows(d, d.screen().root):
        try:
            if w.get_wm_name() != "Vexmoor" or w.get_attributes().map_state != X.IsViewable:
                continue
            prop = w.get_full_property(atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid:
                return w
        except Exception:
            pass
    return None


def main(argv):
    pid, t0 = int(argv[1]), int(argv[2])
    deadline = time.monotonic() + (float(argv[3]) if len(argv) > 3 else 60)
    d = display.Display()
    w = None
    while time.monotonic() < deadline:
        if w is None:
            w = find(d, pid)
        if w is not None:
            try:
                data = w.get_image(0, 0, 640, 480, X.ZPixmap, 0xFFFFFFFF).data
                if Image.frombytes("RGB", (640, 480), data, "raw", "BGRX").getbbox():
                    print(round((time.time_ns() - t0) / 1e6))
                    return 0
            except Exception:
                w = None
        time.sleep(0.001)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
