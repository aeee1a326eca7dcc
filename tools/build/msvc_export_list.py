#!/usr/bin/env python3
"""The reviewed export list of the DLL in the Microsoft C++ ABI, source/zudirod-msvc.exports, and
the link input made from it.

  msvc_export_list.py write --list zudirod.exports --output zudirod-msvc.exports --nm NM
                            --undname UNDNAME OBJECT...
  msvc_export_list.py check ... (the arguments of write)
  msvc_export_list.py def --list zudirod-msvc.exports --sections S[,S...] --nm NM --output FILE
                          OBJECT...

write makes the Microsoft ABI's list from the interface list (source/zudirod.exports): every
external symbol the DLL's objects define whose spelling, read in the Itanium list's notation,
is an entry there, in that entry's section; beside them, the class data of this ABI for every
class whose vtable is listed (its vftables and vbtables) and the thunks of every listed member.
It fails, naming them, when an entry of the interface list that is no ABI's class data (a vtable,
VTT, type information or thunk of the Itanium ABI) finds no symbol, so that the two lists cannot
name different interfaces. check writes nothing and fails when the list on disk differs from what
write would write.

def writes the DLL's module-definition file from the Microsoft ABI's list: the listed symbols,
data marked DATA; it fails when a listed symbol is defined by no object.
"""

import argparse
import re
import subprocess
import sys

import export_list

C_NAME = export_list.C_NAME
# The Itanium ABI's class data and thunks: no symbol of the Microsoft ABI spells like them.
ITANIUM_CLASS_DATA = re.compile(
    r"^(vtable for|VTT for|typeinfo for|typeinfo name for|construction vtable for|"
    r"virtual thunk to|non-virtual thunk to|covariant return thunk to) ")
CALLING_CONVENTIONS = ("__thiscall", "__cdecl", "__stdcall", "__fastcall", "__vectorcall")
ACCESS = re.compile(r"^(public|protected|private): ")
# This ABI's class data: `const X::`vftable'{for `Y'}` and `const X::`vbtable'{for `Y'}`.
CLASS_DATA = re.compile(r"^const (.+)::`(vftable|vbtable)'(\{for `(.+)'\})?$")
THUNK = re.compile(r"^\[thunk\]:")
# The destructor of a whole object of a class with virtual bases: `X::`vbase dtor'(void)`, the
# counterpart of the listed destructor X::~X() (which the Itanium ABI spells alike for both).
VBASE_DESTRUCTOR = re.compile(r"^(.*)::`vbase dtor'\(\)$")
ADJUSTMENT = re.compile(r"`(vtordisp|vtordispex|adjustor)\{[0-9, ]+\}' ")

HEADER = """\
# The exports of zudirod.dll in the Microsoft C++ ABI (the presets win32-msvc and
# win32-msvc-release): the interface of source/zudirod.exports, in this ABI's mangling. Written
# by tools/build/msvc_export_list.py from that list and the DLL's objects; do not edit it by hand:
#   cmake --build build/win32-msvc --target zudirod_msvc_export_list
# then review the difference like a change to zudirod.exports. The build links the DLL with a
# module-definition file made from it, tests/msvc/export_table_test.py compares the built DLL's
# export table with it and checks that it is what the tool writes today.
#
# One symbol a line, mangled as the DLL exports it; after '#' its spelling. Beside the interface
# list's functions and static data: this ABI's class data of each listed class (its vftables and
# vbtables, in place of the Itanium ABI's vtable, VTT and type information; the build has no
# run-time type information) and the thunks of its listed members. The sections are the interface
# list's. A listed static constant that the header initializes has no symbol in this ABI (its
# compiler emits it where it is used): a comment names it.
"""


def run(command, text):
    result = subprocess.run(command, input=text, capture_output=True, text=True, check=True)
    return result.stdout


def defined_symbols(nm, objects):
    """{mangled name: is data} of the external symbols the objects define."""
    output = subprocess.run([nm, "--defined-only", "--extern-only"] + objects,
                            capture_output=True, text=True, check=True).stdout
    symbols = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TDRB":
            symbols[parts[2]] = parts[1] != "T"
    return symbols


