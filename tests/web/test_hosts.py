"""The site on hosts that behave as real ones do, each a small server of the
test's own: one that redirects /index.html to / (301 or 308), one that sends
long cache lifetimes while a new build is uploaded, two copies of the game
in two folders of one origin. The page plays, offline play survives, and no
page ever runs files of two builds."""
import os
import tempfile
import unittest

import webtest as w
from webtest import img

LONG_CACHE = {"Cache-Control": "max-age=86400"}

# The site's files the page fetched (resource timing), as paths.
LOADED = """
return performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
  .concat([location.pathname]);
"""


def redirecting(code):
    """A host that sends /index.html (of any folder) to its folder."""
    def answer(handler):
        path = handler.path.split("?")[0]
        if not path.endswith("/index.html"):
            return False
        handler.send_response(code)
        handler.send_header("Location", path[:-len("index.html")])
        handler.send_header("Content-Length", "0")
        handler.end_headers()
        return True
    return answer


def no_worker(handler):
    """A host where no service worker runs (its sw.js is not there)."""
    if handler.path.split("?")[0].endswith("/sw.js"):
        handler.send_error(404)
        return True
    return False


class Hosts(unittest.TestCase):
    def scratch(self):
        return w.ARGS.scratch or tempfile.mkdtemp(prefix="vexmoor-hosts-")

    def wait_worker(self, b, site, scope="/"):
        w.wait_cache_full(b, site, scope, 90)

    def title_of(self, b, files, what):
        b.mouse_move(*w.AWAY)
        title = img.compose(files, img.title_draws(0))
        b.wait_shot(what, lambda s: w.differing_pixels(s, title) == 0, 20)

    def test_host_that_redirects_index_html(self):
        for code in (301, 308):
            with self.subTest(code=code), w.Server(w.site(), answer=redirecting(code)) as server, \
                    w.Browser() as b:
                b.start(server.url)
                self.wait_worker(b, w.site())
                self.assertIn("/index.html", server.asked, "the worker did not fetch the page by its name")
                # Every visit after the first: online, then offline.
                w.new_visit(b, server.url)
                self.title_of(b, w.FILES, "the title on a visit after the first")
                w.offline(b, True)
                server.__exit__()
                w.new_visit(b, server.url)
                self.title_of(b, w.FILES, "the title offline")
                w.new_visit(b, server.url + "index.html")
                self.title_of(b, w.FILES, "the title offline, the page asked for by its name")

    def test_long_cache_lifetimes_and_a_new_build_without_a_worker(self):
        """A browser that keeps every file a day and then fetches the new
        page (a reload) gets the new build's files with it, not the old ones
        it kept."""
        scratch = self.scratch()
        files_b, site_b = w.build_b(scratch)
        served = os.path.join(scratch, "served-no-worker")
        w.put_site(w.site(), served)
        with w.Server(served, LONG_CACHE, answer=no_worker) as server, w.Browser() as b:
            b.start(server.url)
            w.put_site(site_b, served)
            b.driver.refresh()
            b.wait_state("running", 60)
            self.title_of(b, files_b, "build B's title")
            loaded = set(b.js(LOADED))
            of_b = {"/" + p for p in w.site_hashes(site_b)} | {"/"}
            self.assertLessEqual(loaded, of_b, f"files not of build B: {sorted(loaded - of_b)}")
            self.assertFalse(w.controlled(b))

    def test_two_copies_on_one_origin(self):
        """A stable copy in /a/ and a beta in /b/: each worker keeps its own
        cache, and each plays offline."""
        scratch = self.scratch()
        files_b, site_b = w.build_b(scratch)
        root = os.path.join(scratch, "two-copies")
        w.put_site(w.site(), os.path.join(root, "a"))
        w.put_site(site_b, os.path.join(root, "b"))
        with w.Server(root) as server, w.Browser() as b:
            b.start(server.url + "a/")
            self.wait_worker(b, w.site(), "/a/")
            w.new_visit(b, server.url + "b/")
            self.title_of(b, files_b, "the beta's title")
            self.wait_worker(b, site_b, "/b/")
            caches = w.cached(b)
            self.assertEqual(sorted(caches), sorted([w.cache_name(w.site(), "/a/"), w.cache_name(site_b, "/b/")]),
                             "the two copies do not keep a cache each")
            w.offline(b, True)
            server.__exit__()
            for folder, files in (("a/", w.FILES), ("b/", files_b)):
                w.new_visit(b, server.url + folder)
                self.title_of(b, files, f"/{folder}'s title offline")


if __name__ == "__main__":
    w.main()
