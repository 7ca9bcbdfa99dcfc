#!/usr/bin/env python3
"""Checks of the named-ids kind of scripts/gen_rows.py on small dictionaries
in a scratch folder of the build tree.

Usage: id_rows_test.py <path of gen_rows.py>   (run from a scratch folder)
"""

import contextlib
import importlib
import io
import json
import os
import shutil
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given
TABLE = "ids"

FEATURES = ("block\tnumber\tkeyword\tsyntax\n"
            "constructor\t46\tsides\t2\n"
            "constructor\t210\tmedia-col\t12\n"
            "constructor\t139\toutput-bin\t2\n")
VALUES = ("block\tvalue\tkind\tfeatures\tkeyword\n"
          "some\t5001\t2\t1\tunspecified\n"
          "some\t5420\t2\t46\ttwo-sided-long-edge\n"
          "some\t6387\t2\t139,46\tstacker1\n"
          "some\t6403\t2\t139\tstacker-1\n")
PRIVATE_FEATURES = "number\tkeyword\tform\n2086\tzdrv-priv-ui-aps-mode\tlist\n"
PRIVATE_VALUES = "feature\tnumber\tkeyword\n2086\t20146\tzdrv-priv-ui-aps-normal\n"


class IdRowsTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.abspath("id_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.write()

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, features=FEATURES, values=VALUES, private_features=PRIVATE_FEATURES):
        for name, text in (("f.tsv", features), ("v.tsv", values), ("pf.tsv", private_features),
                           ("pv.tsv", PRIVATE_VALUES)):
            with open(os.path.join(self.root, name), "w") as f:
                f.write(text)
        settings = {"kind": "ids", "features": "f.tsv", "values": "v.tsv", "private-features": "pf.tsv",
                    "private-values": "pv.tsv", "feature-header": "FeatureIds.h", "value-header": "ValueIds.h"}
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {TABLE: settings}}, f)

    def run_generator(self, *args):
        argv = ["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root, "--table", TABLE]
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, out.getvalue(), err.getvalue()

    def read(self, name):
        with open(os.path.join(self.root, "out", name)) as f:
            return f.read()

    def test_names_follow_the_keywords(self):
        status, _, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        features, values = self.read("FeatureIds.h"), self.read("ValueIds.h")
        for line in ("tagFeatureEnum kSides = static_cast<DataModelIds::tagFeatureEnum>(46);",
                     "tagFeatureEnum kMediaCol = static_cast<DataModelIds::tagFeatureEnum>(210);",
                     "tagFeatureEnum kZdrvPrivUiApsMode = static_cast<DataModelIds::tagFeatureEnum>(2086);"):
            self.assertIn(line, features)
        for line in ("tagValueEnum kAny_Unspecified = static_cast<DataModelIds::tagValueEnum>(5001);",
                     "tagValueEnum kSides_TwoSidedLongEdge = static_cast<DataModelIds::tagValueEnum>(5420);",
                     "tagValueEnum kOutputBin_Stacker1 = static_cast<DataModelIds::tagValueEnum>(6387);",
                     "tagValueEnum kOutputBin_Stacker_1 = static_cast<DataModelIds::tagValueEnum>(6403);",
                     "kZdrvPrivUiApsMode_ZdrvPrivUiApsNormal = static_cast<DataModelIds::tagValueEnum>(20146);"):
            self.assertIn(line, values)

    def test_clashes_and_unknown_features_are_refused(self):
        cases = [
            (dict(features=FEATURES + "constructor\t47\tsides-\t2\n"), r"f.tsv:5: feature 47 is named kSides like f.tsv:2"),
            (dict(values=VALUES + "some\t6500\t2\t139\tstacker--1\n"), r"v.tsv:6: value 6500 is named kOutputBin_Stacker_1"),
            (dict(values=VALUES + "some\t6501\t2\t77\tlost\n"), r"value 6501 names feature 77, which has no keyword"),
            (dict(private_features=PRIVATE_FEATURES + "2087\t--\tlist\n"), r"keyword '--' gives no name"),
        ]
        for change, message in cases:
            with self.subTest(message=message):
                self.write(**change)
                status, _, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
                self.assertEqual(status, 1)
                self.assertRegex(err, message)


def main():
    global generator
    path = sys.argv.pop(1)
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    generator = importlib.import_module("gen_rows")
    unittest.main()


if __name__ == "__main__":
    main()