def undecorate(names, undname):
    """The Microsoft spelling of each mangled C++ name, in order."""
    if not names:
        return []
    output = run([undname], "\n".join(names) + "\n")
    # llvm-undname prints each name, then its spelling, then a blank line.
    lines = [line for line in output.splitlines() if line.strip()]
    if len(lines) != 2 * len(names):
        sys.exit("%s gave %d lines for %d names" % (undname, len(lines), len(names)))
    return [lines[2 * index + 1] for index in range(len(names))]


def top_level_find(text, word):
    """The index of `word` in `text` outside brackets and quotes, or -1."""
    for index in export_list.top_level_indices(text, "(<[{`", ")>]}'"):
        if text.startswith(word + " ", index) and (index == 0 or text[index - 1] == " "):
            return index
    return -1


def last_top_level_space(text):
    """The index of the last space of `text` outside template arguments, or -1."""
    return max((index for index in export_list.top_level_indices(text) if text[index] == " "),
               default=-1)


def itanium_types(text):
    """Type spellings of the Microsoft demangler in the Itanium demangler's notation."""
    text = re.sub(r"\b(class|struct|enum|union) ", "", text)
    text = re.sub(r"\(__(cdecl|stdcall|thiscall|fastcall) ", "(", text)
    text = text.replace(" *", "*").replace(" &", "&").replace("*const", "* const")
    text = text.replace("unsigned __int64", "unsigned long long").replace("__int64", "long long")
    text = text.replace("std::__1::", "std::")
    text = text.replace("(void)", "()")
    # A constructor or destructor of a class template is named without the template arguments.
    text = re.sub(r"^(.*::)?([A-Za-z_]\w*)(<.*>)::(~?)\2\3\(", r"\1\2\3::\4\2(", text)
    return canonical(text)


def canonical(spelling):
    """One spelling of nested template arguments: `a<b<c>>`, never `a<b<c> >`."""
    while "> >" in spelling:
        spelling = spelling.replace("> >", ">>")
    return spelling


def itanium_spelling(spelling):
    """The spelling of a function or datum as the interface list writes it, or None for what
    the list cannot name."""
    spelling = ACCESS.sub("", spelling)
    for convention in CALLING_CONVENTIONS:
        index = top_level_find(spelling, convention)
        if index >= 0:
            return itanium_types(spelling[index + len(convention) + 1:])
    # A datum: its type, then its name.
    spelling = re.sub(r"^(static |virtual )+", "", spelling)
    name = spelling[last_top_level_space(spelling) + 1:].lstrip("*&")
    return itanium_types(name) if "`" not in name else None


def class_of(member):
    """The class part of a qualified member spelling `X::f(...)`, or None."""
    head = member.split("(", 1)[0]
    cuts = [index for index in export_list.top_level_indices(head) if head.startswith("::", index)]
    return head[:cuts[-1]] if cuts and cuts[-1] > 0 else None


def select(interface_list, sections, symbols, undname):
    """The Microsoft ABI list, [(section, mangled, spelling)] in the interface list's order (a
    class's data where its vtable is listed, a member's thunks after it), the interface list's
    static data that have no symbol here [(section, entry)], and its functions that have none."""
    entries = []
    for section in sections:
        entries += [(canonical(entry), section)
                    for entry in export_list.read_list(interface_list, [section])]
    mangled = sorted(name for name in symbols if name.startswith("?"))
    spellings = dict(zip(mangled, undecorate(mangled, undname)))
    # The symbols each entry of the interface list stands for.
    matches = {}
    for name in sorted(symbols):
        spelling = spellings.get(name)
        if spelling is None:
            plain = name[1:] if name.startswith("_") else name
            if C_NAME.match(plain):
                matches.setdefault(plain, []).append((plain, plain))
            continue
        data = CLASS_DATA.match(spelling)
        if data:
            key = "vtable for " + itanium_types(data.group(1))
        elif THUNK.match(spelling):
            key = itanium_spelling(ADJUSTMENT.sub("", THUNK.sub("", spelling)))
        else:
            key = itanium_spelling(spelling)
            whole = VBASE_DESTRUCTOR.match(key or "")
            if whole:
                owner = whole.group(1)
                scope = class_of(owner)
                unqualified = owner[len(scope) + 2:] if scope else owner
                key = "%s::~%s()" % (owner, re.sub(r"<.*", "", unqualified))
        if key is not None:
            matches.setdefault(key, []).append((name, spelling))
    chosen, absent, missing = [], [], []
    for entry, section in entries:
        found = matches.get(entry, [])
        chosen += [(section, name, spelling) for name, spelling in found]
        if found or ITANIUM_CLASS_DATA.match(entry):
            continue
        # A static data member with no symbol here is a constant its header initializes, which
        # this ABI's compiler emits only where it is used: the list keeps it as a comment.
        if "(" in entry:
            missing.append(entry)
        else:
            absent.append((section, entry))
    return chosen, absent, missing


