#!/usr/bin/env python3
"""Checks of scripts/make_pdf417_tables.py: the committed patterns pass, and
each kind of broken pattern is refused with its line and cause.

Usage: make_pdf417_tables_test.py <path of make_pdf417_tables.py> <path of the data file>
"""

import importlib
import os
import sys
import unittest

tables = None  # the generator module, loaded from the path given
DATA = None


class CommittedPatternsTest(unittest.TestCase):
    def test_the_committed_file_passes(self):
        with open(DATA, encoding="ascii") as f:
            result = tables.read_tables(f.readlines())
        self.assertEqual([len(t) for t in result], [929, 929, 929])
        self.assertEqual(result[0][0], "11101010111000000")


class RefusalsTest(unittest.TestCase):
    def lines(self):
        with open(DATA, encoding="ascii") as f:
            return f.readlines()

    def refused(self, lines, words):
        with self.assertRaises(ValueError) as caught:
            tables.read_tables(lines)
        for word in words:
            self.assertIn(word, str(caught.exception))

    def replace(self, value, slot, pattern):
        lines = self.lines()
        for index, line in enumerate(lines):
            parts = line.split()
            if parts and parts[0] == str(value):
                parts[1 + slot] = pattern
                lines[index] = " ".join(parts) + "\n"
                return lines, index + 1
        raise AssertionError("no value %d" % value)

    def test_faults_are_named(self):
        cases = [
            # (value, slot, pattern, words in the message)
            (5, 0, "1110101011100000", ["not 17 modules"]),
            (5, 0, "01110101011100000", ["start with a bar"]),
            (5, 0, "11111110101010000", ["wider than 6"]),
            (5, 0, "11100011100011100", ["has 6 elements"]),
            (5, 1, "11101010111000000", ["not of cluster 3"]),  # a cluster-0 pattern
        ]
        for value, slot, pattern, words in cases:
            with self.subTest(pattern=pattern):
                lines, number = self.replace(value, slot, pattern)
                self.refused(lines, ["line %d" % number] + words)

    def test_a_repeated_pattern_is_refused(self):
        first = self.lines()[2].split()[1]
        lines, _ = self.replace(7, 0, first)
        self.refused(lines, ["cluster 0", "repeats"])

    def test_a_missing_value_is_refused(self):
        lines = [line for line in self.lines() if not line.startswith("928 ")]
        self.refused(lines, ["value 928 has no pattern"])


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
    tables = importlib.import_module("make_pdf417_tables")
    DATA = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
