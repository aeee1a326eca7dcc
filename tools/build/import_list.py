#!/usr/bin/env python3
"""The component's reviewed import list, source/zudirod.imports, read from and written for a build.

  import_list.py write --list FILE --cxxfilt CXXFILT
                       (--objdump OBJDUMP --library zudirod.dll [--msvc --undname UNDNAME] |
                        --readelf READELF --nm NM --library libzudirod.so --needed LIBRARY...)
  import_list.py print (the same arguments but --list)

write replaces the sections of the library's target (win32 for a DLL, win32-msvc for a DLL in
the Microsoft C++ ABI, whose names llvm-undname spells, host for a shared library) in the list
with what the library imports, keeping the list's header comment and the other targets'
sections; print writes those sections to standard output.

The imports of a DLL are its import table: each name under the DLL it names. Those of a shared
library are its undefined dynamic symbols, each under the library that defines it: a versioned
symbol under the library its version belongs to (libc.so.6, libstdc++.so.6), any other under the
first of the --needed libraries (the outside libraries) that defines it, in the order the
library names them; a weak symbol no library defines under "unresolved-weak". Version tags are
left out.

The list's format is described in its header comment. tests/footprint/import_list_test.py reads
it with the same functions.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# The product's target first.
TARGETS = ("win32", "win32-msvc", "host")
SECTION = re.compile(r"\[(win32|win32-msvc|host) (\S+)\]$")
UNRESOLVED_WEAK = "unresolved-weak"
# The libraries of the system, as each target's loader names them; every other one is an outside
# library.
SYSTEM_LIBRARIES = {"KERNEL32.dll", "msvcrt.dll", "libc.so.6", "libm.so.6", "libstdc++.so.6",
                    "libgcc_s.so.1", UNRESOLVED_WEAK}


def run(command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def read_list(path):
    """(header lines, {(target, library): set of names}) of the list at `path`."""
    header, sections, current = [], {}, None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            line = raw.strip()
            section = SECTION.match(line)
            if section:
                current = (section.group(1), section.group(2))
                if current in sections:
                    sys.exit("%s:%d: section [%s %s] appears twice" % ((path, number) + current))
                sections[current] = set()
            elif current is None:
                header.append(raw.rstrip("\n"))
            elif line and not line.startswith("#"):
                name = line.split()[0]
                if name in sections[current]:
                    sys.exit("%s:%d: %s is listed twice in its section" % (path, number, name))
                sections[current].add(name)
    return header, sections


def dll_imports(objdump, library):
    """{DLL name: set of names} of the import table of the DLL `library`."""
    imports, current = {}, None
    for line in run([objdump, "-p", library]).splitlines():
        named = re.match(r"\s*DLL Name: (\S+)$", line)
        if named:
            current = imports.setdefault(named.group(1), set())
            continue
        # GNU objdump: vma, hint, name; llvm-objdump: hint, name.
        entry = (re.match(r"\t[0-9a-f]+\t\s*\d+\s+(\S+)$", line) or
                 re.match(r"\s+\d+\s+(\S+)$", line))
        if entry and current is not None:
            current.add(entry.group(1))
        elif not line.strip():
            current = None
    return imports


def needed_libraries(readelf, library):
    dynamic = run([readelf, "-W", "-d", library])
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)


def version_files(readelf, library):
    """{version name: the library it belongs to} from the library's version needs."""
    files, current = {}, None
    for line in run([readelf, "-W", "-V", library]).splitlines():
        needed = re.search(r"Version: \d+\s+File: (\S+)", line)
        if needed:
            current = needed.group(1)
            continue
        version = re.search(r"Name: (\S+)\s+Flags:", line)
        if version and current is not None:
            files[version.group(1)] = current
    return files


def defined_names(nm, library):
    listing = run([nm, "--dynamic", "--defined-only", "--format=posix", library])
    return {line.split()[0].split("@")[0] for line in listing.splitlines() if line.strip()}


