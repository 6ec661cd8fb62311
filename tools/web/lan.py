"""The address at which a phone on the same network reaches this machine.

A machine has many IPv4 addresses: its Wi-Fi or Ethernet card's, but also a
container engine's bridge, a virtual machine's network, a VPN tunnel, maybe a
public one. A phone in the same room reaches only the first kind, so only an
address that is
  - private (a home or office network, not the internet),
  - on an interface that is up and has a link,
  - on a network card, or on something built on one (a bridge holding the
    Ethernet port, a VLAN, a bond), never on an interface made by software
    alone (a container's bridge and its veth pairs, tun and WireGuard
    tunnels, a virtual machine's taps)
is a candidate; those of the interface that carries the default route come
first."""
import ipaddress
import json
import os
import subprocess

SYS_NET = "/sys/class/net"


def ip_json(*args):
    """`ip -j ARGS` read as JSON; [] when there is no `ip` or it fails."""
    try:
        out = subprocess.run(["ip", "-j", *args], capture_output=True, text=True, timeout=5).stdout
        return json.loads(out or "[]")
    except (OSError, subprocess.SubprocessError, ValueError):
        return []


def on_hardware(name, sys_net=SYS_NET, seen=()):
    """Whether interface `name` is a network card or stacked on one: sysfs
    links a card's interface to its `device`, and a bridge, VLAN or bond to
    the interfaces below it (`lower_<name>`)."""
    folder = os.path.join(sys_net, name)
    if os.path.exists(os.path.join(folder, "device")):
        return True
    try:
        entries = os.listdir(folder)
    except OSError:
        return False
    lower = [e[len("lower_"):] for e in entries if e.startswith("lower_")]
    return any(on_hardware(n, sys_net, seen + (name,)) for n in lower if n not in seen and n != name)


def is_lan_address(text):
    try:
        address = ipaddress.IPv4Address(text)
    except ValueError:
        return False
    return address.is_private and not (address.is_loopback or address.is_link_local or address.is_unspecified)


def candidates(addresses, routes, sys_net=SYS_NET):
    """[(address, interface)] a phone may reach, best first, from the output
    of `ip -j -4 addr show` and `ip -j -4 route show default`."""
    default_devs = [r.get("dev") for r in sorted(routes, key=lambda r: r.get("metric", 0)) if r.get("dev")]
    found = []
    for interface in addresses:
        name = interface.get("ifname", "")
        flags = interface.get("flags", [])
        if "UP" not in flags or "LOWER_UP" not in flags or "LOOPBACK" in flags:
            continue
        if not on_hardware(name, sys_net):
            continue
        for info in interface.get("addr_info", []):
            local = info.get("local", "")
            if info.get("family") == "inet" and info.get("scope") == "global" and is_lan_address(local):
                found.append((local, name))
    rank = {dev: i for i, dev in reversed(list(enumerate(default_devs)))}
    # A stable sort: interfaces with a default route by their metric, then
    # the rest in the order `ip` lists them.
    return sorted(found, key=lambda f: rank.get(f[1], len(rank)))


def lan_candidates():
    """This machine's candidates, best first."""
    return candidates(ip_json("-4", "addr", "show"), ip_json("-4", "route", "show", "default"))
