"""tools/web.sh's server (tools/web/serve.py), on its own: where it listens
with and without --lan, which address it picks for the phone, that it lists
no folder and serves nothing from outside the site (symbolic links planted
in it), and what it says of a bad port.

  python3 test_serve.py [--scratch DIR]

Test traffic goes to loopback addresses only; where it listens on the
network is read from the kernel's table of listening sockets."""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SERVE = os.path.join(ROOT, "tools", "web", "serve.py")
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import lan  # noqa: E402

SCRATCH = None   # set from --scratch


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(pid):
    """The (address, port) of every IPv4 and IPv6 TCP socket that process
    `pid` listens on, from /proc (its socket inodes, matched in the table)."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            m = re.fullmatch(r"socket:\[(\d+)\]", os.readlink(f"/proc/{pid}/fd/{fd}"))
        except OSError:
            continue
        if m:
            inodes.add(m.group(1))
    found = set()
    for table in ("tcp", "tcp6"):
        with open(f"/proc/{pid}/net/{table}") as f:
            for line in list(f)[1:]:
                words = line.split()
                local, state, inode = words[1], words[3], words[9]
                if state != "0A" or inode not in inodes:   # 0A: LISTEN
                    continue
                hex_address, hex_port = local.split(":")
                raw = bytes.fromhex(hex_address)
                if len(raw) == 4:
                    address = socket.inet_ntop(socket.AF_INET, raw[::-1])
                else:   # four 32-bit words, each in host order
                    address = socket.inet_ntop(socket.AF_INET6, b"".join(raw[i:i + 4][::-1] for i in range(0, 16, 4)))
                found.add((address, int(hex_port, 16)))
    return found


class Server:
    """serve.py on a folder, until the `with` ends; .out is what it printed
    up to "Ctrl+C stops it."."""

    def __init__(self, folder, *args):
        self.cmd = ["/usr/bin/python3", "-u", SERVE, folder, *args]

    def __enter__(self):
        self.proc = subprocess.Popen(self.cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        lines = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            line = self.proc.stdout.readline()
            if not line:
                break
            lines.append(line)
            if line.startswith("Ctrl+C stops it."):
                break
        self.out = "".join(lines)
        if not lines or not lines[-1].startswith("Ctrl+C"):
            self.__exit__()
            raise AssertionError("serve.py did not start:\n" + self.out)
        self.port = int(re.search(r"http://127\.0\.0\.1:(\d+)/", self.out).group(1))
        m = re.search(r"On a phone on the same network: http://([\d.]+):(\d+)/", self.out)
        self.phone = m.group(1) if m else None
        if m:
            assert int(m.group(2)) == self.port, self.out
        return self

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()

    def get(self, path, host="127.0.0.1"):
        """(status, body) of a GET, without following redirects."""
        class NoRedirect(urllib.request.HTTPRedirectHandler):
            def redirect_request(self, *args):
                return None
        opener = urllib.request.build_opener(NoRedirect)
        # The path goes out as it is: no client-side clean-up of "..".
        request = urllib.request.Request(f"http://{host}:{self.port}{path}")
        try:
            with opener.open(request, timeout=20) as r:
                return r.status, r.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode("utf-8", "replace")


class Site(unittest.TestCase):
    """A small site beside a folder that must stay private."""

    def setUp(self):
        base = tempfile.mkdtemp(dir=SCRATCH)
        self.addCleanup(shutil.rmtree, base)
        self.site = os.path.join(base, "site")
        self.outside = os.path.join(base, "private")
        # A sibling whose name begins with the site's.
        self.sibling = os.path.join(base, "site-private")
        for folder in (self.site, os.path.join(self.site, "sounds"), os.path.join(self.site, "empty"),
                       self.outside, os.path.join(self.outside, "docs"), self.sibling):
            os.makedirs(folder, exist_ok=True)
        files = {os.path.join(self.site, "index.html"): "<title>Vexmoor</title>",
                 os.path.join(self.site, "sounds", "0123456789abcdef.mp3"): "sound",
                 os.path.join(self.outside, "secret.txt"): "PRIVATE-SECRET",
                 os.path.join(self.outside, "docs", "index.html"): "PRIVATE-INDEX",
                 os.path.join(self.sibling, "secret.txt"): "PRIVATE-SIBLING"}
        for path, text in files.items():
            with open(path, "w") as f:
                f.write(text)


class WhereItListens(Site):
    def test_without_lan_only_loopback(self):
        port = free_port()
        with Server(self.site, "--port", str(port)) as s:
            self.assertEqual(listening(s.proc.pid), {("127.0.0.1", s.port)}, s.out)
            self.assertIsNone(s.phone, s.out)

    def test_lan_with_an_address_listens_there_and_on_loopback_only(self):
        # 127.0.0.2 stands for the network card's address: a loopback
        # address, so that no test traffic leaves the machine.
        with Server(self.site, "--port", str(free_port()), "--lan=127.0.0.2") as s:
            self.assertEqual(s.phone, "127.0.0.2", s.out)
            self.assertEqual(listening(s.proc.pid), {("127.0.0.1", s.port), ("127.0.0.2", s.port)}, s.out)
            self.assertEqual(s.get("/", "127.0.0.2")[0], 200)

    def test_lan_listens_on_the_address_it_prints_for_the_phone_only(self):
        # Whatever this machine's networks: never every interface, and the
        # one network address is the one printed (and chosen by lan.py).
        with Server(self.site, "--port", str(free_port()), "--lan") as s:
            want = {("127.0.0.1", s.port)}
            chosen = lan.lan_candidates()
            if chosen:
                self.assertEqual(s.phone, chosen[0][0], s.out)
                want.add((s.phone, s.port))
            else:
                self.assertIsNone(s.phone, s.out)
                self.assertIn("No local network address found", s.out)
            self.assertEqual(listening(s.proc.pid), want, s.out)
            if s.phone:
                self.assertIn("\x1b[", s.out, "no QR code printed")

    def test_the_next_port_is_free_on_both_addresses(self):
        taken = socket.socket()
        self.addCleanup(taken.close)
        taken.bind(("127.0.0.2", 0))
        taken.listen()
        port = taken.getsockname()[1]
        with Server(self.site, "--port", str(port), "--lan=127.0.0.2") as s:
            self.assertNotEqual(s.port, port)
            self.assertIn(f"port {port} is taken", s.out)
            self.assertEqual(listening(s.proc.pid), {("127.0.0.1", s.port), ("127.0.0.2", s.port)})


class WhatItServes(Site):
    def test_files_of_the_site(self):
        with Server(self.site, "--port", str(free_port())) as s:
            self.assertEqual(s.get("/"), (200, "<title>Vexmoor</title>"))
            self.assertEqual(s.get("/sounds/0123456789abcdef.mp3"), (200, "sound"))

    def test_no_folder_is_listed(self):
        with Server(self.site, "--port", str(free_port())) as s:
            for path in ("/sounds/", "/empty/", "/sounds/?C=M;O=A"):
                status, body = s.get(path)
                self.assertEqual(status, 404, path)
                self.assertNotIn("0123456789abcdef", body, path)

    def test_nothing_from_outside_the_site(self):
        links = {"leak.txt": os.path.join(self.outside, "secret.txt"),       # a file outside
                 "private": self.outside,                                     # a folder outside
                 "docs": os.path.join(self.outside, "docs"),                  # its index page
                 "up": "..",                                                  # relative, one level up
                 "next": self.sibling,                                        # site-private beside site
                 "next.txt": os.path.join(self.sibling, "secret.txt")}
        for name, target in links.items():
            os.symlink(target, os.path.join(self.site, name))
        # An index page inside the site that is a link to a file outside.
        os.symlink(os.path.join(self.outside, "secret.txt"), os.path.join(self.site, "empty", "index.html"))
        # A link that stays inside the site is served.
        os.symlink("index.html", os.path.join(self.site, "same.html"))
        with Server(self.site, "--port", str(free_port())) as s:
            for path in ("/leak.txt", "/private/secret.txt", "/private/", "/docs/", "/docs/index.html",
                         "/up/private/secret.txt", "/empty/", "/empty/index.html", "/../private/secret.txt",
                         "/%2e%2e/private/secret.txt", "/next/secret.txt", "/next.txt", "/up/site-private/secret.txt"):
                status, body = s.get(path)
                self.assertEqual(status, 404, path)
                self.assertNotIn("PRIVATE", body, path)
            self.assertEqual(s.get("/same.html"), (200, "<title>Vexmoor</title>"))


def interface(name, *addresses, flags=("BROADCAST", "MULTICAST", "UP", "LOWER_UP")):
    """One entry of `ip -j -4 addr show`."""
    return {"ifname": name, "flags": list(flags),
            "addr_info": [{"family": "inet", "local": a, "prefixlen": 24, "scope": "global"} for a in addresses]}


def route(dev, metric=0):
    """One entry of `ip -j -4 route show default`."""
    return {"dst": "default", "gateway": "10.9.9.1", "dev": dev, "metric": metric}


class AddressForThePhone(unittest.TestCase):
    """lan.candidates() on machines made of a fake /sys/class/net: a card's
    interface links to its `device`; a bridge, VLAN or bond to the
    interfaces below it (`lower_<name>`); the rest are software's own."""

    CARDS = ("eth0", "wlp2s0", "enp3s0")
    # name -> (interfaces, default routes, stacked: {upper: [lower]}, the
    # addresses expected, best first)
    CASES = {
        "the Wi-Fi, not the container bridge listed first": (
            [interface("docker0", "172.17.0.1"), interface("veth1a2b"), interface("wlp2s0", "192.168.1.20")],
            [route("wlp2s0")], {"docker0": ["veth1a2b"]}, ["192.168.1.20"]),
        "a VPN carrying the default route is passed over": (
            [interface("tun0", "10.8.0.6", flags=("POINTOPOINT", "UP", "LOWER_UP")),
             interface("wg0", "10.66.0.2", flags=("POINTOPOINT", "UP", "LOWER_UP")),
             interface("eth0", "192.168.0.14")],
            [route("tun0", 50), route("eth0", 100)], {}, ["192.168.0.14"]),
        "a public address is not a home network": (
            [interface("eth0", "11.22.33.44")], [route("eth0")], {}, []),
        "the default route's card first": (
            [interface("eth0", "10.0.0.5"), interface("wlp2s0", "192.168.1.20")],
            [route("wlp2s0", 600), route("eth0", 700)], {}, ["192.168.1.20", "10.0.0.5"]),
        "a bridge holding the Ethernet port": (
            [interface("enp3s0"), interface("br0", "192.168.1.30"), interface("virbr0", "192.168.122.1"),
             interface("vnet0")],
            [route("br0")], {"br0": ["enp3s0"], "virbr0": ["vnet0"]}, ["192.168.1.30"]),
        "a VLAN on a card": (
            [interface("eth0"), interface("eth0.10", "10.10.0.4")], [route("eth0.10")], {"eth0.10": ["eth0"]},
            ["10.10.0.4"]),
        "a card that is down or without a link": (
            [interface("eth0", "192.168.1.2", flags=("BROADCAST", "UP")),
             interface("wlp2s0", "192.168.1.3", flags=("BROADCAST",))], [], {}, []),
        "link-local and loopback addresses": (
            [interface("eth0", "169.254.10.20"), interface("lo", "127.0.0.1", flags=("LOOPBACK", "UP", "LOWER_UP"))],
            [], {}, []),
        "only software's networks": (
            [interface("docker0", "172.17.0.1"), interface("lxcbr0", "10.0.3.1"), interface("veth9")],
            [route("docker0")], {"docker0": ["veth9"]}, []),
    }

    def test_cases(self):
        for name, (interfaces, routes, stacked, want) in self.CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory(dir=SCRATCH) as sys_net:
                devices = os.path.join(sys_net, "devices")
                os.makedirs(devices)
                for i in interfaces:
                    folder = os.path.join(sys_net, i["ifname"])
                    os.makedirs(folder)
                    if i["ifname"] in self.CARDS:
                        os.symlink(devices, os.path.join(folder, "device"))
                for upper, lowers in stacked.items():
                    for lower in lowers:
                        os.symlink(os.path.join(sys_net, lower), os.path.join(sys_net, upper, "lower_" + lower))
                        os.symlink(os.path.join(sys_net, upper), os.path.join(sys_net, lower, "upper_" + upper))
                got = [a for a, _ in lan.candidates(interfaces, routes, sys_net)]
                self.assertEqual(got, want)


