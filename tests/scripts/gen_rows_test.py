#!/usr/bin/env python3
"""Checks of scripts/gen_rows.py on small tables written into the build tree.

Usage: gen_rows_test.py <path of gen_rows.py>   (run from a scratch folder)
"""

import contextlib
import importlib.util
import io
import json
import os
import shutil
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given

MANIFEST = {
    "templates": {"head": ["// From ${data}.", "@arrays@"]},
    "tables": {
        "tiny": {
            "data": "tiny.tsv",
            "columns": {
                "block": {"type": "word"},
                "number": {"type": "int", "min": 1, "max": 99},
                "name": {"type": "text", "ascii": True},
                "items": {"type": "list", "min": 0, "max_items": 3, "name": "kItems${number}", "empty": "nullptr"},
                "tag": {"type": "word", "values": {"a": "kA", "b": "kB"}},
            },
            "keys": [["number"], ["items*", "tag"]],
            "count": 3,
            "groups": {"column": "block", "counts": {"first": 2, "second": 1}},
            "row": "    {${number}, \"${name}\", ${items}, ${items.count}, ${tag}},",
            "files": {"out/tiny.cpp": [
                {"use": "head"},
                "const Row kFirst[] = {", "@rows first@", "};",
                "const Row kSecond[] = {", "@rows second@", "};"]},
        },
        "spans": {
            "data": "spans.tsv",
            "columns": {"number": {"type": "int"}},
            "keys": [["number"]],
            "sorted": "number",
            "ranges": "number",
            "row": "    {${first}, ${last}},",
            "files": {"out/spans.cpp": ["@rows@"]},
        },
    },
}

# Line 1 a comment, line 2 the header, the rows on lines 3 to 5.
TINY = ("# a small table\n"
        "block\tnumber\tname\titems\ttag\n"
        "first\t1\tone\t-\ta\n"
        "first\t2\tt\"wo\\\t1,2\ta\n"
        "second\t3\tthree\t2\tb\n")

SPANS = "number\n1\n2\n3\n7\n9\n10\n"


def replace_line(text, number, line):
    lines = text.split("\n")
    lines[number - 1] = line
    return "\n".join(lines)


def drop_line(text, number):
    lines = text.split("\n")
    del lines[number - 1]
    return "\n".join(lines)


