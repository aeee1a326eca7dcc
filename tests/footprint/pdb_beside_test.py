#!/usr/bin/env python3
"""The installed DLL of the Microsoft C++ ABI holds no debug information and names its .pdb.

  pdb_beside_test.py --library INSTALLED_DLL --readobj LLVM_READOBJ --pdbutil LLVM_PDBUTIL

Fails unless the DLL has no COFF symbol table and no debug section, its debug directory names a
program database by its file name alone, that file lies beside the DLL, and it is the one the
DLL was linked with (the same GUID and age) and holds the debug information.
"""

import argparse
import os
import re
import subprocess
import sys


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def field(text, name):
    match = re.search(r"^\s*%s: (.*)$" % re.escape(name), text, re.MULTILINE)
    return match.group(1).strip() if match else None


def guid_text(raw):
    """The GUID of a CodeView record's bytes, "(07 55 0B 1F ...)", in the form PDBs print it."""
    data = bytes.fromhex(raw.strip("()"))
    return "{%s-%s-%s-%s-%s}" % (data[3::-1].hex(), data[5:3:-1].hex(), data[7:5:-1].hex(),
                                 data[8:10].hex(), data[10:].hex())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--library", required=True)
    parser.add_argument("--readobj", required=True)
    parser.add_argument("--pdbutil", required=True)
    args = parser.parse_args()

    failures = []
    headers = run(args.readobj, "--file-headers", "--sections", args.library)
    if field(headers, "SymbolCount") != "0":
        failures.append("it holds a symbol table of %s symbols" % field(headers, "SymbolCount"))
    debug = sorted(set(re.findall(r"Name: (\.debug\S*)", headers)))
    if debug:
        failures.append("it holds debug sections: %s" % " ".join(debug))

    directory = run(args.readobj, "--coff-debug-directory", args.library)
    named = field(directory, "PDBFileName")
    if not named:
        failures.append("its debug directory names no program database")
    elif os.path.basename(named.replace("\\", "/")) != named:
        failures.append("its debug directory names %s, not a file beside it" % named)
    else:
        path = os.path.join(os.path.dirname(args.library), named)
        if not os.path.isfile(path):
            failures.append("its debug directory names %s, which is not installed" % path)
        else:
            summary = run(args.pdbutil, "dump", "--summary", path)
            linked = (guid_text(field(directory, "PDBGUID")), field(directory, "PDBAge"))
            found = ((field(summary, "GUID") or "").lower(), field(summary, "Age"))
            if linked != found:
                failures.append("it was linked with the PDB %s age %s, %s is %s age %s"
                                % (linked[0], linked[1], path, found[0], found[1]))
            if field(summary, "Has Debug Info") != "true":
                failures.append("%s holds no debug information" % path)
            print("%s: %d bytes, debug information in %s (%d bytes, %s)"
                  % (os.path.basename(args.library), os.path.getsize(args.library), named,
                     os.path.getsize(path), linked[0]))
    for failure in failures:
        print("pdb_beside_test: %s" % failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
