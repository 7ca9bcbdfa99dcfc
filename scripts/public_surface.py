#!/usr/bin/env python3
"""Checks that the installed headers serve a program built against them alone.

Every class an installed header exports (its <LIBRARY>_API marker) and every
exported function must be usable from the headers: each type that a public
member or an exported function names is completed by some installed header.
A type an installed header only declares ("class X;") and no installed
header defines cannot be made, called through or derived from.

Types a program could not use even when completed stay internal and are not
asked for: those the source tree defines nowhere (handles of the platform)
and the libraries' own classes, neither exported nor usable from a header
alone (a member function other than the destructor that is neither inline
nor pure).

  public_surface.py <include folder> <source root> [--without <header>]...

--without leaves a header out, as if it were not installed. Prints each
export that names such a type, one a line, and fails (status 1) when there
is one; prints the counts of headers, exports and members looked at.
"""
import argparse
import os
import re
import sys

HEADER_SUFFIXES = (".h", ".hpp", ".inc", ".def")
MARKER = r"KQ\w*_API"
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
TEXTS = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
PREPROCESSOR = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)
DEFINED_RECORD = re.compile(r"\b(?:class|struct|union)\s+(?:alignas\s*\([^)]*\)\s*)?(?:%s\s+)?(\w+)\s*(?:final\s*)?"
                            r"(?::[^;{()]*)?\{" % MARKER)
DEFINED_ENUM = re.compile(r"\benum\s+(?:class\s+|struct\s+)?(\w+)\s*(?::\s*[\w:\s]+)?\{")
DEFINED_ALIAS = re.compile(r"\busing\s+(\w+)\s*=|\btypedef\b[^;{}]*?\b(\w+)\s*(?:\[[^\]]*\]\s*)?;"
                           r"|\btypedef\b[^;{}]*?\(\s*\*\s*(\w+)\s*\)")
DECLARED = re.compile(r"\b(?:class|struct|union)\s+(\w+)\s*;|\benum\s+(?:class\s+|struct\s+)?(\w+)\s*:[^;{]*;")
EXPORTED_RECORD = re.compile(r"\b(class|struct)\s+%s\s+(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{" % MARKER)
EXPORTED_FUNCTION = re.compile(r"(?:extern\s+\"C\"\s+)?\b%s\b(?!\s+(?:class|struct)\b)([^;{]*)" % MARKER)
MEMBER_FUNCTION = re.compile(r"(~?\w+)\s*\([^;{}]*\)([^;{}()]*);")
NOT_FUNCTIONS = ("decltype", "sizeof", "alignas", "alignof", "static_assert", "noexcept", "operator")
# Top-level folders that hold no library source (build trees, an installed
# copy, the tests and the examples).
SOURCE_SKIPPED = ("tests", "bench", "build", "scripts", "cmake", "docs", "resources", "dist", "examples")
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")


def plain(text):
    """The code without comments, texts and preprocessor lines."""
    text = COMMENTS.sub(" ", text)
    text = TEXTS.sub('""', text)
    return PREPROCESSOR.sub(" ", text)


