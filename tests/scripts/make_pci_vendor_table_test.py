#!/usr/bin/env python3
"""Checks of scripts/make_pci_vendor_table.py: the committed table passes with
its count, order and kept names; broken copies are refused with their line
and cause; naming again from a pci.ids keeps the kept rows and names an
unknown id by its id.

Usage: make_pci_vendor_table_test.py <path of make_pci_vendor_table.py> <path of the data file>
"""

import importlib
import io
import os
import sys
import unittest

table = None  # the generator module, loaded from the path given
DATA = None


def lines():
    with open(DATA, encoding="utf-8") as f:
        return f.readlines()


class CommittedTableTest(unittest.TestCase):
    def test_the_committed_table_passes(self):
        rows = table.read_table(lines())
        self.assertEqual(len(rows), 575)
        self.assertEqual((rows[0][1], rows[0][2]), ("001c", "PEAK-System Technik GmbH"))
        self.assertEqual((rows[-1][1], rows[-1][2]), ("ffff", "Invalid Vendor"))
        names = {vendor: name for _, vendor, name in rows}
        for vendor, name in table.KEPT.items():
            self.assertEqual(names[vendor], name)

    def test_the_source_escapes_what_c_cannot_hold(self):
        out = io.StringIO()
        table.write_source([(1, "0001", 'A "quoted" \\ name'), (2, "0002", "Caf\u00e9")], out)
        text = out.getvalue()
        self.assertIn('{"0001", "A \\"quoted\\" \\\\ name"},', text)
        self.assertIn('{"0002", "Caf\\303\\251"},', text)


class RefusalsTest(unittest.TestCase):
    def refused(self, broken, words):
        with self.assertRaises(ValueError) as caught:
            table.read_table(broken)
        for word in words:
            self.assertIn(word, str(caught.exception))

    def data_index(self, vendor):
        for index, line in enumerate(lines()):
            if line.startswith(vendor + "\t"):
                return index
        raise AssertionError("no row %s" % vendor)

    def test_faults_are_named(self):
        base = lines()
        at = self.data_index("0070")
        cases = [
            ("an id out of order", base[:at] + [base[at + 1]] + [base[at]] + base[at + 2:], ["not after", "ascending"]),
            ("a repeated id", base[:at] + [base[at], base[at]] + base[at + 1:], ["not after"]),
            ("upper case", base[:at] + ["0070\tX\n".replace("0070", "00A0")] + base[at + 1:], ["lower-case"]),
            ("a missing row", base[:at] + base[at + 1:], ["574 rows, not 575"]),
            ("no name", base[:at] + ["0070\t \n"] + base[at + 1:], ["line %d" % (at + 1), "an id and a name"]),
            ("a kept name changed", [l.replace("Intel Corporation", "Intel") for l in base], ["8086 must be named"]),
            ("no header", [l for l in base if not l.startswith("id\t")], ["header"]),
        ]
        for what, broken, words in cases:
            with self.subTest(what):
                self.refused(broken, words)


class RenameTest(unittest.TestCase):
    def test_names_come_from_pci_ids_except_the_kept(self):
        names = table.pci_names(["# c\n", "0070  Hauppauge\n", "\t0001  a device\n", "8086  Intel Corp.\n",
                                 "C 00  Unclassified\n", "0095  after the classes\n"])
        self.assertEqual(names, {"0070": "Hauppauge", "8086": "Intel Corp."})
        self.assertEqual(table.named(["0070", "0095", "8086", "abcd"], names),
                         [("0070", "Hauppauge"), ("0095", "Silicon Image, Inc. (Wrong ID)"),
                          ("8086", "Intel Corporation"), ("abcd", "abcd")])


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
    table = importlib.import_module("make_pci_vendor_table")
    DATA = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
