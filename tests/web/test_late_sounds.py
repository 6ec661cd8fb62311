"""Sounds that arrive after the game has started (the server holds each
sound back until the test lets it go): the game plays on without them; the
title music, let go two seconds after the game played it, starts from where
it would be by then; an effect and a music whose scene ended before they
arrived never sound; a music that arrives in its scene does."""
import json
import os
import re
import threading
import time
import unittest

import webtest as w
from webtest import POINTS

SIZES = w.sound_by_size()
SELECT = "選択音.mp3"

# Every start of a buffer with its offset (the shipped observer logs no offset).
STARTS = """
(() => {
  const starts = window.__lateStarts = [];
  const original = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, offset) {
    starts.push({t: performance.now(), seconds: this.buffer ? this.buffer.duration : -1, offset: offset || 0});
    return original.apply(this, arguments);
  };
})();
"""


def sound_urls(site):
    """file name -> the URL the page fetches it from."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        table = json.loads(re.search(r"Module\.vexmoorSounds = (\[.*?\]);", f.read()).group(1))
    return {"/" + e["url"]: e["path"][len("file/"):] for e in table}


class HeldServer(w.Server):
    """The site, each sound held back until let go by name: its headers
    sent at once, then a byte a second (a download in flight, slow but
    never stalled), the rest once let go."""

    def __init__(self, folder):
        super().__init__(folder)
        urls = sound_urls(folder)
        gates = self.gates = {name: threading.Event() for name in urls.values()}
        asked = self.asked

        class Handler(w._QuietHandler):
            def do_GET(self):
                name = urls.get(self.path.split("?")[0])
                if not name:
                    return super().do_GET()
                asked.append(name)
                with open(os.path.join(folder, self.path.split("?")[0].lstrip("/")), "rb") as f:
                    data = f.read()
                try:
                    self.send_response(200)
                    self.send_header("Content-Type", "audio/mpeg")
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    sent = 0
                    while not gates[name].wait(1) and sent < len(data) - 1:
                        self.wfile.write(data[sent:sent + 1])
                        self.wfile.flush()
                        sent += 1
                    self.wfile.write(data[sent:])
                except (ConnectionError, OSError):
                    pass   # the page gave the download up
        self.httpd.RequestHandlerClass = lambda *a, **k: Handler(*a, directory=folder, **k)

    def let_go(self, *names):
        for name in names:
            self.gates[name].set()

    def __exit__(self, *exc):
        self.let_go(*self.gates)
        super().__exit__(*exc)


class LateSounds(unittest.TestCase):
    def events(self, b):
        return [(e["what"], SIZES.get(e["bytes"], e["bytes"])) for e in b.log() if e["what"] in ("start", "stop")]

    def started(self, b, name):
        return ("start", name) in self.events(b)

    def test_sounds_that_arrive_late(self):
        with HeldServer(w.site()) as server, w.Browser() as b:
            b.cdp("Page.addScriptToEvaluateOnNewDocument", source=STARTS)
            b.start(server.url)
            b.click(*w.AWAY)   # sound allowed from here on
            w.wait_until("the sound running", lambda: b.js("return window.__vexmoorTest.audioStates()") == ["running"])
            self.assertEqual(server.asked, ["title.mp3"], "the title music is not the first sound asked for")
            played_at = b.js("return window.__vexmoorTest.presentTimes[0]")
            time.sleep(2)
            self.assertEqual(self.events(b), [])

            # The title music arrives: it starts where it would be by now.
            server.let_go("title.mp3")
            w.wait_until("the title music", lambda: self.started(b, "title.mp3"), 30)
            start = b.js("return window.__lateStarts[0]")
            expected = (start["t"] - played_at) / 1000
            self.assertGreater(start["offset"], 1.9, "the title music started from its beginning")
            self.assertLess(abs(start["offset"] - expected), 0.3,
                            f"the title music started at {start['offset']:.2f} s, {expected:.2f} s after it was played")

            # The shop: its music and the selection sound still held back. A
            # click buys a second (and plays the selection sound, late); the
            # shop is left before either arrives.
            b.enter_shop()
            b.click(*POINTS["BuyAll"])
            b.wait_figures(0, 40)
            b.key("Enter")
            b.wait_screen("controls")
            time.sleep(0.5)
            server.let_go(SELECT, "subBGM.mp3")
            w.wait_until("the shop's sounds fetched and decoded", lambda: {e["bytes"] for e in b.log("decoded")} >=
                         {os.path.getsize(os.path.join(w.FILES, n)) for n in (SELECT, "subBGM.mp3")}, 30)

            # Play: its music comes as the stage starts, and sounds.
            server.let_go(*server.gates)
            b.key("Enter")
            w.wait_until("the play music", lambda: self.started(b, "mainBGM.mp3"), 30)
            time.sleep(0.5)
            starts = [s for what, s in self.events(b) if what == "start"]
            self.assertNotIn(SELECT, starts, "a selection sound played after its click was long past")
            self.assertNotIn("subBGM.mp3", starts, "the shop's music played after the shop had ended")


    def test_the_sound_the_game_waits_for_goes_first(self):
        """A download in flight while the game reaches play: the next file
        asked for is the play music, whatever came before it in the order."""
        with HeldServer(w.site()) as server, w.Browser() as b:
            b.start(server.url)
            b.click(*w.AWAY)
            self.assertEqual(server.asked, ["title.mp3"])
            b.enter_play()
            self.assertEqual(server.asked, ["title.mp3"], "a second download began while the first was in flight")
            server.let_go("title.mp3")
            w.wait_until("the next download", lambda: len(server.asked) > 1, 30)
            self.assertEqual(server.asked[1], "mainBGM.mp3", "the play music was not the next file asked for")

    def test_music_that_arrives_after_its_scene_began_starts_where_it_would_be(self):
        """The shop music held two seconds into the shop starts about two
        seconds in."""
        with HeldServer(w.site()) as server, w.Browser() as b:
            server.let_go("title.mp3", SELECT)
            b.start(server.url)
            b.click(*w.AWAY)
            w.wait_until("the title music", lambda: self.started(b, "title.mp3"), 30)
            b.mark("shop")
            b.key("Enter")
            b.wait_figures(12000, 0)
            # The shop began when the title's music was stopped.
            began = w.wait_until("the title music stopped", lambda: next(
                (e["t"] for e in b.log() if e["what"] == "stop" and SIZES.get(e["bytes"]) == "title.mp3"), None), 10)
            while b.now() < began + 2000:
                time.sleep(0.05)
            server.let_go("subBGM.mp3")
            w.wait_until("the shop music", lambda: self.started(b, "subBGM.mp3"), 30)
            start = next(e for e in b.log() if e["what"] == "start" and SIZES.get(e["bytes"]) == "subBGM.mp3")
            expected = (start["t"] - began) / 1000
            self.assertGreater(start["offset"], 1.8, "the shop music started from its beginning")
            self.assertLess(abs(start["offset"] - expected), 0.5,
                            f"the shop music started {start['offset']:.2f} s in, {expected:.2f} s into the shop")


if __name__ == "__main__":
    w.main()
