#!/usr/bin/env python3
"""Checks of the job-ticket tree kind of scripts/gen_rows.py on a small tree
in a scratch folder of the build tree.

Usage: ticket_rows_test.py <path of gen_rows.py>   (run from a scratch folder)
"""

import contextlib
import importlib
import io
import json
import os
import re
import shutil
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given
SOURCE_ROOT = None
TABLE = "tree"
FEATURES = "datamodel/datamodeldll/rows/FeatureDictionary.tsv"

HEAD = "group\ttitle\tkind\tpath\tunfiltered\tlists\n"
TREE = (HEAD +
        "top\t10167\t3\tcopies\t0\t-\n"
        "top\t10167\t21\t-\t0\tpaper\n"
        "top\t10167\t1\tzdrv-ui-offset\t1\t-\n"
        "paper\t10164\t7\tmedia-col/media-size\t0\t-\n")
COUNTS = {"top": 3, "paper": 1}


class TicketRowsTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.abspath("ticket_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        target = os.path.join(self.root, FEATURES)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(SOURCE_ROOT, FEATURES), target)
        self.write(TREE, COUNTS)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, rows, counts, top=("top",)):
        with open(os.path.join(self.root, "tree.tsv"), "w") as f:
            f.write(rows)
        settings = {"kind": "ticket-groups", "data": "tree.tsv", "features": FEATURES, "top": list(top),
                    "counts": counts, "file": "TreeRows.cpp", "header": "Tree.h"}
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {TABLE: settings}}, f)

    def run_generator(self, *args):
        argv = ["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root, "--table", TABLE]
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, out.getvalue(), err.getvalue()

    def test_the_tree_is_written_with_paths_and_listed_groups(self):
        status, _, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        with open(os.path.join(self.root, "out", "TreeRows.cpp")) as f:
            text = f.read()
        # copies is feature 43; media-col 210 and media-size 164 make a two-step path.
        self.assertIn("kTopPath0[] = {43};", text)
        self.assertIn("kPaperPath0[] = {210, 164};", text)
        self.assertIn("kTopLists1[] = {&kPaper};", text)
        self.assertIn("{nullptr, 0, 21, 0, kTopLists1, 1},", text)
        self.assertIn("{kTopPath2, 1, 1, 1, nullptr, 0},", text)
        self.assertIn("const JobTicketSummaryGroup kTop = {10167, kTopRows, 3};", text)
        self.assertRegex(text, r"kTopGroups\[\] = \{&kTop\};")

    def test_faults_stop_and_name_the_cause(self):
        cases = [
            # (rows, counts, message)
            (TREE.replace("3\tcopies\t", "3\t-\t"), COUNTS, r"a row of kind 3 needs a path"),
            (TREE.replace("\tcopies\t", "\tcopy\t"), COUNTS, r"'copy' is not in the feature dictionary"),
            (TREE.replace("\tpaper\n", "\tpaper,top\n"), COUNTS, r"a row of kind 21 lists exactly one group"),
            (TREE.replace("\t0\tpaper\n", "\t0\t-\n"), COUNTS, r"a row of kind 21 lists exactly one group"),
            (TREE.replace("3\tcopies\t0\t-", "3\tcopies\t0\tpaper"), COUNTS, r"a row of kind 3 lists no group"),
            (TREE.replace("\t0\tpaper\n", "\t0\tcover\n"), COUNTS, r"no group cover"),
            (TREE.replace("top\t10167\t21\t-\t0\tpaper\n", "top\t10167\t3\tcopies\t0\t-\n"), COUNTS,
             r"group paper is not reached from the top groups"),
            (TREE + "paper\t10164\t21\t-\t0\ttop\n", {"top": 3, "paper": 2}, r"group top lists itself"),
            (TREE, {"top": 4, "paper": 1}, r"group top has 3 rows, 4 expected"),
            (TREE, {"top": 3, "paper": 1, "insert": 1}, r"no rows of group insert"),
            (TREE.replace("paper\t10164\t7", "paper\t10165\t7") + "paper\t10164\t3\tcopies\t0\t-\n",
             {"top": 3, "paper": 2}, r"group paper has title 10165 already"),
            (TREE.replace("\t-\t0\tpaper", "\tcopies\t0\tpaper"), COUNTS, r"a row of kind 21 takes no path"),
        ]
        for rows, counts, message in cases:
            with self.subTest(message=message):
                self.write(rows, counts)
                status, _, err = self.run_generator("--check")
                self.assertEqual(status, 1)
                self.assertRegex(err, message)


def main():
    global generator, SOURCE_ROOT
    path = sys.argv.pop(1)
    SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    generator = importlib.import_module("gen_rows")
    unittest.main()


if __name__ == "__main__":
    main()
