"""Figures of the browser build, in headless Chromium on this machine:
  1. download size of the site and of the single file (goal: at most 4.5 MB);
  2. navigation to the first presented frame, median of several loads, each
     with a fresh profile and the cache off, on an unthrottled local link and
     on two emulated mobile links (CDP Network.emulateNetworkConditions):
     9 Mbit/s with 85 ms round trips (goal: at most 1 s) and 1.6 Mbit/s with
     150 ms (goal: at most 3 s); on those links also the time until each
     music is ready (decoded), as the sounds arrive while the game runs;
  2b. how late the play music starts after the game plays it (the first play
     frame), median and worst of several loads (goal: within 50 ms);
  3. the page's peak memory through a run's scenes (goal: at most 100 MB);
  4. a stretch of play (60 s, on into the next stages when one ends): game
     frames per second (goal 60.00 +- 0.5 %), also without the game's own
     pauses between scenes, the frame-interval p99 and the main thread's CPU
     per frame, beside the desktop program's figures for the same stretch
     (bench/e2e_pacing.sh, under its own Xvfb).
  5. play on a 1366x768 screen (where the picture fills the height between
     whole sizes) with Chromium's CPU slowdown (CDP
     Emulation.setCPUThrottlingRate) at 6x and 12x: frames per second and the
     share of frame intervals over 20 ms, and the page's main thread's CPU
     time per frame (the work the slowdown multiplies; a busy machine barely
     changes it).
With --before REV, figures 2, 2b and 5 are also taken, in the same run, of the
web build of git revision REV (built into /tmp/vexmoor-web-before-REV from
`git archive`, once), side by side.
Usage: bench/web_bench.py WEB_DIR [--vexmoor BIN] [--loads N] [--play SECONDS] [--slowed SECONDS]
                           [--before REV] [--only-loading | --only-slowed]
(WEB_DIR as tools/web_build.sh writes it, e.g. build-web.) Prints figures."""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time
from contextlib import ExitStack

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "web"))
import webtest as w  # noqa: E402
from webtest import POINTS  # noqa: E402
from intervals import percentile, print_without_pauses  # noqa: E402  (beside this file)

MB = 1e6
# Cross-origin isolation lets the page measure its own memory.
ISOLATED = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}
EAGER_MEMORY = ["--enable-blink-features=ForceEagerMeasureMemory"]


def sizes(web):
    site = os.path.join(web, "site")
    files = []
    for folder, _, names in os.walk(site):
        for f in names:
            path = os.path.join(folder, f)
            files.append((os.path.getsize(path), os.path.relpath(path, site)))
    files.sort()
    total = sum(n for n, _ in files)
    sounds = sum(n for n, f in files if f.startswith("sounds" + os.sep))
    first = sum(n for n, f in files if f == "index.html" or re.match(r"vexmoor\.\w+\.(js|wasm|data)$", f))
    single = os.path.getsize(os.path.join(web, "vexmoor.html"))
    print("download size")
    for n, f in reversed(files):
        if not f.startswith("sounds" + os.sep):
            print(f"  site/{f}: {n / MB:.3f} MB")
    print(f"  site/sounds/: {sounds / MB:.3f} MB in {sum(f.startswith('sounds') for _, f in files)} files")
    print(f"  site in all: {total / MB:.3f} MB ({'within' if total <= 4.5 * MB else 'OVER'} the 4.5 MB goal); "
          f"before the first frame (page, engine, pictures): {first / MB:.3f} MB")
    print(f"  vexmoor.html: {single / MB:.3f} MB ({'within' if single <= 4.5 * MB else 'OVER'} the 4.5 MB goal)")
    if os.path.exists(os.path.join(web, "vexmoor-web.zip")):
        print(f"  vexmoor-web.zip: {os.path.getsize(os.path.join(web, 'vexmoor-web.zip')) / MB:.3f} MB")


# name, download bytes/s (-1: no limit), round trip ms, goal for the first frame in ms
LINKS = [("local, unthrottled", -1, 0, 1000), ("9 Mbit/s, 85 ms", 9e6 / 8, 85, 1000),
         ("1.6 Mbit/s, 150 ms", 1.6e6 / 8, 150, 3000)]
MUSIC = ["title.mp3", "subBGM.mp3", "mainBGM.mp3", "gameover.mp3", "ending.mp3", "stage clear.mp3"]

