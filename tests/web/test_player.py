"""A run as a player makes it, with the keyboard and the mouse: Enter to the
shop, buying and selling with the figures that follow, Enter through the
controls and the stage start into play, the arrows steering the rocket to
its bounds, the stage lost on time, Enter back to the title, and Escape
ending the game, after which the page offers to start again."""
import time
import unittest

import webtest as w
from webtest import POINTS, AWAY, img

# (button, how long it is held, money, seconds) after each click, from 12000
# and 0 s. A click shorter than a frame still counts, once.
TRADES = [("BuyOne", 0, 11700, 1), ("BuyOne", 0.05, 11400, 2), ("SellOne", 0, 11700, 1),
          ("BuyAll", 0.05, 0, 40), ("SellAll", 0.05, 12000, 0)]

# (key held, where the rocket ends, its cell while the key is held); from
# (30, 100) to the bounds x 20..640, y 80..420.
STEERING = [("ArrowLeft", (20, 100), 4), ("ArrowUp", (20, 80), 2), ("ArrowDown", (20, 420), 6),
            ("ArrowRight", (640, 420), 0), ("ArrowUp", (640, 80), 2)]


class Player(unittest.TestCase):
    def test_a_run_with_keys_and_mouse(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            # The picture: sharp, the largest whole scale that fits (2 in the
            # 1320x1007 viewport of a 1320x1150 window).
            width, height, viewport, rendering = b.js(
                "const c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                "return [r.width, r.height, [innerWidth, innerHeight], getComputedStyle(c).imageRendering]")
            self.assertEqual((width, height), (1280, 960), f"the picture is {width}x{height} in a {viewport} viewport")
            self.assertIn(rendering, ("pixelated", "crisp-edges"), "the picture is smoothed")
            # A smaller window: scale 1, centred; the rest of the run is
            # played there, so the pointer is read at both scales.
            b.driver.set_window_size(900, 800)
            box = w.wait_until("the picture at scale 1 after a resize", lambda: b.js(
                "const r = document.getElementById('screen').getBoundingClientRect();"
                "return r.width == 640 ? [r.left, r.width, r.height, innerWidth] : null"))
            self.assertEqual(box, [(box[3] - 640) / 2, 640, 480, box[3]], "the picture is not centred")
            self.assertFalse(b.js("const p = document.getElementById('pad');"
                                  "return !!p && p.getClientRects().length > 0"),
                             "the touch pad shows on a device without touch")
            b.enter_shop()

            # START with no time: refused.
            b.click(*POINTS["ShopStart"])
            time.sleep(0.5)
            b.wait_figures(12000, 0)
            for button, hold, money, seconds in TRADES:
                b.click(*POINTS[button], hold=hold)
                b.wait_figures(money, seconds)

            # Holding BUY 1 SECOND buys on every frame that reads it (with a
            # pause after each), until 12 s or so: enough for the steering
            # below, and short of the about 19 s in which stage 1 reaches its
            # goal, however fast the machine buys.
            x, y = POINTS["BuyOne"]
            b.mouse_move(x, y)
            b.mouse_down(x, y)
            b.wait_shot("12 s bought while BUY is held", lambda s: (w.read_figures(s)[1] or 0) >= 12, 10)
            b.mouse_up(x, y)
            b.mouse_move(*AWAY)
            time.sleep(0.5)
            money, seconds = w.read_figures(b.shot())
            time.sleep(0.5)
            self.assertEqual(w.read_figures(b.shot()), (money, seconds), "buying went on after the release")
            self.assertEqual(money + 300 * seconds, 12000, f"{money} money and {seconds} s after holding BUY")
            self.assertLessEqual(seconds, 17, "buying went on long after the release: the stage would not time out")

            b.key("Enter")
            b.wait_screen("controls")
            b.key("Enter")
            b.wait_shot("the stage start with digit 1", lambda s: w.is_screen(s, "stage-start") and
                        img.sprite_fraction(s, w.FILES, "number.png:1:10:8:16@460,120,8") >= 0.9)
            shot = b.wait_screen("play")
            # (the capture may come a second or two into play on a busy machine)
            self.assertIn(w.hud_seconds(shot), range(seconds - 3, seconds + 1), "the HUD's seconds at the start of play")
            self.assertTrue(w.rocket_at(shot, 0, 30, 100), "the rocket does not start at (30, 100)")

            for key, (rx, ry), cell in STEERING:
                b.keydown(key)
                try:
                    b.wait_shot(f"the rocket at ({rx}, {ry}) while {key} is held",
                                lambda s: w.rocket_at(s, cell, rx, ry), 8)
                    # Held against the bound, it stays there.
                    time.sleep(0.3)
                    self.assertTrue(w.rocket_at(b.shot(), cell, rx, ry), f"{key} held moved the rocket off its bound")
                finally:
                    b.keyup(key)
                b.wait_shot(f"the rocket at rest at ({rx}, {ry})", lambda s: w.rocket_at(s, 0, rx, ry), 3)

            b.wait_screen("failed", seconds + 10)
            time.sleep(0.3)
            b.key("Enter")
            b.wait_screen("title")

            b.key("Escape")
            b.wait_state("ended", 10)
            message = b.message() or ""
            self.assertIn("ended", message.lower(), f"the page's message after Escape: {message!r}")
            self.assertTrue(any("vexmoor" in line and "(0)" in line for line in b.console()),
                            f"no line with the exit code on the console: {b.console()}")

            # A key starts it again (from 0.3 s after the end, so that the
            # Escape itself does not): a new document, back on the title.
            b.js("window.__old = true")
            time.sleep(0.5)
            b.key("Space")
            w.wait_until("a new page", lambda: b.js("return !window.__old && !!document.body"), 20)
            b.wait_state("running")
            b.mouse_move(*AWAY)
            b.wait_screen("title")


if __name__ == "__main__":
    w.main()
