#!/usr/bin/env python3
"""Where the library's page files place the specialised molecules: each
(popup or page, molecule type) pair listed below holds, and every type code
of the molecule factory that makes a molecule stands on some page, off-tab
area, tree-view container, tabbed popup or catalogue popup of the roots,
except the few listed with the reason none does.

Usage: molecule_placement_test.py <path of gen_rows.py>
"""

import contextlib
import importlib
import io
import os
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given
SOURCE_ROOT = None
TABLE = "ui-pages"
FACTORY = "uicomponent/rows/MoleculeFactory.tsv"

# (file, kind, key, type): kind popup (key: the popup key in the file's
# catalogue), page (key: the page id), tree (the tree-view tab's container;
# key unused).
PLACED = [
    ("catalogue-main", "popup", 60, 38),   # custom size
    ("catalogue-main", "popup", 61, 38),
    ("catalogue-main", "popup", 62, 38),
    ("catalogue-main", "popup", 63, 38),
    ("catalogue-main", "popup", 60, 26),   # the custom size's name with its recent sizes
    ("catalogue-main", "popup", 70, 48),   # delay print, standalone
    ("catalogue-main", "popup", 87, 47),   # background form's cycle start
    ("catalogue-main", "popup", 117, 50),  # copies selection
    ("catalogue-main", "popup", 177, 61),  # custom colour
    ("catalogue-main", "popup", 195, 78),  # custom colour sliders
    ("catalogue-main", "popup", 94, 71),   # LAN-fax group members
    ("catalogue-main", "popup", 97, 54),   # save as group
    ("catalogue-main", "popup", 100, 58),  # LAN-fax preferences
    ("catalogue-main", "popup", 101, 58),
    ("catalogue-main", "popup", 108, 56),  # bad recipients
    ("catalogue-main", "popup", 92, 57),   # phonebook
    ("catalogue-main", "popup", 92, 55),   # the recipients to add from it
    ("dialog", "page", 104, 53),           # LAN-fax recipients, the dialog root
    ("catalogue-main", "popup", 84, 59),   # print with: source list
    ("catalogue-main", "popup", 84, 60),   # print with: selection list
    ("catalogue-main", "popup", 112, 75),  # share saved settings
    ("catalogue-main", "popup", 240, 86),  # watermark editor
    ("catalogue-main", "popup", 241, 86),  # LAN-fax cover-sheet watermark editor
    ("catalogue-main", "popup", 120, 52),  # PCL paper trays
    ("catalogue-main", "popup", 120, 15),  # its summary
    ("catalogue-main", "popup", 120, 40),  # its paper menu
    ("catalogue-printer", "popup", 158, 79),  # accounting: account type
    ("catalogue-printer", "popup", 158, 80),  # accounting: user and account ids
    ("catalogue-printer", "popup", 159, 80),
    ("catalogue-printer", "popup", 160, 81),  # accounting: the Fennic ids
    ("catalogue-printer", "popup", 162, 83),  # custom accounting prompt
    ("catalogue-main", "popup", 125, 87),  # web links
    ("catalogue-main", "popup", 125, 17),  # their link texts
    ("catalogue-main", "popup", 66, 46),   # secure print passcodes
    ("catalogue-main", "popup", 121, 29),  # page range
    ("catalogue-main", "popup", 72, 72),   # the saved job's context
    ("catalogue-main", "popup", 40, 64),   # fit to paper: the scaled page
    ("catalogue-main", "popup", 88, 73),   # image shift
    ("lanfax", "page", 26, 49),            # delay print on the fax page
    ("document-quillsp", "page", 8, 30),   # the used background forms
    ("catalogue-main", "popup", 50, 69),   # named papers
    ("catalogue-main", "popup", 41, 41),   # paper mismatch against the chosen tray
    ("catalogue-main", "popup", 41, 8),    # its answer to a type mismatch
    ("catalogue-main", "popup", 43, 42),   # paper mismatch against every tray
    ("catalogue-main", "popup", 45, 42),
    ("catalogue-printer", "popup", 158, 39),  # job accounting group: standard
    ("catalogue-printer", "popup", 159, 39),  # network
    ("catalogue-printer", "popup", 160, 39),  # Fennic
    ("catalogue-printer", "popup", 160, 21),  # its user id lock
    ("document-quenta", "tree", 0, 63),    # the tree-view tab's tree molecule
    ("document-quillsp", "tree", 0, 63),
    ("document-fennic", "tree", 0, 63),
    ("document-caldris", "tree", 0, 63),
]

