"""A click read where it was made: a quick click on a shop button, the mouse
moved away before the game's next frame, still buys, though the pointer is
elsewhere by the time the game reads the button.

The page's log tells whether a frame fell between the press and the move (the
observer counts the frames presented by each pointer event); clicks are made
until several had none, so that the case is met and not only hoped for."""
import time
import unittest

import webtest as w
from webtest import POINTS, AWAY

# Clicks with the move before the next frame wanted, and the most tried.
WANTED, MOST = 3, 12


class QuickClick(unittest.TestCase):
    def frame_between_press_and_move(self, b, since):
        """Whether a frame was presented between the press and the move away
        that followed the page time `since`."""
        events = [e for e in b.log("pointer") if e["t"] > since]
        down = next(e for e in events if e["type"] == "pointerdown")
        away = next(e for e in events if e["type"] == "pointermove" and e["t"] > down["t"])
        return away["presents"] != down["presents"]

    def test_a_click_and_a_move_before_the_next_frame_act_where_pressed(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_shop()
            x, y = POINTS["BuyOne"]
            met = 0
            for n in range(1, MOST + 1):
                b.mouse_move(x, y)
                time.sleep(0.1)
                since = b.now()
                # Press, release and move away, one right after the other.
                (px, py), (ax, ay) = b.to_page(x, y), b.to_page(*AWAY)
                b.cdp_together([("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": "left",
                                                              "buttons": buttons, "clickCount": 1})
                                for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0))] +
                               [("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": ax, "y": ay})])
                b.wait_figures(12000 - 300 * n, n)
                met += not self.frame_between_press_and_move(b, since)
                if met == WANTED:
                    break
            self.assertEqual(met, WANTED, f"only {met} of {n} clicks were moved away before the next frame")
            time.sleep(0.5)
            b.wait_figures(12000 - 300 * n, n)


if __name__ == "__main__":
    w.main()
