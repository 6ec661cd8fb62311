#!/usr/bin/env python3
"""Checks the licences of a Windows package (the unzipped Vexmoor folder, or
the folder the installer filled) against what is inside it:

  - every part that is in the package (found by a file, or by a string that
    only that library's code holds in the exe) has its licence in
    licences/, and the part that names itself LGPL is a DLL of its own;
  - every licence in licences/ belongs to a part that is there;
  - every file of the package belongs to a known part, and the exe and the
    DLL import nothing but Windows' own DLLs and that DLL.

Usage: check_licences.py FOLDER    (prints what it found; exit 1 on a fault)
"""
import os
import re
import subprocess
import sys

SYSTEM_DLLS = {
    "kernel32", "user32", "gdi32", "advapi32", "shell32", "ole32", "oleaut32", "imm32", "winmm",
    "version", "setupapi", "msvcrt", "cfgmgr32", "shlwapi", "dinput8", "dxgi", "d3d9", "d3d11", "opengl32",
}
LGPL_DLL = "libmpg123-0.dll"

# part: its licence file, and how it is found in the package (a file that
# is it, or bytes that only its code puts into the exe).
PARTS = [
    ("Vexmoor", "Vexmoor.txt", {"file": "vexmoor.exe"}),
    ("SDL2", "SDL2.txt", {"exe": b"SDL_VIDEODRIVER"}),
    ("hidapi (in SDL2)", "hidapi.txt", {"exe": b"HidD_GetAttributes"}),
    ("SDL2_image", "SDL2_image.txt", {"exe": b"Unsupported image format"}),
    ("SDL2_ttf", "SDL2_ttf.txt", {"exe": b"Couldn't init FreeType engine"}),
    ("freetype", "freetype.txt", {"exe": b"pshinter"}),
    ("mpg123", "mpg123.txt", {"file": LGPL_DLL}),
    ("Unifont", "Unifont.txt", {"file": "unifont_jp.otf"}),
    ("mingw-w64 runtime", "mingw-w64-runtime.txt", {"exe": b"Mingw-w64 runtime failure"}),
]
# Files that belong to a part without being one of the PARTS' own: the
# game's pictures and sounds are Vexmoor's; the uninstaller is the NSIS stub
# (zlib licence: no notice needed with a program).
OTHER_FILES = [r"file/[^/]+", r"licences/[^/]+\.txt", r"Uninstall Vexmoor\.exe"]


def imports(path):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], check=True,
                         capture_output=True, text=True).stdout
    return [m.lower() for m in re.findall(r"DLL Name: (\S+)", out)]


def main(folder):
    faults = []
    files = sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                   for d, _, names in os.walk(folder) for f in names)
    exe_bytes = open(os.path.join(folder, "vexmoor.exe"), "rb").read()
    licences = {f[len("licences/"):] for f in files if f.startswith("licences/")}
    present = []
    for name, licence, how in PARTS:
        found = ("file" in how and how["file"] in files) or ("exe" in how and how["exe"] in exe_bytes)
        if found:
            present.append(name)
            if licence not in licences:
                faults.append(f"{name} is in the package but licences/{licence} is not")
        elif licence in licences:
            faults.append(f"licences/{licence} is there but {name} is not in the package")
    known = {licence for _, licence, _ in PARTS}
    for licence in sorted(licences - known):
        faults.append(f"licences/{licence} belongs to no part of the package")
    own_files = {how["file"] for _, _, how in PARTS if "file" in how}
    for f in files:
        if f not in own_files and not any(re.fullmatch(p, f) for p in OTHER_FILES):
            faults.append(f"{f} belongs to no known part of the package")
    allowed = {d + ".dll" for d in SYSTEM_DLLS}
    for program, may_import in (("vexmoor.exe", allowed | {LGPL_DLL}), (LGPL_DLL, allowed)):
        path = os.path.join(folder, program)
        if not os.path.exists(path):
            faults.append(f"no {program}")
            continue
        for dll in imports(path):
            if dll not in may_import:
                faults.append(f"{program} imports {dll}, which is neither Windows' own nor shipped with a licence")
    if LGPL_DLL not in imports(os.path.join(folder, "vexmoor.exe")):
        faults.append(f"vexmoor.exe does not load {LGPL_DLL}: the LGPL library is linked in, not replaceable")
    mpg123 = open(os.path.join(folder, "licences", "mpg123.txt"), "rb").read() if "mpg123.txt" in licences else b""
    if b"LESSER GENERAL PUBLIC LICENSE" not in mpg123:
        faults.append("licences/mpg123.txt is not the LGPL")
    print(f"{folder}: {len(files)} files; parts {', '.join(present)}; licences {', '.join(sorted(licences))}")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
