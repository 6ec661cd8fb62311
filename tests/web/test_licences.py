"""The notices the web packages carry (the site, the portal zip, the single
file): each package's list of what is inside it is what is inside it, read
here from the build itself (the engine's link and the headers its objects
were compiled with), and each part's licence text is there as this machine
ships it. And a library the build knows no notice for stops the build."""
import html
import os
import re
import subprocess
import tempfile
import unittest
import zipfile

import webtest as w
from webtest import ROOT

TOOLCHAIN = "/usr/share/emscripten"

# An archive of the toolchain's system libraries -> the part of the list it
# must bring.
ARCHIVE_PARTS = [(r"^libc\.a$", "musl"), (r"^libc\+\+abi", "libc++abi"), (r"^libc\+\+", "libc++"),
                 (r"^libcompiler_rt", "compiler-rt"), (r"^libdlmalloc", "dlmalloc"),
                 (r"^lib(stubs|sockets|noexit)", "Emscripten")]

# part -> texts of this machine that its notice must hold
TEXTS = {
    "Vexmoor": [os.path.join(ROOT, "LICENSE")],
    "GNU Unifont": ["/usr/share/doc/fonts-unifont/copyright", "/usr/share/common-licenses/GPL-2"],
    "stb_image": ["/usr/share/doc/libstb-dev/copyright"],
    "musl": [TOOLCHAIN + "/system/lib/libc/musl/COPYRIGHT"],
}
# part -> a line of its paragraph in Debian's copyright file of emscripten
DEBIAN_LINES = {
    "Emscripten": " Emscripten is available under two separate licenses,",
    "musl": " system/lib/libc/musl/*",
    "libc++": " system/lib/libcxx/*",
    "libc++abi": " system/lib/libcxxabi/*",
    "compiler-rt": " system/lib/compiler-rt/*",
    "dlmalloc": " system/lib/dlmalloc.c",
}


def listed(text):
    """The names of the package's list ("Inside it:" lines "- name: ...")."""
    block = text.split("Inside it:\n", 1)[1].split("\n\n", 1)[0]
    return {line[2:].split(":", 1)[0] for line in block.splitlines() if line.startswith("- ")}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class Licences(unittest.TestCase):
    def inside(self):
        """The parts inside the engine, from its link and its objects."""
        parts = {"Vexmoor", "Emscripten"}   # our code and data; emcc's runtime in the script
        trace = read(os.path.join(w.ARGS.web, "engine", "link-trace.txt"))
        archives = set(re.findall(r"([^/\s]+\.a)\(", trace))
        self.assertTrue(archives, "the link took nothing from the system libraries?")
        for archive in archives:
            part = next((p for pattern, p in ARCHIVE_PARTS if re.search(pattern, archive)), None)
            self.assertIsNotNone(part, f"{archive} is in the engine, and this test knows no part for it")
            parts.add(part)
        deps = " ".join(read(os.path.join(w.ARGS.web, "obj", n)) for n in os.listdir(os.path.join(w.ARGS.web, "obj"))
                        if n.endswith(".d"))
        if "/stb_image.h" in deps:
            parts.add("stb_image")
        if "glyphs.inc" in deps:
            parts.add("GNU Unifont")
        if "/include/c++/" in deps:
            parts.add("libc++")
        return parts

    def check(self, package, text):
        parts = self.inside()
        self.assertEqual(listed(text), parts, f"{package}: the list is not what is inside")
        for part in parts:
            for path in TEXTS.get(part, []):
                self.assertIn(read(path).rstrip("\n"), text, f"{package}: {path} is missing")
            if part in DEBIAN_LINES:
                self.assertIn(DEBIAN_LINES[part], text, f"{package}: Debian's notice of {part} is missing")
        if parts & {"libc++", "libc++abi", "compiler-rt"}:
            self.assertIn(read("/usr/share/common-licenses/Apache-2.0").rstrip("\n"), text,
                          f"{package}: the Apache licence the LLVM parts refer to is missing")

    def test_each_package_carries_the_notices_of_what_is_inside_it(self):
        site = w.site()
        # The site's engine is the one linked.
        engine = [n for n in os.listdir(site) if re.match(r"vexmoor\.\w+\.wasm$", n)]
        self.assertEqual(len(engine), 1)
        with open(os.path.join(site, engine[0]), "rb") as a, \
                open(os.path.join(w.ARGS.web, "engine", "vexmoor.wasm"), "rb") as b:
            self.assertEqual(a.read(), b.read(), "the site's engine is not the one whose link was read")
        self.check("site", read(os.path.join(site, "licences.txt")))
        page = read(os.path.join(site, "index.html"))
        self.assertIn('<link rel="license" href="licences.txt"', page)
        with zipfile.ZipFile(os.path.join(w.ARGS.web, "vexmoor-web.zip")) as z:
            self.check("zip", z.read("licences.txt").decode("utf-8"))
        single = read(os.path.join(w.ARGS.web, "vexmoor.html"))
        m = re.search(r'<template id="licences">(.*?)</template>', single, re.S)
        self.assertIsNotNone(m, "the single file carries no notices")
        self.check("single file", html.unescape(m.group(1)))

    def test_a_library_without_a_known_notice_stops_the_build(self):
        with tempfile.TemporaryDirectory() as scratch:
            trace = os.path.join(scratch, "link-trace.txt")
            with open(trace, "w", encoding="utf-8") as f:
                f.write(read(os.path.join(w.ARGS.web, "engine", "link-trace.txt")))
                f.write("/usr/lib/somewhere/libpng.a(png.o)\n")
            r = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "web", "licences.py"), ROOT,
                                os.path.join(w.ARGS.web, "obj"), trace], capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0, "a library with no notice went into the notices' list unnoticed")
            self.assertIn("libpng.a(png.o)", r.stderr)


if __name__ == "__main__":
    w.main()
