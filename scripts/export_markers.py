#!/usr/bin/env python3
"""Export markers mean "another deliverable calls this".

For a library, lists the headers of its folders that the code of another
deliverable includes (another library, a program, examples/; tests/ and
bench/ link the library's objects and need no exports), or that declares a class another
deliverable binds by its mangled name (GetProcAddress of "_ZN10CIPAddress..."),
and with --apply takes the library's marker off every other header of its
folders (one library may be made of several, as kqcore is).

  export_markers.py <source root> <marker> <folder>... [--keep <header>]...
                    [--keep-list <file>]... [--apply | --check]

A header named by --keep, or on a line of a --keep-list file (below the
source root; # starts a comment), keeps its marker too: one whose classes
another deliverable reaches through an included header's inline code, that
the tests of a library above call through its shared form, as the link
shows, or that a host of the libraries uses (cmake/HostHeaders.txt). Prints the headers that keep the marker, one a line, and a count of
the marked headers before and after on stderr. --check fails (status 1),
naming them, when headers carry the marker that no other deliverable uses.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inc")
# Not deliverables' code: the tests, benchmarks, generators, build trees and
# an installed copy of the headers.
NOT_DELIVERABLES = ("tests", "bench", "build", "scripts", "cmake", "docs", "resources", "dist", "node_modules", ".")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
MANGLED = re.compile(r'"_ZNK?(\d+)([A-Za-z_]\w*)')


def sources(root, top_folders):
    for top in top_folders:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders[:] = [name for name in subfolders if not name.startswith(".")]
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        return handle.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("marker")
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--keep", action="append", default=[])
    parser.add_argument("--keep-list", action="append", default=[])
    parser.add_argument("--apply", action="store_true")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    folders = [folder.strip("/") for folder in args.folders]
    tops = [name for name in sorted(os.listdir(root))
            if os.path.isdir(os.path.join(root, name)) and not name.startswith(NOT_DELIVERABLES)
            and name not in folders]

    used = set(args.keep)
    for keep_list in args.keep_list:
        for line in read(os.path.join(root, keep_list)).splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                used.add(line)
    bound = set()
    for path in sources(root, tops):
        text = read(path)
        for name in INCLUDE.findall(text):
            if name.split("/", 1)[0] in folders:
                used.add(name)
        for length, rest in MANGLED.findall(text):
            bound.add(rest[:int(length)])

    token = re.compile(r"\b%s\b[ \t]?" % re.escape(args.marker))
    definition = re.compile(r"#\s*define\s+%s\b" % re.escape(args.marker))
    before = after = 0
    unused = []
    for path in sorted(sources(root, folders)):
        if not path.endswith((".h", ".hpp")):
            continue
        text = read(path)
        if definition.search(text) or not token.search(text):
            continue
        before += 1
        relative = os.path.relpath(path, root)
        declared = set(re.findall(r"\b(?:class|struct)\s+%s\s+(\w+)" % re.escape(args.marker), text))
        if relative in used or declared & bound:
            after += 1
            print(relative)
        elif args.apply:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(token.sub("", text))
        else:
            unused.append(relative)
    print("%s: %d marked headers, %d keep the marker" % (args.marker, before, after), file=sys.stderr)
    if args.check and unused:
        print("%s marks headers no other deliverable uses: %s" % (args.marker, ", ".join(unused)), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
