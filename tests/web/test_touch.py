"""Touch, with Chromium's touch emulation: taps work the screens and the shop
as clicks do, and during play the on-screen pad steers the rocket in all
directions, diagonals included, also while another finger is on the picture."""
import unittest

import webtest as w
from webtest import POINTS

# Where a finger goes on the pad for each direction: the pad's centre moved by
# a third of its size (the middle of the outer cells of a 3x3 layout, and
# squarely inside the sector of a round one).
DIRECTIONS = {"right": (1, 0), "down": (0, 1), "up-left": (-1, -1), "down-right": (1, 1)}

# (direction, where the rocket ends) from (30, 100), bounds x 20..640, y 80..420.
STEERING = [("right", (640, 100)), ("down", (640, 420)), ("up-left", (20, 80)), ("down-right", (640, 420))]


class Touch(unittest.TestCase):
    def pad_point(self, b, direction):
        left, top, width, height = b.js("const p = document.getElementById('pad');"
                                        "if (!p || !p.getClientRects().length) return null;"
                                        "const r = p.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")
        dx, dy = DIRECTIONS[direction]
        return left + width / 2 + dx * width / 3, top + height / 2 + dy * height / 3

    def test_taps_work_the_shop_and_the_pad_steers(self):
        with w.Server(w.site()) as server, w.Browser(touch=True) as b:
            b.start(server.url)
            b.tap(*POINTS["TitleStart"], hold=0)
            b.wait_screen("tutorial")
            b.tap(320, 240, hold=0)
            b.wait_figures(12000, 0)
            for button, money, seconds in [("BuyOne", 11700, 1), ("BuyAll", 0, 40), ("SellOne", 300, 39),
                                           ("SellAll", 12000, 0), ("BuyAll", 0, 40)]:
                b.tap(*POINTS[button], hold=0)
                b.wait_figures(money, seconds)
            b.tap(*POINTS["ShopStart"], hold=0)
            b.wait_screen("controls")
            b.tap(320, 240, hold=0)
            shot = b.wait_screen("play")
            self.assertTrue(w.rocket_at(shot, 0, 30, 100))

            pad = w.wait_until("the touch pad during play", lambda: b.js(
                "const p = document.getElementById('pad'); return !!p && p.getClientRects().length > 0"))
            self.assertTrue(pad)
            for direction, (rx, ry) in STEERING:
                b.touch("touchStart", [(1, *self.pad_point(b, direction))])
                try:
                    b.wait_shot(f"the rocket at ({rx}, {ry}) with the pad held {direction}",
                                lambda s: any(w.rocket_at(s, c, rx, ry) for c in range(8)), 8)
                finally:
                    b.touch("touchEnd", [])
                b.wait_shot(f"the rocket at rest at ({rx}, {ry})", lambda s: w.rocket_at(s, 0, rx, ry), 3)

            # Two fingers: one rests on the picture while the other steers.
            picture = b.to_page(320, 240)
            b.touch("touchStart", [(1, *picture)])
            b.touch("touchStart", [(1, *picture), (2, *self.pad_point(b, "up-left"))])
            try:
                b.wait_shot("the rocket steered to (20, 80) by the pad beside a finger on the picture",
                            lambda s: any(w.rocket_at(s, c, 20, 80) for c in range(8)), 8)
            finally:
                b.touch("touchEnd", [])

if __name__ == "__main__":
    w.main()
