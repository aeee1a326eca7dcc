#!/usr/bin/env python3
"""The built library's real export table against its reviewed list.

  export_table_test.py --list source/zudirod.exports --sections interface[,test-control]
                       --cxxfilt C++FILT (--nm NM --library libzudirod.so |
                                          --objdump OBJDUMP --library zudirod.dll)

Reads the dynamic symbols the shared library defines (nm), or the names in the DLL's export
table (objdump), demangles them as the list spells them and compares the two sets. Prints every
listed entry the library does not export and every symbol it exports that the list does not
hold, and fails on any.
"""

import argparse
import os
import re
import subprocess
import sys

# The list's reader is the build's own; importing it leaves no byte code in the source tree.
sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "build"))
import export_list  # noqa: E402


def shared_library_exports(nm, library):
    listing = subprocess.run([nm, "--dynamic", "--defined-only", "--format=posix", library],
                             capture_output=True, text=True, check=True).stdout
    # A versioned symbol prints as name@version; the list names symbols without versions.
    return [line.split()[0].split("@")[0] for line in listing.splitlines() if line.strip()]


def dll_exports(objdump, library):
    listing = subprocess.run([objdump, "-p", library], capture_output=True, text=True,
                             check=True).stdout
    names, in_table = [], False
    for line in listing.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_table = True
        elif in_table:
            entry = re.match(r"\s*\[\s*\d+\]\s+(\S+)$", line)
            if not entry:
                break
            names.append(entry.group(1))
    if not in_table:
        sys.exit("%s has no export name table" % library)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", required=True)
    parser.add_argument("--sections", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--cxxfilt", required=True)
    tool = parser.add_mutually_exclusive_group(required=True)
    tool.add_argument("--nm")
    tool.add_argument("--objdump")
    args = parser.parse_args()

    listed = set(export_list.read_list(args.list, args.sections.split(",")))
    if args.nm:
        names = shared_library_exports(args.nm, args.library)
    else:
        names = dll_exports(args.objdump, args.library)
    exported = set(export_list.demangle(names, args.cxxfilt))

    library = os.path.basename(args.library)
    missing = sorted(listed - exported)
    unexpected = sorted(exported - listed)
    for name in missing:
        print("missing: %s is listed but %s does not export it" % (name, library))
    for name in unexpected:
        print("unexpected: %s exports %s, which is not listed" % (library, name))
    print("%s: %d listed (sections %s), %d exported, %d missing, %d unexpected"
          % (library, len(listed), args.sections, len(exported), len(missing), len(unexpected)))
    if missing or unexpected:
        print("If the change is meant, change %s as docs/interface.md says." % args.list)
        sys.exit(1)


if __name__ == "__main__":
    main()
