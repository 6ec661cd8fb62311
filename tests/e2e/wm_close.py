"""Sends WM_DELETE_WINDOW to a window, as a window manager does when the
player clicks the close button. Usage: wm_close.py WINDOW_ID"""
import sys
from Xlib import X, display, protocol

d = display.Display()
win = d.create_resource_object("window", int(sys.argv[1], 0))
protocols = d.intern_atom("WM_PROTOCOLS")
delete = d.intern_atom("WM_DELETE_WINDOW")
if delete not in (win.get_wm_protocols() or []):
    sys.exit("the window does not take part in WM_DELETE_WINDOW")
ev = protocol.event.ClientMessage(window=win, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
win.send_event(ev, event_mask=X.NoEventMask)
d.sync()
