#!/usr/bin/env python3
"""The README's usage section shows the example client's own lines.

  readme_example_test.py README.md examples/recordValues.cpp

Each region of the example between "// README: <title>" and "// README end" must appear, with
its indentation removed, as a ```cpp block of the README's "Using the library" section, and the
section must hold no other ```cpp block: the README shows only code that the example compiles.
"""

import re
import sys
import textwrap

SECTION = "## Using the library"


def example_regions(source):
    regions, title, lines = {}, None, []
    for number, line in enumerate(source.splitlines(), 1):
        marker = re.match(r"\s*// README: (.+)$", line)
        if marker:
            if title is not None:
                sys.exit("example line %d: region '%s' is still open" % (number, title))
            title, lines = marker.group(1), []
        elif re.match(r"\s*// README end$", line):
            if title is None:
                sys.exit("example line %d: README end outside a region" % number)
            regions[title] = textwrap.dedent("\n".join(lines)).strip("\n")
            title = None
        elif title is not None:
            lines.append(line)
    if title is not None:
        sys.exit("example: region '%s' is never closed" % title)
    return regions


def readme_blocks(readme):
    start = readme.find("\n" + SECTION + "\n")
    if start < 0:
        sys.exit("README: no section '%s'" % SECTION)
    following = readme.find("\n## ", start + 1)
    section = readme[start:following if following >= 0 else len(readme)]
    return [block.strip("\n") for block in re.findall(r"```cpp\n(.*?)```", section, re.S)]


def main():
    readme_path, example_path = sys.argv[1:3]
    with open(readme_path, encoding="utf-8") as readme, open(example_path, encoding="utf-8") as example:
        blocks = readme_blocks(readme.read())
        regions = example_regions(example.read())
    failures = 0
    if not regions:
        print("the example marks no README regions")
        failures += 1
    for title, code in regions.items():
        if code not in blocks:
            print("README lacks the example's region '%s' as a cpp block:\n%s\n" % (title, code))
            failures += 1
    for block in blocks:
        if block not in regions.values():
            print("README shows a cpp block that the example does not compile:\n%s\n" % block)
            failures += 1
    print("%d regions, %d README blocks, %d failures" % (len(regions), len(blocks), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
