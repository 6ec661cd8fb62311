"""The player away from the game during play.

Hidden without a blur: some mobile browsers hide a page (an app switch, the
screen locked) and never take its focus away. Hidden alone, the game stands
still as behind another tab: no frame, the stage clock stopped, the sound
suspended; shown again, it goes on.

A key held across a blur: the player holds an arrow, switches away (a click
on the host page around the game's frame: a blur alone; another tab: a blur
and a hidden page), lets the key go there, and comes back: the game must read
the arrow as released, though it never saw the key come up."""
import time
import unittest
import urllib.parse

import webtest as w
from webtest import AWAY


def audio_states(b):
    return b.js("return window.__vexmoorTest.audioStates()")


class Away(unittest.TestCase):
    def test_hidden_without_losing_focus_stands_still(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_play()
            w.wait_until("the sound running in play", lambda: audio_states(b) == ["running"])
            b.wait_shot("the stage clock running", lambda s: (w.hud_seconds(s) or 99) <= 38, 5)

            b.mark("hidden")
            t0 = b.now()
            b.set_hidden(True)
            time.sleep(0.3)
            before = w.hud_seconds(b.shot())
            time.sleep(3)
            after = w.hud_seconds(b.shot())
            t1 = b.now()
            b.set_hidden(False)

            self.assertTrue(b.js("return document.hasFocus()"), "the page lost the focus")
            self.assertEqual([e for e in b.log() if e["what"] in ("blur", "focus") and e["t"] > t0], [],
                             "the page saw a blur or a focus")
            self.assertEqual(after, before, f"the stage clock ran from {before} to {after} s while hidden")
            presents = [t for t in b.present_times(t0 + 300) if t < t1]
            self.assertLessEqual(len(presents), 1, f"{len(presents)} frames presented while hidden")
            states = [e["state"] for e in b.log("statechange") if t0 < e["t"] < t1]
            self.assertIn("suspended", states, "the sound was not suspended while hidden")

            w.wait_until("the sound running again", lambda: audio_states(b) == ["running"])
            b.wait_shot("the stage clock running again", lambda s: (w.hud_seconds(s) or 99) < after, 5)

    def hold_up_then_go_away(self, b, away, back):
        """ArrowUp held until the rocket is against the top bound, `away()`,
        ArrowUp let go there, `back()`: the rocket must come to rest."""
        b.keydown("ArrowUp")
        b.wait_shot("the rocket against the top while ArrowUp is held", lambda s: w.rocket_at(s, 2, 30, 80), 8)
        away()
        b.keyup("ArrowUp")   # where the focus is now: not the game
        time.sleep(0.5)
        back()
        b.wait_shot("the rocket at rest after coming back", lambda s: w.rocket_at(s, 0, 30, 80), 5)
        time.sleep(0.5)
        self.assertTrue(w.rocket_at(b.shot(), 0, 30, 80), "the rocket moved again after coming back")

    def test_a_key_let_go_while_away_reads_released(self):
        with self.subTest(away="a click on the host page"), w.Server(w.site()) as game, \
                w.Server(w.HERE) as host, w.Browser() as b:
            b.open(host.url + "host.html?game=" + urllib.parse.quote(game.url, safe=""))
            b.frame = b.driver.find_element("id", "game")
            b.driver.switch_to.frame(b.frame)
            b.wait_state("running", 60)
            b.click(*AWAY)   # the keyboard to the game
            b.wait_screen("title")
            b.enter_play()

            def away():
                self.assertEqual(b.click_host("field"), [True, "field"], "the host page did not take the focus")
                w.wait_until("the game's frame blurred", lambda: b.log("blur"))

            self.hold_up_then_go_away(b, away, lambda: b.click(*AWAY))

        with self.subTest(away="another tab"), w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_play()
            game = b.driver.current_window_handle

            def away():
                b.driver.switch_to.new_window("tab")
                b.open("about:blank")

            def back():
                time.sleep(1)
                b.driver.close()
                b.driver.switch_to.window(game)

            self.hold_up_then_go_away(b, away, back)


if __name__ == "__main__":
    w.main()
