#!/usr/bin/env python3
"""The export table of zudirod.dll in the Microsoft C++ ABI against its reviewed list.

  export_table_test.py --list zudirod-msvc.exports --interface-list zudirod.exports
                       --sections S[,S...] --readobj READOBJ --nm NM --undname UNDNAME
                       --library zudirod.dll --objects FOLDER

Fails when the DLL exports a name the list's sections do not hold or lacks one they hold, and
when the list is not what tools/build/msvc_export_list.py writes from the interface list and the
DLL's objects (the *.obj files under FOLDER): so a change of the interface that reaches one
ABI's list and not the other's fails here.
"""

import argparse
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "build"))
import msvc_export_list  # noqa: E402


def exported_names(readobj, library):
    output = subprocess.run([readobj, "--coff-exports", library], capture_output=True, text=True,
                            check=True).stdout
    return {line.split(":", 1)[1].strip() for line in output.splitlines()
            if line.strip().startswith("Name:") and line.split(":", 1)[1].strip()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("list", "interface-list", "sections", "readobj", "nm", "undname", "library",
                   "objects"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()

    failures = 0
    listed = set(msvc_export_list.read_msvc_list(args.list, args.sections.split(",")))
    exported = exported_names(args.readobj, args.library)
    for name in sorted(listed - exported):
        print("export_table_test: listed but not exported: %s" % name)
        failures += 1
    for name in sorted(exported - listed):
        print("export_table_test: exported but not listed: %s" % name)
        failures += 1

    objects = sorted(glob.glob(os.path.join(args.objects, "**", "*.obj"), recursive=True))
    symbols = msvc_export_list.defined_symbols(args.nm, objects)
    sections = ["interface", "test-control"]
    chosen, absent, missing = msvc_export_list.select(args.interface_list, sections, symbols,
                                                      args.undname)
    for entry in missing:
        print("export_table_test: %s names what this ABI's DLL does not define: %s"
              % (args.interface_list, entry))
        failures += 1
    with open(args.list, encoding="utf-8") as stream:
        if stream.read() != msvc_export_list.render(chosen, absent, sections):
            print("export_table_test: %s is not what tools/build/msvc_export_list.py writes from "
                  "%s: rewrite it (target zudirod_msvc_export_list) and review the difference"
                  % (args.list, args.interface_list))
            failures += 1
    print("export_table_test: %d exported, %d listed, %d failure(s)"
          % (len(exported), len(listed), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
