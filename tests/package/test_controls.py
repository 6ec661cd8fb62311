"""The one table of the controls (packaging/controls.tsv) against what a
player reads: the table under "How to play" in README.md, the manual page as
`cmake --install` makes it and man shows it, and the CONTROLS picture's rows
(drawn from the table: tools/assets/check_pictures.py checks the committed
picture is that drawing).

  python3 test_controls.py REPO_ROOT SCRATCH_DIR"""
import os
import re
import subprocess
import sys
import unittest

ROOT, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:3])
TABLE = os.path.join(ROOT, "packaging", "controls.tsv")
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
import screens  # noqa: E402


def table(columns=3):
    """[(what it does, keyboard, controller[, picture label, key caps, pad])]
    in the table's order."""
    rows = []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t") + [""] * 6
            rows.append(tuple(cells[:columns]))
    return rows


def words(text):
    return " ".join(text.split())


class Controls(unittest.TestCase):
    def test_readme_table_is_the_table(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        section = readme.split("## How to play", 1)[1]
        lines = section.splitlines()
        start = lines.index("| | keyboard | controller |") + 2   # past the |---| line
        rows = []
        for line in lines[start:]:
            if not line.startswith("|"):
                break
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            rows.append(tuple(cells))
        self.assertEqual(rows, table())

    def test_manual_page_lists_every_control(self):
        work, prefix = os.path.join(SCRATCH, "work"), os.path.join(SCRATCH, "prefix")
        with open(os.path.join(ROOT, "VERSION")) as f:
            version = f.readline().strip()
        made = subprocess.run(
            ["cmake", f"-DVEXMOOR_SOURCE_DIR={ROOT}", f"-DVEXMOOR_WORK_DIR={work}", f"-DVEXMOOR_VERSION={version}",
             "-DVEXMOOR_MAINTAINER=Test <test@localhost>", "-DVEXMOOR_GAMES_DIR=games",
             "-DVEXMOOR_PROGRAM_DIR=lib/games/vexmoor", "-DVEXMOOR_DATA_DIR=share/games/vexmoor",
             f"-DCMAKE_INSTALL_PREFIX={prefix}", "-P", os.path.join(ROOT, "cmake", "install_docs.cmake")],
            capture_output=True, text=True, timeout=120)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        page = os.path.join(prefix, "share", "man", "man6", "vexmoor.6.gz")
        shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True, timeout=120,
                               env={**os.environ, "MANWIDTH": "200", "LC_ALL": "C.UTF-8", "MAN_KEEP_FORMATTING": ""})
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "man warns")
        text = re.sub(r".\x08", "", shown.stdout)   # no overstrike bold
        controls = words(text.split("\nCONTROLS\n", 1)[1].split("\nOPTIONS\n", 1)[0])
        # Each row's three cells, in the table's order.
        at = 0
        for what, keys, pad in table():
            for cell in (what, f"Keyboard: {keys}." if keys else "", f"Controller: {pad}." if pad else ""):
                if cell:
                    found = controls.find(words(cell), at)
                    self.assertGreaterEqual(found, 0, f"'{cell}' is not in the page's CONTROLS (in order):\n{controls}")
                    at = found + len(words(cell))

    def test_picture_rows_name_the_rows_keys(self):
        # The picture abbreviates (ESC for Escape): each key cap starts a key
        # named in its row's keyboard cell, and the pad button is the first
        # word of its controller cell.
        rows = {label: (keys, pad) for _, keys, pad, label, _, _ in table(6) if label}
        drawn = screens.picture_controls()
        self.assertEqual([label for label, _, _ in drawn], ["GO ON", "PAUSE", "SOUND", "QUIT"])
        for label, caps, pad in drawn:
            with self.subTest(label):
                keys, controller = rows[label]
                names = [k.lower() for k in re.findall(r"[A-Za-z0-9+]+", keys)]
                for cap in caps:
                    self.assertTrue(any(k.startswith(cap.lower()) for k in names), f"{cap} is not in '{keys}'")
                if pad:
                    self.assertEqual(pad[1].lower(), re.match(r"\w+", controller).group(0).lower())


if __name__ == "__main__":
    os.makedirs(SCRATCH, exist_ok=True)
    unittest.main(argv=[sys.argv[0]], verbosity=2)
