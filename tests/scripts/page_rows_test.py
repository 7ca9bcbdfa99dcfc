#!/usr/bin/env python3
"""Checks of the page-definition kind of scripts/gen_rows.py on a small page
file and its expect/ rows in a scratch folder of the build tree.

Usage: page_rows_test.py <path of gen_rows.py>   (run from a scratch folder)
"""

import contextlib
import importlib.util
import io
import json
import os
import re
import shutil
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given
SOURCE_ROOT = None
TABLE = "pages"
DICTIONARIES = {"features": "datamodel/datamodeldll/rows/FeatureDictionary.tsv",
                "values": "datamodel/datamodeldll/rows/ValueDictionary.tsv"}
TEXTS = "resources/texts/en-us/kqtxt.txt"

PAGE_FILE = """\
# A root with one page, a branch and a shared popup.
root title=104
  page id=6 title=105 width=374 height=218
    column width=200
      molecule type=2
        area
          column width=180
            molecule type=16
              control kind=12 label="Side" feature=`zdrv-effective-col`/`media-col`/`media-type`
      molecule type=4
        branch feature=`sides` value=`one-sided`
          area
        branch feature=`sides` value=`two-sided-long-edge`
          area
  popup use=shared
shared-popup-line
"""
SHARED = "popup name=shared id=40 title=106 help=20010\n"
CONTAINERS = ("file\tkind\tid\ttitle\thelp\twidth\theight\tleft\ttop\tvalidation\tcolumns\tfeatures\n"
              "small\tpage\t6\t105\t0\t374\t218\t5\t5\t1\t1\t\n"
              "small\tpopup\t40\t106\t20010\t-\t-\t-\t-\t-\t0\t-\n")
ROOTS = "file\ttitle\tpages\tareas\trows\ttree\ttabbed\tpopups\n"
COUNTS = "what\tcount\ncontainers\t5\nmolecules\t99\n"


class PageRowsTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.abspath("page_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        for relative in list(DICTIONARIES.values()) + [TEXTS]:
            target = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(os.path.join(SOURCE_ROOT, relative), target)
        self.write("small.txt", PAGE_FILE.replace("shared-popup-line\n", SHARED))
        self.write("expect/containers.tsv", CONTAINERS)
        self.write("expect/roots.tsv", ROOTS + "small\t104\t6\t0\t-\t-\t-\t-\n")
        self.write("expect/counts.tsv", COUNTS)
        settings = {"kind": "pages", "folder": "pages", "expect": "pages/expect", "dictionaries": DICTIONARIES,
                    "texts": TEXTS, "file": "PageRecords.cpp", "tables": "TestPageTables",
                    "slots": {"small": 0}}
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {TABLE: settings}}, f)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.root, "pages", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def edit(self, name, old, new):
        path = os.path.join(self.root, "pages", name)
        with open(path) as f:
            text = f.read()
        self.assertIn(old, text)
        with open(path, "w") as f:
            f.write(text.replace(old, new, 1))

    def run_generator(self, *args):
        argv = ["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root, "--table", TABLE]
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, out.getvalue(), err.getvalue()

    def test_the_table_is_written_with_its_totals(self):
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        # Totals are printed against counts.tsv, without failing.
        self.assertIn("containers 5,", out)
        self.assertIn("molecules 3 (expected 99)", out)
        with open(os.path.join(self.root, "out", "PageRecords.cpp")) as f:
            text = f.read()
        # The control's feature is the first path (5000), its label the first string (65537).
        controls = re.search(r"kControl0\[\] = \{([^}]*)\}", text).group(1)
        self.assertEqual([w.strip() for w in controls.split(",")][:2], ["12U", "5000U"])
        self.assertIn('u"Side"', text)
        self.assertIn("TestPageTablesSlots[1] = {1}", text)

    def test_records_used_alike_are_one(self):
        self.edit("small.txt", "  popup use=shared\n", "  popup use=shared\n  tabbed key=35\n    page use=tab\n"
                  "  tabbed key=36\n    page use=tab\npage name=tab id=1 title=104\n")
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        with open(os.path.join(self.root, "out", "PageRecords.cpp")) as f:
            tabbed = [int(w.strip().rstrip("U")) for w in
                      re.search(r"kTabbed0\[\] = \{([^}]*)\}", f.read()).group(1).split(",")]
        # Both tabbed popups hold the one page record: handle and count alike.
        self.assertEqual(tabbed[2:4], tabbed[8:10])
        self.assertEqual(tabbed[3], 1)
        self.assertIn("containers 6 (expected 5)", out)  # the page once

    def test_a_root_uses_a_record_of_a_later_file(self):
        # The shared popup moves to a file read after the root's: still one record.
        self.edit("small.txt", SHARED, "")
        self.write("zz-shared.txt", SHARED)
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertIn("containers 5,", out)
        self.write("zz-more.txt", SHARED)
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("pages/zz-shared.txt:1: name=shared also at pages/zz-more.txt:1", err)

    def test_a_root_without_containers_reads_none(self):
        # Each file its own set: the set of a root with only tree rows holds no container.
        self.write("bare.txt", "root\n  tree\n    row kind=1 label=\"Job\"\n")
        with open(os.path.join(self.root, "rows.json")) as f:
            manifest = json.load(f)
        manifest["tables"][TABLE]["each_file"] = True
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump(manifest, f)
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        self.assertIn("rows 1", out)

    def test_faults_stop_with_file_and_line(self):
        cases = [
            # (file, old text, new text, line, message)
            ("small.txt", "`sides` value=`one-sided`", "`side` value=`one-sided`", 11, r"unknown feature keyword `side`"),
            ("small.txt", "  popup use=shared", "  popup use=missing", 15, r"use=missing names no record"),
            ("small.txt", "control kind=12", "control kind=31", 9, r"control kind 31 is outside 1 to 30"),
            ("small.txt", "            molecule type=16", "            molecule type=3", 8,
             r"a type 3 molecule holds one container"),
            ("small.txt", "`sides` value=`two-sided-long-edge`", "`input-tray` value=7",
             10, r"the branches of one molecule name one feature"),
            ("small.txt", "root title=104", "root title=65000", 2, r"text 65000 is not in the English table"),
            ("small.txt", "control kind=12 label", "control kind=12 sorted=1 label", 9, r"takes no field sorted"),
            # A label that is its feature's keyword dressed as words.
            ("small.txt", 'label="Side" feature=`zdrv-effective-col`/`media-col`/`media-type`',
             'label="Media size option" feature=`zdrv-effective-col`/`media-col`/`zdrv-media-size-option`', 9,
             r"label \"Media size option\" 'Media size option' is made from the keyword `zdrv-media-size-option`"),
            ("small.txt", 'label="Side"', 'label="Zdrv effective col:"', 9,
             r"is made from the keyword `zdrv-effective-col`"),
            ("expect/containers.tsv", "\t374\t218\t", "\t374\t219\t", 2, r"height is 218, expected 219"),
            ("expect/roots.tsv", "small\t104\t6", "small\t104\t6,7", 2, r"pages is 6, expected 6,7"),
        ]
        for name, old, new, line, message in cases:
            with self.subTest(new=new):
                self.setUp()
                self.edit(name, old, new)
                status, _, err = self.run_generator("--check")
                self.assertEqual(status, 1)
                self.assertIn("pages/%s:%d: " % (name, line), err)
                self.assertRegex(err, message)

    # ---- a root against its tables ----

    ROOT_PARTS = """\
  tree
    row kind=1 label=104
    row kind=2 level=1 label=105 feature=`sides`
    page help=40000 width=374 height=218
  tabbed key=35 title=106
    page id=24 title=104 width=210 height=238
      column
        molecule type=5
          control kind=1 feature=`copies`
"""
    ROOT_TABLES = {
        "expect/roots.tsv": ROOTS + "small\t104\t6\t0\t2\tyes\t35\t-\n",
        "expect/choice.tsv": "workflow\tfamily\tmode\troot\n1\t8430\t1\tsmall\n1\t8431\t1\tnone\n",
        "expect/pages.tsv": (
            "file\tkind\tkey\tid\ttitle\thelp\twidth\theight\tleft\ttop\tvalidation\tcolumns\ttypes\tshown\tabsent\n"
            "small\tpage\t-\t6\t105\t0\t374\t218\t5\t5\t1\t1\t2,4,16\t"
            "`sides`,`zdrv-effective-col`/`media-col`/`media-type`\t`copies`\n"
            "small\ttabbed-page\t35\t24\t104\t0\t210\t238\t5\t5\t2\t1\t5\t`copies`\t\n"
            "small\ttree\t-\t-\t-\t40000\t374\t218\t-\t-\t-\t-\t\t\t-\n"),
        "expect/trees.tsv": "file\tlevel\tkind\tlabel\tfeature\nsmall\t0\theading\t104\t-none-\n"
                            "small\t1\tcombo\t105\t`sides`\n",
        "expect/tabbed.tsv": "file\tkey\ttitle\tpages\tareas\nsmall\t35\t106\t24\t0\n",
    }

    def use_root_tables(self):
        self.edit("small.txt", "  popup use=shared\n", "  popup use=shared\n" + self.ROOT_PARTS)
        for name, text in self.ROOT_TABLES.items():
            self.write(name, text)

    def test_a_root_matches_its_tables(self):
        self.use_root_tables()
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertNotIn("not authored", out)
        # A root not yet written is listed and printed, its features still resolved.
        os.remove(os.path.join(self.root, "pages", "small.txt"))
        self.write("small.txt", SHARED)
        self.write("expect/containers.tsv", CONTAINERS.split("\n")[0] + "\n")
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertIn("pages: 1 roots listed, not authored: small", out)
        self.edit("expect/trees.tsv", "`sides`", "`sidez`")
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("`sidez` names an unknown feature", err)

    def test_a_root_that_differs_from_its_tables_fails(self):
        cases = [
            ("small.txt", "page id=6 title=105", "page id=7 title=105", r"small page 6 is not in the root"),
            ("small.txt", "page id=6 title=105", "page id=7 title=105", r"pages is 7, expected 6"),
            ("small.txt", "label=105 feature=`sides`", "label=105 feature=`copies`",
             r"small row: feature is `copies`, expected `sides`"),
            ("small.txt", "row kind=1 label=104", "row kind=5 label=104", r"kind is 5, expected heading"),
            ("small.txt", "    row kind=1 label=104\n", "", r"small has 1 tree-view rows, expected 2"),
            ("small.txt", "page id=24", "page id=25", r"small tabbed popup 35: pages is 25, expected 24"),
            ("small.txt", "tabbed key=35 title=106", "tabbed key=35 title=104", r"title is 104, expected 106"),
            ("small.txt", "molecule type=16", "molecule type=17", r"types is 2,4,17, expected 2,4,16"),
            ("small.txt", "  control kind=12 label",
             "  control kind=1 feature=`copies`\n              control kind=12 label",
             r"small page 6 shows `copies`"),
            ("small.txt", "feature=`zdrv-effective-col`/`media-col`/`media-type`", "feature=`media-color`",
             r"does not show `zdrv-effective-col`/`media-col`/`media-type`"),
            ("small.txt", "page help=40000", "page help=40001", r"small tree -: help is 40001, expected 40000"),
            ("expect/choice.tsv", "\tsmall\n", "\tlarge\n", r"large is no root slot"),
        ]
        for name, old, new, message in cases:
            with self.subTest(new=new, message=message):
                self.setUp()
                self.use_root_tables()
                self.edit(name, old, new)
                status, _, err = self.run_generator("--check")
                self.assertEqual(status, 1)
                self.assertRegex(err, message)

    def test_a_draft_root_is_checked_for_what_it_holds_and_not_chosen(self):
        self.use_root_tables()
        self.edit("expect/roots.tsv", "small\t104\t6\t0\t2\tyes\t35", "small\t104\t6,7\t1\t2\tyes\t35,36")
        self.edit("expect/pages.tsv", "small\tpage\t-\t6\t", "small\tpage\t-\t7\t105\t0\t-\t-\t-\t-\t-\t-\t-"
                  "\t`copies`\t\nsmall\tpage\t-\t6\t")
        with open(os.path.join(self.root, "rows.json")) as f:
            manifest = json.load(f)
        manifest["tables"][TABLE]["drafts"] = ["small"]
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump(manifest, f)
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        self.assertIn("pages: draft small (not chosen): 3 of 4 containers listed", out)
        with open(os.path.join(self.root, "out", "PageRecords.cpp")) as f:
            self.assertIn("TestPageTablesSlots[1] = {0}", f.read())
        # What it holds is checked: a page out of the listed order, a row.
        for old, new, message in (("page id=6 title=105", "page id=8 title=105", r"draft small: pages is 8"),
                                  ("label=105 feature=`sides`", "label=105 feature=`copies`",
                                   r"feature is `copies`, expected `sides`")):
            self.edit("small.txt", old, new)
            status, _, err = self.run_generator("--check")
            self.assertEqual(status, 1)
            self.assertRegex(err, message)
            self.edit("small.txt", new, old)

    def test_every_popup_key_a_root_names_is_carried(self):
        button = "      molecule type=19\n        control kind=14 caption=104 action=%d parameter=%d\n"
        cases = [(25, 40, None), (35, 35, None), (25, 35, None), (25, 41, r"action 25 names popup 41"),
                 (35, 40, r"action 35 names popup 40, which the root does not carry")]
        for action, key, message in cases:
            with self.subTest(action=action, key=key):
                self.setUp()
                self.use_root_tables()
                self.edit("small.txt", "      molecule type=4\n", button % (action, key) + "      molecule type=4\n")
                self.edit("expect/pages.tsv", "\t2,4,16\t", "\t2,4,16,19\t")
                status, _, err = self.run_generator("--check")
                if message is None:
                    self.assertEqual((status, err), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertRegex(err, message)
        # A tree-view button row names its key too.
        self.setUp()
        self.use_root_tables()
        self.edit("small.txt", "    row kind=1 label=104\n", "    row kind=5 label=104 caption=104 key=41\n")
        self.edit("expect/trees.tsv", "\theading\t", "\tbutton\t")
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertRegex(err, r"action 25 names popup 41")

    def test_private_features_and_values_resolve(self):
        private = {"private-features": "uicomponent/rows/UIPrivateFeatures.tsv",
                   "private-values": "uicomponent/rows/UIPrivateValues.tsv"}
        for relative in private.values():
            target = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(os.path.join(SOURCE_ROOT, relative), target)
        page = ("      molecule type=5\n        control kind=1 feature=`zdrv-priv-ui-tray`\n"
                "          option value=`zdrv-priv-ui-tray-2` text=104\n")
        self.edit("small.txt", "      molecule type=4\n", page + "      molecule type=4\n")
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("unknown feature keyword `zdrv-priv-ui-tray`", err)
        with open(os.path.join(self.root, "rows.json")) as f:
            manifest = json.load(f)
        manifest["tables"][TABLE]["dictionaries"].update(private)
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump(manifest, f)
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        with open(os.path.join(self.root, "out", "PageRecords.cpp")) as f:
            text = f.read()
        self.assertRegex(re.search(r"kControl0\[\] = \{([^}]*)\}", text).group(1), r"\b2087U")
        self.assertRegex(re.search(r"kOption0\[\] = \{([^}]*)\}", text).group(1), r"^20151U")

    # ---- catalogues ----

    CATALOGUE = """\
# A catalogue of two popups: one showing nothing, one showing six features.
root
  popup id=39 title="Unimplemented!"
  popup id=41 title=105 help=11000 validation=4 width=-10 height=-10 left=0 top=0
    column width=200
      molecule type=5
        control kind=12 label=104
        control kind=1 feature=`sides`
        control kind=1 feature=`sides`
      molecule type=2
        area
          column width=180
            molecule type=11
              control kind=6 feature=`zdrv-effective-col`/`media-col`/`media-type`
      molecule type=4
        branch feature=`copies` value=1
          area
            column
              molecule type=12
                control kind=7 feature=`copies`
      molecule type=1
        molecule type=11
          control kind=6 feature=`media-color`
        molecule type=11
          control kind=6 feature=`page-ranges`
        molecule type=11
          control kind=6 feature=`zdrv-booklet`
"""
    CATALOGUE_ROWS = ("file\tkey\ttitle\thelp\twidth\theight\tleft\ttop\tvalidation\tflag\tcolumns\tshown\tmore\n"
                      "cat\t39\t\"Unimplemented!\"\t0\t0\t0\t5\t5\t1\t1\t0\t-none-\t0\n"
                      "cat\t41\t105\t11000\t-10\t-10\t0\t0\t4\t1\t1\t`sides`,"
                      "`zdrv-effective-col`/`media-col`/`media-type`,`copies`,`media-color`,`page-ranges`\t1\n")
    CATALOGUE_COUNTS = {"files": {"cat": {"popups": 2, "keys": [39, 60]}}, "size": {"-10x-10": 1},
                        "validation": {"4": 1}, "none shown": 1}

    def use_catalogue(self, counts=None):
        self.write("cat.txt", self.CATALOGUE)
        self.write("expect/catalogues.tsv", self.CATALOGUE_ROWS)
        with open(os.path.join(self.root, "rows.json")) as f:
            manifest = json.load(f)
        manifest["tables"][TABLE]["catalogues"] = counts or self.CATALOGUE_COUNTS
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump(manifest, f)

    def test_a_catalogue_matches_its_rows(self):
        self.use_catalogue()
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertIn("pages: cat 2 popups", out)
        # Not yet written: listed, printed, not failing.
        os.remove(os.path.join(self.root, "pages", "cat.txt"))
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertIn("pages: cat 2 popups listed, not authored", out)

    def test_a_catalogue_that_differs_fails(self):
        cases = [
            ("cat.txt", "popup id=41 title=105", "popup id=41 title=106", r"cat popup 41: title is 106, expected 105"),
            ("cat.txt", "help=11000", "help=11001", r"help is 11001, expected 11000"),
            ("cat.txt", "validation=4", "validation=1", r"validation is 1, expected 4"),
            ("cat.txt", "feature=`media-color`", "feature=`media-type`", r"shown is .*`copies`,`media-type`,`page-ranges`, expected"),
            ("cat.txt", "          control kind=6 feature=`zdrv-booklet`\n", "", r"more is 0, expected 1"),
            ("cat.txt", "popup id=39", "popup id=40", r"popup 1 in table order is 40, expected 39"),
            ("expect/catalogues.tsv", "cat\t41\t105\t11000\t-10", "cat\t41\t105\t11000\t0",
             r"0 popups of size -10x-10, the catalogues have 1"),
            ("expect/catalogues.tsv", "cat\t41\t", "cat\t61\t", r"key 61 is outside 39 to 60"),
        ]
        for name, old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                self.use_catalogue()
                self.edit(name, old, new)
                status, _, err = self.run_generator("--check")
                self.assertEqual(status, 1)
                self.assertRegex(err, message)

    # ---- the library's own catalogues ----

    def copy_library(self):
        """The library's page table copied into the scratch folder; its settings."""
        settings = generator.load_manifest(os.path.join(SOURCE_ROOT, "scripts", "row_tables.json"))["tables"]["ui-pages"]
        shutil.rmtree(self.root, ignore_errors=True)
        d = settings["dictionaries"]
        files = [d["features"], d["values"], settings["texts"]] + d["private-features"] + d["private-values"]
        for relative in files:
            target = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(os.path.join(SOURCE_ROOT, relative), target)
        shutil.copytree(os.path.join(SOURCE_ROOT, settings["folder"]), os.path.join(self.root, settings["folder"]))
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {TABLE: settings}}, f)
        return settings

    def test_the_library_catalogues_hold_their_rows(self):
        settings = self.copy_library()
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        self.assertIn("catalogue-main 169 popups\n", out)
        self.assertIn("catalogue-printer 23 popups\n", out)
        status, _, _ = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0)
        with open(os.path.join(self.root, "out", settings["file"])) as f:
            self.assertRegex(f.read(), r"const uint32_t LibraryPageTablesCatalogues\[2\] = \{[1-9]\d*, [1-9]\d*\};")
        # One title changed in a copy: the check names the popup.
        path = os.path.join(self.root, settings["folder"], "catalogue-printer.txt")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(text.replace("id=157 title=40180", "id=157 title=40024", 1))
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertRegex(err, r"catalogue-printer popup 157: title is 40024, expected 40180")
        # One tree-view row, one page id and one tabbed-popup page, each changed in a copy.
        self.assert_copies_fail(settings, (
                ("reduced-printer.txt", "label=2667 feature=`zdrv-job-notification`",
                 "label=2667 feature=`zdrv-language`",
                 r"reduced-printer row: feature is `zdrv-language`, expected `zdrv-job-notification`"),
                ("document-quenta.txt", "page id=6 title=459", "page id=9 title=459",
                 r"document-quenta: pages is 9,11,7,8, expected 6,11,7,8"),
                ("shared.txt", "page name=cm-16 id=16", "page name=cm-16 id=19",
                 r"document-quenta tabbed popup 32: pages is 14,15,19,17,18, expected 14,15,16,17,18")))

    def assert_copies_fail(self, settings, cases):
        """Each (file, old, new, message): the library's file changed in the
        copy fails the check with the message; the file is then restored."""
        for name, old, new, message in cases:
            path = os.path.join(self.root, settings["folder"], name)
            with open(path) as f:
                text = f.read()
            self.assertIn(old, text)
            with open(path, "w") as f:
                f.write(text.replace(old, new, 1))
            status, _, err = self.run_generator("--check")
            self.assertEqual(status, 1, name)
            self.assertRegex(err, message)
            with open(path, "w") as f:
                f.write(text)

    def test_the_printer_and_fax_roots_fail_on_a_changed_copy(self):
        settings = self.copy_library()
        status, out, err = self.run_generator("--check")
        self.assertEqual((status, err), (0, ""))
        for name in ("printer-quenta", "printer-quillsp", "dialog", "lanfax", "reduced-document"):
            self.assertNotRegex(out, r"not authored:.* %s( |$)" % name)
        # A page id, a row of the shared tree and a page of the shared tabbed
        # popup 35, each changed in a copy: the check names the root.
        self.assert_copies_fail(settings, (
                ("printer-quenta.txt", "page id=36", "page id=37", r"printer-quenta: pages is 37, expected 36"),
                ("shared.txt", "label=42158 feature=`zdrv-device-green-banner-page`",
                 "label=42158 feature=`zdrv-device-secure-print-only`",
                 r"printer-ostrel row: feature is `zdrv-device-secure-print-only`, expected "
                 r"`zdrv-device-green-banner-page`"),
                ("shared.txt", "page id=25 title=10308 help=14060 width=210", "page id=27 title=10308 help=14060 "
                 "width=210", r"dialog tabbed popup 35: pages is 24,27,26, expected 24,25,26"),
                ("lanfax.txt", "page id=25 title=10308 help=14060 width=187",
                 "page id=25 title=10308 help=14060 width=210", r"lanfax page 25: width is 210, expected 187")))

    def test_a_root_carries_another_files_catalogue_and_records(self):
        # The catalogue and the shared page stand in files read after the root's.
        self.edit("small.txt", "  popup use=shared\n", "  page use=later\n  catalogue file=z-catalogue\n")
        self.edit("small.txt", SHARED, "")
        self.write("z-catalogue.txt", "root\n  popup id=40 title=106 help=20010\n  popup id=41 title=106\n"
                   "page name=later id=7 title=105\n")
        self.edit("expect/roots.tsv", "small\t104\t6\t", "small\t104\t6,7\t")
        self.edit("expect/containers.tsv", "small\tpopup\t40\t", "z-catalogue\tpopup\t40\t")
        status, out, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual((status, err), (0, ""))
        with open(os.path.join(self.root, "out", "PageRecords.cpp")) as f:
            roots = [int(w.strip().rstrip("U")) for w in
                     re.search(r"kRoot0\[\] = \{([^}]*)\}", f.read()).group(1).split(",")]
        # Both roots hold the one popup span: handle and count alike.
        self.assertEqual(roots[13:15], roots[15 + 13:15 + 15])
        self.assertEqual(roots[14], 2)
        for text, message in (("  catalogue file=nowhere\n", r"small.txt:\d+: catalogue file=nowhere names no other"),
                              ("  catalogue file=z-catalogue\n  popup id=42\n", r"holds no other popups")):
            self.edit("small.txt", "  catalogue file=z-catalogue\n", text)
            status, _, err = self.run_generator("--check")
            self.assertEqual(status, 1)
            self.assertRegex(err, message)
            self.edit("small.txt", text, "  catalogue file=z-catalogue\n")


def main():
    global generator, SOURCE_ROOT
    path = sys.argv.pop(1)
    SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    found = importlib.util.spec_from_file_location("gen_rows", path)
    generator = importlib.util.module_from_spec(found)
    found.loader.exec_module(generator)
    unittest.main()


if __name__ == "__main__":
    main()