def shared_library_imports(readelf, nm, library, needed_paths):
    """{library name: set of names} of the undefined dynamic symbols of `library`."""
    versions = version_files(readelf, library)
    by_name = {os.path.basename(path): path for path in needed_paths}
    definers = [(name, defined_names(nm, by_name[name]))
                for name in needed_libraries(readelf, library) if name in by_name]
    imports, unknown = {}, []
    for line in run([readelf, "-W", "--dyn-syms", library]).splitlines():
        fields = line.split()
        if len(fields) < 8 or fields[6] != "UND":
            continue
        name, _, version = fields[7].partition("@")
        bind = fields[4]
        if version:
            owner = versions.get(version)
        else:
            owner = next((lib for lib, names in definers if name in names), None)
        if owner is None and bind == "WEAK":
            owner = UNRESOLVED_WEAK
        if owner is None:
            unknown.append(fields[7])
            continue
        imports.setdefault(owner, set()).add(name)
    if unknown:
        sys.exit("%s imports %s, which none of its libraries defines"
                 % (library, ", ".join(sorted(unknown))))
    return imports


def library_imports(args):
    """(target, {library: set of names}) of the library the arguments name."""
    if args.objdump:
        return "win32-msvc" if args.msvc else "win32", dll_imports(args.objdump, args.library)
    if not (args.readelf and args.nm):
        sys.exit("a shared library needs --readelf and --nm")
    return "host", shared_library_imports(args.readelf, args.nm, args.library, args.needed)


def demangle(names, cxxfilt, undname=None):
    """{name: its demangled spelling} for the C++ names among `names`: Itanium names by c++filt,
    Microsoft names (starting with '?') by llvm-undname, the one given or the one on PATH."""
    undname = undname or shutil.which("llvm-undname-14") or shutil.which("llvm-undname")
    spelled = {}
    microsoft = sorted(name for name in names if name.startswith("?"))
    if microsoft and undname:
        output = subprocess.run([undname], input="\n".join(microsoft) + "\n",
                                capture_output=True, text=True, check=True).stdout
        lines = [line for line in output.splitlines() if line.strip()]
        spelled.update({lines[2 * i]: lines[2 * i + 1] for i in range(len(lines) // 2)})
    itanium = sorted(name for name in names if name.startswith("_Z"))
    if itanium:
        output = subprocess.run([cxxfilt], input="\n".join(itanium) + "\n", capture_output=True,
                                text=True, check=True).stdout.splitlines()
        spelled.update(zip(itanium, output))
    return spelled


def library_order(library):
    """The outside libraries first, then the system's, each group by name."""
    return (library in SYSTEM_LIBRARIES, library.lower())


def format_sections(target, imports, cxxfilt, undname):
    lines = []
    for library in sorted(imports, key=library_order):
        names = sorted(imports[library])
        spelled = demangle(names, cxxfilt, undname)
        lines += ["", "[%s %s]" % (target, library)]
        lines += ["%s  # %s" % (name, spelled[name]) if name in spelled else name
                  for name in names]
    return lines


def write_list(path, header, sections, target, imports, cxxfilt, undname):
    lines = list(header)
    while lines and not lines[-1].strip():
        lines.pop()
    for each in TARGETS:
        if each == target:
            lines += format_sections(target, imports, cxxfilt, undname)
        else:
            kept = {lib: names for (t, lib), names in sections.items() if t == each}
            lines += format_sections(each, kept, cxxfilt, undname)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write("\n".join(lines) + "\n")


def add_library_arguments(parser):
    parser.add_argument("--library", required=True)
    parser.add_argument("--cxxfilt", required=True, help="c++filt, for the Itanium ABI's names")
    parser.add_argument("--undname", help="llvm-undname, for the Microsoft ABI's names")
    parser.add_argument("--msvc", action="store_true",
                        help="the DLL is in the Microsoft C++ ABI (the win32-msvc sections)")
    parser.add_argument("--objdump", help="a DLL's import table is read with objdump -p")
    parser.add_argument("--readelf", help="a shared library's symbols are read with readelf")
    parser.add_argument("--nm")
    parser.add_argument("--needed", nargs="*", default=[],
                        help="the outside libraries the shared library links, by path")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "print"])
    parser.add_argument("--list")
    add_library_arguments(parser)
    args = parser.parse_args()
    target, imports = library_imports(args)
    if args.command == "print":
        print("\n".join(format_sections(target, imports, args.cxxfilt, args.undname))
              .lstrip("\n"))
        return
    if not args.list:
        parser.error("write needs --list")
    header, sections = read_list(args.list)
    write_list(args.list, header, sections, target, imports, args.cxxfilt, args.undname)
    print("%s: the %s sections of %s written from %s"
          % (os.path.basename(__file__), target, args.list, os.path.basename(args.library)))


if __name__ == "__main__":
    main()
