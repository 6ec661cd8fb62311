"""Pixel parity: the canvas shows, pixel for pixel, what the desktop program
shows for the same screen in the same run (its own screenshots, taken with
the e2e harness under the tests' X server by desktop_shots.sh). The expected
pictures built from file/ (tests/e2e/img.py) must match those screenshots
too, so a fault shared by both builds does not pass unseen."""
import os
import subprocess
import tempfile
import unittest

import webtest as w
from webtest import POINTS, AWAY, img

FAILED = ["Failed....png@320,240,5", "retry.png@320,240,5", "Quit.png@320,240,5"]


def red_pixels(shot, box=w.HINT_BOX):
    return sum(1 for r, g, b in shot.crop(box).getdata() if r > 180 and g < 70 and b < 70)


def shop_with(money, seconds):
    return lambda s: w.is_screen(s, "shop") and w.read_figures(s) == (money, seconds)


def screen(name):
    return lambda s: w.is_screen(s, name)


# The course through the screens, in order: (name, what the player does to
# get there, when the picture is ready, the picture composed from file/ or
# None where the screen holds text). desktop_shots.sh runs the same course.
CASES = [
    ("title", lambda b: b.mouse_move(*AWAY), screen("title"), img.title_draws(0)),
    ("tutorial", lambda b: b.click(*POINTS["TitleStart"]), screen("tutorial"), ["tutorial.png@320,240,5"]),
    ("shop_no_time", lambda b: (b.key("Space"), b.wait_figures(12000, 0), b.mouse_move(*w.SHOP_START_HINT)),
     lambda s: shop_with(12000, 0)(s) and red_pixels(s) >= 40, None),
    ("shop_buy_all", lambda b: b.click(*POINTS["BuyAll"]), shop_with(0, 40), img.shop_draws(0, 40)),
    ("controls", lambda b: (b.click(*POINTS["SellAll"]), b.wait_figures(12000, 0), b.click(*POINTS["BuyOne"]),
                            b.wait_figures(11700, 1), b.key("Enter")),
     screen("controls"), ["sousa.png@320,240,5"]),
    ("failed", lambda b: b.key("Enter"), screen("failed"), FAILED),
]


class PixelParity(unittest.TestCase):
    def test_screens_match_the_desktop_program(self):
        out = w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-pixels-")
        desktop = os.path.join(out, "desktop")
        self.assertTrue(os.environ.get("DISPLAY") and w.ARGS.vexmoor,
                        "needs the desktop program (--vexmoor) and an X server (DISPLAY, as tools/test.sh sets)")
        r = subprocess.run(["bash", os.path.join(w.HERE, "desktop_shots.sh"), w.ARGS.vexmoor, w.ROOT, desktop],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        self.assertEqual(r.returncode, 0, f"desktop screenshots failed:\n{r.stdout[-3000:]}")

        faults = []
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            for name, act, ready, draws in CASES:
                act(b)
                shot = b.wait_shot(f"the {name} screen", ready, 15)
                shot.save(os.path.join(out, f"web_{name}.png"))
                expected = img.load_shot(os.path.join(desktop, f"{name}.png"))
                n = w.differing_pixels(shot, expected)
                if n:
                    faults.append(f"{name}: {n} pixels differ from the desktop's (see {out}/web_{name}.png)")
                if draws is not None and w.differing_pixels(expected, img.compose(w.FILES, draws)):
                    faults.append(f"{name}: the desktop's picture is not the one composed from file/")
        self.assertEqual(faults, [])


if __name__ == "__main__":
    w.main()
