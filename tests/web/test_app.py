"""The site as an app: Chromium finds it installable; after one visit it plays
offline (title, shop, play with its music); a new build replaces the cached
one as a whole, and a half-uploaded build (a file of another build among its
files) replaces nothing."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image

import webtest as w
from webtest import POINTS, img

SIZES = w.sound_by_size()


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


def cache_name(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    return "vexmoor-" + re.search(r"var VERSION = '(\w+)'", text).group(1)


def put_site(site, served):
    """What the server serves becomes `site`, as an upload replaces a folder."""
    for name in os.listdir(served):
        path = os.path.join(served, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    shutil.copytree(site, served, dirs_exist_ok=True)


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
      out[key][decodeURIComponent(new URL(request.url).pathname.slice(1))] =
          Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }
  }
  return out;
})().then(done, (e) => done(String(e)));
"""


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
    def cached(self, b):
        return b.driver.execute_async_script(CACHED)

    def wait_worker(self, b, name):
        """The page controlled by the worker whose cache is `name`, and that cache full."""
        w.wait_until(f"the page controlled by the service worker of {name}",
                     lambda: b.js("return !!navigator.serviceWorker.controller") and
                     list(self.cached(b)) == [name], 60)

    def open_running(self, b, url):
        b.open(url)
        b.wait_state("running", 60)

    def new_visit(self, b, url):
        """The page's tab closed, and the page opened in a new one."""
        old = b.driver.current_window_handle
        b.driver.switch_to.new_window("tab")
        new = b.driver.current_window_handle
        b.driver.switch_to.window(old)
        b.driver.close()
        b.driver.switch_to.window(new)
        self.open_running(b, url)

    def registration(self, b):
        """[installing, waiting] of the page's service worker registration."""
        return b.driver.execute_async_script(
            "navigator.serviceWorker.getRegistration().then((r) => arguments[0]("
            "r ? [!!r.installing, !!r.waiting] : null))")

    def offline(self, b, on):
        b.cdp("Network.enable")
        b.cdp("Network.emulateNetworkConditions", offline=on, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)

    def play_with_music(self, b, url):
        """Title, shop, one second bought, play with its music."""
        b.start(url)
        b.click(*w.AWAY)
        b.enter_shop()
        b.click(*POINTS["BuyOne"])
        b.wait_figures(11700, 1)
        b.key("Enter")
        b.wait_screen("controls")
        b.key("Enter")
        w.wait_until("the play music", lambda: ("start", "mainBGM.mp3") in
                     [(e["what"], SIZES.get(e["bytes"])) for e in b.log() if e["what"] == "start"], 20)

    def test_installable_and_plays_offline_after_one_visit(self):
        with w.Server(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            self.assertEqual(b.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
            with open(os.path.join(w.site(), "vexmoor.webmanifest"), encoding="utf-8") as f:
                manifest = json.load(f)
            for icon in manifest["icons"]:
                with Image.open(os.path.join(w.site(), icon["src"])) as picture:
                    size = picture.size
                self.assertEqual(f"{size[0]}x{size[1]}", icon["sizes"], icon["src"])
            self.wait_worker(b, cache_name(w.site()))
            # The network off, the server gone too.
            self.offline(b, True)
            server.__exit__()
            self.play_with_music(b, server.url)

    def test_new_build_replaces_the_cache_whole(self):
        scratch = w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-app-")
        # Build B: the same engine (linked already), other pictures on the title.
        files_b = os.path.join(scratch, "file-b")
        shutil.rmtree(files_b, ignore_errors=True)
        shutil.copytree(w.FILES, files_b)
        back = Image.open(os.path.join(files_b, "title_back.png"))
        back.transpose(Image.FLIP_TOP_BOTTOM).save(os.path.join(files_b, "title_back.png"))
        out_b = os.path.join(scratch, "build-b")
        shutil.rmtree(out_b, ignore_errors=True)
        os.makedirs(os.path.join(out_b, "site"))
        subprocess.run(["cp", "-a", os.path.join(w.ARGS.web, "obj"), out_b], check=True)
        for name in ("vexmoor.js", "vexmoor.wasm"):
            subprocess.run(["cp", "-a", os.path.join(w.site(), name), os.path.join(out_b, "site")], check=True)
        w.web_build(out_b, files_b)
        site_a, site_b = w.site(), os.path.join(out_b, "site")
        self.assertNotEqual(cache_name(site_a), cache_name(site_b))
        served = os.path.join(scratch, "served")
        shutil.rmtree(served, ignore_errors=True)
        os.makedirs(served)
        put_site(site_a, served)

        with w.Server(served) as server, w.Browser() as b:
            b.start(server.url)
            self.wait_worker(b, cache_name(site_a))

            # B uploaded. The next visit still plays A (its worker serves it),
            # while B installs beside it; the visit after it is B's.
            put_site(site_b, served)
            b.open("about:blank")
            shot = b.start(server.url)
            self.assertEqual(w.differing_pixels(shot, img.compose(w.FILES, img.title_draws(0))), 0,
                             "build A's page did not play on while B installed")
            w.wait_until("build B installed and waiting", lambda: self.registration(b) == [False, True], 60)
            # The player closes the tab and comes back later.
            for _ in range(5):
                self.new_visit(b, server.url)
                if list(self.cached(b)) == [cache_name(site_b)]:
                    break
                time.sleep(1)
            self.wait_worker(b, cache_name(site_b))
            self.assertEqual(self.cached(b), {cache_name(site_b): site_hashes(site_b)},
                             "the cache is not build B's files, all of them and only them")

            # A half-uploaded build C: a new worker, but one sound of another
            # build. It must not install: B stays whole.
            put_site(site_b, served)
            sound = sorted(f for f in os.listdir(os.path.join(served, "sounds")))[0]
            with open(os.path.join(served, "sounds", sound), "ab") as f:
                f.write(b"\0" * 1000)
            with open(os.path.join(served, "sw.js"), encoding="utf-8") as f:
                worker = f.read()
            with open(os.path.join(served, "sw.js"), "w", encoding="utf-8") as f:
                f.write(re.sub(r"var VERSION = '\w+'", "var VERSION = 'c0c0c0c0c0c0c0c0'", worker))
            b.open("about:blank")
            self.open_running(b, server.url)
            b.driver.set_script_timeout(120)
            self.assertEqual(b.driver.execute_async_script(UPDATE), "redundant", "build C installed")
            b.open("about:blank")

            # Offline: B's title picture, B's cache alone.
            self.offline(b, True)
            server.__exit__()
            self.open_running(b, server.url)
            b.mouse_move(*w.AWAY)
            title_b = img.compose(files_b, img.title_draws(0))
            b.wait_shot("build B's title, offline", lambda s: w.differing_pixels(s, title_b) == 0, 20)
            self.assertEqual(self.cached(b), {cache_name(site_b): site_hashes(site_b)},
                             "a failed update changed the cache")


if __name__ == "__main__":
    w.main()
