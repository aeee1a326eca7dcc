#!/usr/bin/env python3
"""What the bytes of the stripped zudirod.dll are, from the linker's map of its link.

  dll_footprint.py --build build/win32-release [--members]
  dll_footprint.py --map MAP --dll DLL [--objdump OBJDUMP] [--objcopy OBJCOPY] [--members]

Every input section the linker placed in a part of the DLL that the stripped file keeps is
counted to the part of the DLL it came from: the component's own objects, the number
formatters, libstdc++, libgcc, the C runtime, the import tables, and the tables the linker makes
itself (exports, base relocations); the version resource; what is left of the file is headers
and alignment. Prints a Markdown table of the parts with their bytes and what each buys
(docs/deployment.md holds it), and with --members the bytes of every object file and archive
member, largest first.

--build names a build of the win32-release preset (or any win32 build): its bin/zudirod.dll and
the map source/zudirod.dll.map the link writes there. The DLL is stripped in a temporary copy
with the toolchain's objcopy as the install strips it (cmake/SplitDebug.cmake), so that the
figures are the installed DLL's. --dll names a DLL that is stripped already unless --objcopy is
given.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# (part, what decides that an input file belongs to it, what it buys), in the table's order. The
# first part whose pattern an input file's path matches takes it.
PARTS = [
    ("The component's own code", r"CMakeFiles/zudirod\.dir/.*\.obj$",
     "the classes, the utilities, the module entry and the class glue"),
    ("Number formatting", r"mingw_pformat|mingw_vsnprintf|gdtoa|[dg]misc\.o|_a-misc\.o|strnlen|"
                          r"wcsnlen|mbrtowc|wcrtomb|lc_locale_func|mb_cur_max_func|to_chars|ryu",
     "snprintf's \"%.16le\" for the f64 text form: mingw-w64's own printf and its exact "
     "binary-to-decimal conversion (gdtoa), with the multibyte helpers it calls"),
    ("Threading", r"libpthread\.a|libwinpthread",
     "nothing the component uses: winpthread, which a guarded function-local static, a "
     "std::mutex or libstdc++'s locale code would bring"),
    ("libstdc++", r"libstdc\+\+\.a",
     "the type information classes the component's classes' RTTI names, and operator delete"),
    ("libgcc", r"libgcc(_eh)?\.a",
     "64-bit division (the u64 text forms), stack probes, the constructor list"),
    ("Import tables", r"\.dll\.a\(|libkernel32\.a\(|libmsvcrt\.a\(libmsvcrt_de",
     "the import directory, name tables and jump stubs for KERNEL32, msvcrt and the outside "
     "libraries"),
    ("The C runtime", r"dllcrt2\.o|crtbegin\.o|crtend\.o|libmingw32\.a|libmingwex\.a|"
                      r"libmsvcrt\.a|libmoldname\.a",
     "the DLL's entry, static constructors and atexit, thread-local storage callbacks, "
     "pseudo-relocations"),
    ("Export table", r"^dll stuff/\.edata$",
     "the names and addresses of what the DLL exports (source/zudirod.exports)"),
    ("Base relocations", r"^dll stuff/\.reloc$", "loading the DLL at another base address"),
    ("Version resource", r"\.res$", "the DLL's version resource"),
]
HEADERS = ("Headers and alignment",
           "the PE headers, the debug link and the file alignment of each section")

INPUT_ONE_LINE = re.compile(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
INPUT_NAME = re.compile(r"^ (\.\S+)$")
INPUT_REST = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT_SECTION = re.compile(r"^(\.\S+)(\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?\s*$")


def input_sections(map_path):
    """(output section, size, input file) of every input section the map places."""
    sections, output, named = [], None, False
    with open(map_path, encoding="utf-8", errors="replace") as stream:
        for line in stream:
            line = line.rstrip("\n")
            if named:  # the input section's name stood alone on the line before
                rest = INPUT_REST.match(line)
                if rest:
                    sections.append((output, int(rest.group(2), 16), rest.group(3)))
                named = False
                continue
            header = OUTPUT_SECTION.match(line)
            if header:
                output = header.group(1)
                continue
            if output is None:
                continue
            one = INPUT_ONE_LINE.match(line)
            if one:
                sections.append((output, int(one.group(3), 16), one.group(4)))
            else:
                named = bool(INPUT_NAME.match(line))
    if not sections:
        sys.exit("%s places no input section: is it a linker map?" % map_path)
    return sections


def kept_sections(objdump, dll):
    """The names of the DLL's sections that have contents in the file."""
    listing = subprocess.run([objdump, "-h", dll], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    kept = set()
    for line, flags in zip(listing, listing[1:]):
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit() and "CONTENTS" in flags:
            kept.add(fields[1])
    return kept


def part_of(output, source):
    key = source if source != "dll stuff" else "dll stuff/" + output
    for name, pattern, _ in PARTS:
        if re.search(pattern, key):
            return name
    return None


def member_name(source):
    """An input file's short name: an archive member as archive(member), an object by its name."""
    archive = re.match(r".*/([^/(]+\.a)\((.*)\)$", source)
    if archive:
        return "%s(%s)" % archive.groups()
    return os.path.basename(source) if source != "dll stuff" else source


def kind_of(output):
    """The column an output section counts to: code, unwind tables or data."""
    return {".text": "code", ".eh_frame": "unwind"}.get(output, "data")


def footprint(map_path, dll, objdump):
    """({part: {kind: bytes}}, {member: bytes}, file size) of the stripped DLL."""
    kept = kept_sections(objdump, dll)
    parts, members, unknown = {}, {}, set()
    for output, size, source in input_sections(map_path):
        if output not in kept or size == 0:
            continue
        part = part_of(output, source)
        if part is None:
            unknown.add(source)
            continue
        kinds = parts.setdefault(part, {})
        kinds[kind_of(output)] = kinds.get(kind_of(output), 0) + size
        member = member_name(source)
        members[member] = members.get(member, 0) + size
    if unknown:
        sys.exit("no part of the table takes %s: add it to PARTS in %s"
                 % (", ".join(sorted(unknown)), os.path.basename(__file__)))
    total = os.path.getsize(dll)
    counted = sum(sum(kinds.values()) for kinds in parts.values())
    parts[HEADERS[0]] = {"data": total - counted}
    return parts, members, total


def table(parts, total):
    """The Markdown table of the parts: code, data, unwind tables, their sum and its share."""
    def number(value):
        return "{:,}".format(value) if value else "-"

    lines = ["| Part | Code | Data | Unwind tables | Bytes | Share | What it buys |",
             "|---|--:|--:|--:|--:|--:|---|"]
    for name, buys in [(name, buys) for name, _, buys in PARTS] + [HEADERS]:
        kinds = parts.get(name, {})
        size = sum(kinds.values())
        lines.append("| %s | %s | %s | %s | %s | %.1f %% | %s |"
                     % (name, number(kinds.get("code", 0)), number(kinds.get("data", 0)),
                        number(kinds.get("unwind", 0)), number(size), 100.0 * size / total, buys))
    lines.append("| **zudirod.dll, stripped** | | | | **%s** | 100 %% | |" % number(total))
    return "\n".join(lines)


def stripped_copy(objcopy, dll, work):
    """A copy of `dll` in `work`, stripped and linked to its debug file as the install does."""
    copy = os.path.join(work, os.path.basename(dll))
    debug = copy + ".debug"
    shutil.copyfile(dll, copy)
    subprocess.run([objcopy, "--only-keep-debug", copy, debug], check=True)
    subprocess.run([objcopy, "--strip-all", "--add-gnu-debuglink=" + debug, copy], check=True)
    return copy


def build_paths(build):
    dll = os.path.join(build, "bin", "zudirod.dll")
    map_path = os.path.join(build, "source", "zudirod.dll.map")
    for path in (dll, map_path):
        if not os.path.exists(path):
            sys.exit("%s is missing: build the win32 target first" % path)
    return dll, map_path


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", help="a win32 build folder")
    parser.add_argument("--map")
    parser.add_argument("--dll")
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--objcopy", help="strip a copy of the DLL first with this objcopy")
    parser.add_argument("--members", action="store_true", help="list every input file's bytes")
    args = parser.parse_args()
    objcopy = args.objcopy
    if args.build:
        args.dll, args.map = build_paths(args.build)
        objcopy = objcopy or "i686-w64-mingw32-objcopy"
    elif not (args.map and args.dll):
        parser.error("give --build, or --map and --dll")

    with tempfile.TemporaryDirectory() as work:
        dll = args.dll
        if objcopy:
            dll = stripped_copy(objcopy, args.dll, work)
        parts, members, total = footprint(args.map, dll, args.objdump)
    print(table(parts, total))
    if args.members:
        print()
        for member, size in sorted(members.items(), key=lambda item: -item[1]):
            print("%9s  %s" % ("{:,}".format(size), member))


if __name__ == "__main__":
    main()
