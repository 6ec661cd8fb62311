"""Serves the web site for tools/web.sh: on the first free port from PORT up,
and says which address it serves.

  serve.py FOLDER [--port PORT] [--lan [ADDRESS]]

Without --lan only this machine reaches it (127.0.0.1). With --lan it also
listens on one address of the local network, the one it prints for a phone
(and shows as a QR code, with qrencode, for the phone's camera): the network
card's, chosen as tools/web/lan.py says, or ADDRESS. Never on every
interface: not on a VPN, a container's network or a public address.

It serves the files of FOLDER and nothing else: no folder listings, and no
file that a symbolic link inside FOLDER points to outside it."""
import argparse
import errno
import functools
import http.server
import ipaddress
import os
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lan  # noqa: E402

PORTS_TRIED = 100


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".mp3": "audio/mpeg",
                      ".js": "text/javascript"}

    def __init__(self, *args, root, **kwargs):
        self.root = root
        super().__init__(*args, directory=root, **kwargs)

    def end_headers(self):
        # A rebuild is seen at the next load (the files are checked, not
        # fetched again when unchanged).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

    def inside(self, path):
        # Whole path components: /srv/site-private is not inside /srv/site.
        return os.path.commonpath([self.root, os.path.realpath(path)]) == self.root

    def send_head(self):
        # The file that would be sent (a folder sends its index page), with
        # every symbolic link on the way followed, must lie in the site.
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            pages = [os.path.join(path, p) for p in ("index.html", "index.htm")]
            path = next((p for p in pages if os.path.isfile(p)), path)
        if not self.inside(path):
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
        return None


def port_number(text):
    try:
        port = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a port number: give one from 1 to 65535")
    if not 1 <= port <= 65535:
        raise argparse.ArgumentTypeError(f"port {port} is out of range: give one from 1 to 65535")
    return port


def lan_address(text):
    if text == "":
        return text
    try:
        ipaddress.IPv4Address(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not an IPv4 address such as 192.168.1.20")
    return text


def bind(handler, hosts, first):
    """One server for each of `hosts`, all on the first port from `first` up
    that is free on every one of them."""
    last = min(first + PORTS_TRIED - 1, 65535)
    for port in range(first, last + 1):
        servers = []
        try:
            for host in hosts:
                servers.append(http.server.ThreadingHTTPServer((host, port), handler))
            return servers
        except OSError as e:
            for s in servers:
                s.server_close()
            if e.errno == errno.EADDRNOTAVAIL:
                raise SystemExit(f"{host} is not an address of this machine (see `ip -4 addr`)")
            if e.errno == errno.EACCES:
                raise SystemExit(f"port {port} needs root (ports below 1024 do): give one from 1024 up")
    raise SystemExit(f"no port free from {first} to {last}")


def choose_lan_address(asked):
    """The address to serve the phone on, or None (and says why)."""
    if asked:
        return asked
    found = lan.lan_candidates()
    if not found:
        print("No local network address found (only loopback, containers, VPNs or public"
              " addresses): serving this machine only. Give the address with --lan=ADDRESS.")
        return None
    if len(found) > 1:
        others = ", ".join(f"{a} ({i})" for a, i in found[1:])
        print(f"(Serving on {found[0][0]} ({found[0][1]}); also on a local network: {others}."
              " Choose one with --lan=ADDRESS.)")
    return found[0][0]


def main():
    p = argparse.ArgumentParser(description="Serves the Vexmoor web site.")
    p.add_argument("folder")
    p.add_argument("--port", type=port_number, default=8000)
    p.add_argument("--lan", nargs="?", const="", default=None, type=lan_address, metavar="ADDRESS")
    a = p.parse_args()
    root = os.path.realpath(a.folder)
    if not os.path.isdir(root):
        p.error(f"no folder {a.folder}")
    address = choose_lan_address(a.lan) if a.lan is not None else None
    hosts = ["127.0.0.1"] + ([address] if address and address != "127.0.0.1" else [])
    servers = bind(functools.partial(Handler, root=root), hosts, a.port)
    port = servers[0].server_address[1]
    if port != a.port:
        print(f"(port {a.port} is taken: serving on {port})")
    print(f"Vexmoor: open http://127.0.0.1:{port}/ in a browser")
    if address:
        url = f"http://{address}:{port}/"
        print(f"On a phone on the same network: {url}")
        if shutil.which("qrencode"):
            sys.stdout.flush()
            subprocess.run(["qrencode", "-t", "ANSIUTF8", url])
        else:
            print("(install qrencode to see that address as a QR code)")
        print("(A phone plays it from there, but installs it and plays offline only over https"
              " or from 127.0.0.1: browsers allow service workers only there.)")
    print("Ctrl+C stops it.")
    sys.stdout.flush()
    threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in servers]
    for t in threads:
        t.start()
    try:
        for t in threads:
            t.join()
    except KeyboardInterrupt:
        pass
    finally:
        for s in servers:
            s.shutdown()
            s.server_close()


main()
