#!/usr/bin/env python3
"""Checks of the rule-table kind of scripts/gen_rows.py on a copy of the
committed device rule tables in the build tree.

Usage: rule_rows_test.py <path of gen_rows.py>   (run from a scratch folder)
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
TABLE = "device-rules"


def pool(text):
    """The numbers of a generated file's pool."""
    return [int(n) for n in re.findall(r"-?\d+", text.split("const int kPool[] = {")[1].split("};")[0])]


def holds(numbers, part):
    return any(numbers[i:i + len(part)] == part for i in range(len(numbers)))


class RuleRowsTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.abspath("rule_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        with open(os.path.join(SOURCE_ROOT, "scripts/row_tables.json")) as f:
            self.settings = json.load(f)["tables"][TABLE]
        inputs = [self.settings["folder"]] + list(self.settings["dictionaries"].values()) \
            + self.settings["enums"] + [self.settings["context_sets"]]
        for relative in inputs:
            source = os.path.join(SOURCE_ROOT, relative)
            target = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {TABLE: self.settings}}, f)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.root, self.settings["folder"], name)

    def edit(self, name, old, new, start=None):
        """Replaces old in the first line holding it (that begins with start)."""
        with open(self.path(name)) as f:
            lines = f.read().split("\n")
        for at, line in enumerate(lines):
            if old in line + "\n" and (start is None or line.startswith(start)):
                lines[at] = (line + "\n").replace(old, new, 1)[:-1] if old.endswith("\n") else line.replace(old, new, 1)
                break
        else:
            self.fail("no line with %r in %s" % (old, name))
        with open(self.path(name), "w") as f:
            f.write("\n".join(lines))

    def line_of(self, name, start):
        with open(self.path(name)) as f:
            for number, line in enumerate(f, 1):
                if line.startswith(start):
                    return number
        self.fail("no line %r in %s" % (start, name))

    def run_generator(self, *args):
        argv = ["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root, "--table", TABLE]
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, err.getvalue()

    def generated(self):
        status, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(self.root, "out", self.settings["file"].replace("${group}", "Common"))) as f:
            return f.read()

    def assertFault(self, file, line, message):
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("%s/%s:%d: " % (self.settings["folder"], file, line), err)
        self.assertRegex(err, message)

    def test_committed_tables_pass(self):
        self.assertEqual(self.run_generator("--check"), (0, ""))

    def test_faults_stop_with_file_and_line(self):
        universal = "AddUniversalConstraints.tsv"
        cases = [
            # (file, start of the line edited, old text, new text, message)
            (universal, "3\t", "3\t", "4\t", r"row 4 where row 3 comes next"),
            (universal, "1\t", "`NOT_EQUAL_TO` `color`", "`NOT_EQUAL_TO` `colour`", r"`colour` names no value"),
            (universal, "2\t", "`zdrv-ms-color-mode`", "`zdrv-ms-colour-mode`", r"names no feature"),
            (universal, "2\t", "`AnyJobOrException`", "`AnyJobOrExceptions`", r"no static context set"),
            (universal, "2\t", "`EQUAL_TO`", "`EQUALS`", r"EQUALS is no tagComparisonEnum"),
            (universal, "2\t", "\t-\n", "\t`DBE_DISABLE_EVERYTHING`\n", r"no constraint option"),
            ("cases.tsv", "AddUniversalConstraints\tid=\"OBYC\"", "1-5", "1-4",
             r"hands over .*AddUniversalConstraints 5; the case wants"),
        ]
        for file, start, old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of(file, start)
                self.edit(file, old, new, start)
                self.assertFault(file, line, message)

    def test_counts_follow_members(self):
        self.edit("members.tsv", "AddUniversalConstraints\tintegrator\t5", "AddUniversalConstraints\tintegrator\t6")
        self.assertFault("AddUniversalConstraints.tsv", 6, r"5 rows; members.tsv gives AddUniversalConstraints 6")

    def test_a_value_set_holds_at_most_35(self):
        values = ", ".join(["`custom1`"] * 36)
        line = self.line_of("AddEnvelopeSizeTypeConstraintsBidirectional.tsv", "3\t")
        self.edit("AddEnvelopeSizeTypeConstraintsBidirectional.tsv",
                  "{`envelope`, `custom1`, `custom2`, `custom3`, `custom4`, `custom5`}", "{%s}" % values)
        self.assertFault("AddEnvelopeSizeTypeConstraintsBidirectional.tsv", line, r"a set of 36 values")

    def test_a_keyword_resolves_by_its_feature(self):
        # One keyword, two values: the leaf feature picks, a pinned number must match.
        # color-effects-type (115) in AnyJobOrException, then color-adjustment-set (673).
        self.assertTrue(holds(pool(self.generated()), [115, 1, 23, 27001, 5971]))
        self.edit("AddUniversalConstraints.tsv", "`color-effects-type` in `AnyJobOrException` `EQUAL_TO` `monochrome-grayscale`",
                  "`color-adjustment-set` `EQUAL_TO` `monochrome-grayscale`")
        self.assertTrue(holds(pool(self.generated()), [1, 1, 673, 27001, 6018]))
        self.edit("AddUniversalConstraints.tsv", "`EQUAL_TO` `monochrome-grayscale`", "`EQUAL_TO` `monochrome-grayscale` (5971)")
        self.assertFault("AddUniversalConstraints.tsv", self.line_of("AddUniversalConstraints.tsv", "3\t"),
                         r"\(5971\) is no value of feature 673")

    def test_media_local_set_takes_the_members_gate(self):
        member = "AddEnvelopeSizeTypeConstraintsUnidirectionalUsability"
        line = self.line_of(member + ".tsv", "1\t")
        self.edit(member + ".tsv", "in `AnyEditableEffectiveMediaCol` `EQUAL_TO` 25002", "in $Media `EQUAL_TO` 25002")
        self.assertFault(member + ".tsv", line, r"\$Media needs the member's gate \$Media")
        with open(self.path("gates.tsv")) as f:
            gates = sum(1 for text in f if text.strip() and not text.startswith("#")) - 1
        with open(self.path("gates.tsv"), "a") as f:
            f.write('%s\t$Media\tid = "PUKL"\n' % member)
        # REF_LOCAL (3), zdrv-media-size-option, LOCAL_MEDIA, the gate's index.
        self.assertTrue(holds(pool(self.generated()), [3, 168, 0, gates]))
        # $Sides takes the same gate: REF_LOCAL, media-type, LOCAL_SIDES, the gate's index.
        self.edit(member + ".tsv", "`media-type` in `AnyEditableEffectiveMediaCol`", "`media-type` in $Sides")
        self.assertTrue(holds(pool(self.generated()), [3, 175, 2, gates]))

    def test_a_changed_cell_changes_the_compiled_row(self):
        before = pool(self.generated())
        self.edit("AddCollationFeatureSyncConstraints.tsv", "`CT_INTERATTRIBUTE_PREFERENCE`", "`DBE_DISABLE_CONTROLS`")
        after = pool(self.generated())
        changed = [(b, a) for b, a in zip(before, after) if b != a]
        self.assertEqual((len(before), changed), (len(after), [(11, 21)]))


if __name__ == "__main__":
    path = os.path.abspath(sys.argv.pop(1))
    SOURCE_ROOT = os.path.dirname(os.path.dirname(path))
    module = importlib.util.spec_from_file_location("gen_rows", path)
    generator = importlib.util.module_from_spec(module)
    module.loader.exec_module(generator)
    unittest.main()
