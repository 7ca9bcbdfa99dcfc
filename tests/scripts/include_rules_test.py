#!/usr/bin/env python3
"""Fails when a product source includes a header its folder may not include:
scripts/include_rules.tsv says, for each folder, which folders (or single
headers of a folder's public face) its code may include. The includes not yet
mended are listed, with their reason, in scripts/include_rules_pending.tsv;
a listed include that is gone fails too, so the list only shrinks.

Inside a library, scripts/area_floors.tsv puts the areas (the sub-folders of
a library folder) in floors, lowest first: an area includes only the areas
below it, and the library's ground headers the table names. A row may name a
sub-folder of a library (utilities/utilitiesdll, platform/src): its areas
stand in floors of their own, besides the floors of the folders above it. Areas
joined by "+" share a floor. The exceptions, each with its reason, are in
scripts/area_floors_exceptions.tsv, which only shrinks in the same way.

A class lives in one room: every member defined outside its class body
(`Class::member(` at namespace level, in a source or a header) stands in the
room of the header declaring the class, the area of the floors the include
check knows (or the ruled folder, outside the floors). The platform's public
headers are defined in its code: platform/include/platform/<area>/ in
platform/src/<area>/. A definition tolerated elsewhere is a line of
scripts/area_floors_exceptions.tsv whose second column is "Class::".

Usage: include_rules_test.py <source root>
"""

import os
import re
import sys
import unittest

ROOT = None
RULES = "scripts/include_rules.tsv"
PENDING = "scripts/include_rules_pending.tsv"
FLOORS = "scripts/area_floors.tsv"
FLOOR_EXCEPTIONS = "scripts/area_floors_exceptions.tsv"
# Not product code: the tests, benchmarks, generators and build files.
FOLDERS_SKIPPED = {"tests", "bench", "scripts", "cmake", "docs", "resources", "dist", "node_modules"}
SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".inl")
# Include folders of the build besides the source root: the platform's public
# headers are included as "platform/<area>/<Name>.h".
INCLUDE_ROOTS = ("platform/include",)
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
HEADER_ENDINGS = (".h", ".hpp", ".inc", ".inl")
# A public side of the floors and the code that defines its members, area by area.
PUBLIC_SIDES = {"platform/include/platform": "platform/src"}
# Comments, string and character literals, preprocessor lines.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|'
                      r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.S | re.M)
