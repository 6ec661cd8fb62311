"""Where a music starts. The title's music, played by the game's first frame
while the browser still holds sound back, starts at the first gesture where it
would be by then, not from its beginning; every music played after that starts
from its beginning: the shop's, the title's again on the controls screen and
the play music (which may start a moment late)."""
import time
import unittest

import webtest as w

SIZES = w.sound_by_size()


class MusicStart(unittest.TestCase):
    def starts(self, b, since):
        """(sound, offset in seconds, page time) of each start after the mark `since`."""
        out, on = [], False
        for e in b.log():
            if e["what"] == "mark" and e["name"] == since:
                on = True
            elif on and e["what"] == "start":
                out.append((SIZES.get(e["bytes"], e["bytes"]), e["offset"], e["t"]))
        return out

    def wait_start(self, b, since, sound):
        return w.wait_until(f"{sound} started since {since}",
                            lambda: next((s for s in self.starts(b, since) if s[0] == sound), None), 15)

    def test_held_back_music_starts_where_it_would_be_and_later_music_from_its_beginning(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            # "vexmoor: running" opens the first frame, which plays the title's music.
            first_frame = next(e["t"] for e in b.log("console") if e["text"] == "vexmoor: running")
            time.sleep(3)
            self.assertEqual(self.starts_all(b), [], "a sound started before any gesture")

            b.mark("gesture")
            b.click(*w.AWAY)
            _, offset, at = self.wait_start(b, "gesture", "title.mp3")
            would_be = (at - first_frame) / 1000
            self.assertTrue(would_be - 0.3 <= offset <= would_be + 0.1,
                            f"the title's music started {offset:.2f} s in, {would_be:.2f} s after the first frame")

            def buy_and_enter():
                b.click(*w.POINTS["BuyAll"], hold=0)
                b.wait_figures(0, 40)
                b.key("Enter")

            for mark, go, sound in [("shop", b.enter_shop, "subBGM.mp3"), ("controls", buy_and_enter, "title.mp3"),
                                    ("play", b.leave_controls, "mainBGM.mp3")]:
                b.mark(mark)
                go()
                _, offset, _ = self.wait_start(b, mark, sound)
                self.assertLess(offset, 0.05, f"{sound} started {offset:.2f} s in, not from its beginning")

    def starts_all(self, b):
        return [e for e in b.log() if e["what"] == "start"]


if __name__ == "__main__":
    w.main()