# Logs the game's playSound calls with the file each handle stands for, by
# wrapping the engine's imports (the shipped page is unchanged).
PLAYS = """
(() => {
  const T = window.__vexmoorBench = {plays: [], names: {}};
  const text = (at) => {
    const m = window.__vexmoorTest && window.__vexmoorTest.memories[0];
    if (!m) return '?';
    const bytes = new Uint8Array(m.buffer);
    let end = at;
    while (bytes[end]) end += 1;
    return new TextDecoder().decode(bytes.slice(at, end));
  };
  const hook = (imports) => {
    const env = imports && imports.env;
    if (!env || env.__vexmoorBench) return;
    env.__vexmoorBench = true;
    for (const name of ['vexmoor_js_sound_load', 'vexmoor_js_sound_fetch']) {
      const original = env[name];
      if (original) env[name] = function (index, path) { T.names[index] = text(path); return original.apply(this, arguments); };
    }
    const play = env.vexmoor_js_sound_play;
    if (play) env.vexmoor_js_sound_play = function (index) {
      T.plays.push({t: performance.now(), name: T.names[index]});
      return play.apply(this, arguments);
    };
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (source, imports) { hook(imports); return original.apply(this, arguments); };
  }
})();
"""


def throttle(b, rate, rtt):
    b.cdp("Network.enable")
    b.cdp("Network.setCacheDisabled", cacheDisabled=True)
    if rate > 0:
        b.cdp("Network.emulateNetworkConditions", offline=False, latency=rtt, downloadThroughput=rate,
              uploadThroughput=rate)


def one_load(url, rate, rtt, music):
    """(ms to the first frame, {music: ms until decoded}) of one load."""
    sizes = {os.path.getsize(os.path.join(w.FILES, n)): n for n in MUSIC}
    with w.Browser() as b:
        throttle(b, rate, rtt)
        b.open(url)
        first = w.wait_until("the first frame", lambda: b.js("return window.__vexmoorTest.presentTimes[0]"), 120)
        ready = {}
        if music:
            def decoded():
                for e in b.log("decoded"):
                    if e["bytes"] in sizes:
                        ready.setdefault(sizes[e["bytes"]], e["t"])
                return len(ready) == len(MUSIC)
            w.wait_until("every music decoded", decoded, 120, 0.5)
    return first, ready


def first_frames(urls, loads):
    """ms from navigation start to the first frame on the canvas, per build and link."""
    print(f"navigation to the first frame, ms ({loads} loads each, fresh profile, cache off): median (min-max)")
    print("  " + "link".ljust(22) + "".join(name.rjust(24) for name in urls))
    ready = {}
    for link, rate, rtt, goal in LINKS:
        row = []
        for name, url in urls.items():
            times = []
            for _ in range(loads):
                first, music = one_load(url, rate, rtt, name == "now" and rate > 0)
                times.append(first)
                for k, v in music.items():
                    ready.setdefault(link, {}).setdefault(k, []).append(v)
            row.append(f"{statistics.median(times):.0f} ({min(times):.0f}-{max(times):.0f})")
        print("  " + link.ljust(22) + "".join(r.rjust(24) for r in row) + f"   goal at most {goal}")
    for link, music in ready.items():
        print(f"  now, {link}: each music ready (decoded), ms after navigation, median: " +
              ", ".join(f"{m} {statistics.median(music[m]):.0f}" for m in MUSIC if m in music))


def play_music_delays(urls, loads):
    """ms from the game's playSound of the play music to its start, per load."""
    print(f"play music start after the game plays it (first play frame), ms ({loads} loads each, "
          "first gesture made on the title; goal within 50)")
    for name, url in urls.items():
        delays = []
        for _ in range(loads):
            with w.Browser() as b:
                b.cdp("Page.addScriptToEvaluateOnNewDocument", source=PLAYS)
                b.start(url)
                b.click(*w.AWAY)
                into_play(b)
                size = os.path.getsize(os.path.join(w.FILES, "mainBGM.mp3"))
                start = w.wait_until("the play music", lambda: [e["t"] for e in b.log("start") if e["bytes"] == size], 30)[0]
                played = [p["t"] for p in b.js("return window.__vexmoorBench.plays") if p["name"].endswith("mainBGM.mp3")]
                delays.append(start - played[0])
        print(f"  {name}: median {statistics.median(delays):.0f}, worst {max(delays):.0f} "
              f"(each: {', '.join(f'{d:.0f}' for d in delays)})")


