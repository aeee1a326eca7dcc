#!/usr/bin/env python3
"""The component's reviewed export list, source/zudirod.exports, and the link inputs made from it.

  export_list.py version-script --list FILE --sections S[,S...] --output FILE
  export_list.py def --list FILE --sections S[,S...] --nm NM --cxxfilt CXXFILT
                     [--strip-prefix _] --output FILE OBJECT...

version-script writes the GNU ld version script of the host library: every listed C++ entry by
its demangled spelling, every listed C name as it is, and everything else local.

def writes the DLL's module-definition file: the mangled names of the external symbols that the
DLL's objects define and whose demangled spelling is listed, data symbols marked DATA. It fails,
naming them, when listed entries match no symbol, so that a listed export cannot go missing
from the DLL unnoticed. --strip-prefix removes the underscore that i686 object files put before
every name.

  export_list.py unlisted --list FILE --sections S[,S...] --readelf READELF --cxxfilt CXXFILT
                          OBJECT...

unlisted prints the entries that a class or function of the host library's objects marks for
export (default visibility) and the list lacks, when nothing of that class or function is
listed: a new class left out of the list is hidden by the version script without a word, so
this is where it shows. Classes with entries already listed keep their unlisted private helpers
unexported; typeinfo names and names outside the component's namespace are never listed. It
fails when it prints anything.

The list's format is described in its header comment. tests/export_table_test.py reads it with
the same functions.
"""

import argparse
import re
import subprocess
import sys

# A C name: listed as it is exported, and never demangled.
C_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
SECTION = re.compile(r"\[([a-z-]+)\]$")
# nm's letters for defined symbols in text, and in data, read-only data or bss.
CODE_TYPES = "T"
DATA_TYPES = "DRB"


def read_list(path, sections, trailing_comments=False):
    """The entries of the named sections of the list at `path`, in their order. With
    `trailing_comments`, a '#' ends every line's entry (a list whose entries never hold one)."""
    entries, seen, known, current = [], {}, set(), None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            line = (raw.split("#", 1)[0] if trailing_comments else raw).strip()
            if not line or line.startswith("#"):
                continue
            header = SECTION.match(line)
            if header:
                current = header.group(1)
                known.add(current)
                continue
            if current is None:
                sys.exit("%s:%d: entry before the first section" % (path, number))
            if line in seen:
                sys.exit("%s:%d: '%s' is listed already on line %d"
                         % (path, number, line, seen[line]))
            seen[line] = number
            if current in sections:
                entries.append(line)
    unknown = set(sections) - known
    if unknown:
        sys.exit("%s: no section %s" % (path, ", ".join(sorted(unknown))))
    return entries


def demangle(names, cxxfilt):
    """The demangled spelling of each of `names`, in order; C names come back as they are."""
    if not names:
        return []
    result = subprocess.run([cxxfilt, "--no-strip-underscore"], input="\n".join(names) + "\n",
                            capture_output=True, text=True, check=True)
    spelled = result.stdout.splitlines()
    if len(spelled) != len(names):
        sys.exit("%s gave %d lines for %d names" % (cxxfilt, len(spelled), len(names)))
    return spelled


def write_version_script(entries, output):
    c_names = [entry for entry in entries if C_NAME.match(entry)]
    cxx_names = [entry for entry in entries if not C_NAME.match(entry)]
    lines = ["/* Made from source/zudirod.exports by tools/export_list.py. */", "{", "  global:"]
    lines += ["    %s;" % name for name in c_names]
    lines += ['    extern "C++" {']
    lines += ['      "%s";' % name for name in cxx_names]
    lines += ["    };", "  local:", "    *;", "};"]
    with open(output, "w", encoding="utf-8") as stream:
        stream.write("\n".join(lines) + "\n")


def defined_symbols(nm, objects, prefix):
    """(name, is data) of every external symbol the objects define, the prefix removed."""
    listing = subprocess.run([nm, "--extern-only", "--defined-only", "--format=posix"] + objects,
                             capture_output=True, text=True, check=True).stdout
    symbols = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) < 2 or fields[1] not in CODE_TYPES + DATA_TYPES:
            continue
        name = fields[0]
        if not name.startswith(prefix):
            continue
        symbols[name[len(prefix):]] = fields[1] in DATA_TYPES
    return symbols


