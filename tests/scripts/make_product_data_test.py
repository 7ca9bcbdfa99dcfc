#!/usr/bin/env python3
"""Checks of scripts/make_product_data.py: the committed family tables make
documents that name what each family offers, and a faulty row is refused
with its line and cause.

Usage: make_product_data_test.py <make_product_data.py> <rows folder> <products folder>
"""

import importlib
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

product = product_lines = None  # the generator's modules, loaded from the path given
ROWS = PRODUCTS = None
HEADER = "path\tsupported\tdefault\toffered\n"


def run(folder, out):
    product.main(["make_product_data.py", ROWS, folder, out])


class CommittedTablesTest(unittest.TestCase):
    def test_every_family_has_a_document_with_its_options(self):
        with tempfile.TemporaryDirectory() as out:
            run(PRODUCTS, out)
            names = sorted(os.listdir(out))
            families = ["caldris.xml", "fennic.xml", "ostrel.xml", "quenta.xml", "quillsp.xml"]
            lines = ["%s.xml" % line.name for line in product_lines.lines(PRODUCTS)]
            self.assertGreater(len(lines), 60)
            self.assertEqual(names, sorted(families + lines))
            for name in names:
                root = ElementTree.parse(os.path.join(out, name)).getroot()
                caps = root.find("capabilities-attributes")
                features = [v.text for v in caps.find("job-creation-attributes-supported")]
                # Duplex, output bins and installable options in every family.
                for feature in ("sides", "output-bin", "zdrv-device-optional-trays",
                                "zdrv-device-optional-finisher"):
                    self.assertIn(feature, features, name)
                    self.assertIsNotNone(caps.find(feature + "-supported"), name + " " + feature)
                # The trays are the media collection's, where the tray list
                # reads them (a top-level input-tray has no place in the
                # settings file).
                self.assertIn("media-col", features, name)
                self.assertNotIn("input-tray", features, name)
                media = [v.text for v in caps.find("media-col-supported")]
                self.assertIn("input-tray", media, name)
                trays = [v.text for v in caps.find("media-col").find("input-tray-supported")]
                self.assertIn("tray-1", trays, name)
                # The media collection names every member the pages and the
                # rule tables read: its type beside the trays and sizes.
                self.assertIn("media-type", media, name)
                # The widths and lengths the printer takes: a dimension's
                # range, in hundredths of a millimetre, from a narrow 3 in.
                self.assertIn("media-size", media, name)
                size = caps.find("media-col").find("media-size")
                self.assertEqual([v.text for v in caps.find("media-col").find("media-size-supported")],
                                 ["x-dimension", "y-dimension"], name)
                for bound in ("x-dimension", "y-dimension"):
                    given = size.find(bound + "-supported")
                    self.assertEqual(given.get("syntax"), "rangeOfInteger", name + " " + bound)
                    self.assertLess(int(given.find("lower-bound").text), int(given.find("upper-bound").text), name)
                self.assertEqual(size.find("x-dimension-supported").find("lower-bound").text, "7620", name)
                # The colour mode is a supported feature of the families whose
                # pages offer it; the others give its values alone. A line's
                # document is its family's in this, but for a line whose own
                # rows test the colour mode (763N).
                colour_mode = {"quenta": True, "ostrel": True, "caldris": False, "fennic": False, "quillsp": False}
                expected = colour_mode[name[:-4].split("-")[0]] or name == "quillsp-763n.xml"
                self.assertEqual("color-effects-type" in features, expected, name)
                defaults = root.find("default-settings-attributes")
                self.assertEqual(defaults.find("sides").text, "one-sided", name)
            # A resolution is written with its three members, as the
            # settings file has it.
            caps = ElementTree.parse(os.path.join(out, "quillsp.xml")).getroot().find("capabilities-attributes")
            resolutions = caps.find("printer-resolution-supported")
            self.assertEqual([(v.get("syntax"), v.find("cross-feed").text, v.find("units").text)
                              for v in resolutions][0], ("resolution", "600", "3"))
            # An integer range goes under its capability's own name: the
            # pages per set under "-range", the weight under "-supported".
            self.assertIsNone(caps.find("pages-per-subset-supported"))
            subsets = caps.find("pages-per-subset-range")
            self.assertEqual((subsets.get("syntax"), subsets.find("lower-bound").text), ("rangeOfInteger", "1"))
            # A list of weights: ranges, a single weight a range of one.
            weights = caps.find("media-col").find("media-weight-metric-supported")
            self.assertEqual(weights.get("syntax"), "1setOf")
            self.assertEqual([(v.get("syntax"), v.find("lower-bound").text, v.find("upper-bound").text)
                              for v in weights][:2], [("rangeOfInteger", "56", "200"), ("rangeOfInteger", "64", "64")])
            # A range feature's bounds go under its range capability: the
            # page ranges, pages 1 to 9999.
            pages = caps.find("page-ranges-range")
            self.assertEqual((pages.get("syntax"), pages.find("lower-bound").text, pages.find("upper-bound").text),
                             ("rangeOfInteger", "1", "9999"))

    def test_user_sizes_are_named_where_the_printer_takes_them(self):
        with tempfile.TemporaryDirectory() as out:
            run(PRODUCTS, out)
            caps = ElementTree.parse(os.path.join(out, "ostrel.xml")).getroot().find("capabilities-attributes")
            # The page exception's sizes take the user's own, in its media
            # collection and its effective one.
            exception = caps.find("page-overrides")
            for media in (exception.find("media-col"), exception.find("zdrv-effective-col").find("media-col")):
                self.assertEqual([v.text for v in media.find("user-defined-values-supported")],
                                 ["zdrv-media-size-option"])
                self.assertIsNotNone(media.find("zdrv-media-size-option-supported"))
            self.assertIsNone(caps.find("media-col").find("user-defined-values-supported"))
            # The sizes the printer takes, a dimension range in hundredths
            # of a millimetre: 3 to 8.5 inches wide, 5 to 14 inches long.
            size = caps.find("media-col").find("media-size")
            self.assertEqual([(r.get("syntax"), r.find("lower-bound").text, r.find("upper-bound").text)
                              for r in (size.find("x-dimension-supported"), size.find("y-dimension-supported"))],
                             [("rangeOfInteger", "7620", "21590"), ("rangeOfInteger", "12700", "35560")])

    def test_an_unchanged_document_is_not_written_again(self):
        with tempfile.TemporaryDirectory() as out:
            run(PRODUCTS, out)
            path = os.path.join(out, "quenta.xml")
            os.utime(path, (1, 1))
            run(PRODUCTS, out)
            self.assertEqual(os.stat(path).st_mtime, 1)


