#!/usr/bin/env python3
"""Inside each layer the files include each other one way: no circle of includes.

Arguments: the source root, then the layer folders. A file and its header count as one unit
(x.h and x.cpp are unit x). A circle fails here, naming its units and the include lines that
close it.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def units_of(root, folder):
    """Unit -> {included unit of the same folder: [(file, line), ...]}."""
    units = {}
    directory = os.path.join(root, folder)
    for name in sorted(os.listdir(directory)):
        if not name.endswith((".cpp", ".h")):
            continue
        unit = name.rsplit(".", 1)[0]
        edges = units.setdefault(unit, {})
        with open(os.path.join(directory, name), encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match or not match.group(1).startswith(folder + "/"):
                    continue
                target = match.group(1)[len(folder) + 1:].rsplit(".", 1)[0]
                if target != unit:
                    edges.setdefault(target, []).append((f"{folder}/{name}", number))
    return units


def circles(units):
    """The strongly connected sets of more than one unit (Tarjan's method, without recursion)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(units[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in units:
                    continue
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(units[target]))))
                    advanced = True
                    break
                if target in on_stack:
                    low[unit] = min(low[unit], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    found.append(sorted(group))
    return found


def main(argv):
    root, folders = argv[0], argv[1:]
    faults = 0
    for folder in folders:
        units = units_of(root, folder)
        for group in circles(units):
            faults += 1
            print(f"{folder}: a circle of {len(group)} units: {', '.join(group)}")
            members = set(group)
            for unit in group:
                for target in sorted(set(units[unit]) & members):
                    for path, number in units[unit][target]:
                        print(f"  {path}:{number} includes {folder}/{target}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
