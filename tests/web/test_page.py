"""The page around the game, as a player meets it: the full-screen and sound
buttons and the direction pad never cover the picture, on a phone either way up, in a
660x500 frame of a game site and on a laptop; the button is not shown where
full screen is not allowed; the pad shows which way it is held; a second
mouse button pressed while another is held is a press; tools/web.sh with
port 8000 taken serves on another port and says which. The page places the
picture by the desktop's rule (the same table of cases), and between whole
sizes shows it sharp."""
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

import webtest as w
from webtest import POINTS

RECTS = """
const box = (id) => {
  const e = document.getElementById(id);
  if (!e || e.hidden || getComputedStyle(e).display === 'none') return null;
  const r = e.getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom];
};
return {screen: box('screen'), fullscreen: box('fullscreen'), sound: box('sound'), pad: box('pad'),
        width: innerWidth, height: innerHeight};
"""

# name, CSS width and height, device pixels per CSS pixel, touch screen, in a host page's frame
SIZES = [
    ("phone upright", 390, 844, 3, True, False),
    ("phone on its side", 844, 390, 3, True, False),
    ("phone upright, mouse", 390, 844, 3, False, False),
    ("phone on its side, mouse", 844, 390, 3, False, False),
    ("window 660x500", 660, 500, 1, False, False),
    ("game site's 660x500 frame", 660, 500, 1, False, True),
    ("laptop", 1280, 800, 1, False, False),
]


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def host_page(folder, allow):
    """A game site's page with the game in a 660x500 frame (allow: the frame's permissions)."""
    name = f"host-{allow or 'none'}.html".replace(";", "").replace(" ", "-")
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write('<!doctype html><html><body style="margin:20px">'
                f'<iframe id="game" allow="{allow}" style="width:660px;height:500px;border:0"></iframe>'
                "<script>document.getElementById('game').src = new URLSearchParams(location.search).get('game');"
                "</script></body></html>")
    return name


