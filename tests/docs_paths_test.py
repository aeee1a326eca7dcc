#!/usr/bin/env python3
"""The documents of the tree name no file outside it: every path in README.md, CONTRIBUTING.md
and docs/*.md that leads into the folder the tree sits in (by an absolute path on this machine,
or by enough `../` from the document) is a path on the build machine, which a reader of the
tree does not have.

    docs_paths_test.py ROOT
"""
import os
import re
import sys

PATH = re.compile(r"(?<![\w.])(?:/|\.\./)[\w./+-]*[\w+-]")
# The system's own folders, which documents name as every machine has them (/usr/include/...,
# /opt/zudirod as an install prefix), wherever the tree itself sits.
SYSTEM = ("/usr/", "/etc/", "/opt/", "/tmp/", "/bin/", "/lib/", "/dev/", "/proc/")


def documents(root):
    yield os.path.join(root, "README.md")
    yield os.path.join(root, "CONTRIBUTING.md")
    docs = os.path.join(root, "docs")
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            yield os.path.join(docs, name)


def leaves_tree(path, document, root, around):
    if path.startswith(SYSTEM):
        return False
    if path.startswith("/"):
        resolved = os.path.normpath(path)
    else:
        resolved = os.path.normpath(os.path.join(os.path.dirname(document), path))
    inside = resolved == root or resolved.startswith(root + os.sep)
    return not inside and (resolved == around or resolved.startswith(around + os.sep))


def main():
    root = os.path.realpath(sys.argv[1])
    around = os.path.dirname(root)
    failures = []
    for document in documents(root):
        with open(document, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                for path in PATH.findall(line):
                    if leaves_tree(path, document, root, around):
                        name = os.path.relpath(document, root)
                        failures.append(f"{name}:{number}: {path} lies outside the tree")
    for failure in failures:
        print(failure)
    print(f"docs_paths_test: {len(failures)} path(s) outside the tree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
