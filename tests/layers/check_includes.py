#!/usr/bin/env python3
"""Every program header a layer's source includes lies in that layer or in a layer below it.

Arguments: the source root, then for each layer the layers it may use, as NAME:BELOW1,BELOW2,...
(a layer that uses none is given as NAME:). An include that runs up the layers fails here even when
it uses nothing of the header, naming the file, the line and the header.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def below(layer, allowed, seen=None):
    """The layers that `layer` may reach: itself and, through its uses, every layer below it."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in allowed.get(layer, ()):
        below(lower, allowed, seen)
    return seen


def main(argv):
    root, allowed = argv[0], {}
    for arg in argv[1:]:
        name, uses = arg.split(":", 1)
        allowed[name] = [u for u in uses.split(",") if u]
    faults = 0
    for layer in sorted(allowed):
        reach = below(layer, allowed)
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and match.group(1) in allowed and match.group(1) not in reach:
                            print(f"{os.path.relpath(path, root)}:{number}: {layer} includes "
                                  f"{match.group(1)}/, a layer above it")
                            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