# A class (or struct) declared with its body or its bases: its name, after any export marker.
CLASS_HEAD = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*\s+)*?(\w+)\s*(?:final\s*)?(?:\{|:(?!:))')
TEMPLATE_ARGUMENTS = r'<[^<>;{}()]*(?:<[^<>;{}()]*>[^<>;{}()]*)*>'
# Qualifier::member( : the qualifiers (classes or namespaces) and the member.
QUALIFIED = re.compile(r'((?:\w+\s*(?:' + TEMPLATE_ARGUMENTS + r')?\s*::\s*)+)(operator\s*(?:\(\s*\)|[^\s(]+)|~?\w+)\s*\(')
NAMESPACE_HEAD = re.compile(r'\b(?:namespace\b[\w\s:]*|extern\s*"")\s*$')


def read_table(path):
    """Rows of a tab-separated file, comments and blank lines left out."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 2 or not cells[0].strip():
                raise ValueError(f"{path}:{number}: expected <folder><TAB><entries>")
            rows.append((number, [cell.strip() for cell in cells]))
    return rows


class Rules:
    def __init__(self, root, rules_path):
        self.root = root
        self.allowed = {}
        for number, cells in read_table(rules_path):
            folder = cells[0].strip("/")
            if folder in self.allowed:
                raise ValueError(f"{rules_path}:{number}: folder {folder} ruled twice")
            entries = cells[1].split()
            self.allowed[folder] = set() if entries == ["-"] else set(e.strip("/") for e in entries)
        self.top_folders = {folder.split("/")[0] for folder in self.allowed}
        for folder, entries in self.allowed.items():
            for entry in entries:
                if entry.split("/")[0] not in self.top_folders:
                    raise ValueError(f"{rules_path}: {folder} allows {entry}, a folder no row rules")

    def folder_of(self, relative):
        """The ruled folder a source file belongs to: its longest ruled prefix."""
        parts = relative.split("/")
        for length in range(len(parts) - 1, 0, -1):
            folder = "/".join(parts[:length])
            if folder in self.allowed:
                return folder
        return None

    def target_of(self, source, name):
        """The path below the root an include names, or None outside the ruled folders
        (system, third-party and generated headers)."""
        if name.split("/")[0] in self.top_folders:
            return name
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name)).replace(os.sep, "/")
        return beside if os.path.isfile(os.path.join(self.root, beside)) else None

    def allows(self, folder, target):
        """Its own folder (and the folders below it), and what its row lists."""
        if target.startswith(folder + "/"):
            return True
        return any(target == entry or target.startswith(entry + "/") for entry in self.allowed[folder])

    def violations(self):
        """(source, line number, included path) of every include the table does not allow."""
        found = []
        for top in sorted(self.top_folders):
            base = os.path.join(self.root, top)
            for directory, folders, files in os.walk(base):
                folders[:] = sorted(f for f in folders if f not in FOLDERS_SKIPPED and not f.startswith("."))
                for file_name in sorted(files):
                    if not file_name.endswith(SOURCE_ENDINGS):
                        continue
                    path = os.path.join(directory, file_name)
                    relative = os.path.relpath(path, self.root).replace(os.sep, "/")
                    folder = self.folder_of(relative)
                    if folder is None:
                        continue
                    with open(path, encoding="utf-8", errors="replace") as source:
                        for number, line in enumerate(source, 1):
                            match = INCLUDE.match(line)
                            if not match:
                                continue
                            target = self.target_of(relative, match.group(1))
                            if target is not None and not self.allows(folder, target):
                                found.append((relative, number, target))
        return found


class Floors:
    """The areas of each library folder, and of each area given a row of its own, in floors, lowest first; areas
    joined by "+" share a floor."""

    def __init__(self, root, floors_path):
        self.root = root
        self.floors = {}
        self.ground = {}
        if not os.path.exists(floors_path):
            return
        for number, cells in read_table(floors_path):
            library = cells[0].strip("/")
            floors = [floor.split("+") for floor in cells[1].split()]
            areas = [area for floor in floors for area in floor]
            if library in self.floors:
                raise ValueError(f"{floors_path}:{number}: library {library} has its floors twice")
            if len(set(areas)) != len(areas):
                raise ValueError(f"{floors_path}:{number}: an area of {library} is on two floors")
            folder = os.path.join(root, library)
            present = sorted(name for name in os.listdir(folder) if os.path.isdir(os.path.join(folder, name))
                             and not name.startswith(".") and has_sources(os.path.join(folder, name)))
            missing = [name for name in present if name not in areas]
            if missing:
                raise ValueError(f"{floors_path}:{number}: {library} has areas on no floor: {' '.join(missing)}")
            self.floors[library] = {area: level for level, floor in enumerate(floors) for area in floor}
            self.ground[library] = set(cells[2].split()) if len(cells) > 2 else set()
            for header in self.ground[library]:
                if not header.startswith(library + "/"):
                    raise ValueError(f"{floors_path}:{number}: {header} is not a header of {library}")

    def area_in(self, library, relative):
        """The area of library a path below the root lies in, or None."""
        if relative is None or not relative.startswith(library + "/"):
            return None
        parts = relative[len(library) + 1:].split("/")
        return parts[0] if len(parts) > 1 and parts[0] in self.floors[library] else None

    def area_of(self, relative):
        """(library, area) of a path below the root in its innermost floors, or None outside the floors."""
        for library in sorted(self.floors, key=len, reverse=True):
            area = self.area_in(library, relative)
            if area is not None:
                return (library, area)
        return None

    def above(self, source, target):
        """(library, area) of the floors in which target stands above source, or None."""
        for library in sorted(self.floors, key=len, reverse=True):
            own, other = self.area_in(library, source), self.area_in(library, target)
            if own is None or other is None or own == other or target in self.ground[library]:
                continue
            if self.floors[library][other] > self.floors[library][own]:
                return (library, own)
        return None

    def resolve(self, rules, source, name):
        """The file below the root an include names, looked up in the include folders too."""
        target = rules.target_of(source, name)
        if target is None or os.path.isfile(os.path.join(self.root, target)):
            return target
        for folder in INCLUDE_ROOTS:
            if os.path.isfile(os.path.join(self.root, folder, target)):
                return f"{folder}/{target}"
        return target

    def violations(self, rules):
        """(source, line number, included path) of every include of an area above the includer's."""
        return [(source, number, target) for source, number, target, _, _ in self.violations_by_row(rules)]

    def violations_by_row(self, rules):
        """(source, line number, included path, library, area) of every include of an area above the includer's,
        with the row (library) and the includer's area it breaks."""
        found = []
        tops = sorted({library.split("/")[0] for library in self.floors})
        for top in tops:
            for directory, folders, files in os.walk(os.path.join(self.root, top)):
                folders[:] = sorted(f for f in folders if not f.startswith("."))
                for file_name in sorted(files):
                    if not file_name.endswith(SOURCE_ENDINGS):
                        continue
                    relative = os.path.relpath(os.path.join(directory, file_name), self.root).replace(os.sep, "/")
                    if self.area_of(relative) is None:
                        continue
                    for number, name in includes(os.path.join(self.root, relative)):
                        target = self.resolve(rules, relative, name)
                        broken = self.above(relative, target)
                        if broken is not None:
                            found.append((relative, number, target) + broken)
        return found


def code_text(text):
    """The text with comments, literals and preprocessor lines blanked, lines kept in place."""
    def blank(match):
        found = match.group(0)
        if found.startswith(('"', 'R"')):
            return '""' + "\n" * found.count("\n")
        return re.sub(r"[^\n]", " ", found)
    return NOT_CODE.sub(blank, text)


def namespace_level(code):
    """The stretches (start, end) of code outside every brace but a namespace's."""
    stretches, kinds, start = [], [], 0
    for match in re.finditer(r"[{}]", code):
        position = match.start()
        outside = all(kinds)
        if outside:
            stretches.append((start, position))
        if match.group(0) == "{":
            head = re.split(r"[;{}]", code[max(0, position - 200):position])[-1]
            kinds.append(bool(NAMESPACE_HEAD.search(head)))
        elif kinds:
            kinds.pop()
        if all(kinds):
            start = position + 1
    if all(kinds):
        stretches.append((start, len(code)))
    return stretches


def member_definitions(code):
    """(line, qualifiers, member) of each Qualifier::member( defined at namespace level: the first name of a
    declaration, not a call in an initializer or a bases' list."""
    found = []
    for start, end in namespace_level(code):
        stretch = code[start:end]
        for match in QUALIFIED.finditer(stretch):
            head = re.split(r"[;{}]", stretch[:match.start()])[-1]
            if "(" in head or "=" in head:
                continue
            qualifiers = [name.strip() for name in re.sub(TEMPLATE_ARGUMENTS, "", match.group(1)).split("::")]
            found.append((code.count("\n", 0, start + match.start()) + 1, [q for q in qualifiers if q],
                          match.group(2)))
    return found


class MemberRooms:
    """Where each class's members are defined against the room of the header declaring it."""

    def __init__(self, root, rules, floors):
        self.root, self.rules, self.floors = root, rules, floors
        self.code, self.text = {}, {}
        self.declared = {}  # class name: the headers declaring it
        self.local = {}  # source: the class names it declares itself
        for top in sorted(rules.top_folders):
            for directory, folders, files in os.walk(os.path.join(root, top)):
                folders[:] = sorted(f for f in folders if f not in FOLDERS_SKIPPED and not f.startswith("."))
                for file_name in sorted(files):
                    if not file_name.endswith(SOURCE_ENDINGS):
                        continue
                    relative = os.path.relpath(os.path.join(directory, file_name), root).replace(os.sep, "/")
                    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
                        self.read(relative, source.read())

    def read(self, relative, text):
        """Takes in a file's text: the classes it declares, its definitions."""
        code = code_text(text)
        self.code[relative] = code
        self.text[relative] = text
        names = {match.group(1) for match in CLASS_HEAD.finditer(code)}
        self.local[relative] = names
        if relative.endswith(HEADER_ENDINGS):
            for name in names:
                self.declared.setdefault(name, set()).add(relative)

    def room(self, relative):
        """The area of the floors a file stands in, or its ruled folder outside them."""
        area = self.floors.area_of(relative)
        return f"{area[0]}/{area[1]}" if area is not None else self.rules.folder_of(relative)

    def defined_in(self, header, source):
        """Whether source stands in the room where the members of header's classes belong."""
        for public, code in PUBLIC_SIDES.items():
            if header.startswith(public + "/"):
                parts = header[len(public) + 1:].split("/")
                home = f"{code}/{parts[0]}" if len(parts) > 1 else code
                return source.startswith(home + "/")
        return self.room(header) == self.room(source)

    def violations(self, sources=None):
        """(source, line number, class, member, header) of every member defined outside its class's room, in the
        sources named or in all."""
        found = []
        for source in sorted(self.code) if sources is None else sources:
            if self.room(source) is None:
                continue
            included = None
            for number, qualifiers, member in member_definitions(self.code[source]):
                owner = next((name for name in qualifiers if name in self.declared or name in self.local[source]),
                             None)
                if owner is None or owner in self.local[source]:
                    continue
                if included is None:
                    included = {self.floors.resolve(self.rules, source, match.group(1))
                                for match in map(INCLUDE.match, self.text[source].splitlines()) if match}
                headers = sorted(self.declared[owner] & included) or sorted(self.declared[owner])
                if not any(self.defined_in(header, source) for header in headers):
                    found.append((source, number, owner, member, headers[0]))
        return found


def has_sources(folder):
    for _, _, files in os.walk(folder):
        if any(name.endswith(SOURCE_ENDINGS) for name in files):
            return True
    return False


def includes(path):
    """(line number, included name) of a source's includes."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                found.append((number, match.group(1)))
    return found


def read_pending(path, members=False):
    """The tolerated lines, (source, included header) or, with members, (source, "Class::")."""
    pending = {}
    if not os.path.exists(path):
        return pending
    for number, cells in read_table(path):
        if len(cells) < 3 or not cells[2]:
            raise ValueError(f"{path}:{number}: expected <source><TAB><included header><TAB><reason>")
        if cells[1].endswith("::") == members:
            pending[(cells[0], cells[1])] = number
    return pending


def check(root):
    """The complaints about the tree at root, one line each; empty when it keeps the tables."""
    return check_includes(root) + check_members(root)


def check_includes(root):
    """The complaints about the includes of the tree at root."""
    rules = Rules(root, os.path.join(root, RULES))
    pending = read_pending(os.path.join(root, PENDING))
    complaints = []
    seen = set()
    for source, number, target in rules.violations():
        if (source, target) in pending:
            seen.add((source, target))
            continue
        complaints.append(f"{source}:{number}: includes {target}, which {rules.folder_of(source)}/ may not include"
                          f" ({RULES})")
    for key in sorted(set(pending) - seen):
        complaints.append(f"{PENDING}:{pending[key]}: {key[0]} no longer includes {key[1]}: remove the line")
    floors = Floors(root, os.path.join(root, FLOORS))
    excepted = read_pending(os.path.join(root, FLOOR_EXCEPTIONS))
    seen = set()
    for source, number, target, library, area in floors.violations_by_row(rules):
        if (source, target) in excepted:
            seen.add((source, target))
            continue
        complaints.append(f"{source}:{number}: includes {target}, above the floor of {library}/{area}/ ({FLOORS})")
    for key in sorted(set(excepted) - seen):
        complaints.append(f"{FLOOR_EXCEPTIONS}:{excepted[key]}: {key[0]} no longer includes {key[1]} against the "
                          f"floors: remove the line")
    return complaints


def check_members(root):
    """The complaints about where the tree at root defines its classes' members."""
    rules = Rules(root, os.path.join(root, RULES))
    floors = Floors(root, os.path.join(root, FLOORS))
    complaints = []
    excepted = read_pending(os.path.join(root, FLOOR_EXCEPTIONS), members=True)
    seen = set()
    for source, number, owner, member, header in MemberRooms(root, rules, floors).violations():
        if (source, owner + "::") in excepted:
            seen.add((source, owner + "::"))
            continue
        complaints.append(f"{source}:{number}: defines {owner}::{member}, a member of {header}, outside its room "
                          f"({FLOORS})")
    for key in sorted(set(excepted) - seen):
        complaints.append(f"{FLOOR_EXCEPTIONS}:{excepted[key]}: {key[0]} no longer defines members of "
                          f"{key[1][:-2]}: remove the line")
    return complaints


class PlantedTree(unittest.TestCase):
    """The checker on a small tree of its own."""

    def make_tree(self, files, rules, pending="", floors=None, exceptions=""):
        import tempfile
        self.directory = tempfile.TemporaryDirectory()
        root = self.directory.name
        tables = [(RULES, rules), (PENDING, pending)]
        if floors is not None:
            tables += [(FLOORS, floors), (FLOOR_EXCEPTIONS, exceptions)]
        for relative, text in list(files.items()) + tables:
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        self.addCleanup(self.directory.cleanup)
        return root

    RULES_TEXT = ("low\t-\n"
                  "mid\tlow\n"
                  "mid/inner\tlow\n"
                  "high\tmid/Face.h low\n")

    def test_cases(self):
        cases = [
            # (name, files, complaints expected as (file, included) pairs)
            ("downward and own folder", {"low/A.h": "", "mid/B.cpp": '#include "low/A.h"\n#include "mid/C.h"\n',
                                         "mid/C.h": ""}, []),
            ("upward", {"low/A.cpp": '#include "mid/B.h"\n', "mid/B.h": ""}, [("low/A.cpp", "mid/B.h")]),
            ("public face only", {"high/H.cpp": '#include "mid/Face.h"\n#include "mid/Inside.h"\n',
                                  "mid/Face.h": "", "mid/Inside.h": ""}, [("high/H.cpp", "mid/Inside.h")]),
            ("sub-folder ruled on its own", {"mid/inner/I.cpp": '#include "mid/B.h"\n', "mid/B.h": ""},
             [("mid/inner/I.cpp", "mid/B.h")]),
            ("beside the includer", {"mid/B.cpp": '#include "C.h"\n', "mid/C.h": ""}, []),
            ("angle brackets", {"low/A.cpp": "#include <mid/B.h>\n", "mid/B.h": ""}, [("low/A.cpp", "mid/B.h")]),
            ("system and generated headers", {"low/A.cpp": '#include <vector>\n#include "soapH.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                root = self.make_tree(files, self.RULES_TEXT)
                got = [(s, t) for s, _, t in Rules(root, os.path.join(root, RULES)).violations()]
                self.assertEqual(expected, got)

    def test_pending_include_is_tolerated_and_must_still_exist(self):
        files = {"low/A.cpp": '#include "mid/B.h"\n', "mid/B.h": ""}
        root = self.make_tree(files, self.RULES_TEXT, "low/A.cpp\tmid/B.h\tnot mended yet\n")
        self.assertEqual([], check(root))
        root = self.make_tree({"low/A.cpp": "", "mid/B.h": ""}, self.RULES_TEXT,
                              "low/A.cpp\tmid/B.h\tnot mended yet\n")
        self.assertEqual(1, len(check(root)))
        self.assertIn("no longer includes mid/B.h", check(root)[0])

    def test_pending_line_needs_a_reason(self):
        root = self.make_tree({"low/A.cpp": ""}, self.RULES_TEXT, "low/A.cpp\tmid/B.h\n")
        with self.assertRaises(ValueError):
            check(root)

    def test_entry_naming_an_unruled_folder_is_an_error(self):
        root = self.make_tree({}, "low\tnowhere\n")
        with self.assertRaises(ValueError):
            check(root)


    FLOORS_TEXT = "lib\tbase mid+side top\tlib/top/Ground.h\nlib/base\tinner outer\n"

    def test_floor_cases(self):
        cases = [
            # (name, files, complaints expected as (file, included) pairs)
            ("down a floor and in the own area",
             {"lib/mid/M.cpp": '#include "lib/base/B.h"\n#include "lib/mid/N.h"\n', "lib/base/B.h": "",
              "lib/mid/N.h": ""}, []),
            ("up a floor", {"lib/base/B.cpp": '#include "lib/top/T.h"\n', "lib/top/T.h": ""},
             [("lib/base/B.cpp", "lib/top/T.h")]),
            ("up two floors from a sub-folder",
             {"lib/base/inner/I.cpp": '#include "lib/top/T.h"\n', "lib/top/T.h": ""},
             [("lib/base/inner/I.cpp", "lib/top/T.h")]),
            ("another library is not a floor", {"lib/base/B.cpp": '#include "low/A.h"\n', "low/A.h": ""}, []),
            ("a ground header", {"lib/base/B.cpp": '#include "lib/top/Ground.h"\n', "lib/top/Ground.h": ""}, []),
            ("down a floor of a sub-folder's table",
             {"lib/base/outer/O.cpp": '#include "lib/base/inner/I.h"\n', "lib/base/inner/I.h": ""}, []),
            ("up a floor of a sub-folder's table",
             {"lib/base/inner/I.cpp": '#include "lib/base/outer/O.h"\n', "lib/base/outer/O.h": ""},
             [("lib/base/inner/I.cpp", "lib/base/outer/O.h")]),
            ("areas sharing a floor include each other",
             {"lib/mid/M.cpp": '#include "lib/side/S.h"\n', "lib/side/S.cpp": '#include "lib/mid/M.h"\n',
              "lib/mid/M.h": "", "lib/side/S.h": "", "lib/base/inner/I.h": ""}, []),
            ("an area sharing a floor is still below the next",
             {"lib/side/S.cpp": '#include "lib/top/T.h"\n', "lib/top/T.h": "", "lib/base/inner/I.h": ""},
             [("lib/side/S.cpp", "lib/top/T.h")]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                root = self.make_tree(files, "low\t-\nlib\tlow\n", floors=self.FLOORS_TEXT)
                rules = Rules(root, os.path.join(root, RULES))
                got = [(s, t) for s, _, t in Floors(root, os.path.join(root, FLOORS)).violations(rules)]
                self.assertEqual(expected, got)

    def test_sub_area_floor_cases(self):
        """An area of a library with a row of its own orders its sub-areas as well."""
        cases = [
            ("up a floor inside the area",
             {"lib/mid/low/L.cpp": '#include "lib/mid/high/H.h"\n', "lib/mid/high/H.h": ""},
             [("lib/mid/low/L.cpp", "lib/mid/high/H.h", "lib/mid", "low")]),
            ("down inside the area, up in the library",
             {"lib/mid/high/H.cpp": '#include "lib/mid/low/L.h"\n#include "lib/top/T.h"\n', "lib/mid/low/L.h": "",
              "lib/top/T.h": ""}, [("lib/mid/high/H.cpp", "lib/top/T.h", "lib", "mid")]),
            ("the area's sub-areas from above", {"lib/top/T.cpp": '#include "lib/mid/high/H.h"\n',
                                                  "lib/mid/high/H.h": "", "lib/mid/low/L.h": ""}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                root = self.make_tree(files, "low\t-\nlib\tlow\n", floors=self.FLOORS_TEXT.split("\n")[0] + "\nlib/mid\tlow high\n")
                rules = Rules(root, os.path.join(root, RULES))
                floors = Floors(root, os.path.join(root, FLOORS))
                self.assertEqual(expected, [(s, t, lib, area) for s, _, t, lib, area in floors.violations_by_row(rules)])

    def test_floor_exception_is_tolerated_and_must_still_exist(self):
        files = {"lib/base/B.cpp": '#include "lib/top/T.h"\n', "lib/top/T.h": ""}
        exception = "lib/base/B.cpp\tlib/top/T.h\tnot mended yet\n"
        root = self.make_tree(files, "lib\t-\n", floors=self.FLOORS_TEXT, exceptions=exception)
        self.assertEqual([], check(root))
        root = self.make_tree({"lib/base/B.cpp": "", "lib/top/T.h": ""}, "lib\t-\n", floors=self.FLOORS_TEXT,
                              exceptions=exception)
        self.assertEqual(1, len(check(root)))
        self.assertIn("no longer includes lib/top/T.h", check(root)[0])

    def test_member_room_cases(self):
        """A member defined outside its class's room fails; in it, or a name merely called, passes."""
        header = "#pragma once\nnamespace kq {\nclass LIB_API Low final : public Base {\n  struct Inner {\n    void g();\n  };\n"
        header += "  void f();\n  template <typename T> void t();\n};\ntemplate <typename T> class Box { void f(); };\n}\n"
        own = "#include \"lib/base/Low.h\"\n"
        cases = [
            # (name, files besides lib/base/Low.h, complaints expected as (file, class, member))
            ("in its own area", {"lib/base/Low.cpp": own + "namespace kq {\nvoid Low::f() {}\n}\n"}, []),
            ("in a sub-folder of its area", {"lib/top/High.h": "class High { void f(); };\n",
                                             "lib/top/parts/HighParts.cpp": '#include "lib/top/High.h"\nvoid High::f() {}\n'},
             []),
            ("in an upper area", {"lib/top/LowTop.cpp": own + "void kq::Low::f() {}\nvoid kq::Low::Inner::g() {}\n"},
             [("lib/top/LowTop.cpp", "Low", "f"), ("lib/top/LowTop.cpp", "Low", "g")]),
            ("in an area beside it", {"lib/mid/LowMid.cpp": own + "namespace kq { void Low::Inner::g() {} }\n"},
             [("lib/mid/LowMid.cpp", "Low", "g")]),
            ("in another library", {"low/LowElsewhere.cpp": own + "void kq::Low::f() {}\n"},
             [("low/LowElsewhere.cpp", "Low", "f")]),
            ("a template's body in an upper header",
             {"lib/top/LowTemplates.h": own + "namespace kq {\ntemplate <typename T>\nvoid Low::t() {}\n"
                                        "template <typename T>\nvoid Box<T>::f() {}\n}\n"},
             [("lib/top/LowTemplates.h", "Low", "t"), ("lib/top/LowTemplates.h", "Box", "f")]),
            ("calls, initializers, comments and a class of the file's own",
             {"lib/top/T.h": "class T { T(); };\n",
              "lib/top/T.cpp": own + '#include "lib/top/T.h"\n// void Low::f() {}\nconst char* k = "Low::f()";\n'
                               "static int s = Low::f();\nT::T() : m(Low::f()) { Low::f(); }\n"
                               "namespace { struct Low { void f(); }; }\nvoid Low::f() {}\n"}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                root = self.make_tree(dict(files, **{"lib/base/Low.h": header}), "low\tlib\nlib\t-\n",
                                      floors=self.FLOORS_TEXT)
                rules = Rules(root, os.path.join(root, RULES))
                rooms = MemberRooms(root, rules, Floors(root, os.path.join(root, FLOORS)))
                self.assertEqual(expected, [(s, c, m) for s, _, c, m, _ in rooms.violations()])

    def test_platform_public_header_is_defined_in_its_code(self):
        files = {"platform/include/platform/low/L.h": "class L { void f(); };\n",
                 "platform/include/platform/Top.h": "class Top { void f(); };\n",
                 "platform/src/low/L.cpp": '#include "platform/low/L.h"\nvoid L::f() {}\n',
                 "platform/src/high/Top.cpp": '#include "platform/Top.h"\nvoid Top::f() {}\n',
                 "platform/src/high/LHigh.cpp": '#include "platform/low/L.h"\nvoid L::f() {}\n'}
        root = self.make_tree(files, "platform\t-\n",
                              floors="platform\tinclude src\nplatform/src\tlow high\nplatform/include/platform\tlow\n")
        self.assertEqual(["platform/src/high/LHigh.cpp:2: defines L::f, a member of platform/include/platform/low/L.h, "
                          "outside its room (scripts/area_floors.tsv)"], check(root))

    def test_member_exception_is_tolerated_and_must_still_exist(self):
        files = {"lib/base/B.h": "class B { void f(); };\n", "lib/top/BTop.cpp": '#include "lib/base/B.h"\nvoid B::f() {}\n'}
        exception = "lib/top/BTop.cpp\tB::\tnot moved yet\n"
        root = self.make_tree(files, "lib\t-\n", floors=self.FLOORS_TEXT, exceptions=exception)
        self.assertEqual([], check(root))
        root = self.make_tree(dict(files, **{"lib/top/BTop.cpp": ""}), "lib\t-\n", floors=self.FLOORS_TEXT,
                              exceptions=exception)
        self.assertEqual(1, len(check(root)))
        self.assertIn("no longer defines members of B", check(root)[0])

    def test_public_header_is_found_in_its_include_folder(self):
        files = {"platform/include/platform/low/L.h": '#include "platform/high/H.h"\n',
                 "platform/include/platform/high/H.h": '#include "platform/low/L.h"\n'}
        root = self.make_tree(files, "platform\t-\n", floors="platform/include/platform\tlow high\n")
        rules = Rules(root, os.path.join(root, RULES))
        got = [(s, t) for s, _, t in Floors(root, os.path.join(root, FLOORS)).violations(rules)]
        self.assertEqual([("platform/include/platform/low/L.h", "platform/include/platform/high/H.h")], got)

    def test_area_on_no_floor_is_an_error(self):
        root = self.make_tree({"lib/base/B.h": "", "lib/side/S.h": ""}, "lib\t-\n", floors="lib\tbase\n")
        with self.assertRaises(ValueError):
            check(root)


class ProductTree(unittest.TestCase):
    def test_every_include_keeps_the_table(self):
        complaints = check(ROOT)
        self.assertEqual([], complaints, "\n" + "\n".join(complaints))

    def test_planted_upward_includes_fail(self):
        """The product's tables on a copy of the tree's sources with one include planted."""
        import shutil
        import tempfile
        planted = [
            ("datamodel/attributes/FeatureId.cpp", "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"),
            ("constraintengine/rules/features/FeatureInfo.cpp", "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"),
            ("constraintengine/rules/features/ContextSet.cpp", "constraintengine/engines/ConstraintEngineMkII.h"),
            ("constraintengine/rules/conditions/SimpleCondition.cpp", "constraintengine/engines/ConstraintEngineMkII.h"),
            ("constraintengine/host/IConstraintEngineMkIIContext.h", "constraintengine/rules/features/FeatureInfo.h"),
            ("constraintengine/rules/statements/FeatureSelection.cpp", "constraintengine/engines/ConstraintEngine.h"),
            ("constraintengine/state/StateInfoManager.cpp", "constraintengine/engines/ConstraintEngine.h"),
            ("constraintengine/rules/features/OptionFeatureInfo.cpp", "constraintengine/rules/constraints/ConstraintMkII.h"),
            ("constraintengine/rules/statements/FeatureSelection.cpp", "constraintengine/rules/conditions/Condition.h"),
            ("constraintengine/rules/conditions/ConditionExplanations.cpp",
             "constraintengine/rules/constraints/ConstraintMkII.h"),
            ("datamodel/ground/CpssSyntax.cpp", "datamodel/attributes/FeatureId.h"),
            ("datamodel/datamodeldll/dictionaries/FeatureDictionary.cpp", "datamodel/datamodeldll/settings/Settings.h"),
            ("datamodel/datamodeldll/settings/Settings.cpp", "datamodel/manager/DataModelManager.h"),
            ("datamodel/namedpaper/NamedPaperServices.cpp", "datamodel/manager/DataModelManager.h"),
            ("datamodel/datamodeldll/events/EventObserverManager.cpp",
             "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"),
            ("utilities/ground/CZString.cpp", "utilities/xmlparser/ZelorXmlParser.h"),
            ("uicomponent/framework/UIManager.cpp", "uicomponent/molecules/UITreeViewMolecule.h"),
            ("uicomponent/datalayer/UIDataSource.cpp", "uicomponent/paper/UITrayHandler.h"),
            ("uicomponent/controls/UITvControl.cpp", "uicomponent/framework/UIEventProcessor.h"),
            ("utilities/utilitiesdll/machine/OperatingSystem.cpp", "utilities/registry/RegistryKey.h"),
            ("installer/installer2/records/ElementsToInstall.cpp", "installer/installer2/pages/ProgressDlg.h"),
            ("installer/installer2/pages/OptionsDlg.cpp", "installer/installer2/steps/DeviceChoice.h"),
            ("utilities/utilitiesdll/strings/ByteBuffer.cpp", "utilities/utilitiesdll/ui/UserMessage.h"),
            ("uicomponent/ground/UIServices.cpp", "uicomponent/framework/UIManager.h"),
            ("platform/src/system/Time.cpp", "platform/src/network/CurlLibrary.h"),
            ("platform/include/platform/system/WinTypes.h", "platform/windows/WinUser.h"),
        ]
        def sources_only(folder, names):
            return [name for name in names if name.startswith(".") or
                    not (name.endswith(SOURCE_ENDINGS) or os.path.isdir(os.path.join(folder, name)))]

        with tempfile.TemporaryDirectory() as root:
            # The folders the tables speak of, their sources only; the other folders' includes are checked above.
            tops = {library.split("/")[0] for library in Floors(ROOT, os.path.join(ROOT, FLOORS)).floors}
            tops |= {key[0].split("/")[0] for key in read_pending(os.path.join(ROOT, PENDING))}
            for top in sorted(tops):
                shutil.copytree(os.path.join(ROOT, top), os.path.join(root, top), ignore=sources_only)
            shutil.copytree(os.path.join(ROOT, "scripts"), os.path.join(root, "scripts"))
            for source, header in planted:
                with self.subTest(source):
                    path = os.path.join(root, source)
                    with open(path, encoding="utf-8") as original:
                        text = original.read()
                    with open(path, "a", encoding="utf-8") as out:
                        out.write(f'#include "{header}"\n')
                    complaints = check_includes(root)
                    with open(path, "w", encoding="utf-8") as out:
                        out.write(text)
                    self.assertTrue(complaints)
                    for complaint in complaints:
                        self.assertTrue(complaint.startswith(f"{source}:"), complaint)
                        self.assertIn(header, complaint)

    def test_planted_member_definitions(self):
        """The product's tree with one member definition planted in a source."""
        planted = [
            # (source, class, header, defined outside its room)
            ("utilities/utilitiesdll/ui/UserMessage.cpp", "ZelorException", "utilities/ground/ZelorException.h", True),
            ("utilities/ground/ZelorException.cpp", "ZelorException", "utilities/ground/ZelorException.h", False),
            ("constraintengine/engines/ConstraintEngineMkII.cpp", "IConstraintEngineMkIIHost",
             "constraintengine/rules/features/IConstraintEngineMkIIHost.h", True),
            ("constraintengine/rules/features/FeatureInfo.cpp", "IConstraintEngineMkIIHost",
             "constraintengine/rules/features/IConstraintEngineMkIIHost.h", False),
            ("datamodel/translators/SettingsImporter.cpp", "DataModelFeatureServices",
             "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h", True),
            ("datamodel/datamodeldll/featureservices/FeatureRef.cpp", "FeatureId", "datamodel/attributes/FeatureId.h", True),
            ("datamodel/attributes/RunTimeFeatures.cpp", "FeatureId", "datamodel/attributes/FeatureId.h", False),
            ("datamodel/cbrs/CbrServices.cpp", "DataModelManager", "datamodel/manager/DataModelManager.h", True),
            ("datamodel/manager/DataModelManagerCbrs.cpp", "DataModelManager", "datamodel/manager/DataModelManager.h",
             False),
            ("uicomponent/handlers/UIColorHandler.cpp", "UIDataSource", "uicomponent/datalayer/UIDataSource.h", True),
            ("uicomponent/library/UIAreaRegistration.cpp", "UIManager", "uicomponent/framework/UIManager.h", True),
            ("uicomponent/framework/UIManager.cpp", "UIManager", "uicomponent/framework/UIManager.h", False),
            ("platform/src/registry/RegistryBatch.cpp", "RegistryBatch",
             "platform/include/platform/registry/RegistryBatch.h", False),
        ]
        rules = Rules(ROOT, os.path.join(ROOT, RULES))
        rooms = MemberRooms(ROOT, rules, Floors(ROOT, os.path.join(ROOT, FLOORS)))
        for source, owner, header, outside in planted:
            with self.subTest(source):
                text = rooms.text[source]
                before = rooms.violations([source])
                rooms.read(source, text + f'#include "{header}"\nvoid {owner}::PlantedMember() {{}}\n')
                found = [(s, c, m, h) for s, _, c, m, h in rooms.violations([source])]
                rooms.read(source, text)
                expected = [(source, owner, "PlantedMember", header)] if outside else []
                self.assertEqual(expected, found[len(before):])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
