#!/usr/bin/env python3
"""Stops the set-up when the `node` on the PATH is one the page's build tools refuse.

The accepted versions are `engines.node` in desktop/ui/package.json, alternatives joined by `||`,
each `^X.Y.Z` (same major, at least X.Y.Z) or `>=X.Y.Z`. Any other form is refused, so that a
range this reader does not understand is never taken as met.
Usage: check-node.py <package.json>
"""

import json
import re
import shutil
import subprocess
import sys

VERSION = re.compile(r"v?(\d+)\.(\d+)\.(\d+)")
ALTERNATIVE = re.compile(r"(\^|>=)(\d+)\.(\d+)\.(\d+)")

HOW_TO_UPGRADE = """\
On Debian 12, either:
  - NodeSource's package (brings npm along): download its set-up script, read it, then run it
      curl -fsSLo nodesource_setup.sh https://deb.nodesource.com/setup_22.x
      sudo bash nodesource_setup.sh && sudo apt-get install -y nodejs
  - or the official tarball from https://nodejs.org/en/download, checked against the release's
    SHASUMS256.txt, unpacked with its bin/ folder put first on the PATH.
Then run this again. A build with -DPENNYWHISTLE_DESKTOP=OFF needs no Node."""


def parse_range(text):
    alternatives = []
    for part in text.split("||"):
        match = ALTERNATIVE.fullmatch(part.strip())
        if not match:
            return None
        bound = tuple(int(n) for n in match.group(2, 3, 4))
        alternatives.append((match.group(1), bound))
    return alternatives


def accepts(alternatives, version):
    for operator, bound in alternatives:
        if version >= bound and (operator == ">=" or version[0] == bound[0]):
            return True
    return False


def main():
    if len(sys.argv) != 2:
        print("usage: check-node.py <package.json>", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as file:
        wanted = json.load(file).get("engines", {}).get("node", "")
    alternatives = parse_range(wanted)
    if not alternatives:
        print(f"{sys.argv[1]}: engines.node '{wanted}' is not a range of ^X.Y.Z or >=X.Y.Z "
              "joined by ||", file=sys.stderr)
        return 2
    lowest = min(bound for _, bound in alternatives)
    minimum = ".".join(map(str, lowest))

    node = shutil.which("node")
    if node is None:
        print(f"No `node` on the PATH. The page's build tools need Node.js {wanted} "
              f"({minimum} at least).\n{HOW_TO_UPGRADE}", file=sys.stderr)
        return 1
    reply = subprocess.run([node, "--version"], capture_output=True, text=True, check=False)
    found = reply.stdout.strip()
    match = VERSION.match(found)
    if reply.returncode != 0 or not match:
        print(f"{node} --version answered '{found}', not a version. The page's build tools need "
              f"Node.js {wanted} ({minimum} at least).\n{HOW_TO_UPGRADE}", file=sys.stderr)
        return 1
    version = tuple(int(n) for n in match.groups())
    if accepts(alternatives, version):
        return 0
    verdict = "older than" if version < lowest else "not one of"
    print(f"Node.js {found} ({node}) is {verdict} the versions the page's build tools accept: "
          f"{wanted}, {minimum} at least (engines.node in desktop/ui/package.json).\n"
          f"{HOW_TO_UPGRADE}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
