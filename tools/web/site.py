"""Lays out the web site around the linked engine (tools/web_build.sh calls it).

  site.py pictures FILE_DIR STAGE
      copies FILE_DIR less its MP3s into STAGE: the package that must be in
      before the first frame.
  site.py finish ROOT FILE_DIR SITE ENGINE_DIR STAGE ZIP
      writes SITE anew: the engine (ENGINE_DIR/vexmoor.js, vexmoor.wasm),
      the pictures' package (STAGE/vexmoor.data), sounds/ (each MP3), the
      icons and the manifest, each under a name made of a hash of its bytes;
      licences.txt (STAGE/licences.txt); index.html (the page with the
      pictures' package loader STAGE/pictures.js, the list of sounds to fetch
      and the names of the engine's files); sw.js (the service worker, with
      the game's version and the hash of every other file); and ZIP, the site
      with index.html at its root.
  site.py single ROOT ENGINE_HTML ICON_URL > PAGE
      writes the single-file page: the page with ENGINE_HTML (the engine
      and its files in the page) and the icon ICON_URL.

Every file the page loads has a name that changes with its content, so a
host's long cache lifetimes never give a new page an old file. Only
index.html and sw.js keep their names (the browser checks sw.js past its
cache). Sounds are fetched while the game runs, one after another, in the
order the game needs them: title first, then the shop's, then play's, then
the rest."""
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


def put(site, src, name):
    """Copies src into the site as `name` with the first 16 hex digits of its
    SHA-256 before the extension; returns the name given. (A name of a
    folder alone, "sounds/.mp3", gets just the digits.)"""
    folder, base = os.path.split(name)
    stem, ext = base.rsplit(".", 1)
    digits = sha256(src)[:16]
    given = "/".join(filter(None, [folder, f"{stem}.{digits}.{ext}" if stem else f"{digits}.{ext}"]))
    os.makedirs(os.path.dirname(os.path.join(site, given)), exist_ok=True)
    shutil.copyfile(src, os.path.join(site, given))
    return given


def sounds(files, site):
    """Copies the regular MP3 files into site/sounds; returns their list for the page."""
    names = [n for n in os.listdir(files) if is_sound(n) and os.path.isfile(os.path.join(files, n))]
    rank = {n: i for i, n in enumerate(NEED_ORDER)}
    names.sort(key=lambda n: (rank.get(n, len(rank)), n))
    table = []
    for name in names:
        src = os.path.join(files, name)
        url = put(site, src, "sounds/.mp3")
        table.append({"path": "file/" + name, "url": url, "size": os.path.getsize(src)})
    return table


def icons(root, site, stage):
    """The game's own icon, blown up with whole blocks (nearest neighbour);
    returns {size: name} with the page's own icon as size 0."""
    art = Image.open(os.path.join(root, "packaging", "vexmoor.png")).convert("RGBA")
    names = {0: put(site, os.path.join(root, "packaging", "vexmoor.png"), "vexmoor.png")}
    for size in ICON_SIZES:
        # On black: the icon's round edge over the launcher's own background.
        icon = Image.new("RGBA", (size, size), (0, 0, 0, 255))
        big = art.resize((size, size), Image.NEAREST)
        icon.alpha_composite(big)
        made = os.path.join(stage, f"icon-{size}.png")
        icon.convert("RGB").save(made, optimize=True)
        names[size] = put(site, made, f"icon-{size}.png")
    return names


def manifest(site, stage, version, icon_names):
    data = {
        "name": "Vexmoor",
        "short_name": "Vexmoor",
        "version": version,
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": icon_names[s], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES],
    }
    made = os.path.join(stage, "vexmoor.webmanifest")
    with open(made, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    return put(site, made, "vexmoor.webmanifest")


def script_text(text):
    """Text safe inside a <script> element."""
    return text.replace("</script", "<\\/script")


def page_template(root):
    """The page less its comment lines (the single file must stay within its
    size)."""
    with open(os.path.join(root, "src", "platform", "web", "page.html"), encoding="utf-8") as f:
        return "".join(line for line in f if not line.lstrip().startswith("//"))


def page(root, site, loader, table, names):
    """index.html; names: the content names of vexmoor.js, vexmoor.wasm,
    vexmoor.data, the manifest and the icons."""
    template = page_template(root)
    head = "\n".join([
        f'<link rel="manifest" href="{names["manifest"]}">',
        '<meta name="theme-color" content="#000000">',
        f'<link rel="apple-touch-icon" href="{names["icon-192"]}">',
        # Fetched at once, beside vexmoor.js rather than after it.
        f'<link rel="preload" href="{names["vexmoor.wasm"]}" as="fetch" type="application/wasm" crossorigin>',
    ])
    engine_files = {k: names[k] for k in ("vexmoor.wasm", "vexmoor.data")}
    engine = "\n".join([
        "<script>Module.vexmoorSounds = " + json.dumps(table, ensure_ascii=False) + ";\n"
        "Module.vexmoorServiceWorker = 'sw.js';\n"
        # The engine and its loader ask for these files by their plain names.
        "Module.vexmoorFiles = " + json.dumps(engine_files) + ";\n"
        "Module.locateFile = function(name, folder) { return folder + (Module.vexmoorFiles[name] || name); };"
        "</script>",
        "<script>" + script_text(open(loader, encoding="utf-8").read()) + "</script>",
        f'<script src="{names["vexmoor.js"]}"></script>',
    ])
    text = template.replace("@ICON@", names["icon"]).replace("@HEAD@", head).replace("@ENGINE@", engine)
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


def service_worker(root, site, version):
    files = [[rel, sha256(os.path.join(site, rel))] for rel in site_files(site)]
    build = hashlib.sha256("".join(f"{p}\0{h}\n" for p, h in files).encode()).hexdigest()[:16]
    template = open(os.path.join(root, "src", "platform", "web", "sw.js"), encoding="utf-8").read()
    text = (template.replace("@VERSION@", version).replace("@BUILD@", build)
            .replace("@FILES@", json.dumps(files, indent=0)))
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


def finish(root, files, site, engine, stage, zip_path):
    version = open(os.path.join(root, "VERSION"), encoding="utf-8").read().strip()
    # Written anew: no file of an earlier build stays among this one's.
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    table = sounds(files, site)
    names = {name: put(site, os.path.join(folder, name), name)
             for folder, name in ((engine, "vexmoor.js"), (engine, "vexmoor.wasm"), (stage, "vexmoor.data"))}
    icon_names = icons(root, site, stage)
    names.update({"icon": icon_names[0], "icon-192": icon_names[192],
                  "manifest": manifest(site, stage, version, icon_names)})
    shutil.copyfile(os.path.join(stage, "licences.txt"), os.path.join(site, "licences.txt"))
    page(root, site, os.path.join(stage, "pictures.js"), table, names)
    service_worker(root, site, version)
    zip_site(site, zip_path)


def main():
    if sys.argv[1] == "pictures":
        pictures(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "finish":
        finish(*sys.argv[2:8])
    elif sys.argv[1] == "single":
        root, engine, icon = sys.argv[2:5]
        with open(engine, encoding="utf-8") as f:
            engine = f.read()
        sys.stdout.write(page_template(root).replace("@ICON@", icon).replace("@HEAD@", "").replace("@ENGINE@", engine))
    else:
        raise SystemExit(__doc__)


main()
