"""The site as an app: Chromium finds it installable; after one visit it plays
offline (title, shop, play with its music); a new build replaces the cached
one as a whole, and a half-uploaded build (a file of another build among its
files) replaces nothing."""
import json
import os
import re
import glob
import tempfile
import time
import unittest

from PIL import Image

import webtest as w
from webtest import POINTS, ROOT, img

# Caches of others that a new build's worker must leave alone: another
# app's, and another copy of the game in another folder of the origin.
OTHERS = ["another app", "vexmoor /beta/ 1.0.0+0123456789abcdef"]

# Asks for an update and waits for the new worker's install to end: its
# state then ("installed", or "redundant" when the install failed).
UPDATE = """
const done = arguments[0];
navigator.serviceWorker.getRegistration().then(async (r) => {
  const found = new Promise((res) => r.addEventListener('updatefound', () => res(r.installing), {once: true}));
  try { await r.update(); } catch (e) {}
  const worker = r.installing || await Promise.race([found, new Promise((res) => setTimeout(() => res(null), 60000))]);
  if (!worker) return done('no new worker');
  if (worker.state !== 'installing') return done(worker.state);
  worker.addEventListener('statechange', () => { if (worker.state !== 'installing') done(worker.state); });
});
"""


class App(unittest.TestCase):
    def wait_worker(self, b, site):
        """The page controlled by the worker of `site`, and its cache full."""
        w.wait_cache_full(b, site)

    def open_running(self, b, url):
        b.open(url)
        b.wait_state("running", 60)

    def cache_names(self, b):
        return b.driver.execute_async_script("caches.keys().then(arguments[0])")

    def registration(self, b):
        """[installing, waiting] of the page's service worker registration."""
        return b.driver.execute_async_script(
            "navigator.serviceWorker.getRegistration().then((r) => arguments[0]("
            "r ? [!!r.installing, !!r.waiting] : null))")

    def test_installable_and_plays_offline_after_one_visit(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            self.assertEqual(b.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
            [path] = glob.glob(os.path.join(w.site(), "vexmoor.*.webmanifest"))
            with open(path, encoding="utf-8") as f:
                manifest = json.load(f)
            with open(os.path.join(ROOT, "VERSION"), encoding="utf-8") as f:
                self.assertEqual(manifest["version"], f.read().strip())
            for icon in manifest["icons"]:
                with Image.open(os.path.join(w.site(), icon["src"])) as picture:
                    size = picture.size
                self.assertEqual(f"{size[0]}x{size[1]}", icon["sizes"], icon["src"])
            self.wait_worker(b, w.site())
            # The network off, the server gone too.
            w.offline(b, True)
            server.__exit__()
            w.play_with_music(b, server.url)

    def test_offline_at_phone_size_by_touch_title_to_time_up(self):
        """One online visit, then offline on a phone held sideways, by touch:
        title, tutorial, shop, one second bought, play until the time is up,
        every sound there and the ones those scenes play heard, every file
        from this build's cache."""
        with w.Server(w.site()) as server, w.Browser(touch=True, width=844, height=390) as b:
            b.start(server.url)
            self.wait_worker(b, w.site())
            w.offline(b, True)
            server.__exit__()
            b.open("about:blank")
            b.start(server.url)
            b.tap(*POINTS["TitleStart"], hold=0)
            b.wait_screen("tutorial")
            b.tap(320, 240, hold=0)
            b.wait_figures(12000, 0)
            # A player who leaves a scene before its music has been decoded
            # never hears it (on a busy machine, decoding can take longer than
            # these taps): the shop is left once everything is decoded and
            # its music is playing.
            sizes = w.sound_by_size()

            def decoded():
                return {sizes.get(e["bytes"]) for e in b.log("decoded")}
            w.wait_until("every sound decoded and the shop's music",
                         lambda: w.started(b, "subBGM.mp3") and decoded() == set(w.SOUNDS), 30)
            b.tap(*POINTS["BuyOne"], hold=0)
            b.wait_figures(11700, 1)
            b.tap(*POINTS["ShopStart"], hold=0)
            shot = b.wait_shot("the controls, or past them", lambda s: any(
                w.is_screen(s, name) for name in ("controls", "stage-start", "play", "failed")))
            if w.is_screen(shot, "controls"):
                b.tap(320, 240, hold=0)
            b.wait_screen("failed", 30)
            w.wait_until("the failed screen's music", lambda: w.started(b, "gameover.mp3"), 20)
            self.assertEqual(decoded(), set(w.SOUNDS), "not every sound was there offline")
            for name in ("title.mp3", "選択音.mp3", "subBGM.mp3", "mainBGM.mp3", "gameover.mp3"):
                self.assertTrue(w.started(b, name), f"{name} was not heard")
            loaded = {p.lstrip("/") for p in b.js("return performance.getEntriesByType('resource')"
                                                  ".map((e) => new URL(e.name).pathname)")}
            self.assertLessEqual(loaded, set(w.site_hashes(w.site())), "a file not of this build")

    def test_new_build_replaces_the_cache_whole(self):
        """Also where the host sends long cache lifetimes: installing fetches
        past the HTTP cache."""
        scratch = w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-app-")
        files_b, site_b = w.build_b(scratch)
        site_a = w.site()
        self.assertNotEqual(w.cache_name(site_a), w.cache_name(site_b))
        for case, headers in [("no cache headers", {}), ("long cache lifetimes", {"Cache-Control": "max-age=86400"})]:
            with self.subTest(case):
                self.replaces_whole(scratch, site_a, files_b, site_b, headers)

    def replaces_whole(self, scratch, site_a, files_b, site_b, headers):
        served = os.path.join(scratch, "served")
        w.put_site(site_a, served)
        with w.Server(served, headers) as server, w.Browser() as b:
            b.start(server.url)
            self.wait_worker(b, site_a)
            for name in OTHERS:
                b.driver.execute_async_script("caches.open(arguments[0]).then(() => arguments[1]())", name)

            # B uploaded. The next visit still plays A (its worker serves it),
            # while B installs beside it; the visit after it is B's.
            w.put_site(site_b, served)
            b.open("about:blank")
            shot = b.start(server.url)
            self.assertEqual(w.differing_pixels(shot, img.compose(w.FILES, img.title_draws(0))), 0,
                             "build A's page did not play on while B installed")
            w.wait_until("build B installed and waiting", lambda: self.registration(b) == [False, True], 60)
            # The player closes the tab and comes back later, until B takes
            # over (the old page's end reaches the worker a moment after the
            # tab closed: a visit right after it can still be A's, and one
            # that opens in the instant B takes over finds A's files gone).
            deadline = time.monotonic() + 90 * w.SLOW
            while w.cache_name(site_a) in self.cache_names(b) and time.monotonic() < deadline:
                w.new_visit(b, server.url, later=1)
            self.wait_worker(b, site_b)
            expected = {w.cache_name(site_b): w.site_hashes(site_b), **{name: {} for name in OTHERS}}
            self.assertEqual(w.cached(b), expected, "the caches are not build B's files, all of them and only "
                             "them, and the others' caches as they were")

            # A half-uploaded build C: a new worker, but one sound of another
            # build. It must not install: B stays whole.
            w.put_site(site_b, served)
            sound = sorted(f for f in os.listdir(os.path.join(served, "sounds")))[0]
            with open(os.path.join(served, "sounds", sound), "ab") as f:
                f.write(b"\0" * 1000)
            with open(os.path.join(served, "sw.js"), encoding="utf-8") as f:
                worker = f.read()
            with open(os.path.join(served, "sw.js"), "w", encoding="utf-8") as f:
                f.write(re.sub(r"var BUILD = '\w+'", "var BUILD = 'c0c0c0c0c0c0c0c0'", worker))
            b.open("about:blank")
            self.open_running(b, server.url)
            b.driver.set_script_timeout(120)
            self.assertEqual(b.driver.execute_async_script(UPDATE), "redundant", "build C installed")
            b.open("about:blank")

            # Offline: B's title picture, B's cache alone.
            w.offline(b, True)
            server.__exit__()
            self.open_running(b, server.url)
            b.mouse_move(*w.AWAY)
            title_b = img.compose(files_b, img.title_draws(0))
            b.wait_shot("build B's title, offline", lambda s: w.differing_pixels(s, title_b) == 0, 20)
            self.assertEqual(w.cached(b), expected, "a failed update changed the cache")


if __name__ == "__main__":
    w.main()
