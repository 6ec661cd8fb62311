"""Harness of the browser tests: a static server, headless Chromium driven
through chromedriver, the observer script, canvas capture, input through the
DevTools protocol, and waits that poll for a state.

Every test module is run as
    python3 test_x.py --web <web-build-dir> [--vexmoor <desktop-binary>] [--scratch <dir>]
where <web-build-dir> holds site/ and vexmoor.html as tools/web_build.sh
writes them.
"""
import argparse
import base64
import contextlib
import functools
import hashlib
import http.server
import io
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

import trio
import trio_websocket
from PIL import Image, ImageChops
from selenium import webdriver
from selenium.common.exceptions import SessionNotCreatedException
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FILES = os.path.join(ROOT, "file")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import img  # noqa: E402  (the e2e tests' picture reader)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]
# Generous: the machines that run the tests are small and shared.
SLOW = float(os.environ.get("VEXMOOR_WEB_TIMEOUT_SCALE", "1"))

ARGS = None   # set by main()


def _button_points():
    """The points inside each button that the game tests use (button_points.h)."""
    text = open(os.path.join(ROOT, "tests", "game", "button_points.h")).read()
    values = dict((k, int(v)) for k, v in re.findall(r"k(\w+?)\s*=\s*(-?\d+)", text))
    return {name[:-1]: (values[name], values[name[:-1] + "Y"]) for name in values if name.endswith("X")}


# BuyOne, SellOne, BuyAll, SellAll, ShopStart, TitleStart -> (x, y)
POINTS = _button_points()
AWAY = (320, 470)           # on no button of any screen
SHOP_START_HINT = (530, 430)
HINT_BOX = (390, 350, 640, 395)

SOUNDS = ["title.mp3", "subBGM.mp3", "ending.mp3", "mainBGM.mp3", "stage clear.mp3", "gameover.mp3",
          "コイン.mp3", "岩.mp3", "選択音.mp3"]


def sound_by_size():
    """Byte size of each shipped MP3 -> its name (the sizes all differ)."""
    return {os.path.getsize(os.path.join(FILES, n)): n for n in SOUNDS}


# --- waiting ------------------------------------------------------------------

# VEXMOOR_WEB_PROFILE=1: every wait and browser start, with its seconds, on stderr.
PROFILE = bool(os.environ.get("VEXMOOR_WEB_PROFILE"))


def profiled(what, since):
    if PROFILE:
        print(f"  [{time.monotonic() - since:6.2f} s] {what}", file=sys.stderr, flush=True)