class LinesTest(unittest.TestCase):
    def write(self, folder, name, text):
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)

    def test_a_line_is_its_familys_table_with_its_own_rows(self):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as out:
            self.write(folder, "family.tsv", HEADER + "sides\tone-sided,two-sided-long-edge\tone-sided\tfeature\n"
                       "output-bin\tautomatic,top\tautomatic\tfeature\njob-offset\tnone,offset-job\tnone\tfeature\n")
            self.write(folder, "lines/lines.tsv", "# the lines\nid\tfamily\tmodel\tobject-id\tkeys\n"
                       "ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\n")
            self.write(folder, "lines/ABCD.tsv", HEADER + "output-bin\tautomatic,top,stacker\tautomatic\tfeature\n"
                       "job-offset\t-\t-\t-\nmedia-col/input-tray\tautomatic,tray-1\tautomatic\tfeature\n")
            run(folder, out)
            self.assertEqual(sorted(os.listdir(out)), ["family-abcd.xml", "family.xml"])
            caps = ElementTree.parse(os.path.join(out, "family-abcd.xml")).getroot().find("capabilities-attributes")
            features = [v.text for v in caps.find("job-creation-attributes-supported")]
            self.assertEqual(features, ["sides", "output-bin", "media-col"])
            self.assertEqual([v.text for v in caps.find("output-bin-supported")], ["automatic", "top", "stacker"])
            family = ElementTree.parse(os.path.join(out, "family.xml")).getroot().find("capabilities-attributes")
            self.assertEqual([v.text for v in family.find("output-bin-supported")], ["automatic", "top"])

    def test_faulty_lines_are_named(self):
        cases = [
            ("ABCD\tnone\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\n", None, ["lines.tsv:3", "no family table none.tsv"]),
            ("abcd\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\n", None, ["abcd is not a product id"]),
            ("ABCD\tfamily\tZelor A\t1.3.x\t-\n", None, ["1.3.x is not a system object id"]),
            ("ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\tPRINTERLANG\n", None, ["KEY=value"]),
            ("ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\nABCD\tfamily\tZelor B\t1.3.6.1.4.1.32473.3.2\t-\n",
             None, ["lines.tsv:4", "ABCD is listed twice"]),
            ("ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\nEFGH\tfamily\tZelor B\t1.3.6.1.4.1.32473.3.1\t-\n",
             None, ["1.3.6.1.4.1.32473.3.1 is listed twice"]),
            ("ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\n", "job-offset\t-\t-\t-\n",
             ["ABCD.tsv:2", "no job-offset to drop"]),
            ("ABCD\tfamily\tZelor A\t1.3.6.1.4.1.32473.3.1\t-\n", "sides\tone-sided,three-sided\tone-sided\tfeature\n",
             ["ABCD.tsv:2", "sides has no value three-sided"]),
        ]
        for listed, own, words in cases:
            with self.subTest(listed=listed, own=own), tempfile.TemporaryDirectory() as folder, \
                    tempfile.TemporaryDirectory() as out:
                self.write(folder, "family.tsv", HEADER + "sides\tone-sided\tone-sided\tfeature\n")
                self.write(folder, "lines/lines.tsv", "# the lines\nid\tfamily\tmodel\tobject-id\tkeys\n" + listed)
                if own is not None:
                    self.write(folder, "lines/ABCD.tsv", HEADER + own)
                with self.assertRaises(SystemExit) as caught:
                    run(folder, out)
                for word in words:
                    self.assertIn(word, str(caught.exception))


