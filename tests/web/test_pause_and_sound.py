"""Pause and sound off in the browser. The page's sound button and the M key
turn one switch (the game's soundMuted): what reaches the loudspeaker (an
analyser the observer puts beside the destination) falls silent and comes
back, the music running on meanwhile (never stopped or started again), and
effects played while it is off are not heard either. P
stands play still: the picture is the same over a second and more, the
stage clock and the sound stop, leaving the tab and coming back leaves it
paused, and P goes on."""
import time
import unittest

import webtest as w
from webtest import AWAY

SIZES = w.sound_by_size()

BUTTON = """const e = document.getElementById('sound'), r = e.getBoundingClientRect();
return {tag: e.tagName, label: e.getAttribute('aria-label'), pressed: e.getAttribute('aria-pressed'),
        title: e.title, x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width}"""


def pause_sign(shot):
    """The yellow "PAUSED" over the stage."""
    return sum(1 for r, g, b in shot.crop((290, 212, 350, 236)).getdata() if r > 200 and g > 200 and b < 60) >= 20


class PauseAndSound(unittest.TestCase):
    def loudness(self, b, seconds=0.6):
        """The loudest sample heard over `seconds` (read every 50 ms)."""
        end, loudest = time.monotonic() + seconds, 0.0
        while time.monotonic() < end:
            loudest = max(loudest, b.js("return window.__vexmoorTest.loudness()"))
            time.sleep(0.05)
        return loudest

    def wait_heard(self, b, what):
        w.wait_until(what, lambda: b.js("return window.__vexmoorTest.loudness()") > 0.01, 10)

    def plays(self, b, since):
        """(start|stop, sound) since the mark."""
        out, on = [], False
        for e in b.log():
            if e["what"] == "mark" and e["name"] == since:
                on = True
            elif on and e["what"] in ("start", "stop"):
                out.append((e["what"], SIZES.get(e["bytes"], e["bytes"])))
        return out

    def press_button(self, b):
        r = b.js(BUTTON)
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            b.cdp("Input.dispatchMouseEvent", type=kind, x=r["x"], y=r["y"], button="left", buttons=buttons,
                  clickCount=1)

    def test_the_sound_button_and_m_turn_one_switch(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            r = b.js(BUTTON)
            self.assertEqual((r["tag"], r["pressed"]), ("BUTTON", "false"), f"the sound button: {r}")
            self.assertTrue(r["label"] and r["w"] > 0, f"the sound button has no name or is not shown: {r}")
            b.click(*AWAY)   # the gesture that lets the sound start
            self.wait_heard(b, "the title music heard")
            b.mark("muting")

            # (how it is turned, aria-pressed after, heard after)
            for how, pressed in [("button", "true"), ("M", "false"), ("M", "true"), ("button", "false")]:
                if how == "button":
                    self.press_button(b)
                else:
                    b.key("KeyM")
                w.wait_until(f"aria-pressed {pressed} after {how}",
                             lambda: b.js(BUTTON)["pressed"] == pressed, 5)
                if pressed == "true":
                    time.sleep(0.1)
                    self.assertEqual(self.loudness(b), 0, f"sound heard after {how} turned it off")
                else:
                    self.wait_heard(b, f"the sound back after {how} turned it on")
            # The title music ran on unheard: never stopped or started again;
            # the button is not a click on the title (still shown).
            self.assertEqual(self.plays(b, "muting"), [], "the music was stopped or started again by muting")
            self.assertTrue(w.is_screen(b.shot(), "title"), "the sound button acted on the game's screen")
            self.assertEqual(b.js("return document.activeElement.id"), "screen",
                             "the keyboard did not go back to the game after the button")

    def test_effects_are_muted_too(self):
        """Sound off silences the effects as well as the music: the shop's
        selection sound, played while muted, is never heard."""
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.click(*AWAY)   # the gesture that lets the sound start
            b.enter_shop()
            self.wait_heard(b, "the shop music heard")
            b.key("KeyM")
            w.wait_until("aria-pressed true after M", lambda: b.js(BUTTON)["pressed"] == "true", 5)
            time.sleep(0.1)
            b.mark("muted")
            # The page itself listens every 20 ms (the effect is short: a
            # test's reads from outside could fall between its samples).
            b.js("window.__loudest = 0;"
                 "setInterval(() => { __loudest = Math.max(__loudest, __vexmoorTest.loudness()); }, 20)")
            for n in (1, 2, 3):
                b.key_held("ArrowUp", 0.05)
                b.wait_figures(12000 - 300 * n, n)
            time.sleep(0.5)
            self.assertIn(("start", "選択音.mp3"), self.plays(b, "muted"), "no selection sound was played")
            self.assertEqual(b.js("return __loudest"), 0, "the selection sound was heard while muted")

    def test_p_stands_play_still(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_play()
            w.wait_until("the sound running in play",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"])
            b.wait_shot("the stage clock running", lambda s: (w.hud_seconds(s) or 99) < 39, 5)

            b.key("KeyP")
            first = b.wait_shot("the pause sign after P", pause_sign, 5)
            w.wait_until("the sound held while paused",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["suspended"], 5)
            time.sleep(1.2)
            self.assertEqual(w.differing_pixels(first, b.shot()), 0, "the picture moved while paused")
            paused_at = w.hud_seconds(first)

            # Leaving the tab while paused: still paused after, the sound
            # not running again even for a moment.
            since = b.now()
            with b.in_another_tab():
                time.sleep(1.5)
            time.sleep(1)
            self.assertEqual(w.differing_pixels(first, b.shot()), 0, "play went on after the tab came back")
            self.assertEqual(b.js("return window.__vexmoorTest.audioStates()"), ["suspended"],
                             "the sound came back while paused")
            self.assertEqual([e["state"] for e in b.log("statechange") if e["t"] > since and e["state"] == "running"],
                             [], "the sound ran again while paused")

            b.key("KeyP")
            shot = b.wait_shot("play going on after P", lambda s: not pause_sign(s), 5)
            # (about 5 s paused; the capture may come a second or so late)
            self.assertIn(w.hud_seconds(shot), range(paused_at - 2, paused_at + 1), "the stage clock ran while paused")
            w.wait_until("the sound running again",
                         lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"], 5)
            b.wait_shot("the stage clock running again", lambda s: (w.hud_seconds(s) or 99) < paused_at, 5)


if __name__ == "__main__":
    w.main()
