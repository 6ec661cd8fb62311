"""Writes the notices that the web packages (site, zip, single file) carry:
the list of what is inside them, then each part's licence as this machine
ships it.

  licences.py ROOT OBJ_DIR LINK_TRACE > licences.txt

What is inside comes from the build itself: the headers our objects were
compiled with (OBJ_DIR/*.o.d: the font's glyph table, stb_image, libc++'s
headers) and the linker's list of the archive members it took
(LINK_TRACE, wasm-ld --trace). A member of an archive this script has no
notice for stops the build: nothing goes out without its licence.

The toolchain's parts (emscripten's runtime and system libraries) are
excerpted from Debian's copyright file of the emscripten package: the
paragraphs of the files each part is built from, and the licence texts
those name."""
import fnmatch
import os
import re
import sys

DEBIAN_EMSCRIPTEN = "/usr/share/doc/emscripten/copyright"
COMMON = "/usr/share/common-licenses/"

# Archives of emscripten's system libraries -> the part they hold.
ARCHIVES = [
    ("libc.a", "musl"),
    ("libc-*.a", "musl"),
    ("libc++abi*.a", "libc++abi"),
    ("libc++*.a", "libc++"),
    ("libcompiler_rt*.a", "compiler-rt"),
    ("libdlmalloc*.a", "dlmalloc"),
    ("libstubs*.a", "Emscripten"),
    ("libsockets*.a", "Emscripten"),
    ("libnoexit*.a", "Emscripten"),
]

# part -> (what it is, the emscripten source folders it is built from)
TOOLCHAIN = {
    "Emscripten": ("the runtime in vexmoor.*.js and emscripten's own parts of the system libraries",
                   ["*", "src/*", "system/lib/libc/*", "system/lib/*.c"]),
    "musl": ("the C library (libc.a)", ["system/lib/libc/musl/*"]),
    "libc++": ("the C++ library (libc++: its headers and libc++.a)", ["system/lib/libcxx/*"]),
    "libc++abi": ("the C++ runtime (libc++abi.a)", ["system/lib/libcxxabi/*"]),
    "compiler-rt": ("the compiler's run-time functions (libcompiler_rt.a)", ["system/lib/compiler-rt/*"]),
    "dlmalloc": ("the memory allocator (libdlmalloc.a)", ["system/lib/dlmalloc.c"]),
}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def inside(root, obj_dir, trace):
    """{part: [what of it is inside]} from the objects' headers and the link."""
    found = {"Vexmoor": ["the game's code, pictures and sounds"]}
    deps = set()
    for name in sorted(os.listdir(obj_dir)):
        if name.endswith(".o.d"):
            text = read(os.path.join(obj_dir, name)).replace("\\\n", " ")
            deps.update(text.split(":", 1)[1].split())
    for dep in sorted(deps):
        real = os.path.realpath(dep)
        if real == os.path.realpath(os.path.join(root, "src", "platform", "web", "glyphs.inc")):
            found.setdefault("GNU Unifont", []).append("the glyphs that draw the text")
        elif os.path.basename(real) == "stb_image.h":
            found.setdefault("stb_image", []).append("reads the pictures (" + dep + ")")
        elif "/include/c++/" in real:
            found.setdefault("libc++", ["headers"])
    for line in read(trace).splitlines():
        m = re.match(r"^(.*\.a)\((.*)\)$", line.strip())
        if not m:
            continue
        archive, member = os.path.basename(m.group(1)), m.group(2)
        part = next((p for pattern, p in ARCHIVES if fnmatch.fnmatch(archive, pattern)), None)
        if part is None:
            raise SystemExit(f"licences.py: no notice known for {archive}({member}), linked into the engine")
        found.setdefault(part, []).append(f"{archive}({member})")
    found.setdefault("Emscripten", []).insert(0, "the runtime in vexmoor.*.js")
    return found


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n", text) if p.strip()]


def field(paragraph, name):
    """A field's first line and continuation lines."""
    m = re.search(rf"^{name}:(.*(?:\n[ \t].*)*)", paragraph, re.M)
    return m.group(1) if m else None


def licence_names(expression):
    names = set()
    for part in re.split(r"\s+(?:or|and)\s+", expression.strip()):
        names.add(part.split(" with ")[0].strip())
        names.add(part.strip())
    return names


def excerpt(copyright_text, folders):
    """The header paragraph, the Files paragraphs of any of these folders,
    the stand-alone licence paragraphs they name and the common licences
    those refer to."""
    paras = paragraphs(copyright_text)
    chosen, names = [paras[0]], set()
    for p in paras[1:]:
        files = field(p, "Files")
        if files is None:
            continue
        patterns = files.split()
        if any(pat == f or (f != "*" and fnmatch.fnmatch(pat, f)) for pat in patterns for f in folders):
            chosen.append(p)
            names |= licence_names(field(p, "License").split("\n")[0])
    references = []
    for p in paras[1:]:
        if field(p, "Files") is None and field(p, "License") is not None:
            if field(p, "License").split("\n")[0].strip() in names:
                chosen.append(p)
                ref = field(p, "Reference")
                if ref and ref.strip().startswith(COMMON):
                    references.append(ref.strip())
    return "\n\n".join(chosen), sorted(set(references))


def main():
    root, obj_dir, trace = sys.argv[1:4]
    parts = inside(root, obj_dir, trace)
    version = read(os.path.join(root, "VERSION")).strip()
    debian = read(DEBIAN_EMSCRIPTEN)
    emscripten_version = read("/usr/share/emscripten/emscripten-version.txt").strip().strip('"')

    sections = [
        ("Vexmoor", "the game", [("LICENSE", read(os.path.join(root, "LICENSE")))]),
    ]
    if "GNU Unifont" in parts:
        sections.append(("GNU Unifont", "the glyphs that draw the text (fonts-unifont)",
                         [("/usr/share/doc/fonts-unifont/copyright", read("/usr/share/doc/fonts-unifont/copyright")),
                          (COMMON + "GPL-2", read(COMMON + "GPL-2"))]))
    if "stb_image" in parts:
        sections.append(("stb_image", "reads the pictures (libstb-dev)",
                         [("/usr/share/doc/libstb-dev/copyright", read("/usr/share/doc/libstb-dev/copyright"))]))
    references = set()
    for part, (what, folders) in TOOLCHAIN.items():
        if part not in parts:
            continue
        text, refs = excerpt(debian, folders)
        references.update(refs)
        texts = [(f"{DEBIAN_EMSCRIPTEN} (emscripten {emscripten_version}), the paragraphs of {', '.join(folders)}",
                  text)]
        if part == "musl":
            texts.append(("/usr/share/emscripten/system/lib/libc/musl/COPYRIGHT",
                          read("/usr/share/emscripten/system/lib/libc/musl/COPYRIGHT")))
        sections.append((part, what + " from emscripten " + emscripten_version, texts))
    if references:
        sections.append(("Common licences", "the full texts the toolchain's notices refer to",
                         [(ref, read(ref)) for ref in sorted(references)]))

    out = [f"Vexmoor {version} for browsers: the notices of everything in this package.", "",
           "Inside it:"]
    for name, what, _ in sections:
        if name in parts:
            out.append(f"- {name}: {what}")
    out.append("")
    out.append("In detail: " + "; ".join(f"{name}: {', '.join(items)}" for name, items in parts.items()))
    for name, what, texts in sections:
        for source, text in texts:
            out += ["", "", f"===== {name}: {source} =====", "", text.rstrip("\n")]
    sys.stdout.write("\n".join(out) + "\n")


main()
