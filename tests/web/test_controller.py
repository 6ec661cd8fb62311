"""Game controllers in the browser, with a scripted navigator.getGamepads
(webtest.PADS_SCRIPT: no DevTools command makes a gamepad): a pad of the
standard layout plays the whole way with no other input (A through the title
and the tutorial, the shop by D-pad, Start into the stage, steering by D-pad
and stick, Start pausing and going on, Back quitting from the failure
screen); a pad without the standard mapping steers with its first stick and
confirms with its first button; presses of a person's length and a
one-second hold, by pad and by key, and A held into the shop; pads plugged
in late, two at once (each working while the other is there), one
unplugged while it holds a button; the stick just past its round dead zone
on a diagonal; the sound button saying that the sound waits for a key,
click or touch while only a controller has been used; a frame whose permissions policy forbids
gamepads and a browser without the API play on with the keyboard; on a touch
screen the on-screen pad is put away while a controller plays."""
import os
import time
import unittest
import urllib.parse

import webtest as w
from webtest import AWAY, POINTS, PAD_A, PAD_BACK, PAD_START, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT


def red_pixels(shot, box=w.HINT_BOX):
    """The shop's red reminder ("buy time first")."""
    return sum(1 for r, g, b in shot.crop(box).getdata() if r > 180 and g < 70 and b < 70)


def pause_sign(shot):
    """The yellow "PAUSED" over the stage."""
    return sum(1 for r, g, b in shot.crop((290, 212, 350, 236)).getdata() if r > 200 and g > 200 and b < 60) >= 20


def seconds_bought(b):
    return w.read_figures(b.shot())[1] or 0


