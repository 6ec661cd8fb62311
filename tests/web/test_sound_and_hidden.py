"""Sound and the hidden tab, observed from the page's own Web Audio calls
(observer.js wraps the browser's prototypes; the shipped build is unchanged).

Sound: the game runs before the first gesture while the browser holds sound
back; the title's music, the shop's music with the selection sound once per
click, the play music and the failed screen's music start when the game
plays them, and each scene's music stops when it leaves.

Hidden tab: while another tab is in front no frame passes (no present, the
stage clock stands) and the sound is suspended; both resume afterwards."""
import time
import unittest

import webtest as w
from webtest import POINTS

SIZES = w.sound_by_size()
SELECT = "選択音.mp3"


class Sound(unittest.TestCase):
    def events(self, b, since=None):
        """(what, sound) of each start and stop, after the mark `since`."""
        out, on = [], since is None
        for e in b.log():
            if e["what"] == "mark" and e["name"] == since:
                on = True
            elif on and e["what"] in ("start", "stop"):
                out.append((e["what"], SIZES.get(e["bytes"], e["bytes"])))
        return out

    def mark(self, b, name):
        b.js("window.__vexmoorTest.log.push({t: performance.now(), what: 'mark', name: arguments[0]})", name)

    def wait_events(self, b, since, what, *wanted, timeout=15):
        """Waits until each (start|stop, sound) of `wanted` has happened since the mark."""
        try:
            return w.wait_until(f"{what}: {wanted} since {since}",
                                lambda: all(x in self.events(b, since) for x in wanted) and self.events(b, since), timeout)
        except AssertionError as e:
            decodes = [(e["what"], SIZES.get(e["bytes"], e["bytes"]), round(e["t"])) for e in b.log()
                       if e["what"] in ("decode", "decoded")]
            raise AssertionError(f"{e}; seen: {self.events(b, since)}; decodings: {decodes}; "
                                 f"screen: {w.img.classify(b.shot(), w.FILES)}") from None

    def test_music_and_effects_start_when_the_game_plays_them(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            # No gesture yet: the sound is held back, the game runs anyway.
            self.assertEqual(set(b.js("return window.__vexmoorTest.audioStates()")) - {"suspended"}, set(),
                             "sound running before any gesture")
            p0 = b.presents()
            w.wait_until("frames before the first gesture", lambda: b.presents() > p0 + 30)

            self.mark(b, "gesture")
            b.click(*w.AWAY)
            w.wait_until("the sound running after a click",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"])
            self.wait_events(b, "gesture", "the title's music, from the first gesture", ("start", "title.mp3"))

            self.mark(b, "shop")
            b.enter_shop()
            self.wait_events(b, "shop", "the shop's music instead of the title's",
                             ("stop", "title.mp3"), ("start", "subBGM.mp3"))

            for n, (button, money, seconds) in enumerate([("BuyOne", 11700, 1), ("BuyOne", 11400, 2)]):
                self.mark(b, f"click{n}")
                b.click(*POINTS[button], hold=0)
                b.wait_figures(money, seconds)
                self.wait_events(b, f"click{n}", "the selection sound", ("start", SELECT))
                time.sleep(0.3)
                self.assertEqual(self.events(b, f"click{n}").count(("start", SELECT)), 1,
                                 "one click, one selection sound")

            # A stage long enough for the play music to start in: it is
            # decoded when first played, which took 4 s on two busy cores
            # (0.5 s idle), and a music stopped before it could start stays
            # silent. (Short of the about 19 s in which stage 1 is passed.)
            seconds = 12
            for n in range(3, seconds + 1):
                b.click(*POINTS["BuyOne"], hold=0)
                b.wait_figures(12000 - 300 * n, n)

            self.mark(b, "play")
            b.key("Enter")
            b.leave_controls()
            self.wait_events(b, "play", "the play music", ("stop", "subBGM.mp3"), ("start", "title.mp3"),
                             ("stop", "title.mp3"), ("start", "mainBGM.mp3"), timeout=30)

            b.wait_screen("failed", seconds + 15)
            self.wait_events(b, "play", "the failed screen's music", ("stop", "mainBGM.mp3"),
                             ("start", "gameover.mp3"))
            after_play = self.events(b, "play")
            self.assertLess(after_play.index(("start", "mainBGM.mp3")), after_play.index(("start", "gameover.mp3")))

            played = [s for what, s in self.events(b) if what == "start"]
            for music in ("ending.mp3", "stage clear.mp3"):
                self.assertNotIn(music, played)
            self.assertEqual(played.count("gameover.mp3"), 1)
            self.assertEqual(played.count("subBGM.mp3"), 1)
            self.assertEqual(played.count(SELECT), seconds, "one selection sound for each second bought")

    def test_hidden_tab_stands_still_and_resumes(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_shop()
            b.click(*POINTS["BuyAll"], hold=0)
            b.wait_figures(0, 40)
            b.key("Enter")
            b.leave_controls()
            b.wait_screen("play")
            w.wait_until("the sound running in play",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"])
            before = w.hud_seconds(b.shot())

            with b.in_another_tab():
                time.sleep(5)
            after = w.hud_seconds(b.shot())
            self.assertLessEqual(before - after, 2, f"the stage clock ran from {before} to {after} s "
                                                    "while the tab was hidden for 5 s")

            log = b.log()
            hidden = [e["t"] for e in log if e["what"] == "visibility" and e["state"] == "hidden"]
            shown = [e["t"] for e in log if e["what"] == "visibility" and e["state"] == "visible"]
            self.assertTrue(hidden and shown and shown[-1] > hidden[0], "the page never saw itself hidden")
            t0, t1 = hidden[0], shown[-1]
            presents = [t for t in b.js("return window.__vexmoorTest.presentTimes") if t0 < t < t1]
            self.assertLessEqual(len(presents), 1, f"{len(presents)} frames presented while hidden")
            states = [e["state"] for e in log if e["what"] == "statechange" and t0 < e["t"] < t1]
            self.assertIn("suspended", states, "the sound was not suspended while hidden")

            w.wait_until("the sound running again",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"])
            b.wait_shot("the stage clock running again", lambda s: (w.hud_seconds(s) or 99) < after, 5)


if __name__ == "__main__":
    w.main()