def fit_cases():
    """The cases of tests/data/picture_fit.txt: (name, output w, h, left, top, width, height, enlargement)."""
    here = os.path.dirname(os.path.abspath(__file__))
    cases = []
    with open(os.path.join(here, "..", "data", "picture_fit.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, output, rect, enlargement = (p.strip() for p in line.split("|"))
            cases.append((name, *map(int, output.split()), *map(int, rect.split()), int(enlargement)))
    return cases


class Page(unittest.TestCase):
    def scratch(self):
        folder = os.path.join(w.ARGS.scratch or "/tmp/vexmoor-web-page", "host")
        os.makedirs(folder, exist_ok=True)
        return folder

    def open_game(self, b, game_url, host, host_file):
        if host_file:
            b.open(host.url + host_file + "?game=" + urllib.parse.quote(game_url, safe=""))
            b.frame = b.driver.find_element("id", "game")
            b.driver.switch_to.frame(b.frame)
        else:
            b.open(game_url)
        b.wait_state("running", 60)

    def test_controls_never_cover_the_picture(self):
        folder = self.scratch()
        with w.Server(w.site()) as game, w.Server(folder) as host:
            framed = host_page(folder, "autoplay; fullscreen")
            for name, width, height, ratio, touch, in_frame in SIZES:
                with self.subTest(name), w.Browser(touch=touch) as b:
                    if not in_frame:
                        b.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                              deviceScaleFactor=ratio, mobile=touch)
                    self.open_game(b, game.url, host, framed if in_frame else None)
                    r = b.js(RECTS)
                    screen = r["screen"]
                    self.assertEqual((r["width"], r["height"]), (width, height))
                    self.assertTrue(screen[0] >= 0 and screen[1] >= 0 and screen[2] <= width and screen[3] <= height,
                                    f"the picture {screen} is not all in the {width}x{height} window")
                    self.assertGreaterEqual(screen[2] - screen[0], 0.6 * min(width, height * 4 / 3),
                                       f"the picture {screen} is small")
                    self.assertIsNotNone(r["fullscreen"], "no full-screen button")
                    self.assertIsNotNone(r["sound"], "no sound button")
                    controls = [("full-screen button", r["fullscreen"]), ("sound button", r["sound"])]
                    if touch:
                        self.assertIsNotNone(r["pad"], "no direction pad on a touch screen")
                        controls.append(("direction pad", r["pad"]))
                    for what, rect in controls:
                        self.assertTrue(rect[0] >= 0 and rect[1] >= 0 and rect[2] <= width and rect[3] <= height,
                                        f"the {what} {rect} is not all in the window")
                        self.assertFalse(overlap(rect, screen), f"the {what} {rect} covers the picture {screen}")
                    for n, (what, rect) in enumerate(controls):
                        for other, other_rect in controls[n + 1:]:
                            self.assertFalse(overlap(rect, other_rect), f"the {other} covers the {what}")

    def test_picture_placed_by_the_desktop_rule(self):
        cases = fit_cases()
        self.assertGreaterEqual(len(cases), 10)
        with w.Server(w.site()) as server, w.Browser() as b:
            b.open(server.url)
            for name, ow, oh, left, top, width, height, enlargement in cases:
                with self.subTest(name):
                    got = b.js("const f = window.vexmoorFitPicture(arguments[0], arguments[1]);"
                               "return [f.width, f.height, f.enlargement]", ow, oh)
                    self.assertEqual(got, [width, height, enlargement])
                    self.assertEqual(((ow - width) // 2, (oh - height) // 2), (left, top))

    def test_between_whole_sizes_the_picture_fills_sharp(self):
        """At 1366x768 (a laptop; 1.6 device pixels a game pixel) and on a
        phone on its side (3 device pixels a CSS pixel), the picture shown
        is the frame with each game pixel's edge blended over at most one
        device pixel, and the canvas that takes the input lies exactly over it;
        drawn by a worker, and where the browser has no OffscreenCanvas, on
        the page's main thread."""
        for width, height, ratio, touch, worker in [(1366, 768, 1, False, True), (844, 390, 3, True, True),
                                                    (1366, 768, 1, False, False)]:
            with self.subTest(f"{width}x{height} at {ratio}" + ("" if worker else ", a browser without OffscreenCanvas")), \
                    w.Server(w.site()) as server, w.Browser(touch=touch) as b:
                b.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=ratio, mobile=touch)
                if not worker:
                    b.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete window.OffscreenCanvas;")
                b.open(server.url)
                b.wait_state("running", 60)
                r = b.js("const v = document.getElementById('view'); if (!v || v.hidden) return null;"
                         "const r = v.getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();"
                         "return [v.width, v.height, r.left, r.top, r.width, r.height, s.left, s.top, s.width, s.height]")
                self.assertIsNotNone(r, "no filled picture")
                vw, vh = r[0], r[1]
                self.assertEqual(r[2:6], r[6:10], "the picture and the canvas that takes the input differ")
                k = vw // 640
                self.assertEqual((vw, vh), (640 * k, 480 * k), "the picture's canvas is not a whole multiple")
                dw, dh = round(r[4] * ratio), round(r[5] * ratio)
                self.assertLess(dw, vw, "the picture is not smaller than its whole multiple")
                decode = lambda url: w.Image.open(w.io.BytesIO(w.base64.b64decode(url.split(",", 1)[1]))).convert("RGB")

                def first_step(vw, vh):
                    """The frame enlarged by nearest neighbour. Where a worker draws it, it is
                    read from the worker, with the frame it was drawn from, which is the
                    canvas's once the frames stand still."""
                    for _ in range(50):
                        got = b.js("return window.vexmoorReadPicture()")
                        frame, drawn, big = (decode(got[n]) for n in ("frame", "drawn", "enlarged"))
                        if w.ImageChops.difference(frame, drawn).getbbox() is None:
                            break
                    else:
                        self.fail("the picture was never drawn from the canvas's frame")
                    self.assertEqual(got["worker"], worker, "the enlargement is drawn on the wrong thread")
                    self.assertEqual(big.size, (vw, vh))
                    self.assertIsNone(w.ImageChops.difference(big, frame.resize((vw, vh), w.Image.NEAREST)).getbbox(),
                                      "the enlarged canvas is not the frame by nearest neighbour")

                first_step(vw, vh)
                # The second, as the screen shows it: a screenshot of the picture's place taken
                # between two captures of the same frame.
                for _ in range(50):
                    before = b.shot()
                    shown = b.cdp("Page.captureScreenshot", format="png",
                                  clip={"x": r[2], "y": r[3], "width": r[4], "height": r[5], "scale": 1})
                    if w.ImageChops.difference(before, b.shot()).getbbox() is None:
                        break
                else:
                    self.fail("the frame never stood still for a screenshot")
                picture = w.Image.open(w.io.BytesIO(w.base64.b64decode(shown["data"]))).convert("RGB")
                self.assertEqual(picture.size, (dw, dh))
                straddled, blended, wrong = w.img.edge_check(picture, before, 0, 0, dw, dh)
                self.assertEqual(wrong, 0, f"{wrong} device pixels are not the game pixels under them")
                self.assertGreater(blended, 0, "no edge blended: nearest neighbour at a fractional scale")
                if width == 1366:
                    # Another size between whole sizes, three times the frame: the enlarged
                    # canvas is made again at it, and drawn.
                    b.cdp("Emulation.setDeviceMetricsOverride", width=2000, height=1100, deviceScaleFactor=1,
                          mobile=False)
                    w.wait_until("the picture at its new size", lambda: b.js(
                        "return document.getElementById('view').getBoundingClientRect().height") > 1000, 10)
                    first_step(1920, 1440)
                    # And back: the enlargement follows the size down again.
                    b.cdp("Emulation.setDeviceMetricsOverride", width=1366, height=768, deviceScaleFactor=1,
                          mobile=False)
                    w.wait_until("the picture back at its first size", lambda: b.js(
                        "return document.getElementById('view').getBoundingClientRect().height") < 800, 10)
                    first_step(1280, 960)

    def test_no_fullscreen_button_where_fullscreen_is_not_allowed(self):
        folder = self.scratch()
        with w.Server(w.site()) as game, w.Server(folder) as host, w.Browser() as b:
            self.open_game(b, game.url, host, host_page(folder, "autoplay"))
            self.assertFalse(b.js("return document.fullscreenEnabled"))
            r = b.js(RECTS)
            self.assertIsNone(r["fullscreen"], "a full-screen button that cannot work is shown")
            # The sound button stays, off the picture.
            self.assertIsNotNone(r["sound"], "no sound button")
            self.assertFalse(overlap(r["sound"], r["screen"]), f"the sound button {r['sound']} covers the picture")

    def test_pad_shows_the_direction_held(self):
        with w.Server(w.site()) as server, w.Browser(touch=True) as b:
            b.cdp("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
            b.open(server.url)
            b.wait_state("running", 60)
            left, top, right, bottom = b.js(RECTS)["pad"]
            cx, cy, radius = (left + right) / 2, (top + bottom) / 2, (right - left) / 2
            lit = "return ['up', 'down', 'left', 'right'].filter((n) => document.querySelector('#pad .' + n).classList.contains('on'))"
            for where, dx, dy, held in [("right", 0.8, 0, ["right"]), ("up and left", -0.55, -0.55, ["up", "left"]),
                                        ("down", 0, 0.8, ["down"])]:
                b.touch("touchStart", [(1, cx + dx * radius, cy + dy * radius)])
                w.wait_until(f"the pad lit {held} for a touch {where}", lambda: b.js(lit) == held, 5)
                b.touch("touchEnd", [])
                w.wait_until("the pad dark again", lambda: b.js(lit) == [], 5)

    def test_second_mouse_button_pressed_during_a_held_one(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.enter_shop()
            x, y = POINTS["BuyOne"]
            px, py = b.to_page(x, y)
            b.mouse_move(x, y)
            mouse = lambda kind, button, buttons: b.cdp("Input.dispatchMouseEvent", type=kind, x=px, y=py,
                                                        button=button, buttons=buttons, clickCount=1)
            mouse("mousePressed", "right", 2)
            time.sleep(0.2)
            # The left click's press and release reach the page together: sent
            # one by one, a busy machine can hold the release past the shop's
            # pause, and the click would buy twice.
            b.cdp_together([("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": "left",
                                                          "buttons": buttons, "clickCount": 1})
                            for kind, buttons in (("mousePressed", 3), ("mouseReleased", 2))])
            b.wait_figures(11700, 1)
            time.sleep(0.2)
            mouse("mouseReleased", "right", 0)
            time.sleep(0.3)
            self.assertEqual(w.read_figures(b.shot()), (11700, 1), "one click bought more than once")

    def test_web_sh_serves_on_a_free_port_when_8000_is_taken(self):
        taken = socket.socket()
        try:
            taken.bind(("127.0.0.1", 8000))
            taken.listen()
        except OSError:
            pass   # someone else holds it: taken all the same
        web_sh = subprocess.Popen(["bash", os.path.join(self.tree_copy(), "tools", "web.sh")], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, start_new_session=True)
        lines = []
        try:
            deadline = time.monotonic() + 900 * w.SLOW
            url = None
            while url is None and time.monotonic() < deadline:
                line = web_sh.stdout.readline()
                if not line:
                    break
                lines.append(line)
                m = re.search(r"open (http://127\.0\.0\.1:(\d+)/)", line)
                if m:
                    url = m.group(1)
            self.assertIsNotNone(url, "tools/web.sh said no address:\n" + "".join(lines[-30:]))
            self.assertNotEqual(url, "http://127.0.0.1:8000/")
            page = w.wait_until("the page served", lambda: self.get(url), 30)
            self.assertIn("<title>Vexmoor</title>", page)
            self.assertIsNone(web_sh.poll(), "tools/web.sh ended")
        finally:
            os.killpg(web_sh.pid, signal.SIGTERM)
            web_sh.wait(30)
            taken.close()
        self.assertNotIn("Traceback", "".join(lines))

    @staticmethod
    def tree_copy():
        """The project without its builds, in the scratch folder, with the web
        build's objects and engine: tools/web.sh rebuilds build-web/ in its
        tree, and the other browser tests serve the real tree's meanwhile."""
        tree = os.path.join(w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-page-"), "tree")
        shutil.rmtree(tree, ignore_errors=True)
        os.makedirs(os.path.join(tree, "build-web"))
        for name in os.listdir(w.ROOT):
            if name != ".git" and not name.startswith("build"):
                path = os.path.join(w.ROOT, name)
                if os.path.isdir(path):
                    shutil.copytree(path, os.path.join(tree, name), symlinks=True)
                else:
                    shutil.copy2(path, tree)
        for folder in ("obj", "engine"):
            subprocess.run(["cp", "-a", os.path.join(w.ARGS.web, folder), os.path.join(tree, "build-web")], check=True)
        # Objects built with another tree's include folder are built again:
        # these were built from the same sources.
        flags = os.path.join(tree, "build-web", "obj", "flags")
        with open(flags, encoding="utf-8") as f:
            text = f.read()
        with open(flags, "w", encoding="utf-8") as f:
            f.write(re.sub(r"-I\S+/src ", lambda m: f"-I{tree}/src ", text, count=1))
        return tree

    @staticmethod
    def get(url):
        try:
            with urllib.request.urlopen(url, timeout=10) as r:
                return r.read().decode("utf-8")
        except OSError:
            return None


if __name__ == "__main__":
    w.main()
