#!/usr/bin/env python3
"""The library's real imports against its reviewed list, source/zudirod.imports.

  import_list_test.py --list source/zudirod.imports --cxxfilt CXXFILT
                      (--objdump OBJDUMP --library zudirod.dll |
                       --readelf READELF --nm NM --library libzudirod.so --needed LIBRARY...)

Reads what the library imports from each library, as tools/build/import_list.py reads it, and
compares it, library by library, with the list's sections of the library's target. Prints every
listed name the library no longer imports and every name it imports that its section does not
hold, or a library no section names, and fails on any.
"""

import argparse
import os
import sys

# The list's reader is the build's own; importing it leaves no byte code in the source tree.
sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "build"))
import import_list  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", required=True)
    import_list.add_library_arguments(parser)
    args = parser.parse_args()

    target, imports = import_list.library_imports(args)
    _, sections = import_list.read_list(args.list)
    listed = {library: names for (t, library), names in sections.items() if t == target}
    if not listed:
        sys.exit("%s has no %s section" % (args.list, target))

    library = os.path.basename(args.library)
    differences = 0
    for source in sorted(set(listed) | set(imports), key=import_list.library_order):
        have, want = imports.get(source, set()), listed.get(source, set())
        spelled = import_list.demangle(have | want, args.cxxfilt, args.undname)
        for name in sorted(want - have):
            print("gone: %s no longer imports %s from %s"
                  % (library, spelled.get(name, name), source))
        for name in sorted(have - want):
            print("new: %s imports %s from %s, which [%s %s] does not list"
                  % (library, spelled.get(name, name), source, target, source))
        differences += len(want - have) + len(have - want)
        print("%s from %s: %d listed, %d imported" % (library, source, len(want), len(have)))
    if differences:
        print("%d difference(s). If the change is meant, rewrite the %s sections of %s with "
              "'cmake --build <build> --target zudirod_import_list' and review the diff."
              % (differences, target, args.list))
        sys.exit(1)


if __name__ == "__main__":
    main()
