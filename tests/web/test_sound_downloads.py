"""Sound downloads that go wrong, each from a small server of the test's own
that behaves as a faulty host does: an answer of 503, a download that
stalls (headers and part of the body, then nothing), one cut short by a
server that closes without having sent a length. A failed download is tried
again while the other sounds go on arriving; the music still starts, the
service worker registers without waiting for it, and offline play
survives. A download that never ends is given up with one warning."""
import contextlib
import os
import threading
import unittest

import webtest as w

SIZES = w.sound_by_size()
TITLE = "title.mp3"
UNUSED = "stage clear.mp3"   # never played: only its download matters


class Faulty:
    """A fault for the first `times` requests of one sound: "503", "stall"
    (a quarter of the body, then nothing until the server ends) or "cut"
    (half of it, no length, then the connection closed)."""

    def __init__(self, name, fault, times=1):
        self.url = w.sound_urls(w.site())[name]
        self.path = os.path.join(w.site(), self.url.lstrip("/"))
        self.fault, self.times, self.count = fault, times, 0
        self.release = threading.Event()

    def __call__(self, handler):
        if handler.path.split("?")[0] != self.url or self.count >= self.times:
            return False
        self.count += 1
        if self.fault == "503":
            handler.send_error(503)
            return True
        with open(self.path, "rb") as f:
            data = f.read()
        handler.send_response(200)
        handler.send_header("Content-Type", "audio/mpeg")
        if self.fault == "stall":
            handler.send_header("Content-Length", str(len(data)))
            handler.end_headers()
            handler.wfile.write(data[:len(data) // 4])
            handler.wfile.flush()
            self.release.wait(300)
        else:
            handler.end_headers()
            handler.wfile.write(data[:len(data) // 2])
        handler.close_connection = True
        return True


@contextlib.contextmanager
def faulty_site(fault):
    server = w.Server(w.site(), answer=fault)
    try:
        with server, w.Browser() as b:
            yield server, b
    finally:
        fault.release.set()


class SoundDownloads(unittest.TestCase):
    def start(self, server, b):
        b.start(server.url)
        b.click(*w.AWAY)   # sound allowed from here on

    def asked(self, server, name):
        """Where the page asked for the sound among every request."""
        url = w.sound_urls(w.site())[name]
        return [i for i, p in enumerate(server.asked) if p == url]

    def wait_title_music(self, b, timeout=40):
        w.wait_until("the title music", lambda: w.started(b, TITLE), timeout)

    def wait_sounds_in(self, b, timeout=60):
        w.wait_until("every sound in", lambda: b.js("return document.body.dataset.sounds") == "in", timeout)

    def warnings(self, b):
        return [t for t in b.console() if t.startswith("vexmoor: cannot")]

    def test_an_answer_of_503_is_tried_again(self):
        fault = Faulty(TITLE, "503")
        with faulty_site(fault) as (server, b):
            self.start(server, b)
            self.wait_title_music(b)
            self.assertGreaterEqual(len(self.asked(server, TITLE)), 2)
            self.assertEqual(self.warnings(b), [])

    def test_a_download_cut_short_is_tried_again(self):
        fault = Faulty(TITLE, "cut")
        with faulty_site(fault) as (server, b):
            self.start(server, b)
            self.wait_title_music(b)
            self.assertGreaterEqual(len(self.asked(server, TITLE)), 2)
            size = os.path.getsize(os.path.join(w.FILES, TITLE))
            decoded = [e["bytes"] for e in b.log("decode")]
            self.assertIn(size, decoded)
            self.assertNotIn(size // 2, decoded, "the half of the title music was taken for the whole")
            self.assertEqual(self.warnings(b), [])

    def test_a_stalled_download_is_tried_again_while_the_others_arrive(self):
        fault = Faulty(TITLE, "stall")
        with faulty_site(fault) as (server, b):
            self.start(server, b)
            self.wait_title_music(b)
            first, second = self.asked(server, TITLE)[:2]
            for name in ("選択音.mp3", "subBGM.mp3"):
                self.assertTrue(first < self.asked(server, name)[0] < second,
                                f"{name} was not fetched while the title music's download stalled: "
                                f"{server.asked}")
            self.wait_sounds_in(b)
            self.assertEqual(self.warnings(b), [])
            # The worker installed the whole site: offline play, with music.
            w.wait_cache_full(b, w.site(), timeout=90)
            w.offline(b, True)
            server.__exit__()
            fault.release.set()
            b.open("about:blank")
            w.play_with_music(b, server.url)

    def test_a_download_that_never_ends_is_given_up_with_a_warning(self):
        fault = Faulty(UNUSED, "stall", times=99)
        with faulty_site(fault) as (server, b):
            self.start(server, b)
            self.wait_title_music(b)
            # The worker is registered while that download is still tried.
            w.wait_until("the service worker registered", lambda: b.driver.execute_async_script(
                "navigator.serviceWorker.getRegistration().then((r) => arguments[0](!!r))"), 40)
            self.assertEqual(b.js("return document.body.dataset.sounds"), "loading",
                             "the worker waited for every sound")
            self.wait_sounds_in(b, 90)
            self.assertEqual(self.warnings(b), [f'vexmoor: cannot load sound "file/{UNUSED}": no data for 10 s'])
            self.assertGreaterEqual(len(self.asked(server, UNUSED)), 3)


if __name__ == "__main__":
    w.main()
