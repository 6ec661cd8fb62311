"""The .deb's copyright file against what is inside the .deb.

  check_copyright.py BUILD_DIR REPO_ROOT SCRATCH_DIR

Packs the .deb (cpack), reads its /usr/share/doc/vexmoor/copyright as a
machine-readable (DEP-5) file, finds where each file in the package comes
from in the source tree, and checks that
  - every one of those sources is covered by a Files paragraph (the
    program's sources are read from the debugging data of the build's
    program, the very one that is packed);
  - every Files paragraph covers something that is in the package;
  - every licence named has its text, and the Expat text is LICENSE's;
  - no library is inside the package: each one the program loads comes
    from a package that it depends on."""
import fnmatch
import hashlib
import os
import re
import subprocess
import sys

from debian import copyright as dep5
from debian import deb822

BUILD, ROOT, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:4])

# Files made when installing, and what they are made from.
MADE_FROM = {
    "usr/games/vexmoor": ["packaging/vexmoor.in"],
    "usr/share/man/man6/vexmoor.6.gz": ["packaging/vexmoor.6", "packaging/controls.tsv"],
    "usr/share/doc/vexmoor/copyright": ["packaging/copyright.in", "LICENSE"],
    "usr/share/doc/vexmoor/changelog.gz": ["CHANGELOG.md"],
}
PROGRAM = "usr/lib/games/vexmoor/vexmoor"

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def run(*cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def build_id(path):
    m = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", path))
    return m.group(1) if m else None


def program_sources(program):
    """The repository's files compiled into `program`: the compile units named
    in its debugging data."""
    info = run("readelf", "--debug-dump=info", "--dwarf-depth=1", program)
    found = set()
    for unit in info.split("Compilation Unit @")[1:]:
        name = re.search(r"DW_AT_name\s*:.*?:\s*(\S+)\s*$", unit, re.M)
        folder = re.search(r"DW_AT_comp_dir\s*:.*?:\s*(\S+)\s*$", unit, re.M)
        if not name:
            continue
        path = name.group(1)
        if not os.path.isabs(path) and folder:
            path = os.path.join(folder.group(1), path)
        path = os.path.realpath(path)
        if path.startswith(ROOT + os.sep):
            found.add(os.path.relpath(path, ROOT))
    return found


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    for f in os.listdir(SCRATCH):
        if f.endswith(".deb"):
            os.remove(os.path.join(SCRATCH, f))
    run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-G", "DEB", "-B", SCRATCH)
    deb = next(os.path.join(SCRATCH, f) for f in os.listdir(SCRATCH) if f.startswith("vexmoor_") and f.endswith(".deb"))
    unpacked = os.path.join(SCRATCH, "unpacked")
    subprocess.run(["rm", "-rf", unpacked], check=True)
    run("dpkg-deb", "-x", deb, unpacked)
    inside = sorted(os.path.relpath(os.path.join(d, f), unpacked)
                    for d, _, files in os.walk(unpacked) for f in files)
    print(f"{os.path.basename(deb)}: {len(inside)} files")

    # The copyright file, read strictly as DEP-5.
    with open(os.path.join(unpacked, "usr/share/doc/vexmoor/copyright"), encoding="utf-8") as f:
        text = f.read()
    try:
        c = dep5.Copyright(text.splitlines(True), strict=True)
    except (dep5.Error, ValueError) as e:
        fail(f"the copyright file is not machine-readable: {e}")
        return
    if not c.header.format or not c.header.format.rstrip("/").endswith("copyright-format/1.0"):
        fail(f"its Format is not DEP-5 1.0: {c.header.format!r}")

    # Where each file inside comes from.
    tracked = run("git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard").split("\0")
    by_digest = {}
    for t in filter(None, tracked):
        p = os.path.join(ROOT, t)
        if os.path.isfile(p) and not os.path.islink(p):
            by_digest.setdefault(digest(p), []).append(t)
    sources = {}   # installed path -> [source paths]
    for path in inside:
        full = os.path.join(unpacked, path)
        if path == PROGRAM:
            built = os.path.join(BUILD, "vexmoor")
            if build_id(full) is None or build_id(full) != build_id(built):
                fail(f"{path} is not the build's program {built} (build IDs differ)")
            sources[path] = sorted(program_sources(built))
            if not any(s.startswith("src/") for s in sources[path]):
                fail(f"no source of the program found in the debugging data of {built}")
        elif digest(full) in by_digest:
            sources[path] = by_digest[digest(full)]
        elif path in MADE_FROM:
            sources[path] = MADE_FROM[path]
        else:
            fail(f"{path}: where does it come from? Not a file of the repository, nor made from one")
    # Every source is covered; every paragraph covers something inside.
    used = set()
    for path, srcs in sources.items():
        for s in srcs:
            para = c.find_files_paragraph(s)
            if para is None:
                fail(f"{path} (from {s}) is under no Files paragraph of the copyright file")
                continue
            used.add(id(para))
    for para in c.all_files_paragraphs():
        if id(para) not in used:
            fail(f"the paragraph 'Files: {' '.join(para.files)}' covers nothing inside the package")
    # Every licence named has its text.
    texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
    for para in c.all_files_paragraphs():
        name = para.license.synopsis
        if not (para.license.text or texts.get(name)):
            fail(f"licence '{name}' of 'Files: {' '.join(para.files)}' has no text")
        if not para.copyright:
            fail(f"'Files: {' '.join(para.files)}' names no copyright holder")
    with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    words = lambda t: " ".join(t.replace("\n.\n", "\n\n").split())
    permission = licence[licence.index("Permission is hereby granted"):]
    if words(texts.get("Expat", "")) != words(permission):
        fail("the Expat text in the copyright file is not LICENSE's")
    holder = re.search(r"Copyright \(c\) (.+)", licence).group(1).strip()
    for para in c.all_files_paragraphs():
        if para.license.synopsis == "Expat" and holder not in para.copyright:
            fail(f"'Files: {' '.join(para.files)}' names '{para.copyright}', LICENSE '{holder}'")

    # No library inside; each one the program loads comes from a package it depends on.
    for path in inside:
        if re.search(r"\.so(\.|$)", os.path.basename(path)) or path.endswith(".a"):
            fail(f"a library inside the package: {path}")
    depends = deb822.PkgRelation.parse_relations(run("dpkg-deb", "-f", deb, "Depends"))
    depended = {alt["name"] for group in depends for alt in group}
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run("readelf", "-d", os.path.join(unpacked, PROGRAM)))
    loaded = run("ldd", os.path.join(BUILD, "vexmoor"))
    for soname in needed:
        m = re.search(rf"^\s*{re.escape(soname)} => (\S+)", loaded, re.M)
        if not m:
            fail(f"the program needs {soname}, which ldd does not find")
            continue
        real = os.path.realpath(m.group(1))
        owners = set()
        for candidate in {m.group(1), real}:
            r = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
            owners |= {o.split(":")[0].strip() for o in r.stdout.split(": ")[0].split(",")} if r.returncode == 0 else set()
        if not owners & depended:
            fail(f"{soname} ({m.group(1)}) comes from {sorted(owners) or 'no package'}, not one the .deb depends on")
    for path, srcs in sorted(sources.items()):
        if path.startswith("usr/share/games/vexmoor/file/"):
            continue
        shown = srcs if len(srcs) <= 3 else srcs[:3] + [f"... {len(srcs)} in all"]
        licences = sorted({c.find_files_paragraph(s).license.synopsis for s in srcs if c.find_files_paragraph(s)})
        print(f"  {path} <- {', '.join(shown)}: {', '.join(licences)}")
    assets = [p for p in inside if p.startswith("usr/share/games/vexmoor/file/")]
    print(f"  {len(assets)} files in usr/share/games/vexmoor/file/ <- file/: "
          f"{', '.join(sorted({c.find_files_paragraph(s).license.synopsis for p in assets for s in sources.get(p, []) if c.find_files_paragraph(s)}))}")
    print(f"  libraries loaded, none inside: {', '.join(needed)}")


main()
if failures:
    sys.exit(1)
print("PASS: every file inside is under a licence of the copyright file, and every paragraph covers something inside")
