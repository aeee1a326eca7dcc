#!/usr/bin/env python3
"""Every quoted include of the tree's sources names a header by its path from one root: the
tree's own headers from the tree's root ("source/report.h"), the public and outside libraries'
headers from their include/ folders ("zudirod/tString.h", "kaplo/object.h"), and the headers a
build writes from its generated include/ folder. An include that names no folder, or a path
that leads to no header under those roots, fails with its file and line.

    include_paths_test.py ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_FOLDERS = ("source", "objects", "include", "external", "tests", "tools", "bench",
                  "examples", "cmake")
# Headers the build writes, each in a folder the build adds: the version header and the
# benchmark's protobuf code.
GENERATED = ("zudirod/zudirodVersion.h", "payload.pb.h")


def include_roots(root):
    roots = [root, os.path.join(root, "include")]
    for library in ("halvek", "kaplo", "qel"):
        roots.append(os.path.join(root, "external", library, "include"))
    roots.append(os.path.join(root, "bench", "harness"))  # Google Benchmark's interface, on win32
    return roots


def sources(root):
    for folder in SOURCE_FOLDERS:
        for parent, dirs, names in os.walk(os.path.join(root, folder)):
            dirs[:] = [name for name in dirs if not name.startswith(".")]
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(parent, name)


def main():
    root = os.path.abspath(sys.argv[1])
    roots = include_roots(root)
    faults = []
    for path in sources(root):
        with open(path, encoding="utf-8") as stream:
            for number, line in enumerate(stream, 1):
                match = INCLUDE.match(line)
                if not match or match.group(1) in GENERATED:
                    continue
                target = match.group(1)
                found = any(os.path.isfile(os.path.join(base, target)) for base in roots)
                if "/" not in target or not found:
                    faults.append("%s:%d: \"%s\" names no header by its path from a root"
                                  % (os.path.relpath(path, root), number, target))
    for fault in faults:
        print(fault)
    if faults:
        sys.exit("include_paths_test: %d include(s) to rewrite" % len(faults))
    print("include_paths_test: every include names its header from a root")


if __name__ == "__main__":
    main()
