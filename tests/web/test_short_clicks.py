"""Clicks and taps of a millisecond or two on START, as a touchpad's
tap-to-click or a phone's tap gives them: the title's START shows the
instruction picture, which stays until the next click, and the shop's START
shows the controls picture. The screen that takes such a click pauses as it
hands over; the next screen, later in the same frame, must not read the
click again.

Press and release go to the page's own DevTools socket together, without
waiting for the browser to report the press handled (as every DevTools call
through chromedriver does, which stretches a click to tens of milliseconds):
the page gets them a millisecond or two apart, between two frames."""
import json
import time
import unittest
import urllib.request

import trio
from trio_websocket import open_websocket_url

import webtest as w
from webtest import POINTS

# Each press and release: when the browser made it, and when the page's
# handlers got it (capture phase, before the game's), to say how short the
# clicks were.
WATCH_PRESSES = """
window.__presses = [];
for (const type of ['pointerdown', 'pointerup'])
  addEventListener(type, (e) => __presses.push([e.timeStamp, performance.now()]), true);
"""


def page_socket(b):
    """The DevTools WebSocket of the browser's page."""
    address = b.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
    with urllib.request.urlopen(f"http://{address}/json/list") as answer:
        targets = json.load(answer)
    return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")


async def _send_together(url, commands):
    async with open_websocket_url(url) as socket:
        for number, (method, params) in enumerate(commands, 1):
            await socket.send_message(json.dumps({"id": number, "method": method, "params": params}))
        for _ in commands:
            answer = json.loads(await socket.get_message())
            if "error" in answer:
                raise AssertionError(f"DevTools refused {commands[answer['id'] - 1][0]}: {answer['error']}")


def mouse_click(url, x, y):
    return [("Input.dispatchMouseEvent", dict(type=kind, x=x, y=y, button="left", buttons=held, clickCount=1))
            for kind, held in (("mousePressed", 1), ("mouseReleased", 0))]


def finger_tap(url, x, y):
    return [("Input.dispatchTouchEvent", dict(type="touchStart", touchPoints=[dict(x=x, y=y, id=1)])),
            ("Input.dispatchTouchEvent", dict(type="touchEnd", touchPoints=[]))]


class ShortClicks(unittest.TestCase):
    def quick(self, b, url, events, point, what):
        """A press and release at a back-buffer point, sent together; notes
        how far apart the page got them and whether a frame came between."""
        b.js("__presses.length = 0")
        trio.run(_send_together, url, events(url, *b.to_page(*point)))
        presses = w.wait_until(f"the page to get the press and release of {what}",
                               lambda: (lambda p: p if len(p) >= 2 else None)(b.js("return __presses")))
        (made_down, got_down), (made_up, got_up) = presses[0], presses[-1]
        frames = sum(1 for t in b.js("return window.__vexmoorTest.presentTimes") if got_down < t < got_up)
        print(f"  {what}: released {made_up - made_down:.1f} ms after the press, {frames} frames between")

    def stays(self, b, screen, what):
        b.wait_screen(screen)
        time.sleep(1)
        self.assertTrue(w.is_screen(b.shot(), screen), f"{what}: the {screen} picture went on without a click")

    def course(self, b, events, go_on):
        with w.Server(w.site()) as server:
            b.start(server.url)
            b.js(WATCH_PRESSES)
            url = page_socket(b)
            b.mouse_move(*POINTS["TitleStart"])
            self.quick(b, url, events, POINTS["TitleStart"], "the title's START")
            self.stays(b, "tutorial", "a short click on the title's START")
            go_on(320, 240)
            b.wait_figures(12000, 0)
            self.quick(b, url, events, POINTS["BuyOne"], "BUY 1 SECOND")
            b.wait_figures(11700, 1)
            self.quick(b, url, events, POINTS["ShopStart"], "the shop's START")
            self.stays(b, "controls", "a short click on the shop's START")
            go_on(320, 240)
            b.wait_screen("play")

    def test_mouse_clicks_on_start_show_the_pictures(self):
        with w.Browser() as b:
            self.course(b, mouse_click, b.click)

    def test_finger_taps_on_start_show_the_pictures(self):
        with w.Browser(touch=True) as b:
            self.course(b, finger_tap, b.tap)


if __name__ == "__main__":
    w.main()
