"""The game's files: a build from a folder with one file missing, one
damaged and hostile ones (tests/fuzz/corpus: a picture declaring 65535x65535,
one with a chunk claiming 1.5 GB, an MP3 claiming a billion frames) warns
once for each on the console, naming it and why, and plays on through a
whole course; the single-file page plays when opened from disk."""
import os
import shutil
import tempfile
import unittest

import webtest as w
from webtest import POINTS, img

MISSING = "選択音.mp3"
DAMAGED = "nomal.png"
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")
# The game's file: (the hostile file in its place, the reason warned).
HOSTILE = {"game_clear.png": ("picture/png_65535x65535.png", "declares 65535x65535 pixels"),
           "combo.png": ("picture/found_idat_length_past_end.png", "a chunk runs past the end"),
           "title.mp3": ("sound/mp3_claims_a_billion_frames.mp3", "claims 1000000000 frames")}


class Files(unittest.TestCase):
    def test_missing_and_damaged_file_warn_once_and_play_on(self):
        scratch = w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-badfiles-")
        files = os.path.join(scratch, "file")
        shutil.rmtree(files, ignore_errors=True)
        shutil.copytree(w.FILES, files)
        os.remove(os.path.join(files, MISSING))
        with open(os.path.join(files, DAMAGED), "r+b") as f:
            f.truncate(700)
        for name, (hostile, _) in HOSTILE.items():
            shutil.copy(os.path.join(CORPUS, hostile), os.path.join(files, name))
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
            for name, (_, reason) in HOSTILE.items():
                self.assertEqual(sum(f"file/{name}" in line and reason in line for line in named), 1,
                                 f"file/{name} is not refused once with '{reason}': {named}")
            self.assertEqual(len(named), 2 + len(HOSTILE), f"warnings about other files: {named}")

    def test_single_file_page_plays_from_disk(self):
        page = os.path.join(w.ARGS.web, "vexmoor.html")
        with w.Browser() as b:
            shot = b.start("file://" + page)
            self.assertEqual(w.differing_pixels(shot, img.compose(w.FILES, img.title_draws(0))), 0,
                             "the title from file:// is not the title's picture")
            b.enter_shop()


if __name__ == "__main__":
    w.main()