# Factory types placed nowhere, with the reason.
UNPLACED = {
    7: "the pick-one radio: the page tables hold none",
    70: "the colour access PIN: no row of the page tables uses it",
    82: "the FE accounting editable list: no row of the page tables uses it",
    10: "the radio image group: no page or popup holds it",
    22: "the option button: no page or popup holds it",
    43: "the paper size menu: no page or popup holds it (the paper menu holds its menu)",
    35: "the Ostrel tray summary: no page or popup holds it",
    36: "the Vantra tray summary: no page or popup holds it",
    76: "the colour adjustments views: no page or popup holds it",
}


def load_generator(path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    return importlib.import_module("gen_rows")


class Pages:
    """The page table as the generator reads it from the page files."""

    def __init__(self):
        manifest = os.path.join(SOURCE_ROOT, "scripts", "row_tables.json")
        tables = generator.load_manifest(manifest)
        self.table = generator.make_table(TABLE, tables["tables"][TABLE], tables.get("templates", {}), SOURCE_ROOT,
                                          manifest)
        with contextlib.redirect_stdout(io.StringIO()):
            self.table.load()

    def root(self, stem):
        found = self.table.file_root(stem)
        if found is None:
            raise AssertionError("no root file %s" % stem)
        return found

    def span(self, writer, array, handle, count):
        return self.table.span(writer, array, handle, count)

    def types(self, writer, container):
        return self.table.molecule_types(writer, container)

    def container(self, stem, kind, key):
        writer, root = self.root(stem)
        if kind == "popup":
            for record in self.span(writer, "container", root[13], root[14]):
                if record[0] == key:
                    return writer, record
        elif kind == "page":
            for record in self.span(writer, "container", root[2], root[3]):
                if record[0] == key:
                    return writer, record
        elif kind == "tree" and root[10]:
            return writer, writer.arrays["container"][root[10] - 1]
        return writer, None

    def placed_types(self):
        """Every molecule type of every root's pages, areas, tree-view
        container and tabbed popups, and of the popups the roots carry."""
        types = set()
        for _, writer in self.table.sets:
            for _, handle in writer.roots:
                root = writer.arrays["root"][handle - 1]
                held = self.span(writer, "container", root[2], root[3]) + \
                    self.span(writer, "container", root[4], root[5]) + \
                    self.span(writer, "container", root[13], root[14])
                if root[10]:
                    held.append(writer.arrays["container"][root[10] - 1])
                for entry in self.span(writer, "tabbed", root[11], root[12]):
                    held += self.span(writer, "container", entry[2], entry[3]) + \
                        self.span(writer, "container", entry[4], entry[5])
                for record in held:
                    types |= self.types(writer, record)
        return types


def factory_types():
    """The factory's type codes that make a molecule."""
    types = set()
    with open(os.path.join(SOURCE_ROOT, FACTORY), encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if line.startswith("#") or not cells[0].isdigit():
                continue
            if cells[1] != "-":
                types.add(int(cells[0]))
    return types


class MoleculePlacementTest(unittest.TestCase):
    pages = None

    @classmethod
    def setUpClass(cls):
        cls.pages = Pages()

    def test_each_listed_pair_is_placed(self):
        for stem, kind, key, molecule in PLACED:
            with self.subTest(file=stem, kind=kind, key=key, type=molecule):
                writer, container = self.pages.container(stem, kind, key)
                self.assertIsNotNone(container, "%s has no %s %d" % (stem, kind, key))
                self.assertIn(molecule, self.pages.types(writer, container))

    def test_every_factory_type_is_placed_or_listed(self):
        placed = self.pages.placed_types()
        for molecule in sorted(factory_types()):
            with self.subTest(type=molecule):
                if molecule in UNPLACED:
                    self.assertNotIn(molecule, placed, "type %d is placed now: take it off the list" % molecule)
                else:
                    self.assertIn(molecule, placed, "type %d stands on no page, area or popup" % molecule)

    def test_the_list_names_only_factory_types(self):
        self.assertEqual(set(UNPLACED) - factory_types(), set())


def main():
    global generator, SOURCE_ROOT
    if len(sys.argv) < 2:
        sys.exit("usage: molecule_placement_test.py <gen_rows.py>")
    path = os.path.abspath(sys.argv[1])
    generator = load_generator(path)
    SOURCE_ROOT = os.path.dirname(os.path.dirname(path))
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