class BadPort(Site):
    CASES = {"above 65535": "70000", "zero": "0", "negative": "-1", "not a number": "eight"}

    def test_serve_py_says_what_is_wrong(self):
        for name, port in self.CASES.items():
            with self.subTest(name):
                r = subprocess.run(["/usr/bin/python3", SERVE, self.site, f"--port={port}"],
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertNotIn("Traceback", r.stdout + r.stderr)
                self.assertIn("give one from 1 to 65535", r.stderr)
                self.assertIn(port, r.stderr)

    def test_web_sh_says_it_before_building(self):
        # Before it installs or builds anything: it answers at once.
        for port in ("70000", "0", "99999999999999999999"):
            with self.subTest(port):
                r = subprocess.run(["bash", os.path.join(ROOT, "tools", "web.sh"), "--lan", port],
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertIn(f"port {port} is out of range: give one from 1 to 65535", r.stderr)
                self.assertEqual(r.stdout, "")

    def test_not_an_address(self):
        r = subprocess.run(["/usr/bin/python3", SERVE, self.site, "--lan=phone"], capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn("'phone' is not an IPv4 address", r.stderr)

    def test_an_address_of_another_machine(self):
        # An address kept for documentation, on no card of this machine (no
        # packet is sent: binding to it fails).
        r = subprocess.run(["/usr/bin/python3", SERVE, self.site, "--port", str(free_port()), "--lan=203.0.113.77"],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("203.0.113.77 is not an address of this machine", r.stderr)
        self.assertNotIn("Traceback", r.stderr)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--scratch")
    args, rest = p.parse_known_args()
    if args.scratch:
        os.makedirs(args.scratch, exist_ok=True)
        SCRATCH = args.scratch
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
