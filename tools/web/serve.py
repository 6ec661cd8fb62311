"""Serves the web site for tools/web.sh: on the first free port from PORT up,
and says which address it serves.

  serve.py FOLDER [--port PORT] [--lan]

Without --lan only this machine reaches it (127.0.0.1). With --lan it also
listens on the local network and prints the address to type on a phone, and
the same address as a QR code (qrencode) to point the phone's camera at."""
import argparse
import functools
import http.server
import shutil
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".mp3": "audio/mpeg",
                      ".js": "text/javascript"}

    def end_headers(self):
        # A rebuild is seen at the next load (the files are checked, not
        # fetched again when unchanged).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def lan_addresses():
    """This machine's IPv4 addresses on its networks (not loopback)."""
    try:
        out = subprocess.run(["ip", "-4", "-o", "addr", "show", "scope", "global"], capture_output=True,
                             text=True, timeout=5).stdout
    except (OSError, subprocess.SubprocessError):
        out = ""
    found = []
    for line in out.splitlines():
        words = line.split()
        if "inet" in words:
            address = words[words.index("inet") + 1].split("/")[0]
            if address not in found:
                found.append(address)
    if not found:
        try:
            found = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout.split()
            found = [a for a in found if "." in a and not a.startswith("127.")]
        except (OSError, subprocess.SubprocessError):
            pass
    return found


def bind(folder, host, first):
    handler = functools.partial(Handler, directory=folder)
    for port in range(first, first + 100):
        try:
            return http.server.ThreadingHTTPServer((host, port), handler)
        except OSError:
            continue
    raise SystemExit(f"no free port from {first} to {first + 99}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("folder")
    p.add_argument("--port", type=int, default=8000)
    p.add_argument("--lan", action="store_true")
    a = p.parse_args()
    httpd = bind(a.folder, "0.0.0.0" if a.lan else "127.0.0.1", a.port)
    port = httpd.server_address[1]
    if port != a.port:
        print(f"(port {a.port} is taken: serving on {port})")
    print(f"Vexmoor: open http://127.0.0.1:{port}/ in a browser")
    if a.lan:
        addresses = lan_addresses()
        if not addresses:
            print("No local network address found: is this machine on a network?")
        for address in addresses:
            print(f"On a phone on the same network: http://{address}:{port}/")
        if addresses:
            if shutil.which("qrencode"):
                sys.stdout.flush()
                subprocess.run(["qrencode", "-t", "ANSIUTF8", f"http://{addresses[0]}:{port}/"])
            else:
                print("(install qrencode to see that address as a QR code)")
        print("(A phone plays it from there, but installs it and plays offline only over https"
              " or from 127.0.0.1: browsers allow service workers only there.)")
    print("Ctrl+C stops it.")
    sys.stdout.flush()
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()


main()
