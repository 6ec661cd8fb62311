"""Lays out the web site around the linked engine (tools/web_build.sh calls it).

  site.py pictures FILE_DIR STAGE
      copies FILE_DIR less its MP3s into STAGE: the package that must be in
      before the first frame.
  site.py finish ROOT FILE_DIR SITE LOADER_JS ZIP
      writes into SITE: sounds/ (each MP3 named by a hash of its bytes), the
      icons, the manifest, index.html (the page with the pictures' package
      loader and the list of sounds to fetch), sw.js (the service worker,
      whose cache is named after a hash of every other file), and ZIP, the
      site with index.html at its root.

Sounds are fetched while the game runs, one after another, in the order the
game needs them: title first, then the shop's, then play's, then the rest."""
import hashlib
import json
import os
import shutil
import sys
import zipfile

from PIL import Image

# The order in which the page fetches the sounds; any other comes after, by name.
NEED_ORDER = ["title.mp3", "選択音.mp3", "subBGM.mp3", "コイン.mp3", "岩.mp3", "mainBGM.mp3",
              "gameover.mp3", "ending.mp3", "stage clear.mp3"]
ICON_SIZES = (192, 512)
ZIP_TIME = (2020, 1, 1, 0, 0, 0)


def is_sound(name):
    return name.lower().endswith(".mp3")


def pictures(files, stage):
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)
    for name in sorted(os.listdir(files)):
        if is_sound(name):
            continue
        src = os.path.join(files, name)
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(stage, name))
        elif os.path.isfile(src):
            shutil.copy2(src, os.path.join(stage, name))


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def sounds(files, site):
    """Copies the regular MP3 files into site/sounds; returns their list for the page."""
    folder = os.path.join(site, "sounds")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    names = [n for n in os.listdir(files) if is_sound(n) and os.path.isfile(os.path.join(files, n))]
    rank = {n: i for i, n in enumerate(NEED_ORDER)}
    names.sort(key=lambda n: (rank.get(n, len(rank)), n))
    table = []
    for name in names:
        src = os.path.join(files, name)
        url = f"sounds/{sha256(src)[:16]}.mp3"
        shutil.copyfile(src, os.path.join(site, url))
        table.append({"path": "file/" + name, "url": url, "size": os.path.getsize(src)})
    return table


def icons(root, site):
    """The game's own icon, blown up with whole blocks (nearest neighbour)."""
    art = Image.open(os.path.join(root, "packaging", "vexmoor.png")).convert("RGBA")
    shutil.copyfile(os.path.join(root, "packaging", "vexmoor.png"), os.path.join(site, "vexmoor.png"))
    for size in ICON_SIZES:
        # On black: the icon's round edge over the launcher's own background.
        icon = Image.new("RGBA", (size, size), (0, 0, 0, 255))
        big = art.resize((size, size), Image.NEAREST)
        icon.alpha_composite(big)
        icon.convert("RGB").save(os.path.join(site, f"icon-{size}.png"), optimize=True)


def manifest(site):
    data = {
        "name": "Vexmoor",
        "short_name": "Vexmoor",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES],
    }
    with open(os.path.join(site, "vexmoor.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def script_text(text):
    """Text safe inside a <script> element."""
    return text.replace("</script", "<\\/script")


def page(root, site, loader, table):
    web = os.path.join(root, "src", "platform", "web")
    template = open(os.path.join(web, "page.html"), encoding="utf-8").read()
    head = "\n".join([
        '<link rel="manifest" href="vexmoor.webmanifest">',
        '<meta name="theme-color" content="#000000">',
        '<link rel="apple-touch-icon" href="icon-192.png">',
        # Fetched at once, beside vexmoor.js rather than after it.
        '<link rel="preload" href="vexmoor.wasm" as="fetch" type="application/wasm" crossorigin>',
    ])
    engine = "\n".join([
        "<script>Module.vexmoorSounds = " + json.dumps(table, ensure_ascii=False) + ";\n"
        "Module.vexmoorServiceWorker = 'sw.js';</script>",
        "<script>" + script_text(open(loader, encoding="utf-8").read()) + "</script>",
        '<script src="vexmoor.js"></script>',
    ])
    text = template.replace("@ICON@", "vexmoor.png").replace("@HEAD@", head).replace("@ENGINE@", engine)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def site_files(site):
    out = []
    for folder, dirs, files in os.walk(site):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if rel != "sw.js":
                out.append(rel)
    return sorted(out)


def service_worker(root, site):
    files = [[rel, sha256(os.path.join(site, rel))] for rel in site_files(site)]
    version = hashlib.sha256("".join(f"{p}\0{h}\n" for p, h in files).encode()).hexdigest()[:16]
    template = open(os.path.join(root, "src", "platform", "web", "sw.js"), encoding="utf-8").read()
    text = template.replace("@VERSION@", version).replace("@FILES@", json.dumps(files, indent=0))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


def zip_site(site, path):
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for rel in site_files(site) + ["sw.js"]:
            info = zipfile.ZipInfo(rel, ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(site, rel), "rb") as f:
                z.writestr(info, f.read())
    os.replace(tmp, path)


def finish(root, files, site, loader, zip_path):
    table = sounds(files, site)
    icons(root, site)
    manifest(site)
    page(root, site, loader, table)
    service_worker(root, site)
    zip_site(site, zip_path)


def main():
    if sys.argv[1] == "pictures":
        pictures(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "finish":
        finish(*sys.argv[2:7])
    else:
        raise SystemExit(__doc__)


main()
