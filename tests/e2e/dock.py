"""A panel as desktops have one: a window of the dock type along the bottom
edge of the screen, reserving its height (_NET_WM_STRUT_PARTIAL), so that the
window manager's usable area is smaller than the screen. Runs until killed.
Usage: dock.py HEIGHT"""
import sys
from Xlib import X, Xatom, display

height = int(sys.argv[1])
d = display.Display()
screen = d.screen()
width, bottom = screen.width_in_pixels, screen.height_in_pixels
win = screen.root.create_window(0, bottom - height, width, height, 0, screen.root_depth,
                                background_pixel=screen.white_pixel, event_mask=X.ExposureMask)
atom = d.intern_atom
win.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
# left, right, top, bottom; then the start and end of each of those edges.
win.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                    [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
win.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
win.set_wm_name("dock")
win.map()
d.sync()
while True:
    d.next_event()