def render(chosen, absent, sections):
    lines = [HEADER.rstrip("\n")]
    for section in sections:
        lines += ["", "[%s]" % section]
        for entry_section, name, spelling in chosen:
            if entry_section == section:
                lines.append(name if name == spelling else "%s  # %s" % (name, spelling))
        for entry_section, entry in absent:
            if entry_section == section:
                lines.append("# no symbol (a constant inline in its header): %s" % entry)
    return "\n".join(lines) + "\n"


def read_msvc_list(path, sections):
    """The mangled names of the named sections of a Microsoft ABI list, whose names never hold a
    '#': a comment may follow each."""
    return export_list.read_list(path, sections, trailing_comments=True)


def written_list(args):
    sections = ["interface", "test-control"]
    symbols = defined_symbols(args.nm, args.objects)
    chosen, absent, missing = select(args.list, sections, symbols, args.undname)
    for entry in missing:
        print("msvc_export_list: %s has no symbol in this ABI: %s" % (args.list, entry),
              file=sys.stderr)
    if missing:
        sys.exit(1)
    return render(chosen, absent, sections)


def write_def(args):
    sections = args.sections.split(",")
    names = read_msvc_list(args.list, sections)
    symbols = defined_symbols(args.nm, args.objects)
    lines = ["; Made from %s by tools/build/msvc_export_list.py." % args.list, "EXPORTS"]
    failed = False
    for name in names:
        symbol = name if name.startswith("?") else "_" + name
        if symbol not in symbols:
            print("msvc_export_list: listed but defined by no object of the DLL: %s" % name,
                  file=sys.stderr)
            failed = True
            continue
        lines.append("  %s%s" % (name, " DATA" if symbols[symbol] else ""))
    if failed:
        sys.exit(1)
    with open(args.output, "w", encoding="utf-8") as stream:
        stream.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    for command in ("write", "check"):
        sub = commands.add_parser(command)
        sub.add_argument("--list", required=True, help="the interface list, zudirod.exports")
        sub.add_argument("--output", required=True, help="the Microsoft ABI's list")
        sub.add_argument("--nm", required=True)
        sub.add_argument("--undname", required=True)
        sub.add_argument("objects", nargs="+")
    definition = commands.add_parser("def")
    definition.add_argument("--list", required=True, help="the Microsoft ABI's list")
    definition.add_argument("--sections", required=True)
    definition.add_argument("--nm", required=True)
    definition.add_argument("--output", required=True)
    definition.add_argument("objects", nargs="+")
    args = parser.parse_args()
    if args.command == "def":
        write_def(args)
        return
    text = written_list(args)
    if args.command == "write":
        with open(args.output, "w", encoding="utf-8") as stream:
            stream.write(text)
        return
    with open(args.output, encoding="utf-8") as stream:
        if stream.read() != text:
            sys.exit("msvc_export_list: %s is not what the tool writes from %s and the DLL's "
                     "objects: rewrite it (cmake --build <build> --target zudirod_msvc_export_list)"
                     " and review the difference" % (args.output, args.list))


if __name__ == "__main__":
    main()
