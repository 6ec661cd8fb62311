"""The game inside an iframe of another site's page, as game-hosting sites
show it: after the player clicked on the host page, a click on the picture
takes the keyboard back, so Enter reaches the game; a button pressed on the
picture and released outside the frame does not stay held."""
import time
import unittest
import urllib.parse

import webtest as w
from webtest import POINTS, AWAY


class Embedded(unittest.TestCase):
    def host_click(self, b, element_id):
        """A click on an element of the host page."""
        b.driver.switch_to.default_content()
        x, y = b.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return [r.left + r.width / 2, r.top + r.height / 2]", element_id)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            b.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1,
                  buttons=1 if kind == "mousePressed" else 0)
        focus = b.js("return [document.hasFocus(), document.activeElement.id]")
        b.driver.switch_to.frame(b.frame)
        return focus

    def test_focus_comes_back_and_no_button_sticks(self):
        with w.Server(w.site()) as game, w.Server(w.HERE) as host, w.Browser() as b:
            b.open(host.url + "host.html?game=" + urllib.parse.quote(game.url, safe=""))
            b.frame = b.driver.find_element("id", "game")
            b.driver.switch_to.frame(b.frame)
            b.wait_state("running", 60)
            b.mouse_move(*AWAY)
            b.wait_screen("title")

            # The player clicks on the host page, then comes back: a click on
            # the picture (on no button) and Enter.
            self.assertEqual(self.host_click(b, "field"), [True, "field"], "the host page did not take the focus")
            b.key("Enter")
            time.sleep(0.5)
            b.wait_screen("title")
            b.click(*AWAY)
            b.key("Enter")
            b.wait_figures(12000, 0)

            # BUY 1 SECOND held (it buys on every frame), the pointer dragged
            # out of the frame onto the host page and released there.
            x, y = POINTS["BuyOne"]
            b.mouse_move(x, y)
            b.mouse_down(x, y)
            b.wait_shot("seconds bought while BUY is held", lambda s: (w.read_figures(s)[0] is not None and
                                                                       w.read_figures(s)[0] < 12000))
            b.driver.switch_to.default_content()
            for kind in ("mouseMoved", "mouseReleased"):
                b.cdp("Input.dispatchMouseEvent", type=kind, x=100, y=100, button="left", clickCount=1,
                      buttons=1 if kind == "mouseMoved" else 0)
            b.driver.switch_to.frame(b.frame)
            time.sleep(0.5)
            bought = w.read_figures(b.shot())
            if bought[0] == 0:
                # All bought before the release (a busy machine): one second
                # sold, so that a button still held would buy it again.
                b.key("ArrowDown")
                bought = (300, bought[1] - 1)
                b.wait_figures(*bought)
            # Back over the button without a press: nothing more is bought.
            b.mouse_move(x, y)
            time.sleep(1)
            self.assertEqual(w.read_figures(b.shot()), bought, "the button stayed held after its release outside")


if __name__ == "__main__":
    w.main()
