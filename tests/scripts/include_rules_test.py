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


def read_pending(path):
    pending = {}
    if not os.path.exists(path):
        return pending
    for number, cells in read_table(path):
        if len(cells) < 3 or not cells[2]:
            raise ValueError(f"{path}:{number}: expected <source><TAB><included header><TAB><reason>")
        pending[(cells[0], cells[1])] = number
    return pending


def check(root):
    """The complaints about the tree at root, one line each; empty when it keeps the table."""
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
            ("constraintengine/host/IConstraintEngineMkIIHost.h", "constraintengine/rules/features/FeatureInfo.h"),
            ("constraintengine/rules/statements/FeatureSelection.cpp", "constraintengine/engines/ConstraintEngine.h"),
            ("constraintengine/state/StateInfoManager.cpp", "constraintengine/engines/ConstraintEngine.h"),
            ("constraintengine/rules/features/OptionFeatureInfo.cpp", "constraintengine/rules/constraints/ConstraintMkII.h"),
            ("constraintengine/rules/statements/FeatureSelection.cpp", "constraintengine/rules/conditions/Condition.h"),
            ("constraintengine/rules/conditions/ConditionExplanations.cpp",
             "constraintengine/rules/constraints/ConstraintMkII.h"),
            ("datamodel/ground/CpssSyntax.cpp", "datamodel/attributes/FeatureId.h"),
            ("datamodel/datamodeldll/dictionaries/FeatureDictionary.cpp", "datamodel/datamodeldll/settings/Settings.h"),
            ("datamodel/datamodeldll/settings/Settings.cpp", "datamodel/datamodeldll/manager/DataModelManager.h"),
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
                    complaints = check(root)
                    with open(path, "w", encoding="utf-8") as out:
                        out.write(text)
                    self.assertTrue(complaints)
                    for complaint in complaints:
                        self.assertTrue(complaint.startswith(f"{source}:"), complaint)
                        self.assertIn(header, complaint)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