class Controller(unittest.TestCase):
    def hold_to_buy(self, b, at_least, button=None, stick=None, index=0):
        """A direction held in the shop buys (or sells) as the mouse held on
        its button does, until `at_least` seconds are bought; then let go.
        Returns the figures once they stand still."""
        if button is not None:
            b.pad_button(button, True, index)
        else:
            b.pad_stick(*stick, index)
        try:
            b.wait_shot(f"{at_least} s bought while held", lambda s: (w.read_figures(s)[1] or 0) >= at_least, 10)
        finally:
            if button is not None:
                b.pad_button(button, False, index)
            else:
                b.pad_stick(0, 0, index)
        return self.settled_figures(b)

    def settled_figures(self, b):
        time.sleep(0.5)
        figures = w.read_figures(b.shot())
        time.sleep(0.5)
        self.assertEqual(w.read_figures(b.shot()), figures, "the shop went on trading after the pad let go")
        self.assertEqual(figures[0] + 300 * figures[1], 12000, f"the shop's figures {figures}")
        return figures

    def test_a_whole_run_with_a_standard_pad(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.pads_on_new_documents()
            b.start(server.url)
            b.pad_connect(0)
            # The shortest presses the page can see (one read of the pads).
            b.pad_press(PAD_A)
            b.wait_screen("tutorial")
            b.pad_press(PAD_A)
            b.wait_figures(12000, 0)

            # A with no time bought: nothing, and the red reminder says why
            # (the pointer is away from START).
            b.pad_press(PAD_A)
            b.wait_shot("the reminder after A with no time", lambda s: red_pixels(s) >= 40, 5)
            b.wait_figures(12000, 0)

            # Each direction presses the button on its side: up buys one,
            # down sells one, left the money box (all), right the clock box.
            for button, money, seconds in [(PAD_UP, 11700, 1), (PAD_UP, 11400, 2), (PAD_DOWN, 11700, 1),
                                           (PAD_LEFT, 0, 40), (PAD_RIGHT, 12000, 0)]:
                b.pad_press(button)
                b.wait_figures(money, seconds)
                time.sleep(0.3)
                b.wait_figures(money, seconds, 1)   # one press, one trade
            # Up held buys on (enough for what follows); Down taps sell back
            # what a slow capture let it buy past 16 s (stage 1 reaches its
            # goal in about 19 s: this run is to fail on time).
            money, seconds = self.hold_to_buy(b, 10, button=PAD_UP)
            while seconds > 16:
                b.pad_press(PAD_DOWN)
                money, seconds = money + 300, seconds - 1
                b.wait_figures(money, seconds)

            # Start starts the stage; A goes past the controls picture.
            b.pad_press(PAD_START)
            b.wait_screen("controls")
            b.pad_press(PAD_A)
            shot = b.wait_screen("play", 15)
            self.assertTrue(w.rocket_at(shot, 0, 30, 100), "the rocket does not start at (30, 100)")

            # Start pauses: the picture stands still with the sign, the clock
            # with it; Start again goes on.
            b.pad_press(PAD_START)
            first = b.wait_shot("the pause sign after Start", pause_sign, 5)
            time.sleep(1.5)
            self.assertEqual(w.differing_pixels(first, b.shot()), 0, "the picture moved while paused")
            paused_at = w.hud_seconds(first)
            b.pad_press(PAD_START)
            b.wait_shot("play going on after Start", lambda s: not pause_sign(s) and w.is_screen(s, "play"), 5)
            b.wait_shot("the stage clock running again", lambda s: (w.hud_seconds(s) or 99) < paused_at, 5)
            # No single controller press quits from play.
            b.pad_press(PAD_BACK)
            time.sleep(0.5)
            self.assertEqual(b.state(), "running", "Back quit from play")
            self.assertTrue(w.is_screen(b.shot(), "play"), "Back left play")

            # Steering: the D-pad, then the stick past its dead zone; a
            # stick inside the dead zone leaves the rocket at rest.
            for what, hold, release, (rx, ry), cell in [
                    ("D-pad right", lambda: b.pad_button(PAD_RIGHT, True), lambda: b.pad_button(PAD_RIGHT, False),
                     (640, 100), 0),
                    ("D-pad down", lambda: b.pad_button(PAD_DOWN, True), lambda: b.pad_button(PAD_DOWN, False),
                     (640, 420), 6),
                    ("the stick up and left", lambda: b.pad_stick(-0.7, -0.7), lambda: b.pad_stick(0, 0), (20, 80), 3)]:
                hold()
                try:
                    b.wait_shot(f"the rocket at ({rx}, {ry}) with {what}", lambda s: w.rocket_at(s, cell, rx, ry), 8)
                finally:
                    release()
                b.wait_shot(f"the rocket at rest at ({rx}, {ry})", lambda s: w.rocket_at(s, 0, rx, ry), 3)
            b.pad_stick(0.2, 0.1)   # within a quarter of the range
            time.sleep(0.6)
            self.assertTrue(w.rocket_at(b.shot(), 0, 20, 80), "a stick inside its dead zone moved the rocket")
            # Just past the dead zone on a diagonal (0.27 of the range, each
            # axis within a quarter): the zone is round, not square.
            b.pad_stick(0.19, 0.19)
            try:
                b.wait_shot("the rocket at (640, 420) by the stick just past its dead zone, down and right",
                            lambda s: any(w.rocket_at(s, cell, 640, 420) for cell in range(8)), 12)
            finally:
                b.pad_stick(0, 0)

            # The stage runs out of time; Back quits from the failure screen,
            # as QUIT does (the page then offers to play again).
            b.wait_screen("failed", seconds + 15)
            time.sleep(0.3)
            b.pad_button(PAD_BACK, True)   # (the game ends: no more reads let it go)
            b.wait_state("ended", 10)

    def test_presses_of_a_persons_length_trade_once(self):
        """A press of 0.05, 0.12 or 0.2 s, of the D-pad or of a key, is one
        trade; held for a second, one at once and then on after a moment's
        wait, about every tenth of a second (6 to 8 on a busy machine). A
        held from the tutorial into the shop belongs to the tutorial: Up
        buys one while it is held, and the stage waits for a new press."""
        with w.Server(w.site()) as server, w.Browser() as b:
            b.pads_on_new_documents()
            b.start(server.url)
            b.pad_connect(0)
            b.pad_press(PAD_A)
            b.wait_screen("tutorial")
            b.pad_button(PAD_A, True)
            b.wait_figures(12000, 0)
            b.pad_hold(PAD_UP, 0.12)
            b.wait_figures(11700, 1)
            for what in ("A held on", "A let go"):
                time.sleep(0.6)
                self.assertTrue(w.is_screen(b.shot(), "shop"), f"the stage started with {what} from the tutorial")
                b.pad_button(PAD_A, False)
            b.pad_press(PAD_DOWN)
            b.wait_figures(12000, 0)

            for device, up, right in [
                    ("D-pad", lambda s: b.pad_hold(PAD_UP, s), lambda: b.pad_hold(PAD_RIGHT, 0.12)),
                    ("keyboard", lambda s: b.key_held("ArrowUp", s), lambda: b.key_held("ArrowRight", 0.12))]:
                with self.subTest(device):
                    for n, length in enumerate((0.05, 0.12, 0.2), 1):
                        up(length)
                        b.wait_figures(12000 - 300 * n, n)
                        time.sleep(0.3)
                        b.wait_figures(12000 - 300 * n, n, 1)   # one press, one trade
                    right()   # the clock box: all sold
                    b.wait_figures(12000, 0)
                    up(1.0)
                    money, seconds = self.settled_figures(b)
                    self.assertTrue(6 <= seconds <= 8, f"Up held for 1 s on the {device} bought {seconds} s")
                    right()
                    b.wait_figures(12000, 0)

    def test_sound_waiting_for_a_gesture_says_so_on_its_button(self):
        """A visit by controller alone, in a browser that lets sound start
        only after a key press, click or touch: the sound button says that
        the sound waits (its own state and name) while the shop's music is
        played unheard; the first key press starts that music where it
        would be by now, and the button is the mute switch again."""
        sound = ("const e = document.getElementById('sound');"
                 "return [e.hasAttribute('data-waiting'), e.getAttribute('aria-label'), e.title,"
                 "        e.getAttribute('aria-pressed'), e.getClientRects().length > 0]")
        with w.Server(w.site()) as server, w.Browser() as b:
            b.pads_on_new_documents()
            b.sound_held_on_new_documents()
            b.start(server.url)
            b.pad_connect(0)
            b.pad_press(PAD_A)
            b.wait_screen("tutorial")
            b.pad_press(PAD_A)
            b.wait_figures(12000, 0)
            opened = b.now()
            time.sleep(1.5)
            waiting, label, title, pressed, shown = b.js(sound)
            self.assertTrue(shown and waiting, f"the sound button does not show the sound waiting: {label!r}, {title!r}")
            self.assertEqual(label, "Tap for sound")
            self.assertIn("key, click or touch", title)
            self.assertFalse(w.started(b, "subBGM.mp3"), "the shop music started with no gesture")
            self.assertFalse(b.js("return navigator.userActivation.hasBeenActive"), "the page had a gesture already")

            b.key_held("ArrowUp", 0.05)
            b.wait_shot("a second bought by the key", lambda s: (w.read_figures(s)[1] or 0) >= 1, 10)
            starts = w.wait_until("the shop music started by the key press", lambda: [
                e for e in b.log() if e["what"] == "start" and w.sound_by_size().get(e["bytes"]) == "subBGM.mp3"], 10)
            late = (starts[0]["t"] - opened) / 1000
            self.assertGreater(starts[0]["offset"], late - 1.0,
                               f"the shop music started {starts[0]['offset']:.2f} s in, {late:.2f} s after it was played")
            w.wait_until("the sound button the mute switch again",
                         lambda: b.js(sound)[:2] == [False, "Mute"], 5)
            self.assertEqual(b.js(sound)[3], "false")

    def test_a_pad_without_the_standard_mapping(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.pads_on_new_documents()
            b.start(server.url)
            b.pad_connect(0, mapping="", buttons=16, axes=2)
            b.pad_press(0)
            b.wait_screen("tutorial")
            b.pad_press(0)
            b.wait_figures(12000, 0)
            # Its stick works the shop as the D-pad does.
            for stick, money, seconds in [((-0.9, 0), 0, 40), ((0.9, 0), 12000, 0)]:
                b.pad_stick(*stick)
                b.wait_polls(2)
                b.pad_stick(0, 0)
                b.wait_figures(money, seconds)
            self.hold_to_buy(b, 8, stick=(0, -0.9))
            # The first button starts the stage and passes the controls.
            b.pad_press(0)
            b.wait_screen("controls")
            b.pad_press(0)
            shot = b.wait_screen("play", 15)
            self.assertTrue(w.rocket_at(shot, 0, 30, 100))
            # Its button 15 is no D-pad: nothing is known of it.
            b.pad_button(15, True)
            time.sleep(0.6)
            b.pad_button(15, False)
            self.assertTrue(w.rocket_at(b.shot(), 0, 30, 100), "a button of an unknown layout steered")
            b.pad_stick(0.9, 0)
            try:
                b.wait_shot("the rocket at (640, 100) by the stick", lambda s: w.rocket_at(s, 0, 640, 100), 8)
            finally:
                b.pad_stick(0, 0)

    def test_pads_plugged_in_late_combined_and_unplugged(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.pads_on_new_documents()
            b.start(server.url)
            b.enter_shop()          # by the keyboard: no pad yet
            b.pad_connect(0)        # plugged in while the game runs
            b.pad_button(PAD_UP, True)
            b.wait_shot("seconds bought by a pad plugged in late", lambda s: (w.read_figures(s)[1] or 0) >= 3, 10)
            # Unplugged while it holds Up: it lets go.
            b.pad_disconnect(0)
            self.settled_figures(b)

            # Two pads, from nothing bought (on a busy machine the first one
            # may have bought on for seconds before the test saw it): Up held
            # on both; one lets go and the other still buys; then that one
            # lets go too.
            b.pad_connect(0)
            b.pad_connect(1)
            b.pad_press(PAD_RIGHT)
            b.wait_figures(12000, 0)
            b.pad_button(PAD_UP, True, 0)
            b.pad_button(PAD_UP, True, 1)
            b.wait_polls(2)
            b.pad_button(PAD_UP, False, 0)
            start = seconds_bought(b)
            b.wait_shot("buying on while the second pad holds Up",
                        lambda s: (w.read_figures(s)[1] or 0) >= start + 3, 10)
            b.pad_button(PAD_UP, False, 1)
            money, seconds = self.settled_figures(b)
            # The first pad alone, the second still there: each counts (a
            # sale where all the money went).
            if money >= 300:
                b.pad_hold(PAD_UP, 0.12, 0)
                b.wait_figures(money - 300, seconds + 1)
            else:
                b.pad_hold(PAD_DOWN, 0.12, 0)
                b.wait_figures(money + 300, seconds - 1)

            # Into play by Enter, steered by the second pad.
            b.key("Enter")
            b.leave_controls()
            b.wait_screen("play", 15)
            b.pad_button(PAD_RIGHT, True, 1)
            try:
                b.wait_shot("the rocket at (640, 100) by the second pad", lambda s: w.rocket_at(s, 0, 640, 100), 8)
            finally:
                b.pad_button(PAD_RIGHT, False, 1)
            b.pad_button(PAD_DOWN, True, 0)
            try:
                b.wait_shot("the rocket at (640, 420) by the first pad", lambda s: w.rocket_at(s, 6, 640, 420), 8)
            finally:
                b.pad_button(PAD_DOWN, False, 0)

    def test_the_keyboard_plays_where_gamepads_are_forbidden_or_missing(self):
        folder = os.path.join(w.ARGS.scratch or "/tmp/vexmoor-web-controller", "host")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "no-gamepads.html"), "w", encoding="utf-8") as f:
            f.write("<!doctype html><iframe id=\"game\" allow=\"gamepad 'none'\" style=\"width:700px;height:560px\">"
                    "</iframe><script>document.getElementById('game').src = "
                    "new URLSearchParams(location.search).get('game');</script>")
        with w.Server(w.site()) as game, w.Server(folder) as host:
            for case in ("frame forbidding gamepads", "browser without the API"):
                with self.subTest(case), w.Browser() as b:
                    if case == "browser without the API":
                        b.pads_on_new_documents("none")
                        b.open(game.url)
                    else:
                        b.open(host.url + "no-gamepads.html?game=" + urllib.parse.quote(game.url, safe=""))
                        b.frame = b.driver.find_element("id", "game")
                        b.driver.switch_to.frame(b.frame)
                        self.assertEqual(b.js("try { navigator.getGamepads(); return 'allowed' }"
                                              " catch (e) { return e.name }"), "SecurityError")
                    b.wait_state("running", 60)
                    b.mouse_move(*AWAY)
                    b.wait_screen("title")
                    b.click(*AWAY)   # the keyboard's focus into the frame
                    b.enter_shop()
                    b.key("ArrowLeft")
                    b.wait_figures(0, 40)
                    errors = [e["text"] for e in b.log("console") if e["level"] in ("error", "uncaught")]
                    self.assertEqual(errors, [])
                    self.assertEqual(b.state(), "running")

    def test_the_touch_pad_steps_aside_for_a_controller(self):
        visible = ("const p = document.getElementById('pad');"
                   "return !!p && p.getClientRects().length > 0 && getComputedStyle(p).visibility === 'visible'")
        picture = "const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width]"
        with w.Server(w.site()) as server, w.Browser(touch=True) as b:
            b.pads_on_new_documents()
            b.start(server.url)
            self.assertTrue(b.js(visible), "no touch pad on a touch screen")
            where = b.js(picture)
            b.pad_connect(0)
            b.pad_press(PAD_A)
            b.wait_screen("tutorial")
            w.wait_until("the touch pad put away while a controller plays", lambda: not b.js(visible), 5)
            self.assertEqual(b.js(picture), where, "the picture moved when the pad was put away")
            b.tap(320, 240, hold=0)
            b.wait_figures(12000, 0)
            w.wait_until("the touch pad back after a touch", lambda: b.js(visible), 5)
            self.assertEqual(b.js(picture), where)


if __name__ == "__main__":
    w.main()
