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
            # A smaller window, between whole sizes: the picture fills the
            # largest 4:3 picture that fits, centred; the rest of the run is
            # played there, so the pointer is read at a whole and at a
            # fractional scale.
            b.driver.set_window_size(900, 800)
            box = w.wait_until("the filled picture after a resize", lambda: b.js(
                "const r = document.getElementById('screen').getBoundingClientRect();"
                "return r.width != 1280 ? [r.left, r.top, r.width, r.height, innerWidth, innerHeight] : null"))
            left, top, width, height, vw, vh = box
            self.assertAlmostEqual(width * 3, height * 4, delta=4, msg=f"the picture is {width}x{height}, not 4:3")
            self.assertNotEqual(width % 640, 0, f"the picture is at a whole scale ({width}x{height} in {vw}x{vh})")
            self.assertGreater(height, 0.9 * vh, f"the picture does not fill the viewport's height ({height} of {vh})")
            self.assertTrue(left >= 0 and top >= 0 and left + width <= vw and top + height <= vh,
                            f"the picture {box[:4]} is not inside the {vw}x{vh} viewport")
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
            # goal, however fast the machine buys. Each hold lasts no longer
            # than the purchases still wanted take (one at the press, then at
            # most one each 100 ms pause), however slow the page's pictures
            # come on a busy machine.
            x, y = POINTS["BuyOne"]
            seconds = 0
            for _ in range(10):
                b.mouse_move(x, y)
                b.click_at_once(x, y, hold=0.1 * (13 - seconds))
                b.mouse_move(*AWAY)
                time.sleep(0.5)
                seconds = w.read_figures(b.shot())[1] or 0
                if seconds >= 10:
                    break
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