def write_def(entries, symbols, cxxfilt, output):
    names = sorted(symbols)
    wanted = set(entries)
    exports, found = [], set()
    for name, spelled in zip(names, demangle(names, cxxfilt)):
        if spelled in wanted:
            exports.append("    %s%s" % (name, " DATA" if symbols[name] else ""))
            found.add(spelled)
    missing = [entry for entry in entries if entry not in found]
    if missing:
        for entry in missing:
            print("export_list: listed but defined by no object of the DLL: %s" % entry,
                  file=sys.stderr)
        sys.exit("export_list: %d listed export(s) missing; see docs/interface.md" % len(missing))
    with open(output, "w", encoding="utf-8") as stream:
        stream.write("; Made from source/zudirod.exports by tools/export_list.py.\nEXPORTS\n")
        stream.write("\n".join(exports) + "\n")


COMPONENT_NAMESPACE = "nVELDRA100::"
SPELLING_PREFIXES = ("vtable for ", "VTT for ", "typeinfo for ", "virtual thunk to ",
                     "non-virtual thunk to ", "guard variable for ")


def default_visible_symbols(readelf, objects):
    """The names of the symbols the objects define with default visibility, global or weak."""
    names = set()
    for path in objects:
        listing = subprocess.run([readelf, "-sW", path], capture_output=True, text=True,
                                 check=True).stdout
        for line in listing.splitlines():
            fields = line.split()
            if (len(fields) == 8 and fields[4] in ("GLOBAL", "WEAK") and fields[5] == "DEFAULT"
                    and fields[6] != "UND"):
                names.add(fields[7])
    return sorted(names)


def top_level_indices(text, opening="<", closing=">"):
    """The indices of `text` outside brackets (template arguments by default), in order."""
    depth = 0
    for index, char in enumerate(text):
        if char in opening:
            depth += 1
        elif char in closing:
            depth -= 1
        elif depth == 0:
            yield index


def owner_of(spelling):
    """The component's class or free function a demangled spelling belongs to, or None."""
    if spelling.startswith("typeinfo name for "):
        return None
    for prefix in SPELLING_PREFIXES:
        if spelling.startswith(prefix):
            spelling = spelling[len(prefix):]
    start = spelling.find(COMPONENT_NAMESPACE)
    if start < 0:
        return None
    rest = spelling[start + len(COMPONENT_NAMESPACE):]
    end = next((index for index in top_level_indices(rest) if rest[index] in "(: "), len(rest))
    return spelling[start:start + len(COMPONENT_NAMESPACE) + end]


def report_unlisted(entries, spellings):
    """Prints the spellings whose owner has no listed entry; returns how many owners it named."""
    listed_owners = {owner_of(entry) for entry in entries}
    unlisted = {}
    for spelling in spellings:
        owner = owner_of(spelling)
        if owner is not None and owner not in listed_owners and spelling not in entries:
            unlisted.setdefault(owner, []).append(spelling)
    for owner in sorted(unlisted):
        print("export_list: %s is marked for export and not listed; its lines:" % owner)
        for spelling in sorted(set(unlisted[owner])):
            print(spelling)
    return len(unlisted)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["version-script", "def", "unlisted"])
    parser.add_argument("--list", required=True)
    parser.add_argument("--sections", required=True, help="comma-separated section names")
    parser.add_argument("--output")
    parser.add_argument("--nm")
    parser.add_argument("--cxxfilt")
    parser.add_argument("--readelf")
    parser.add_argument("--strip-prefix", default="")
    parser.add_argument("objects", nargs="*")
    args = parser.parse_intermixed_args()
    entries = read_list(args.list, args.sections.split(","))
    if args.command != "unlisted" and not args.output:
        parser.error("%s needs --output" % args.command)
    if args.command == "version-script":
        write_version_script(entries, args.output)
        return
    if args.command == "unlisted":
        if not (args.readelf and args.cxxfilt and args.objects):
            parser.error("unlisted needs --readelf, --cxxfilt and the library's objects")
        # CMake's add_test hands a target's objects over as one ';'-separated argument.
        objects = [path for argument in args.objects for path in argument.split(";") if path]
        names = default_visible_symbols(args.readelf, objects)
        if report_unlisted(set(entries), demangle(names, args.cxxfilt)):
            sys.exit("export_list: add the lines above to %s as docs/interface.md says"
                     % args.list)
        return
    if not (args.nm and args.cxxfilt and args.objects):
        parser.error("def needs --nm, --cxxfilt and the DLL's objects")
    write_def(entries, defined_symbols(args.nm, args.objects, args.strip_prefix), args.cxxfilt,
              args.output)


if __name__ == "__main__":
    main()
