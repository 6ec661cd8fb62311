"""The game's files: a build from a folder with one file missing and one
damaged warns once for each on the console, naming it, and plays on through
a whole course; the single-file page plays when opened from disk."""
import os
import shutil
import tempfile
import unittest

import webtest as w
from webtest import POINTS, img

MISSING = "選択音.mp3"
DAMAGED = "nomal.png"


class Files(unittest.TestCase):
    def test_missing_and_damaged_file_warn_once_and_play_on(self):
        scratch = w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-badfiles-")
        files = os.path.join(scratch, "file")
        shutil.rmtree(files, ignore_errors=True)
        shutil.copytree(w.FILES, files)
        os.remove(os.path.join(files, MISSING))
        with open(os.path.join(files, DAMAGED), "r+b") as f:
            f.truncate(700)
        out = os.path.join(scratch, "build")
        w.web_build(out, files)

        with w.Server(os.path.join(out, "site")) as server, w.Browser() as b:
            b.start(server.url)
            b.key("Enter")
            # The shop without its background, still working: the hint, a
            # second bought, the stage played and lost, the title again.
            b.mouse_move(*w.SHOP_START_HINT)
            b.wait_shot("the shop's missing-time hint",
                        lambda s: sum(1 for r, g, bb in s.crop(w.HINT_BOX).getdata() if r > 180 and g < 70) >= 40)
            # (hold 0: a press and release that arrive together buy once,
            # however late a busy machine delivers them)
            b.click(*POINTS["BuyOne"], hold=0)
            b.wait_shot("the shop with 11700 money and 1 s", lambda s: w.read_figures(s) == (11700, 1))
            b.key("Enter")
            b.leave_controls()
            b.wait_screen("failed", 15)   # after a 1-second stage
            b.key("Enter")
            b.wait_screen("title")

            console = b.console()
            named = [line for line in console if "file/" in line]
            for name in (MISSING, DAMAGED):
                self.assertEqual(sum(f"file/{name}" in line for line in named), 1,
                                 f"file/{name} is not named exactly once: {console}")
            self.assertEqual(len(named), 2, f"warnings about other files: {named}")

    def test_single_file_page_plays_from_disk(self):
        page = os.path.join(w.ARGS.web, "vexmoor.html")
        with w.Browser() as b:
            shot = b.start("file://" + page)
            self.assertEqual(w.differing_pixels(shot, img.compose(w.FILES, img.title_draws(0))), 0,
                             "the title from file:// is not the title's picture")
            b.enter_shop()


if __name__ == "__main__":
    w.main()
