#!/usr/bin/env python3
"""The shipped zudirod.dll against its footprint targets.

  dll_footprint_test.py --dll INSTALLED_DLL --map MAP --floor FLOOR_DLL --objdump OBJDUMP
                        --max-bytes N

Fails when the stripped DLL is larger than N bytes, when its code holds an undefined-behaviour
trap (ud2, which only the test builds carry), or when it imports from the system (KERNEL32,
msvcrt) anything beyond what the floor imports, the smallest DLL of the same compiler and flags
that prints a number (the C runtime's start-up and its formatted printing), and the C runtime
functions below that the component's code calls. Prints the table of tools/checks/dll_footprint.py.
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "build"))
sys.path.insert(0, os.path.join(TOOLS, "checks"))
import dll_footprint  # noqa: E402
import import_list  # noqa: E402

# The system imports the component adds to the floor, and why. The floor holds the rest of what
# its code calls (snprintf's printing is mingw-w64's own, inside the DLL; strlen, memcpy, memset
# and strchr are the floor's).
BEYOND_THE_FLOOR = {
    ("msvcrt.dll", "memmove"): "the containers move elements within their storage",
    ("msvcrt.dll", "memcmp"): "descriptions compare their values",
    ("msvcrt.dll", "strcmp"): "libstdc++'s type_info equality, which the classes' RTTI brings",
}


def system_imports(objdump, dll):
    imports = import_list.dll_imports(objdump, dll)
    return {(library, name) for library, names in imports.items()
            if library in import_list.SYSTEM_LIBRARIES for name in names}


def count_traps(objdump, dll):
    code = subprocess.run([objdump, "-d", dll], capture_output=True, text=True, check=True).stdout
    return sum(1 for line in code.splitlines() if line.split("\t")[-1].strip() == "ud2")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--max-bytes", type=int, required=True)
    args = parser.parse_args()

    parts, _, total = dll_footprint.footprint(args.map, args.dll, args.objdump)
    print(dll_footprint.table(parts, total))
    failures = []
    if total > args.max_bytes:
        failures.append("the stripped DLL is %d bytes, more than %d" % (total, args.max_bytes))
    traps = count_traps(args.objdump, args.dll)
    if traps:
        failures.append("its code holds %d ud2 traps (the test builds' undefined-behaviour "
                        "traps, or library code that traps)" % traps)

    imports = system_imports(args.objdump, args.dll)
    floor = system_imports(args.objdump, args.floor)
    for library, name in sorted(imports - floor):
        reason = BEYOND_THE_FLOOR.get((library, name))
        if reason:
            print("beyond the floor: %s %s: %s" % (library, name, reason))
        else:
            failures.append("it imports %s from %s, which neither the floor nor the component's "
                            "own calls account for" % (name, library))
    for library in sorted({library for library, _ in imports | floor}):
        print("%s: %d imports, the floor %d" % (library, sum(1 for l, _ in imports if l == library),
                                                sum(1 for l, _ in floor if l == library)))
    for failure in failures:
        print("%s: %s" % (os.path.basename(args.dll), failure))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