class RefusalsTest(unittest.TestCase):
    def refused(self, row, words):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as out:
            with open(os.path.join(folder, "family.tsv"), "w", encoding="utf-8") as f:
                f.write("# a family\n" + HEADER + row + "\n")
            with self.assertRaises(SystemExit) as caught:
                run(folder, out)
            message = str(caught.exception)
            self.assertIn("family.tsv:3", message)
            for word in words:
                self.assertIn(word, message)
            self.assertEqual(os.listdir(out), [])

    def test_faults_are_named(self):
        cases = [
            ("no-such-feature\t-\t-\tfeature", ["no feature no-such-feature"]),
            ("sides\tone-sided,three-sided\tone-sided\tfeature", ["sides has no value three-sided"]),
            ("sides\tone-sided\ttwo-sided-long-edge\tfeature", ["default two-sided-long-edge is not supported"]),
            ("sides/media-type\t-\t-\tfeature", ["sides is no collection"]),
            ("sides\tone-sided\t-\tsometimes", ["offered is feature or values"]),
            ("sides\tone-sided", ["2 cells"]),
            ("printer-resolution\t600x600\t-\tfeature", ["crossxfeedxunits, not 600x600"]),
            ("copies\t1,many\t-\tfeature", ["many is no integer or range"]),
        ]
        for row, words in cases:
            with self.subTest(row=row):
                self.refused(row, words)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
    product = importlib.import_module("make_product_data")
    product_lines = importlib.import_module("product_lines")
    ROWS, PRODUCTS = sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1])
