#!/usr/bin/env python3
"""The shipped zudirod.dll against its footprint targets.

  dll_footprint_test.py --dll INSTALLED_DLL (--map MAP | --msvc) --floor FLOOR_DLL
                        --objdump OBJDUMP --max-bytes N

Fails when the stripped DLL is larger than N bytes, when its code holds an undefined-behaviour
trap (ud2, which only the test builds carry), or when it imports from the system (KERNEL32,
msvcrt) anything beyond what the floor imports, the smallest DLL of the same compiler and flags
that prints a number (the C runtime's start-up and its formatted printing), and the C runtime
functions below that the component's code calls. Prints the table of tools/checks/dll_footprint.py
from the GNU linker's map; a DLL in the Microsoft C++ ABI (--msvc) is measured whole.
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
# In the Microsoft C++ ABI the floor is the C runtime's allocation, _initterm and _vsnprintf
# alone (the DLL's start-up is cmake/msvc/'s and imports nothing of KERNEL32), so the component's
# own calls of the string functions show here.
BEYOND_THE_FLOOR_MSVC = {
    ("msvcrt.dll", "memmove"): "the containers move elements within their storage",
    ("msvcrt.dll", "memcmp"): "descriptions compare their values",
    ("msvcrt.dll", "memcpy"): "the containers copy their elements, GUIDs copy their bytes",
    ("msvcrt.dll", "memset"): "the integer text forms pad with zeros, narrow copies end in them",
    ("msvcrt.dll", "strlen"): "the tokenizer measures its text",
    ("msvcrt.dll", "strchr"): "the tokenizer finds the quotes that end a token",
    ("msvcrt.dll", "_purecall"): "the pure virtual slots of the abstract classes' vtables",
}


def system_imports(objdump, dll):
    imports = import_list.dll_imports(objdump, dll)
    return {(library, name) for library, names in imports.items()
            if library in import_list.SYSTEM_LIBRARIES for name in names}


def count_traps(objdump, dll, trap):
    """How many instructions `trap` the code of `dll` holds."""
    code = subprocess.run([objdump, "-d", dll], capture_output=True, text=True, check=True).stdout
    return sum(1 for line in code.splitlines()
               if "\t" in line and line.split("\t")[-1].split()[:1] == [trap])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--map")
    parser.add_argument("--msvc", action="store_true",
                        help="the DLL is in the Microsoft C++ ABI, linked by lld-link")
    parser.add_argument("--floor", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--max-bytes", type=int, required=True)
    args = parser.parse_args()

    if args.msvc:
        total = os.path.getsize(args.dll)
        print("%s: %d bytes" % (os.path.basename(args.dll), total))
    elif args.map:
        parts, _, total = dll_footprint.footprint(args.map, args.dll, args.objdump)
        print(dll_footprint.table(parts, total))
    else:
        parser.error("the linker's map (--map) or --msvc")
    beyond_the_floor = BEYOND_THE_FLOOR_MSVC if args.msvc else BEYOND_THE_FLOOR
    failures = []
    if total > args.max_bytes:
        failures.append("the stripped DLL is %d bytes, more than %d" % (total, args.max_bytes))
    # GCC's undefined-behaviour trap is ud2; clang's is ud1, and clang ends unreachable code with
    # ud2 on this target, as after a call that does not return.
    trap = "ud1l" if args.msvc else "ud2"
    traps = count_traps(args.objdump, args.dll, trap)
    if traps:
        failures.append("its code holds %d %s traps (the test builds' undefined-behaviour "
                        "traps, or library code that traps)" % (traps, trap))

    imports = system_imports(args.objdump, args.dll)
    floor = system_imports(args.objdump, args.floor)
    for library, name in sorted(imports - floor):
        reason = beyond_the_floor.get((library, name))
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
