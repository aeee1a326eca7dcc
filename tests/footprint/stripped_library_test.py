#!/usr/bin/env python3
"""The installed library is stripped and names its debug file.

  stripped_library_test.py --library INSTALLED_LIBRARY --objdump OBJDUMP

Fails unless the library holds no debug section and no symbol table, its .gnu_debuglink section
names a file in .debug/ beside it with the checksum of that file (CRC-32, as gdb checks it), and
that file holds the library's debug information.
"""

import argparse
import os
import subprocess
import sys
import zlib


def section_names(objdump, path):
    listing = subprocess.run([objdump, "-h", path], capture_output=True, text=True,
                             check=True).stdout
    return [fields[1] for fields in (line.split() for line in listing.splitlines())
            if len(fields) >= 7 and fields[0].isdigit()]


def section_bytes(objdump, path, section):
    """The contents of `section` of `path`, from objdump's hexadecimal dump."""
    dump = subprocess.run([objdump, "-s", "-j", section, path], capture_output=True, text=True,
                          check=True).stdout
    data = bytearray()
    for line in dump.splitlines()[1:]:
        words = line.split()
        if len(words) < 2 or not line.startswith(" "):
            continue
        for word in words[1:5]:
            if len(word) % 2 or any(c not in "0123456789abcdef" for c in word):
                break
            data += bytes.fromhex(word)
    return bytes(data)


def has_symbols(objdump, path):
    table = subprocess.run([objdump, "-t", path], capture_output=True, text=True,
                           check=True).stdout
    return "no symbols" not in table


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--library", required=True)
    parser.add_argument("--objdump", required=True)
    args = parser.parse_args()

    failures = []
    sections = section_names(args.objdump, args.library)
    debug = [name for name in sections if name.startswith((".debug", ".zdebug", ".stab"))]
    if debug:
        failures.append("it holds debug sections: %s" % " ".join(debug))
    if has_symbols(args.objdump, args.library):
        failures.append("it holds a symbol table")
    if ".gnu_debuglink" not in sections:
        failures.append("it has no .gnu_debuglink section")
    else:
        link = section_bytes(args.objdump, args.library, ".gnu_debuglink")
        name = link.split(b"\0", 1)[0].decode()
        crc = int.from_bytes(link[-4:], "little")
        path = os.path.join(os.path.dirname(args.library), ".debug", name)
        if not os.path.isfile(path):
            failures.append("its debug link names %s, which is not installed" % path)
        else:
            with open(path, "rb") as stream:
                actual = zlib.crc32(stream.read())
            if actual != crc:
                failures.append("its debug link says CRC %08x, %s has %08x" % (crc, path, actual))
            if ".debug_info" not in section_names(args.objdump, path):
                failures.append("%s holds no .debug_info" % path)
            print("%s: %d bytes, debug information in .debug/%s (%d bytes, CRC %08x)"
                  % (os.path.basename(args.library), os.path.getsize(args.library), name,
                     os.path.getsize(path), crc))
    for failure in failures:
        print("%s: %s" % (args.library, failure))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