def closing(text, opening):
    """The index just past the brace that closes the one at opening."""
    depth = 0
    for index in range(opening, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index + 1
    return len(text)


def without_bodies(text):
    """The text with the bodies of inline functions taken out: a brace after
    ")", "const", "override", "noexcept" or "final"."""
    out = []
    index = 0
    while index < len(text):
        char = text[index]
        if char == "{":
            before = "".join(out).rstrip()
            if re.search(r"(\)|\bconst|\boverride|\bnoexcept|\bfinal)$", before):
                index = closing(text, index)
                out.append(";")
                continue
        out.append(char)
        index += 1
    return "".join(out)


def public_part(body, default_public):
    """The text of a class body's public (and nested public) sections."""
    parts = []
    public = default_public
    depth = 0
    start = 0
    for index, char in enumerate(body):
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
        elif depth == 0 and char == ":" and body[index - 1] != ":" and body[index + 1:index + 2] != ":":
            match = re.search(r"\b(public|protected|private)\s*$", body[start:index])
            if match:
                if public:
                    parts.append(body[start:start + match.start()])
                public = match.group(1) == "public"
                start = index + 1
    if public:
        parts.append(body[start:])
    return " ".join(parts)


def read_headers(folder, left_out):
    headers = {}
    for directory, _, files in os.walk(folder):
        for name in files:
            if not name.endswith(HEADER_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, folder)
            if relative in left_out:
                continue
            with open(path, encoding="utf-8", errors="replace") as handle:
                headers[relative] = plain(handle.read())
    return headers


def usable_types(source):
    """The types the source tree defines that a program can use once a header
    completes them: exported classes, classes without out-of-line members
    but the destructor, enums and aliases."""
    usable = set()
    for directory, folders, files in os.walk(source):
        relative = os.path.relpath(directory, source)
        if relative != "." and relative.split(os.sep)[0].startswith(SOURCE_SKIPPED + (".",)):
            folders[:] = []
            continue
        for name in files:
            if not name.endswith((".h", ".hpp")):
                continue
            with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as handle:
                text = plain(handle.read())
            for match in DEFINED_RECORD.finditer(text):
                if re.search(MARKER, match.group(0)):
                    usable.add(match.group(1))
                    continue
                body = without_bodies(text[match.end():closing(text, match.end() - 1) - 1])
                out_of_line = [function for function, tail in MEMBER_FUNCTION.findall(body)
                               if not function.startswith("~") and function not in NOT_FUNCTIONS
                               and not re.search(r"=\s*(0|default|delete)\s*$", tail.strip())]
                if not out_of_line:
                    usable.add(match.group(1))
            usable.update(DEFINED_ENUM.findall(text))
            for groups in DEFINED_ALIAS.findall(text):
                usable.update(name for name in groups if name)
    return usable


def check(folder, source, left_out=()):
    """(problems, counts): each export naming a usable type no installed
    header completes."""
    headers = read_headers(folder, set(left_out))
    complete = set()
    declared = set()
    for text in headers.values():
        complete.update(DEFINED_RECORD.findall(text))
        complete.update(DEFINED_ENUM.findall(text))
        for groups in DEFINED_ALIAS.findall(text):
            complete.update(name for name in groups if name)
        for groups in DECLARED.findall(text):
            declared.update(name for name in groups if name)
    incomplete = (declared - complete) & usable_types(source)

    problems = []
    exports = members = 0
    for relative, text in sorted(headers.items()):
        taken = []
        for match in EXPORTED_RECORD.finditer(text):
            kind, name = match.group(1), match.group(2)
            opening = match.end() - 1
            end = closing(text, opening)
            taken.append((match.start(), end))
            exports += 1
            surface = without_bodies(public_part(text[opening + 1:end - 1], kind == "struct"))
            members += surface.count(";")
            for type_name in sorted(set(IDENTIFIER.findall(surface)) & incomplete):
                problems.append("%s: %s: a public member names %s, which no installed header completes"
                                % (relative, name, type_name))
        for match in EXPORTED_FUNCTION.finditer(text):
            if any(start <= match.start() < end for start, end in taken):
                continue
            exports += 1
            declaration = match.group(1)
            call = re.search(r"(\w+)\s*\(", declaration)
            name = call.group(1) if call else declaration.strip()
            for type_name in sorted(set(IDENTIFIER.findall(declaration)) & incomplete):
                problems.append("%s: %s: the exported declaration names %s, which no installed header completes"
                                % (relative, name, type_name))
    return problems, (len(headers), exports, members)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("source")
    parser.add_argument("--without", action="append", default=[])
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        print("public_surface.py: %s is not a folder" % args.folder, file=sys.stderr)
        return 2
    problems, (headers, exports, members) = check(args.folder, args.source, args.without)
    for problem in problems:
        print(problem)
    print("%d headers, %d exports, %d public members: %d name a type no installed header completes"
          % (headers, exports, members, len(problems)), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