def before_build(rev):
    """The web build of git revision `rev`, made once into /tmp."""
    root = os.path.dirname(HERE)
    folder = f"/tmp/vexmoor-web-before-{rev}"
    web = os.path.join(folder, "build-web")
    if not os.path.exists(os.path.join(web, "site", "index.html")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(f"git -C '{root}' archive '{rev}' | tar -x -C '{folder}'", shell=True, check=True)
        subprocess.run(["nice", "bash", os.path.join(folder, "tools", "web_build.sh"), web], check=True,
                       stdout=subprocess.DEVNULL)
    return web


def renderer_pids(b):
    """Chromium's renderer processes under this browser's chromedriver."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(ppid, []).append(int(pid))
        except (OSError, IndexError, ValueError):
            pass
    todo, found = [b.driver.service.process.pid], []
    while todo:
        pid = todo.pop()
        for c in children.get(pid, []):
            todo.append(c)
            try:
                if b"--type=renderer" in open(f"/proc/{c}/cmdline", "rb").read():
                    found.append(c)
            except OSError:
                pass
    return found


def proc_status(pid, field):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(field + ":"):
            return int(line.split()[1]) * 1024
    return 0


def proc_cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def page_renderer(b):
    return max(renderer_pids(b), key=lambda p: proc_status(p, "VmRSS"))


def metrics(b):
    return {m["name"]: m["value"] for m in b.cdp("Performance.getMetrics")["metrics"]}


def measure_memory(b):
    return b.driver.execute_async_script(
        "const done = arguments[0]; performance.measureUserAgentSpecificMemory()"
        ".then((r) => done(r.bytes)).catch((e) => done(-1))")


def into_play(b, buy=POINTS["BuyAll"]):
    b.enter_shop()
    b.click(*buy)
    b.key("Enter")
    b.wait_screen("controls")
    b.key("Enter")
    b.wait_screen("play")


def memory(url):
    """Peak figures over title, shop, play and the failed screen."""
    with w.Browser(args=EAGER_MEMORY) as b:
        b.cdp("Performance.enable")
        b.start(url)
        b.click(*w.AWAY)          # the first gesture: sound on
        peak = {"heap": 0, "ua": 0}

        def sample():
            m = metrics(b)
            peak["heap"] = max(peak["heap"], m.get("JSHeapUsedSize", 0))
            peak["ua"] = max(peak["ua"], measure_memory(b))

        sample()
        into_play(b, POINTS["BuyOne"])
        sample()
        b.wait_screen("failed", 20)
        time.sleep(1)
        sample()
        wasm = b.js("return window.__vexmoorTest.wasmBytes()")
        decoded = b.js("return window.__vexmoorTest.decodedBytes()")
        seconds = b.js("return window.__vexmoorTest.decoded.reduce((n, x) => n + x.duration, 0)")
        pid = page_renderer(b)
        hwm, rss = proc_status(pid, "VmHWM"), proc_status(pid, "VmRSS")
    with w.Browser() as b:
        b.open("about:blank")
        time.sleep(1)
        blank = proc_status(page_renderer(b), "VmRSS")
    print("memory (title, shop, play, failed)")
    print(f"  wasm memory: {wasm / MB:.1f} MB")
    print(f"  decoded sound, every decode so far: {decoded / MB:.1f} MB ({seconds:.0f} s of samples; "
          f"an upper bound of what is held at once, as the page gives unused music up)")
    print(f"  JS heap used, peak: {peak['heap'] / MB:.1f} MB")
    print(f"  measureUserAgentSpecificMemory, peak (JS incl. wasm, canvas, DOM): "
          f"{peak['ua'] / MB:.1f} MB" if peak["ua"] > 0 else "  measureUserAgentSpecificMemory: not available")
    print(f"  page, at most (wasm + decoded sound + JS heap): {(wasm + decoded + peak['heap']) / MB:.1f} MB "
          f"(goal at most 100 MB)")
    print(f"  renderer process: peak RSS {hwm / MB:.1f} MB, now {rss / MB:.1f} MB; "
          f"an about:blank renderer {blank / MB:.1f} MB")


def keep_playing(b, seconds):
    """Up and down every quarter second; every 3 s BUY ALL and Enter, which
    do nothing in play and start the next stage from the shop when one has
    ended."""
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        key = "ArrowUp" if step % 2 == 0 else "ArrowDown"
        b.keydown(key)
        time.sleep(0.25)
        b.keyup(key)
        step += 1
        if step % 12 == 0:
            b.click(*POINTS["BuyAll"])
            b.key("Enter")


def play(url, seconds):
    """Frames, their intervals and the CPU over `seconds` of play."""
    with w.Browser() as b:
        b.cdp("Performance.enable")
        b.start(url)
        into_play(b)
        pid = page_renderer(b)
        m0, c0 = metrics(b), proc_cpu_s(pid)
        t0 = b.js("return performance.now()")
        keep_playing(b, seconds)
        t1 = b.js("return performance.now()")
        m1, c1 = metrics(b), proc_cpu_s(pid)
        times = [t for t in b.js("return window.__vexmoorTest.presentTimes") if t0 <= t <= t1]
    iv = sorted(y - x for x, y in zip(times, times[1:]))
    fps = (len(times) - 1) / ((times[-1] - times[0]) / 1000)
    frames = len(times)
    task = (m1["TaskDuration"] - m0["TaskDuration"]) * 1000 / frames
    script = (m1["ScriptDuration"] - m0["ScriptDuration"]) * 1000 / frames
    renderer = (c1 - c0) * 1000 / frames
    print(f"web, {seconds:.0f} s of play: {frames} frames = {fps:.2f} fps "
          f"({100 * (fps - 60) / 60:+.2f} % of 60; goal within 0.5 %); interval ms p50 {iv[len(iv) // 2]:.2f} "
          f"p99 {percentile(iv, 99):.2f} max {iv[-1]:.2f}; "
          f"main thread busy {task:.2f} ms per frame (script {script:.2f}), "
          f"renderer process CPU {renderer:.2f} ms per frame")
    print_without_pauses("web, play", iv)


def slowed_play(urls, seconds, width=1366, height=768):
    """Frames per second and the share of intervals over 20 ms in `seconds`
    of play on a width x height screen, Chromium's CPU slowed 6 and 12 times;
    the builds in turn, for each slowdown."""
    print(f"play on a {width}x{height} screen with the CPU slowed ({seconds:.0f} s each)")
    for rate in (6, 12):
        for name, url in urls.items():
            with w.Browser() as b:
                b.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                      mobile=False)
                b.start(url)
                b.enter_play()
                picture = b.js("const v = document.getElementById('view');"
                               "const e = v && !v.hidden ? v : document.getElementById('screen');"
                               "const r = e.getBoundingClientRect(); return Math.round(r.width) + 'x' + Math.round(r.height)")
                # The page's main thread alone (its thread id is the renderer's process id).
                main = page_renderer(b)
                main = f"{main}/task/{main}"
                b.cdp("Emulation.setCPUThrottlingRate", rate=rate)
                t0, c0 = b.js("return performance.now()"), proc_cpu_s(main)
                keep_playing(b, seconds)
                t1, c1 = b.js("return performance.now()"), proc_cpu_s(main)
                b.cdp("Emulation.setCPUThrottlingRate", rate=1)
                times = [t for t in b.js("return window.__vexmoorTest.presentTimes") if t0 <= t <= t1]
            iv = [y - x for x, y in zip(times, times[1:])]
            fps = (len(times) - 1) / ((times[-1] - times[0]) / 1000)
            late = sum(1 for i in iv if i > 20) / len(iv)
            print(f"  {rate}x, {name} (picture {picture}): {fps:.1f} fps, {100 * late:.1f}% of frames over 20 ms; "
                  f"main thread CPU {(c1 - c0) * 1000 / len(times):.2f} ms per frame (not slowed)")


def desktop(vexmoor, seconds):
    r = subprocess.run(["bash", os.path.join(HERE, "e2e_pacing.sh"), vexmoor, os.path.dirname(HERE), "0", str(seconds)],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    fps = share = None
    for line in r.stdout.splitlines():
        if line.startswith("play"):
            print("desktop, " + line)
            m = re.search(r"= ([\d.]+) fps", line)
            fps = float(m.group(1)) if m else fps
            m = re.search(r"CPU share of the game ([\d.]+)%", line)
            share = float(m.group(1)) if m else share
    if fps and share is not None:
        print(f"desktop, play: the game process {share * 10 / fps:.2f} ms CPU per frame")
    if r.returncode:
        print(r.stdout[-2000:])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("web")
    p.add_argument("--vexmoor", help="the desktop program, for its figures beside the web's")
    p.add_argument("--loads", type=int, default=7)
    p.add_argument("--play", type=float, default=60)
    p.add_argument("--before", metavar="REV", help="a git revision to compare with (e.g. ce59a0d)")
    p.add_argument("--slowed", type=float, default=30, help="seconds of play for each figure 5")
    p.add_argument("--only-loading", action="store_true", help="figures 1, 2 and 2b only")
    p.add_argument("--only-slowed", action="store_true", help="figure 5 only")
    a = p.parse_args()
    sizes(a.web)
    webs = {"now": a.web}
    if a.before:
        webs = {f"before ({a.before})": before_build(a.before), "now": a.web}
    with ExitStack() as stack:
        servers = {name: stack.enter_context(w.Server(os.path.join(web, "site"), ISOLATED))
                   for name, web in webs.items()}
        urls = {name: s.url for name, s in servers.items()}
        if a.only_slowed:
            slowed_play(urls, a.slowed)
            return
        first_frames(urls, a.loads)
        play_music_delays(urls, a.loads)
        if a.only_loading:
            return
        memory(urls["now"])
        play(urls["now"], a.play)
        slowed_play(urls, a.slowed)
    if a.vexmoor:
        desktop(a.vexmoor, int(a.play))


if __name__ == "__main__":
    main()