class GenRowsTest(unittest.TestCase):
    def setUp(self):
        self.folder = os.path.abspath("gen_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "rows.json"), "w") as f:
            json.dump(MANIFEST, f)
        self.write("spans.tsv", SPANS)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w", newline="") as f:
            f.write(text)

    def run_generator(self, *args, manifest=True):
        """Runs the generator's command line; returns (exit status, stdout, stderr)."""
        argv = ["--manifest", os.path.join(self.folder, "rows.json"), "--root", self.folder] if manifest else []
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, out.getvalue(), err.getvalue()

    def read(self, name):
        with open(os.path.join(self.folder, name)) as f:
            return f.read()

    def test_good_tables_are_written(self):
        self.write("tiny.tsv", TINY)
        status, _, err = self.run_generator("--out-dir", self.folder)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read("out/tiny.cpp"),
                         "// From tiny.tsv.\n"
                         "const int kItems2[] = {1, 2};\n"
                         "const int kItems3[] = {2};\n"
                         "const Row kFirst[] = {\n"
                         "    {1, \"one\", nullptr, 0, kA},\n"
                         "    {2, \"t\\\"wo\\\\\", kItems2, 2, kA},\n"
                         "};\n"
                         "const Row kSecond[] = {\n"
                         "    {3, \"three\", kItems3, 1, kB},\n"
                         "};\n")
        self.assertEqual(self.read("out/spans.cpp"), "    {1, 3},\n    {7, 7},\n    {9, 10},\n")
        status, listing, _ = self.run_generator("--list", "tiny")
        self.assertEqual(listing, "input:tiny.tsv\noutput:out/tiny.cpp\n")

    def test_faults_name_file_and_line(self):
        cases = [
            ("malformed number", replace_line(TINY, 4, "first\tx\ttwo\t-\ta"),
             "tiny.tsv:4: column number: 'x' is not a whole number"),
            ("number out of range", replace_line(TINY, 4, "first\t100\ttwo\t-\ta"),
             "tiny.tsv:4: column number: 100 is above 99"),
            ("too few cells", replace_line(TINY, 5, "second\t3\tthree\t-"), "tiny.tsv:5: 4 cells, 5 columns"),
            ("empty cell", replace_line(TINY, 3, "first\t1\t\t-\ta"), "tiny.tsv:3: column name: empty cell"),
            ("word not in the set", replace_line(TINY, 3, "first\t1\tone\t-\tc"),
             "tiny.tsv:3: column tag: 'c' is not one of a, b"),
            ("malformed list", replace_line(TINY, 4, "first\t2\ttwo\t1, 2\ta"),
             "tiny.tsv:4: column items: '1, 2' is not a list"),
            ("list too long", replace_line(TINY, 4, "first\t2\ttwo\t1,2,3,4\ta"),
             "tiny.tsv:4: column items: the list has 4 items, at most 3 allowed"),
            ("not ASCII", replace_line(TINY, 3, "first\t1\tøne\t-\ta"), "tiny.tsv:3: column name: 'øne' is not ASCII"),
            ("header unlike the manifest", replace_line(TINY, 2, "block\tnumber\tname\ttag\titems"),
             "tiny.tsv:2: the header names the columns"),
            ("duplicate key", replace_line(TINY, 5, "second\t2\tthree\t-\tb"),
             "tiny.tsv:5: duplicate key number=2 (first at line 4)"),
            ("duplicate key of a list item", replace_line(TINY, 5, "second\t3\tthree\t2\ta"),
             "tiny.tsv:5: duplicate key items=2, tag=a (first at line 4)"),
            ("a row too few", drop_line(TINY, 4), "tiny.tsv:4: 2 rows; the table must have 3"),
            ("a block too short", replace_line(TINY, 4, "second\t2\ttwo\t1\ta"),
             "tiny.tsv:3: block first has 1 rows; it must have 2"),
            ("a block apart", TINY + "first\t4\tfour\t-\tb\n",
             "tiny.tsv:6: block first is out of place"),
            ("a block without a count", replace_line(TINY, 5, "third\t3\tthree\t-\tb"),
             "tiny.tsv:5: block third has no count in the manifest"),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                self.write("tiny.tsv", data)
                status, _, err = self.run_generator("--check", "--table", "tiny")
                self.assertEqual(status, 1, err)
                self.assertIn("error: " + message, err)
        with self.subTest("rows out of order"):
            self.write("spans.tsv", "number\n1\n3\n2\n")
            status, _, err = self.run_generator("--check", "--table", "spans")
            self.assertEqual(status, 1)
            self.assertIn("error: spans.tsv:4: number 2 is not after 3 (line 3)", err)

    def test_manifest_faults_are_named(self):
        self.write("tiny.tsv", TINY)
        cases = [
            ("a misspelt setting", ["columns", "items", "max_item"], 3, "column items: list takes no max_item"),
            ("a key of no column", ["keys"], [["nubmer"]], "table tiny: no column nubmer"),
            ("an unknown kind", ["columns", "tag", "type"], "enum", "column tag: the type must be one of"),
        ]
        for name, path, value, message in cases:
            with self.subTest(name):
                manifest = json.loads(json.dumps(MANIFEST))
                entry = manifest["tables"]["tiny"]
                for step in path[:-1]:
                    entry = entry[step]
                entry[path[-1]] = value
                with open(os.path.join(self.folder, "rows.json"), "w") as f:
                    json.dump(manifest, f)
                status, _, err = self.run_generator("--check", "--table", "tiny")
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)

    def test_the_libraries_manifests_are_merged_and_their_faults_named(self):
        self.write("tiny.tsv", TINY)
        tiny = MANIFEST["tables"]["tiny"]
        cases = [
            ("each library's tables", {"a/rows.json": {"tables": {"tiny": tiny}}}, ["a/rows.json"], None),
            ("a table in two manifests", {"a/rows.json": {"tables": {"tiny": tiny}}, "b/rows.json": {"tables": {"tiny": tiny}}},
             ["a/rows.json", "b/rows.json"], "b/rows.json: table tiny is in a/rows.json already"),
            ("a library's manifest with templates", {"a/rows.json": {"tables": {"tiny": tiny}, "templates": {}}},
             ["a/rows.json"], "a/rows.json: a library's manifest holds one \"tables\" object"),
            ("a listed manifest missing", {}, ["a/rows.json"], "a/rows.json: cannot read"),
        ]
        for name, manifests, listed, message in cases:
            with self.subTest(name):
                for relative, content in manifests.items():
                    os.makedirs(os.path.join(self.folder, os.path.dirname(relative)), exist_ok=True)
                    with open(os.path.join(self.folder, relative), "w") as f:
                        json.dump(content, f)
                with open(os.path.join(self.folder, "rows.json"), "w") as f:
                    json.dump({"templates": MANIFEST.get("templates", {}), "manifests": listed}, f)
                status, out, err = self.run_generator("--list", "tiny")
                if message is None:
                    self.assertEqual(status, 0, err)
                    self.assertIn("manifest:a/rows.json", out)
                else:
                    self.assertEqual(status, 1, err)
                    self.assertIn(message, err)
                for relative in manifests:
                    os.remove(os.path.join(self.folder, relative))

    def test_tallies_and_decimals(self):
        manifest = json.loads(json.dumps(MANIFEST))
        manifest["tables"]["sizes"] = {
            "data": "sizes.tsv",
            "columns": {"side": {"type": "decimal", "scale": 1000, "min": 1}, "tag": {"type": "word"},
                        "name": {"type": "text", "none": "-"}},
            "tallies": {"tag": {"a": 2, "!a": 1}},
            "row": "    {${side}, u\"${name}\"},",
            "files": {"out/sizes.cpp": ["@rows@"]},
        }
        with open(os.path.join(self.folder, "rows.json"), "w") as f:
            json.dump(manifest, f)
        good = "side\ttag\tname\n215.9\ta\tone\n98.425\tb\t-\n210\ta\tthree\n"
        self.write("sizes.tsv", good)
        status, _, err = self.run_generator("--out-dir", self.folder, "--table", "sizes")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read("out/sizes.cpp"),
                         "    {215900, u\"one\"},\n    {98425, u\"\"},\n    {210000, u\"three\"},\n")
        cases = [
            ("a tally off", good.replace("210\ta", "210\tb"), "sizes.tsv:4: 1 rows with tag a; the table must have 2"),
            ("a tally of the others off", good.replace("98.425\tb", "98.425\ta"),
             "sizes.tsv:4: 0 rows with tag other than a; the table must have 1"),
            ("too fine for the scale", good.replace("98.425", "98.4251"),
             "sizes.tsv:3: column side: 98.4251 times 1000 is not a whole number"),
            ("not a number", good.replace("98.425", "98,425"), "sizes.tsv:3: column side: '98,425' is not a decimal"),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                self.write("sizes.tsv", data)
                status, _, err = self.run_generator("--check", "--table", "sizes")
                self.assertEqual(status, 1, err)
                self.assertIn("error: " + message, err)

    def test_a_fault_writes_nothing(self):
        self.write("tiny.tsv", drop_line(TINY, 5))
        status, _, _ = self.run_generator("--out-dir", self.folder, "--table", "tiny")
        self.assertEqual(status, 1)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "out/tiny.cpp")))

    def test_language_sections_hold_the_rows_words(self):
        manifest = dict(MANIFEST)
        manifest["tables"] = {"words": {
            "data": "words.tsv",
            "columns": {"value": {"type": "int"}, "text": {"type": "int"}, "words": {"type": "text"}},
            "keys": [["value"]],
            "row": "    {${value}, ${text}},",
            "language": {"texts": "texts.txt", "section": "Words", "number": "text", "words": "words"},
            "files": {"out/words.cpp": ["@rows@"]}}}
        with open(os.path.join(self.folder, "rows.json"), "w") as f:
            json.dump(manifest, f)
        self.write("words.tsv", "value\ttext\twords\n5\t20\tTop tray\n6\t10\tStacker\n7\t20\tTop tray\n")
        texts = "# texts\n1\tOther\n# @begin Words\n9\tOld\n# @end Words\n"
        self.write("texts.txt", texts)
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("texts.txt:3: the section is not what words.tsv gives", err)
        status, _, err = self.run_generator("--write-texts")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read("texts.txt"),
                         "# texts\n1\tOther\n# @begin Words\n10\tStacker\n20\tTop tray\n# @end Words\n")
        status, _, err = self.run_generator("--check")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.run_generator("--list", "words")[1],
                         "input:words.tsv\ninput:texts.txt\noutput:out/words.cpp\n")
        cases = [
            ("a number given two wordings", "value\ttext\twords\n5\t20\tTop tray\n7\t20\tTop\n", texts,
             "words.tsv:3: text 20 is 'Top' here and 'Top tray' at line 2"),
            ("a number also outside the section", "value\ttext\twords\n5\t1\tOther\n",
             "1\tOther\n# @begin Words\n1\tOther\n# @end Words\n", "texts.txt:1: text 1 is also in the section"),
            ("no section", "value\ttext\twords\n5\t20\tTop tray\n", "1\tOther\n", "no single section"),
        ]
        for name, rows, table, message in cases:
            with self.subTest(name):
                self.write("words.tsv", rows)
                self.write("texts.txt", table)
                status, _, err = self.run_generator("--check")
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)

    def test_words_made_from_the_rows_keyword_are_refused(self):
        manifest = dict(MANIFEST)
        manifest["tables"] = {"words": {
            "data": "words.tsv",
            "columns": {"value": {"type": "int"}, "keyword": {"type": "text"}, "text": {"type": "int"},
                        "words": {"type": "text"}},
            "keys": [["value"]],
            "row": "    {${value}, ${text}},",
            "language": {"texts": "texts.txt", "section": "Words", "number": "text", "words": "words",
                         "keyword": "keyword"},
            "files": {"out/words.cpp": ["@rows@"]}}}
        with open(os.path.join(self.folder, "rows.json"), "w") as f:
            json.dump(manifest, f)
        self.write("texts.txt", "# @begin Words\n# @end Words\n")
        cases = [
            ("the keyword's words", "Same order face up", "same-order-face-up", True),
            ("the keyword's words without where it lives", "Multi z fold on", "zdrv-multi-z-fold-on", True),
            ("the keyword's words without the driver's prefix", "Ui offset none", "zdrv-ui-offset-none", True),
            ("the product's words", "Face up, first page first", "same-order-face-up", False),
            ("two words", "High capacity", "high-capacity", False),
            ("a size's letter in lower case", "ISO a4", "iso-a4", True),
            ("a single letter in lower case", "Arch d", "arch-d", True),
            ("a size in the product's words", "A4", "iso-a4", False),
            ("a size's letter in capitals", "JIS B5", "jis-b5", False),
        ]
        for name, words, keyword, refused in cases:
            with self.subTest(name):
                self.write("words.tsv", "value\tkeyword\ttext\twords\n5\t%s\t63001\t%s\n" % (keyword, words))
                status, _, err = self.run_generator("--write-texts")
                self.assertEqual(status, 1 if refused else 0, err)
                if refused:
                    self.assertIn("words.tsv:2: text 63001 %r is made from the keyword `%s`" % (words, keyword), err)

    def test_committed_tables_pass(self):
        status, _, err = self.run_generator("--check", manifest=False)
        self.assertEqual(status, 0, err)


if __name__ == "__main__":
    module = importlib.util.spec_from_file_location("gen_rows", os.path.abspath(sys.argv.pop(1)))
    generator = importlib.util.module_from_spec(module)
    module.loader.exec_module(generator)
    unittest.main()