def wait_until(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something true; returns that value.
    Fails the test with `what` and the last value seen after timeout seconds."""
    began = time.monotonic()
    deadline = began + timeout * SLOW
    last = None
    while True:
        last = probe()
        if last:
            profiled(f"wait: {what}", began)
            return last
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout * SLOW:.0f} s waiting for {what} (last: {last!r})")
        time.sleep(interval)


# --- the static server -----------------------------------------------------------

class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream"}
    extra_headers = {}

    def end_headers(self):
        for k, v in self.extra_headers.items():
            self.send_header(k, v)
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    """python3's http.server on a free local port, serving one folder;
    headers: sent with every answer; answer(handler): a host's own way with
    some requests (True when it answered the request itself). Every path
    asked for is in .asked, in order."""

    def __init__(self, folder, headers=None, answer=None):
        asked = self.asked = []

        def do_GET(handler):
            asked.append(urllib.parse.unquote(handler.path.split("?")[0]))
            if answer and answer(handler):
                return
            _QuietHandler.do_GET(handler)
        handler = type("Handler", (_QuietHandler,), {"extra_headers": headers or {}, "do_GET": do_GET})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


# --- the browser -------------------------------------------------------------------

OBSERVER = open(os.path.join(HERE, "observer.js"), encoding="utf-8").read()

KEYS = {  # KeyboardEvent code -> (key, windows virtual key code)
    "Enter": ("Enter", 13), "Space": (" ", 32), "Escape": ("Escape", 27),
    "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40),
    "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39),
    "KeyP": ("p", 80), "KeyM": ("m", 77),
}


# A display of a given rate for requestAnimationFrame: callbacks run at the
# display's ticks (t0 + k / rate), each with its tick's time; ticks that the
# page was too busy for are skipped, as a display skips them.
# window.__displayLate: [tick time, how late its timer ran (ms)] for each
# tick, which tells a busy machine from a slow page.
DISPLAY_SCRIPT = """(() => {
  const period = 1000 / %r, t0 = performance.now();
  let queue = [], timer = 0, ids = 0, armedFor = 0;
  const late = window.__displayLate = [];
  const tick = () => {
    timer = 0;
    late.push([armedFor, performance.now() - armedFor]);
    const time = t0 + Math.floor((performance.now() - t0) / period) * period;
    const due = queue;
    queue = [];
    for (const [, callback] of due) {
      try { callback(time); } catch (e) { setTimeout(() => { throw e; }); }
    }
  };
  const arm = () => {
    if (timer) return;
    const now = performance.now();
    armedFor = t0 + (Math.floor((now - t0) / period) + 1) * period;
    timer = setTimeout(tick, armedFor - now);
  };
  window.requestAnimationFrame = (callback) => { queue.push([++ids, callback]); arm(); return ids; };
  window.cancelAnimationFrame = (id) => { queue = queue.filter(([i]) => i !== id); };
})();"""


# Game controllers for the page: no DevTools command makes one, so
# navigator.getGamepads is replaced, before the page's own scripts, by one
# that reports the pads window.__pads holds (four slots, null where none is
# plugged in), as the browser's own does. The test presses their buttons and
# moves their sticks; polls counts the page's calls (once a frame). `mode`:
# "pads" (the scripted pads), "throws" (a SecurityError, as in a frame whose
# permissions policy forbids gamepads), "none" (a browser without the API).
PADS_SCRIPT = """(() => {
  const mode = %r;
  const slots = [null, null, null, null];
  const P = window.__pads = {
    polls: 0,
    connect(index, mapping, buttons, axes) {
      slots[index] = {id: 'scripted pad ' + index, index, mapping, connected: true, timestamp: performance.now(),
                      buttons: Array.from({length: buttons}, () => ({pressed: false, touched: false, value: 0})),
                      axes: new Array(axes).fill(0)};
    },
    disconnect(index) { if (slots[index]) slots[index].connected = false; slots[index] = null; },
    button(index, n, down) {
      const b = slots[index].buttons[n];
      b.pressed = b.touched = !!down;
      b.value = down ? 1 : 0;
      slots[index].timestamp = performance.now();
    },
    stick(index, x, y) { slots[index].axes[0] = x; slots[index].axes[1] = y; slots[index].timestamp = performance.now(); },
    // A button pressed for exactly the next `polls` reads, then let go.
    taps: [],
    tap(index, n, polls) { P.button(index, n, true); P.taps.push({index, n, polls, seen: 0}); },
    // A button held for `ms` milliseconds of the page's clock, as a person holds it.
    held: 0,
    hold(index, n, ms) {
      P.button(index, n, true);
      P.held += 1;
      setTimeout(() => { if (slots[index]) P.button(index, n, false); P.held -= 1; }, ms);
    },
  };
  const get = mode === 'none' ? undefined : () => {
    P.polls += 1;
    P.taps = P.taps.filter((t) => {
      if (t.seen < t.polls) { t.seen += 1; return true; }
      if (slots[t.index]) P.button(t.index, t.n, false);
      return false;
    });
    if (mode === 'throws') throw new DOMException('Use of the Gamepad API is disallowed by permissions policy.', 'SecurityError');
    return slots.slice();
  };
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: get});
})();"""

# A browser that holds sound back until the page has had a key press, click
# or touch (its user activation), as desktop browsers' autoplay rules do:
# headless Chromium lets an AudioContext run at once, whatever its flags.
# Until then the page's AudioContexts report 'suspended' (the real one runs
# unheard by the page's own logic) and resume() never settles; after it,
# resume() works and announces the change.
HELD_SOUND_SCRIPT = """(() => {
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return;
  const active = () => navigator.userActivation.hasBeenActive;
  class Held extends AC {
    constructor(...args) {
      super(...args);
      this.__held = !active();
    }
    get state() { return this.__held ? 'suspended' : super.state; }
    resume() {
      if (this.__held && !active()) return new Promise(() => {});
      const wasHeld = this.__held;
      this.__held = false;
      const result = super.resume();
      if (wasHeld) result.then(() => this.dispatchEvent(new Event('statechange')));
      return result;
    }
  }
  window.AudioContext = Held;
  if (window.webkitAudioContext) window.webkitAudioContext = Held;
})();"""

# The standard layout's buttons.
PAD_A, PAD_BACK, PAD_START, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT = 0, 8, 9, 12, 13, 14, 15


class Browser:
    """Headless Chromium with a fresh profile, the observer script injected
    into every document before the page's own scripts."""

    def __init__(self, touch=False, width=1320, height=1150, args=()):
        began = time.monotonic()
        self.profile = tempfile.mkdtemp(prefix="vexmoor-chromium-")
        opts = webdriver.ChromeOptions()
        opts.binary_location = CHROMIUM
        for a in CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}", f"--window-size={width},{height}", *args]:
            opts.add_argument(a)
        # A start that a swamped machine holds up past chromedriver's own
        # patience is tried again: how the browser starts is not under test.
        for attempt in range(3):
            try:
                self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
                break
            except SessionNotCreatedException:
                if attempt == 2:
                    raise
                shutil.rmtree(self.profile, ignore_errors=True)
                os.makedirs(self.profile)
        self.driver.set_script_timeout(30)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=OBSERVER)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.frame = None   # the iframe that holds the game, if any
        profiled("browser started", began)

    def close(self):
        began = time.monotonic()
        try:
            self.driver.quit()
            profiled("browser closed", began)
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def cdp(self, method, **params):
        return self.driver.execute_cdp_cmd(method, params)

    def cdp_together(self, commands, gap=0):
        """Sends DevTools commands [(method, params)] to the page one right
        after the other (or `gap` seconds apart), not waiting for each answer
        as cdp() does (a mouse event's answer waits for the page to handle
        it): a second client on the browser's DevTools socket. Returns the
        answers in order."""
        address = self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        # chromedriver's window handles are the DevTools target ids.
        url = f"ws://{address}/devtools/page/{self.driver.current_window_handle}"

        async def run():
            async with trio_websocket.open_websocket_url(url) as socket_:
                for n, (method, params) in enumerate(commands, 1):
                    if n > 1 and gap:
                        await trio.sleep(gap)
                    await socket_.send_message(json.dumps({"id": n, "method": method, "params": params}))
                answers = {}
                while len(answers) < len(commands):
                    message = json.loads(await socket_.get_message())
                    if "id" in message:
                        answers[message["id"]] = message
            return [answers[n] for n in range(1, len(commands) + 1)]
        return trio.run(run)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, url):
        self.driver.get(url)

    @contextlib.contextmanager
    def in_another_tab(self):
        """For the block, a blank tab in front of the game's (the game's
        page hidden and blurred); the game's tab is current again after."""
        game = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.open("about:blank")
        try:
            yield
        finally:
            self.driver.close()
            self.driver.switch_to.window(game)

    # --- the page's state and what the observer saw ---

    def state(self):
        return self.js("return document.body && document.body.dataset.state")

    def wait_state(self, state, timeout=30):
        def probe():
            now = self.state()
            if now == "error" and state != "error":
                raise AssertionError(f"the page stopped with an error: {self.message()!r}; "
                                     f"console: {self.console()}")
            return now == state
        return wait_until(f"page state {state!r}", probe, timeout)

    def message(self):
        return self.js("const m = document.getElementById('message'); return m ? m.innerText : null")

    def log(self, kind=None):
        """Events the observer recorded: dicts with t (ms), what, and more."""
        events = self.js("return window.__vexmoorTest ? window.__vexmoorTest.log : []")
        return [e for e in events if kind is None or e["what"] == kind]

    def console(self):
        return [e["text"] for e in self.log("console")]

    def presents(self):
        """How many frames the page has put on the canvas."""
        return self.js("return window.__vexmoorTest.presents")

    def present_times(self, since=0.0):
        """Page times (ms) of the frames presented after `since`."""
        return [t for t in self.js("return window.__vexmoorTest.presentTimes") if t > since]

    def now(self):
        """The page's clock (performance.now(), ms)."""
        return self.js("return performance.now()")

    def mark(self, name):
        """A named point in the observer's log."""
        self.js("window.__vexmoorTest.log.push({t: performance.now(), what: 'mark', name: arguments[0]})", name)

    # --- the page's surroundings: the display, the main thread, visibility ---

    def display_on_new_documents(self, hz):
        """From the next document on, requestAnimationFrame is a display of
        `hz` frames a second (DISPLAY_SCRIPT) instead of the browser's own,
        which headless Chromium runs at 60 Hz whatever the screen."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=DISPLAY_SCRIPT % float(hz))

    def pads_on_new_documents(self, mode="pads"):
        """From the next document on, navigator.getGamepads is the scripted
        one (PADS_SCRIPT)."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=PADS_SCRIPT % mode)

    def sound_held_on_new_documents(self):
        """From the next document on, sound waits for a gesture (HELD_SOUND_SCRIPT)."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=HELD_SOUND_SCRIPT)

    def pad_connect(self, index=0, mapping="standard", buttons=17, axes=4):
        self.js("__pads.connect(arguments[0], arguments[1], arguments[2], arguments[3])", index, mapping, buttons, axes)

    def pad_disconnect(self, index=0):
        self.js("__pads.disconnect(arguments[0])", index)

    def pad_polls(self):
        return self.js("return __pads.polls")

    def wait_polls(self, count=2):
        """Until the page has read the pads `count` more times (frames)."""
        start = self.pad_polls()
        wait_until(f"{count} reads of the pads", lambda: self.pad_polls() >= start + count, 10, 0.005)

    def pad_button(self, n, down, index=0):
        self.js("__pads.button(arguments[0], arguments[1], arguments[2])", index, n, down)

    def pad_stick(self, x, y, index=0):
        self.js("__pads.stick(arguments[0], arguments[1], arguments[2])", index, x, y)

    def pad_press(self, n, index=0, polls=1):
        """A button held for exactly `polls` reads of the pads, then let go
        (by the scripted pad itself, however late the test's next command
        comes): with 1, the shortest press the page can see."""
        self.js("__pads.tap(arguments[0], arguments[1], arguments[2])", index, n, polls)
        wait_until("the press read and let go", lambda: self.js("return __pads.taps.length") == 0, 10, 0.01)

    def pad_hold(self, n, seconds, index=0):
        """A button held for `seconds` (timed by the page itself, whatever
        the test's own delays), then let go; returns once it is."""
        self.js("__pads.hold(arguments[0], arguments[1], arguments[2])", index, n, seconds * 1000)
        time.sleep(seconds)
        wait_until("the held button let go", lambda: self.js("return __pads.held") == 0, 10, 0.01)

    def stall(self, seconds):
        """Holds the page's main thread busy for `seconds` (one long task)."""
        self.js("const end = performance.now() + arguments[0]; while (performance.now() < end) {}", seconds * 1000)

    def set_hidden(self, hidden):
        """The page told it is hidden (or visible again) with no change of
        focus, as some mobile browsers hide a page on an app switch or a
        screen lock: document.hidden and visibilityState answer so, and a
        visibilitychange event is sent. (Headless Chromium hides a page only
        together with a blur.)"""
        self.js("const hidden = arguments[0];"
                "for (const [name, value] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])"
                "  Object.defineProperty(document, name, {configurable: true, get: () => value});"
                "document.dispatchEvent(new Event('visibilitychange'))", hidden)

    # --- the picture ---

    def shot(self):
        """The canvas's pixels, exactly as last presented (RGB)."""
        url = self.js("const T = window.__vexmoorTest; if (T && T.put) T.put();"
                      "return document.getElementById('screen').toDataURL('image/png')")
        return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")

    def wait_shot(self, what, check, timeout=10):
        """Polls canvas captures until check(shot) holds; returns that shot.
        On a timeout the last capture is kept in the scratch folder."""
        last = []

        def probe():
            last[:] = [self.shot()]
            return last[0] if check(last[0]) else None
        try:
            return wait_until(what, probe, timeout, 0.1)
        except AssertionError as e:
            if last and ARGS and ARGS.scratch:
                path = os.path.join(ARGS.scratch, f"timeout-{time.strftime('%H%M%S')}.png")
                last[0].save(path)
                raise AssertionError(f"{e}; the canvas is in {path} ({img.classify(last[0], FILES)})") from None
            raise

    def wait_screen(self, name, timeout=10):
        return self.wait_shot(f"the {name} screen", lambda s: is_screen(s, name), timeout)

    def wait_figures(self, money, seconds, timeout=10):
        """The shop showing these figures."""
        def check(s):
            return is_screen(s, "shop") and read_figures(s) == (money, seconds)
        try:
            return self.wait_shot(f"the shop with {money} money and {seconds} s", check, timeout)
        except AssertionError:
            s = self.shot()
            raise AssertionError(f"the shop shows {read_figures(s)} (money, seconds), expected {(money, seconds)}")

    # --- input, as the page receives it from the browser ---

    def key(self, code, hold=0.1):
        self.keydown(code)
        time.sleep(hold)
        self.keyup(code)

    @staticmethod
    def key_event(kind, code):
        key, vk = KEYS[code]
        text = {"Enter": "\r", "Space": " "}.get(code) if kind == "keyDown" else None
        return {"type": kind, "code": code, "key": key, "windowsVirtualKeyCode": vk, **({"text": text} if text else {})}

    def keydown(self, code):
        self.cdp("Input.dispatchKeyEvent", **self.key_event("keyDown", code))

    def keyup(self, code):
        self.cdp("Input.dispatchKeyEvent", **self.key_event("keyUp", code))

    def key_held(self, code, seconds):
        """A key held for `seconds`: press and release sent that far apart,
        the release not waiting for the press's answer (which a busy machine
        holds up)."""
        self.cdp_together([("Input.dispatchKeyEvent", self.key_event(kind, code)) for kind in ("keyDown", "keyUp")],
                          gap=seconds)

    def canvas_rect(self):
        """The canvas's box in the viewport's CSS pixels (left, top, width, height)."""
        r = self.js("const r = document.getElementById('screen').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height]")
        if self.frame is not None:
            f = self.frame_rect()
            r = [r[0] + f[0], r[1] + f[1], r[2], r[3]]
        return r

    def frame_rect(self):
        """The iframe's content box in the top document's viewport."""
        self.driver.switch_to.default_content()
        try:
            return self.js("const f = arguments[0], r = f.getBoundingClientRect(), s = getComputedStyle(f);"
                           "return [r.left + parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft),"
                           "        r.top + parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop)]", self.frame)
        finally:
            self.driver.switch_to.frame(self.frame)

    def to_page(self, x, y):
        """A back-buffer pixel's centre in viewport coordinates."""
        left, top, w, h = self.canvas_rect()
        return left + (x + 0.5) * w / 640, top + (y + 0.5) * h / 480

    def mouse_move(self, x, y):
        px, py = self.to_page(x, y)
        self.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=px, y=py)

    def mouse_down(self, x, y):
        px, py = self.to_page(x, y)
        self.cdp("Input.dispatchMouseEvent", type="mousePressed", x=px, y=py, button="left", buttons=1, clickCount=1)

    def mouse_up(self, x, y):
        px, py = self.to_page(x, y)
        self.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=px, y=py, button="left", buttons=0, clickCount=1)

    def click(self, x, y, hold=0.05):
        """A click at a back-buffer pixel, the pointer then parked away from
        every button. The game reads the pointer where it is at the read, so
        it stays on the point for a few frames after the release too."""
        self.mouse_move(x, y)
        time.sleep(0.05)
        self.click_at_once(x, y, hold)
        time.sleep(0.1)
        self.mouse_move(*AWAY)

    def click_at_once(self, x, y, hold=0):
        """A press and its release sent `hold` seconds apart (0: they reach
        the page together). The release does not wait for the press's answer:
        a busy machine can hold that up for longer than the shop's 100 ms
        pause, and the click would then buy twice."""
        px, py = self.to_page(x, y)
        self.cdp_together([("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": "left",
                                                         "buttons": buttons, "clickCount": 1})
                           for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0))], gap=hold)

    def touch(self, kind, points):
        """points: [(id, x, y)] in viewport pixels; kind touchStart/touchMove/touchEnd."""
        self.cdp("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                              for i, x, y in points])

    def click_host(self, element_id):
        """A click on an element of the host page around the game's iframe;
        returns [the host document has the focus, the id of its focused element]."""
        self.driver.switch_to.default_content()
        try:
            x, y = self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                           "return [r.left + r.width / 2, r.top + r.height / 2]", element_id)
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1,
                         buttons=1 if kind == "mousePressed" else 0)
            return self.js("return [document.hasFocus(), document.activeElement.id]")
        finally:
            self.driver.switch_to.frame(self.frame)

    def tap(self, x, y, hold=0.05):
        """A finger on a back-buffer pixel for `hold` seconds; with hold 0,
        touch and lift reach the page together, as a phone's quick tap
        between two frames (and as click_at_once, for a busy machine)."""
        px, py = self.to_page(x, y)
        points = [{"x": px, "y": py, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.cdp_together([("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points}),
                           ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})], gap=hold)

    # --- driving the game ---

    def start(self, url, timeout=60):
        """Opens the page and waits for the title."""
        self.open(url)
        self.wait_state("running", timeout)
        self.mouse_move(*AWAY)
        return self.wait_screen("title", 20)

    def enter_play(self):
        """Title -> shop -> all the money on time (40 s) -> controls -> play."""
        self.enter_shop()
        self.click(*POINTS["BuyAll"], hold=0)
        self.wait_figures(0, 40)
        self.key("Enter")
        self.leave_controls()
        return self.wait_screen("play")

    def leave_controls(self):
        """Enter on the controls picture, once it shows. (Enter still held
        after the shop's 300 ms pause passes it over: on a busy machine the
        release can come that late; then there is nothing to do.)"""
        shot = self.wait_shot("the controls, or past them", lambda s: any(
            is_screen(s, name) for name in ("controls", "stage-start", "play", "failed", "stage-success")))
        if is_screen(shot, "controls"):
            self.key("Enter")

    def enter_shop(self):
        """Title -> shop by Enter (the tutorial passed in the same frame)."""
        self.key("Enter")
        self.wait_figures(12000, 0)


@functools.lru_cache(maxsize=None)
def _sprite(filedir, draw):
    """A draw's visible part as img.sprite_fraction takes it: (RGB picture,
    mask of its opaque pixels, their count, left, top)."""
    im, left, top = img.parse_draw(filedir, draw)
    alpha = im.split()[3].point(lambda v: 255 if v >= 250 else 0)
    l0, t0 = max(left, 0), max(top, 0)
    r0, b0 = min(left + im.width, 640), min(top + im.height, 480)
    if r0 <= l0 or b0 <= t0:
        return None
    crop = (l0 - left, t0 - top, r0 - left, b0 - top)
    mask = alpha.crop(crop)
    return im.crop(crop).convert("RGB"), mask, mask.histogram()[255], l0, t0


class _Off(Image.ImagePointHandler):
    """Each channel within img.MATCH_TOL of the sprite's: 0, else 255 (the
    table handed to PIL as it is: Image.point rounds a plain list's 768
    entries on every call, which costs more than the comparison)."""
    lut = [0 if v <= img.MATCH_TOL else 255 for v in range(256)] * 3

    def point(self, im):
        return im._new(im.im.point(self.lut, None))


_OFF_LUT = _Off()


def _share(shot, sprite, dx, dy):
    """img.match_fraction of the sprite against the shot moved by (dx, dy)."""
    picture, mask, total, left, top = sprite
    if total == 0:
        return 1.0
    region = shot.crop((left + dx, top + dy, left + dx + picture.width, top + dy + picture.height))
    off = ImageChops.difference(region, picture).point(_OFF_LUT).convert("L")
    return off.histogram(mask)[0] / total


_SHIFTS = [(dx, dy) for dy in (0, -1, 1) for dx in (0, -1, 1)]


def sprite_fraction(shot, draw, filedir=FILES):
    """img.sprite_fraction, its sprites cut once."""
    sprite = _sprite(filedir, draw)
    if sprite is None:
        return 1.0
    best = 0.0
    for dx, dy in _SHIFTS:
        best = max(best, _share(shot, sprite, dx, dy))
        if best > 0.99:
            return best
    return best


def sprite_shown(shot, draw, share=0.9, filedir=FILES):
    """img.sprite_fraction(shot, filedir, draw) >= share, answered at the
    first of its shifts that reaches the share: what a screen check asks
    many times a second of a whole-screen picture, at a tenth of the work."""
    sprite = _sprite(filedir, draw)
    return sprite is None or any(_share(shot, sprite, dx, dy) >= share for dx, dy in _SHIFTS)


def read_number(shot, rightx, y, maxd, filedir=FILES):
    """img.read_number, its sprites cut once."""
    digits = ""
    for k in range(maxd):
        best, d = max((sprite_fraction(shot, f"number.png:{d}:10:8:16@{rightx - 20 * k},{y},3", filedir), d)
                      for d in range(10))
        if best < 0.85:
            break
        digits = str(d) + digits
    return int(digits) if digits else None


def is_screen(shot, name):
    """The pictures that only that screen draws are on the canvas (quicker
    than img.classify, which tries every screen)."""
    return all(sprite_shown(shot, d) for d in dict(img.SCREENS)[name])


def read_figures(shot):
    """The shop's (money, seconds)."""
    return read_number(shot, 165, 250, 5), read_number(shot, 565, 250, 5)


def differing_pixels(a, b):
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L")
    return sum(diff.point(lambda v: 255 if v else 0).histogram()[255:])


def rocket_at(shot, cell, x, y):
    """The rocket (sprite cell `cell`) drawn centred at (x, y)."""
    return sprite_shown(shot, f"big_rocket.png:{cell}:8:20:20@{x},{y},2")


def hud_seconds(shot):
    return read_number(shot, 450, 30, 3)


# --- builds -------------------------------------------------------------------

def web_build(out_dir, file_dir):
    """tools/web_build.sh OUT FILE_DIR; its output is shown only if it fails."""
    began = time.monotonic()
    r = subprocess.run(["bash", os.path.join(ROOT, "tools", "web_build.sh"), out_dir, file_dir],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise AssertionError(f"tools/web_build.sh {out_dir} {file_dir} failed:\n{r.stdout[-4000:]}")
    profiled(f"web build into {out_dir}", began)


def sound_urls(site):
    """file name -> the path the page fetches it from (from the site's root)."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        table = json.loads(re.search(r"Module\.vexmoorSounds = (\[.*?\]);", f.read()).group(1))
    return {e["path"][len("file/"):]: "/" + e["url"] for e in table}


def site_hashes(site):
    """path -> SHA-256 of every file of a site but its service worker."""
    out = {}
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel != "sw.js":
                with open(path, "rb") as f:
                    out[rel] = hashlib.sha256(f.read()).hexdigest()
    return out


def cache_name(site, scope="/"):
    """The cache of the site's service worker at `scope`."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    version = re.search(r"var VERSION = '([^']+)'", text).group(1)
    build = re.search(r"var BUILD = '(\w+)'", text).group(1)
    return f"vexmoor {scope} {version}+{build}"


def put_site(site, served):
    """What the server serves becomes `site`, as an upload replaces a folder."""
    os.makedirs(served, exist_ok=True)
    for name in os.listdir(served):
        path = os.path.join(served, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    shutil.copytree(site, served, dirs_exist_ok=True)


@functools.lru_cache(maxsize=None)
def build_b(scratch):
    """Build B: the same engine (linked already, reused), the title's
    background upside down. Returns (its file folder, its site), built once
    for all the tests of a module (they only copy and read it)."""
    files_b = os.path.join(scratch, "file-b")
    shutil.rmtree(files_b, ignore_errors=True)
    shutil.copytree(FILES, files_b)
    back = Image.open(os.path.join(files_b, "title_back.png"))
    back.transpose(Image.FLIP_TOP_BOTTOM).save(os.path.join(files_b, "title_back.png"))
    out_b = os.path.join(scratch, "build-b")
    shutil.rmtree(out_b, ignore_errors=True)
    os.makedirs(out_b)
    for folder in ("obj", "engine"):
        subprocess.run(["cp", "-a", os.path.join(ARGS.web, folder), out_b], check=True)
    web_build(out_b, files_b)
    return files_b, os.path.join(out_b, "site")


# Every cache of the origin: name -> {path: SHA-256 of what it holds}.
CACHED = """
const done = arguments[0];
(async () => {
  const out = {};
  for (const key of await caches.keys()) {
    const cache = await caches.open(key);
    out[key] = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      out[key][decodeURIComponent(new URL(request.url).pathname)] =
          Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }
  }
  return out;
})().then(done, (e) => done(String(e)));
"""


def cached(b, scope="/"):
    """The origin's caches: name -> {path within scope (or the whole path): hash}."""
    out = b.driver.execute_async_script(CACHED)
    if isinstance(out, str):
        raise AssertionError(out)
    return {name: {p[len(scope):] if p.startswith(scope) else p: h for p, h in files.items()}
            for name, files in out.items()}


# The paths a cache of the origin holds (null when there is no such cache:
# caches.open would make one).
CACHE_PATHS = """
const name = arguments[0], done = arguments[1];
caches.has(name).then(async (has) => has ?
  (await (await caches.open(name)).keys()).map((r) => decodeURIComponent(new URL(r.url).pathname)) : null)
  .then(done, (e) => done(String(e)));
"""


def wait_cache_full(b, site, scope="/", timeout=60):
    """The page controlled by the service worker of `site` at `scope`, and
    its cache holding that site's files, every one as built. (The cache's
    list is polled, the files hashed once it is complete: hashing them all
    many times a second slows the install it waits for.)"""
    name, files = cache_name(site, scope), site_hashes(site)

    def probe():
        if not controlled(b):
            return False
        paths = b.driver.execute_async_script(CACHE_PATHS, name)
        if not isinstance(paths, list):
            return False
        if {p[len(scope):] if p.startswith(scope) else p for p in paths} != set(files):
            return False
        return cached(b, scope).get(name) == files
    wait_until(f"the page controlled by the service worker of {name}, its cache full", probe, timeout, 0.25)


def controlled(b):
    return b.js("return !!navigator.serviceWorker.controller")


def offline(b, on):
    """The browser's network off (or on again)."""
    b.cdp("Network.enable")
    b.cdp("Network.emulateNetworkConditions", offline=on, latency=0, downloadThroughput=-1, uploadThroughput=-1)


def new_visit(b, url, timeout=60, later=0):
    """The page's tab closed, and the page opened in a new one (which has
    no observer: b.log() is empty there), `later` seconds after."""
    old = b.driver.current_window_handle
    b.driver.switch_to.new_window("tab")
    new = b.driver.current_window_handle
    b.driver.switch_to.window(old)
    b.driver.close()
    b.driver.switch_to.window(new)
    time.sleep(later)
    b.open(url)
    b.wait_state("running", timeout)


def started(b, name):
    """A start of the sound named (the observer names it by its size)."""
    sizes = sound_by_size()
    return any(e["what"] == "start" and sizes.get(e["bytes"]) == name for e in b.log())


def play_with_music(b, url):
    """Title, shop, one second bought, play with its music."""
    b.start(url)
    b.click(*AWAY)
    b.enter_shop()
    b.click(*POINTS["BuyOne"])
    b.wait_figures(11700, 1)
    b.key("Enter")
    b.leave_controls()   # (a busy machine may show the one-second stage over already)
    try:
        wait_until("the play music", lambda: started(b, "mainBGM.mp3"), 20)
    except AssertionError as e:
        sizes = sound_by_size()
        sounds = [(round(e["t"]), e["what"], sizes.get(e.get("bytes"), e.get("bytes"))) for e in b.log()
                  if e["what"] in ("decode", "decoded", "start", "stop")]
        raise AssertionError(f"{e}; sound events: {sounds}; console: {b.console()}") from None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# --- running a module -------------------------------------------------------------

def site():
    return os.path.join(ARGS.web, "site")


class _TimedResult(unittest.TextTestResult):
    """Each test's seconds after its verdict, to see where a slow run went."""

    def startTest(self, test):
        self._began = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        self.stream.writeln(f"  ({time.monotonic() - self._began:.1f} s: {test.id().split('.', 1)[-1]})")
        self.stream.flush()


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--web", required=True, help="the folder tools/web_build.sh wrote")
    p.add_argument("--vexmoor", help="the desktop program")
    p.add_argument("--scratch", help="a folder for builds and pictures of this test")
    ARGS, rest = p.parse_known_args()
    ARGS.web = os.path.abspath(ARGS.web)
    if ARGS.scratch:
        os.makedirs(ARGS.scratch, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *rest],
                  testRunner=unittest.TextTestRunner(verbosity=2, resultclass=_TimedResult))
