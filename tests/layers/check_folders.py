#!/usr/bin/env python3
"""Every source of library tavix_X lies in folder X/ of the source tree.

Arguments: the source tree, the build tree, then pairs LIBRARY=SOURCE. Generated sources (in the
build tree) are allowed; a source of another folder names the file and the library.
"""
import os
import sys


def main(argv):
    source_root, build_root = (os.path.realpath(a) for a in argv[:2])
    failures = []
    for pair in argv[2:]:
        library, source = pair.split("=", 1)
        path = os.path.realpath(source)
        if path.startswith(build_root + os.sep):
            continue
        folder = os.path.join(source_root, library) + os.sep
        if not path.startswith(folder):
            failures.append(f"tavix_{library}: {os.path.relpath(path, source_root)}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
