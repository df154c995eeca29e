#!/usr/bin/env python3
"""Every program symbol a layer's library uses is defined in that library or in a layer below it.

Arguments: pairs NAME=ARCHIVE in layer order, lowest first, and for each layer the layers it may
use, as NAME:BELOW1,BELOW2,... A call that runs up the layers (a file of the engine calling the
writer, say) links in the whole program but fails here, naming the symbol and the file.
"""
import subprocess
import sys


def symbols(archive):
    out = subprocess.run(["nm", "-C", "--defined-only", archive], capture_output=True,
                         text=True, check=True).stdout
    defined = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] not in ("U", "w", "v"):
            defined.add(parts[2])
    out = subprocess.run(["nm", "-C", "-A", "--undefined-only", archive], capture_output=True,
                         text=True, check=True).stdout
    used = []
    for line in out.splitlines():
        where, _, rest = line.rpartition(": ")
        name = rest.strip()
        if name.startswith("U "):
            name = name[2:].strip()
        if "tavix::" in name:
            used.append((where.split(":")[-1], name))
    return defined, used


def main(argv):
    archives, allowed = {}, {}
    for arg in argv:
        if "=" in arg:
            name, path = arg.split("=", 1)
            archives[name] = path
        else:
            name, below = arg.split(":", 1)
            allowed.setdefault(name, []).extend(b for b in below.split(",") if b)
    defined = {}
    used = {}
    for name, path in archives.items():
        defined[name], used[name] = symbols(path)
    failures = []
    for name in archives:
        reachable = set()
        stack = [name]
        while stack:
            layer = stack.pop()
            if layer in reachable:
                continue
            reachable.add(layer)
            stack.extend(allowed.get(layer, []))
        ok = set().union(*(defined[l] for l in reachable if l in defined))
        for where, symbol in used[name]:
            if symbol not in ok:
                owner = [l for l in archives if symbol in defined[l]]
                failures.append(f"{name} ({where}) uses {symbol}"
                                + (f" of {owner[0]}" if owner else ""))
    for f in sorted(set(failures)):
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
