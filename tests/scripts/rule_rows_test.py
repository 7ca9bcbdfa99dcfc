#!/usr/bin/env python3
"""Checks of the rule-table kind of scripts/gen_rows.py on a copy of the
committed device rule tables, and of the UI data source's rule rows, in the
build tree.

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


class RuleTableCase(unittest.TestCase):
    """A copy of one rule table's inputs, and the generator run on it."""
    table = TABLE

    def setUp(self):
        self.root = os.path.abspath("rule_rows_test.%s" % self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        self.settings = generator.load_manifest(os.path.join(SOURCE_ROOT, "scripts/row_tables.json"))["tables"][self.table]
        dictionaries = []
        for files in self.settings["dictionaries"].values():
            dictionaries += files if isinstance(files, list) else [files]
        inputs = [self.settings["folder"]] + dictionaries + self.settings["enums"] + [self.settings["context_sets"]]
        for relative in inputs:
            source = os.path.join(SOURCE_ROOT, relative)
            target = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        with open(os.path.join(self.root, "rows.json"), "w") as f:
            json.dump({"tables": {self.table: self.settings}}, f)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def relative(self, name):
        """A file of the table as the generator names it below the folder: the
        index files at its root, a member's table in its sub-folder
        (deviceinterface/rules/<family>/)."""
        folder = os.path.join(self.root, self.settings["folder"])
        if not os.path.exists(os.path.join(folder, name)):
            for sub in sorted(os.listdir(folder)):
                if os.path.exists(os.path.join(folder, sub, name)):
                    return os.path.join(sub, name)
        return name

    def path(self, name):
        return os.path.join(self.root, self.settings["folder"], self.relative(name))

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
        argv = ["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root, "--table", self.table]
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = generator.main(argv + list(args))
        return status, err.getvalue()

    def generated(self, group="Common"):
        status, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(self.root, "out", self.settings["file"].replace("${group}", group))) as f:
            return f.read()

    def feature(self, keyword):
        with open(os.path.join(self.root, self.settings["dictionaries"]["features"])) as f:
            header = None
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cells = line.rstrip("\n").split("\t")
                if header is None:
                    header = cells
                elif cells[header.index("keyword")] == keyword:
                    return int(cells[header.index("number")])
        self.fail("no feature %s" % keyword)
    def generated_group(self, group):
        status, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(self.root, "out", self.settings["file"].replace("${group}", group))) as f:
            return f.read()

    def assertFault(self, file, line, message):
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("%s/%s:%d: " % (self.settings["folder"], self.relative(file), line), err)
        self.assertRegex(err, message)


class RuleRowsTest(RuleTableCase):
    def test_committed_tables_pass(self):
        self.assertEqual(self.run_generator("--check"), (0, ""))

    def test_a_members_table_is_found_in_its_folder_and_in_one_only(self):
        folder = os.path.join(self.root, self.settings["folder"])
        before = self.generated()
        # In another family's folder the member's rows stay the same.
        os.rename(self.path("AddUniversalConstraints.tsv"), os.path.join(folder, "ostrel", "AddUniversalConstraints.tsv"))
        self.assertEqual(self.generated().replace("rules/ostrel/AddUniversalConstraints", "rules/common/AddUniversalConstraints"),
                         before)
        # A second copy in another folder is refused, naming both.
        shutil.copy(self.path("AddUniversalConstraints.tsv"), os.path.join(folder, "common", "AddUniversalConstraints.tsv"))
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("the table of AddUniversalConstraints is in %s/common/AddUniversalConstraints.tsv and "
                      "%s/ostrel/AddUniversalConstraints.tsv" % (self.settings["folder"], self.settings["folder"]), err)
        # A member without a table names the file it looked for.
        os.remove(os.path.join(folder, "common", "AddUniversalConstraints.tsv"))
        os.remove(os.path.join(folder, "ostrel", "AddUniversalConstraints.tsv"))
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("%s/AddUniversalConstraints.tsv" % self.settings["folder"], err)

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

    def test_a_list_item_follows_its_feature(self):
        # The saved-job colour: job-save-disposition (202) / save-info (203) item 0 / force-color-pdl (600).
        self.assertTrue(holds(pool(self.generated()), [1, 4, 202, 203, -1, 600, 27002, 5001]))
        member = "IntegrateSourceDataCommon.tsv"
        line = self.line_of(member, "6\t")
        self.edit(member, "`save-info` item 0/`force-color-pdl` `NOT_EQUAL_TO`", "`save-info` item 0 `NOT_EQUAL_TO`",
                  "6\t")
        self.assertFault(member, line, r"a path ends in a feature, not a list item")
        self.setUp()
        self.edit(member, "`save-info` item 0/`force-color-pdl` `NOT_EQUAL_TO`", "`save-info` item x/`force-color-pdl` `NOT_EQUAL_TO`",
                  "6\t")
        self.assertFault(member, line, r"a list item is its index, found x")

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

    def test_a_foreign_value_is_taken_by_its_number_only(self):
        # `1200 x 1200 x 3` is a resolution (5026), no screen of halftone-graphics (91).
        member = "AddProductionConstraintsHalftone.tsv"
        line = self.line_of(member, "10a\t")
        self.assertTrue(holds(pool(self.generated_group("Production")), [27002, 1, 5026]))
        self.edit(member, "`1200 x 1200 x 3` (5026 foreign)", "`1200 x 1200 x 3` (5025 foreign)")
        self.assertFault(member, line, r"\(5025\) is no value of feature 91")
        self.setUp()
        self.edit(member, "`1200 x 1200 x 3` (5026 foreign)", "`1200 x 1200 x 3`")
        self.assertFault(member, line, r"`1200 x 1200 x 3` names no value of feature 91")

    def test_a_group_other_than_common_is_declared_extern(self):
        text = self.generated_group("Production")
        self.assertIn("extern const Group kProduction;\nconst Group kProduction = {", text)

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

    def end_to_end(self, name="OBYC"):
        """The generated lines of case NAME, from its "case" line to its "end"."""
        status, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(self.root, "out", self.settings["end_to_end"])) as f:
            lines = [line for line in f.read().split("\n") if line and not line.startswith("#")]
        start = lines.index("case\t" + name)
        return lines[start:lines.index("end", start) + 1]

    def test_an_end_to_end_case_gives_every_row_handed_over(self):
        lines = self.end_to_end()
        self.assertEqual(lines[0], "case\tOBYC")
        self.assertIn("id\tOBYC", lines)
        self.assertIn("info\tZCPT_SUPPORT\t1.0", lines)
        self.assertIn("file\tAUTO", lines)
        self.assertEqual(lines[-1], "end")
        rows = [line.split("\t")[1:] for line in lines if line.startswith("row\t")]
        # The entry members' rows in their order, each call expanded where it
        # stands: the runs of one member.
        runs = [row[0] for at, row in enumerate(rows) if at == 0 or rows[at - 1][0] != row[0]]
        self.assertEqual(runs, ["AddCollationFeatureSyncConstraints", "AddCommonZCPTConstraints",
                                "AddCommonConstraints", "IntegrateSourceDataCommon", "AddVantraConstraints",
                                "AddColorOptionsConstraints", "AddVantraConstraints",
                                "AddVantraConstraintsOutputDestination", "AddVantraConstraints",
                                "AddNewColorUIConstraints1", "AddNewColorUIConstraints2", "AddNewColorUIConstraints3",
                                "AddUniversalConstraints"])
        self.assertEqual(len(rows), 346)
        # The printer takes paper weights: common row 11's gate holds.
        self.assertIn(["AddCommonConstraints", "11"], [row[:2] for row in rows])
        self.assertEqual([row for row in rows if row[0] == "AddUniversalConstraints"],
                         [["AddUniversalConstraints", str(n), "-"] for n in range(1, 6)])
        self.assertIn(["AddCollationFeatureSyncConstraints", "5", "-"], rows, "a call of AddCommonConstraints")
        self.assertFalse(any(row[1].startswith("call") for row in rows))
        # A changed fact changes the rows: without the job-ticket switch's
        # capability, common row 3's gate does not hold.
        self.edit("endtoend.tsv", "supported=`zdrv-send-zelor-job-ticket`,", "supported=")
        self.assertNotIn(["AddCommonConstraints", "3", "-"],
                         [line.split("\t")[1:] for line in self.end_to_end() if line.startswith("row\t")])

    def test_an_end_to_end_fault_stops_with_file_and_line(self):
        cases = [
            ("AddUniversalConstraints\n", "AddUniversalConstrains\n", r"AddUniversalConstrains is no member"),
            ("family=`zdrv-quenta`", "family=`zdrv-quentas`", r"zdrv-quentas"),
            ("OBYC\t", "OBYC!\t", r"a case name is"),
        ]
        for old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of("endtoend.tsv", "OBYC\t")
                self.edit("endtoend.tsv", old, new)
                self.assertFault("endtoend.tsv", line, message)
        self.setUp()
        with open(self.path("endtoend.tsv")) as f:
            text = f.read().rstrip("\n")
        lines = text.split("\n")
        obyc = lines[self.line_of("endtoend.tsv", "OBYC\t") - 1]
        with open(self.path("endtoend.tsv"), "w") as f:
            f.write(text + "\n" + obyc + "\n")
        self.assertFault("endtoend.tsv", len(lines) + 1, r"case OBYC twice")

    def test_one_step_paths_tenths_of_inches_and_other_groups(self):
        text = self.generated("Vantra")
        # Another group's table is declared for external linkage before its definition.
        self.assertIn("extern const Group kVantra;\nconst Group kVantra = {", text)
        numbers = pool(text)
        # path `separator-sheets` NOT_EQUAL_TO unspecified: a one-step path, not the plain feature.
        self.assertTrue(holds(numbers, [1, 5, self.feature("separator-sheets"), 27002, 5001, 0]))
        # 0..55 in/10 by 0..83 in/10: 5.5 in and 8.3 in in tenths of an inch.
        self.assertTrue(holds(numbers, [27001, 0, 55, 4, 0, 83, 4, 1]))
        line = self.line_of("AddVantraZPIFConstraints.tsv", "8\t")
        self.edit("AddVantraZPIFConstraints.tsv", "path `separator-sheets`", "path `separator-sheets`/`media-col`")
        self.assertFault("AddVantraZPIFConstraints.tsv", line, r"path `f` names one feature")

    def test_the_ui_forms_are_refused_in_the_device_groups(self):
        member = "AddUniversalConstraints.tsv"
        cases = [("gates.tsv", "AddUniversalConstraints\tG1", 'id = "OBYC"', "default family = `zdrv-quenta`",
                  r"default belongs to the UI groups alone"),
                 ("gates.tsv", "AddUniversalConstraints\tG1", 'id = "OBYC"', 'info("COLORCAPABLE") = "Color"',
                  r"info belongs to the UI groups alone"),
                 ("gates.tsv", "AddUniversalConstraints\tG1", 'id = "OBYC"', "overrides",
                  r"overrides belongs to the UI groups alone"),
                 (member, "1\t", "`EQUAL_TO` `unspecified`", "`EQUAL_TO` $1", r"an argument \$1 belongs to the UI groups"),
                 (member, "1\t", "`EQUAL_TO` `unspecified`", "`EQUAL_TO` `copies` `OPERATOR_MULTIPLY` `copies`",
                  r"a calculated condition belongs to the UI groups"),
                 (member, "1\t", "`NOT_EQUAL_TO` `color`", "`NOT_EQUAL_TO` `color` (preferred alternate value 1)",
                  r"an integer preferred alternate value belongs to the UI groups")]
        for file, start, old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of(file, start)
                self.edit(file, old, new, start)
                self.assertFault(file, line, message)

    def test_a_changed_cell_changes_the_compiled_row(self):
        before = pool(self.generated())
        self.edit("AddCollationFeatureSyncConstraints.tsv", "`CT_INTERATTRIBUTE_PREFERENCE`", "`DBE_DISABLE_CONTROLS`")
        after = pool(self.generated())
        changed = [(b, a) for b, a in zip(before, after) if b != a]
        self.assertEqual((len(before), changed), (len(after), [(11, 21)]))


    def test_decimal_millimetres_are_kept_in_tenths(self):
        status, err = self.run_generator("--out-dir", os.path.join(self.root, "out"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(self.root, "out", self.settings["file"].replace("${group}", "Caldris"))) as f:
            text = f.read()
        # 250.1..356 mm by 176.1..216 mm: kept in tenths of a millimetre (unit 3).
        self.assertTrue(holds(pool(text), [2501, 3560, 3, 1761, 2160, 3]))
        self.assertTrue(holds(pool(text), [257, 356, 1, 182, 216, 1]))
        self.assertIn("extern const Group kCaldris;", text)  # external linkage
        member = "AddVBUZConstraintsFinishing.tsv"
        line = self.line_of(member, "1\t")
        self.edit(member, "250.1..356 mm", "250.15..356 mm", "1\t")
        self.assertFault(member, line, r"at most one decimal")


class UIRuleRowsTest(RuleTableCase):
    """The UI data source's own rows: keywords of its declaration rows, text
    operands, and a group of its own namespace."""
    table = "ui-rules"

    def test_committed_tables_pass(self):
        self.assertEqual(self.run_generator("--check"), (0, ""))

    def test_text_operands_and_the_group_of_its_own_library(self):
        text = self.generated("DataSource")
        self.assertIn('#include "uicomponent/handlers/UIRuleRows.h"\n\nnamespace UIRuleRows {\nusing namespace DeviceRuleRows;', text)
        self.assertNotIn("extern const Group", text)  # declared in the header
        self.assertIn("const Group kDataSource = {", text)
        numbers = pool(text)
        # 2036 EQUAL_TO text 10076: a text node with a text number.
        self.assertTrue(holds(numbers, [11, 1, 1, 2036, 27001, 1, 10076, 0]))
        # path 2301 EQUAL_TO "" (OR_VALUE_IS_UNSPECIFIED): a literal, by its index in the texts.
        texts = re.findall(r'u"([^"]*)"', text.split("kTexts[] = {")[1].split("};")[0])
        self.assertTrue(holds(numbers, [11, 5, 2301, 27001, 0, texts.index(""), 1, 0, 0]))

    def test_private_keywords_resolve_from_the_declaration_rows(self):
        member = "IntegrateLanFaxSourceData.tsv"
        line = self.line_of(member, "1\t")
        self.edit(member, "`zdrv-priv-ui-fax-button-details`", "`zdrv-priv-ui-fax-button-detail`", "1\t")
        self.assertFault(member, line, r"`zdrv-priv-ui-fax-button-detail` names no feature")
        self.setUp()
        line = self.line_of("IntegrateSourceData.tsv", "1\t")
        self.edit("IntegrateSourceData.tsv", "text 10076", "text ten", "1\t")
        self.assertFault("IntegrateSourceData.tsv", line, r"text N names a text by its number")

    def test_the_ui_forms_compile_to_their_nodes(self):
        numbers = pool(self.generated("Common"))
        text = self.generated("Common")
        # info("COLORCAPABLE") = "Color": GATE_INFO_TEXT with both texts.
        texts = re.findall(r'u"([^"]*)"', text.split("kTexts[] = {")[1].split("};")[0])
        self.assertTrue(holds(numbers, [17, texts.index("COLORCAPABLE"), texts.index("Color")]))
        # default family = `zdrv-fennic`: GATE_DEFAULT_FAMILY 8433.
        self.assertTrue(holds(numbers, [18, 8433]))
        # $A after its gate: cover-none, then cover-both-same; $M after default family = `zdrv-quenta`.
        self.assertTrue(holds(numbers, [7760, 7763]))
        self.assertTrue(holds(numbers, [18, 8430, 15104, 15103]))
        # $1 of the booklet-options group: COND_ARGUMENT on the finisher, argument 0.
        finisher = self.feature("zdrv-device-optional-finisher")
        self.assertTrue(holds(numbers, [12, 1, 1, finisher, 27001, 0]))
        # The groups file lists every group.
        with open(os.path.join(self.root, "out", self.settings["groups_file"])) as f:
            groups = f.read()
        self.assertIn("&kCommon,\n    &kQuenta,", groups)
        self.assertIn("const int kGroupCount = 8;", groups)

    def test_ui_faults_stop_with_file_and_line(self):
        cases = [
            ("AddUIConstraintsForAllFamilies.tsv", "5\t", "{`pdl-pcl5`, `pdl-pclxl`}", "$1",
             r"\$1 is compared with feature \d+ and 231"),
            ("AddFamilyDependentUIConstraints.tsv", "12\t", "value $A", "value $B", r"\$B is no local"),
            ("AddCommonUIConstraints.tsv", "79\t", "not colorCapable", "not colourCapable", r"colourCapable is no gate"),
            ("cases.tsv", "AddCommonUIConstraints\tinfo=\"Color\"", "49-78,81-83", "49-83", r"the case wants"),
        ]
        for file, start, old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of(file, start)
                self.edit(file, old, new, start)
                self.assertFault(file, line, message)
        # A call passing a set to a member that takes none.
        self.setUp()
        line = self.line_of("AddUIConstraints.tsv", "call\t-\t`AddCommonUIConstraints`")
        self.edit("AddUIConstraints.tsv", "`AddCommonUIConstraints`", "`AddCommonUIConstraints` {`unspecified`}")
        self.assertFault("AddUIConstraints.tsv", line, r"AddCommonUIConstraints takes 0 arguments; the call passes 1")
        # A count unlike members.tsv.
        self.setUp()
        self.edit("members.tsv", "AddAccountingUIConstraints\tintegrator\t11", "AddAccountingUIConstraints\tintegrator\t12")
        self.assertFault("AddAccountingUIConstraints.tsv", 12, r"11 rows; members.tsv gives AddAccountingUIConstraints 12")

    def test_size_bounds_each_with_their_unit(self):
        numbers = pool(self.generated("Fennic"))
        # 182 mm/10..432 mm by 203..297 mm: the first pair's units follow UNIT_EACH (0).
        self.assertTrue(holds(numbers, [182, 432, 0, 3, 1, 203, 297, 1]))
        # 182 mm..4318 mm/10 by 2032 mm/10..297 mm.
        self.assertTrue(holds(numbers, [182, 4318, 0, 1, 3, 2032, 297, 0, 3, 1]))
        member = "AddFennicPDKLFinishingUIConstraints.tsv"
        for old, new, message in (("182 mm/10..432 mm", "182 mm/10..432 furlongs", r"unit of a size range"),
                                  ("182 mm/10..432 mm", "182 mm/10..43.2 mm", r"whole number")):
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of(member, "3\t")
                self.edit(member, old, new, "3\t")
                self.assertFault(member, line, message)

    def test_a_declared_keyword_of_another_number_fails(self):
        rows = os.path.join(self.root, "uicomponent/rows/UILanFaxFeatures.tsv")
        with open(rows) as f:
            text = f.read()
        with open(rows, "w") as f:
            f.write(text.replace("2299\tzdrv-priv-ui-lanfax-use-prefix", "2299\tcopies"))
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertRegex(err, r"UILanFaxFeatures.tsv:\d+: `copies` is feature 43 already")

    def test_quillsp_bounds_units_and_model_gates(self):
        text = self.generated("QuillSP")
        numbers = pool(text)
        # 148..470 mm by 2032 mm/10..32004 mm/100: a pair in one unit, then
        # one whose bounds each give their unit (0: each, 3 tenths, 5 hundredths).
        self.assertTrue(holds(numbers, [148, 470, 1, 2032, 32004, 0, 3, 5]))
        # Row 78: the same bounds in tenths, written as one pair.
        self.assertTrue(holds(numbers, [148, 470, 1, 2032, 32004, 3]))
        # 203..229 mm by 2794 mm/10..297 mm.
        self.assertTrue(holds(numbers, [203, 229, 1, 2794, 297, 0, 3, 1]))
        # model has "X" or ...: GATE_MODEL_HAS (19) joined by or (14).
        names = re.findall(r'u"([^"]*)"', text.split("kTexts[] = {")[1].split("};")[0])
        first = names.index("QuillTech 763 Highlight Color Publisher")
        self.assertTrue(holds(numbers, [14, 14, 19, first]))
        member = "AddQuillSPBocUIConstraints.tsv"
        line = self.line_of(member, "79\t")
        self.edit(member, "32004 mm/100", "32004 in/100", "79\t")
        self.assertFault(member, line, r"mm, in, mm/10, in/10 or mm/100, found in/100")
        self.setUp()
        self.edit(member, "32004 mm/100", "32004.5 mm/100", "79\t")
        self.assertFault(member, line, r"whole numbers")

    def test_quillsp_dispatcher_cases_catch_a_moved_call(self):
        # The common group after row 48 only for "1773" and "177H".
        member = "AddQuillSPProductLineUIConstraints.tsv"
        self.edit(member, 'id in {"1773", "177H"}\t`AddQuillSPCommonFinishingUIConstraints`',
                  'id in {"1773", "177h"}\t`AddQuillSPCommonFinishingUIConstraints`')
        line = self.line_of("cases.tsv", 'AddQuillSPProductLineUIConstraints\tid="177H"')
        self.assertFault("cases.tsv", line, r"the case wants")
        self.setUp()
        self.edit("members.tsv", "AddQuillSPBocUIConstraints\tintegrator\t81", "AddQuillSPBocUIConstraints\tintegrator\t80")
        self.assertFault(member.replace("ProductLine", "Boc"), 82, r"81 rows; members.tsv gives AddQuillSPBocUIConstraints 80")

    def test_quillsp_main_table_calculated_condition_and_integer_preference(self):
        numbers = pool(self.generated("QuillSP"))
        copies, pads, sheets = self.feature("copies"), 2322, self.feature("number-of-sheets-per-pad")
        padding = self.feature("pad-printing")
        # Row 75: copies EQUAL_TO pads in [pad-printing] OPERATOR_MULTIPLY (102) sheets in [pad-printing].
        self.assertTrue(holds(numbers, [14, 1, 1, copies, 27001, 4, pads, 1, 1, padding, 102,
                                        4, sheets, 1, 1, padding, 0]))
        # Row 53: zdrv-ui-subset NOT_EQUAL_TO 0 with the integer 1 preferred (kind 7).
        self.assertTrue(holds(numbers, [4, 1, 1, self.feature("zdrv-ui-subset"), 27002, 0, 1, 7, 1]))
        member = "AddQuillSPUIConstraints.tsv"
        line = self.line_of(member, "75\t")
        self.edit(member, "`OPERATOR_MULTIPLY`", "`OPERATOR_POWER`", "75\t")
        self.assertFault(member, line, r"OPERATOR_POWER is no OperatorEnum")
        self.setUp()
        self.edit(member, "(preferred alternate value 1)", "(preferred alternate value `1`)", "53\t")
        self.assertFault(member, self.line_of(member, "53\t"), r"`1` names no value of feature 460")

    def test_quillsp_main_table_cases_catch_a_changed_gate(self):
        # Gate C without the model: the QQQQ case with the model wants rows 156 and 157.
        member = "AddQuillSPUIConstraints.tsv"
        self.edit(member, ' or model = "Zelor Celerin GGN83 CS"', "", "156\t")
        line = self.line_of("cases.tsv", 'AddQuillSPUIConstraints\tid="QQQQ" model="Zelor Celerin GGN83 CS"')
        self.assertFault("cases.tsv", line, r"AddQuillSPUIConstraints 155, AddQuillSPUIConstraints 157, .*the case wants")
        # The booklet-options group's second set moved: the rows then follow row 103.
        self.setUp()
        self.edit("members.tsv", "AddQuillSPUIConstraints\tintegrator\t178", "AddQuillSPUIConstraints\tintegrator\t177")
        self.assertFault(member, 182, r"178 rows; members.tsv gives AddQuillSPUIConstraints 177")

    def test_the_language_gate_hands_over_rows_by_the_ui_language(self):
        text = self.generated("NaturalLanguageColor")
        self.assertIn("const Group kNaturalLanguageColor = {", text)
        self.assertIn('{u"IntegrateNaturalLanguageRules", false, 0, 13, 13},', text)
        # language in {"fr", "it", "es"}: three language nodes joined by or (14).
        texts = re.search(r"kTexts\[\] = \{(.*)\};", text).group(1)
        names = re.findall(r'u"([^"]*)"', texts)
        french = names.index("fr")
        self.assertTrue(holds(pool(text), [14, 14, 100, french, 100, french + 1, 100, french + 2]))
        # Written upper-case in a case, the language still matches.
        line = self.line_of("cases.tsv", 'IntegrateNaturalLanguageRules\tlanguage="FR"')
        self.edit("cases.tsv", "1-13", "1-11", 'IntegrateNaturalLanguageRules\tlanguage="FR"')
        self.assertFault("cases.tsv", line, r"Rules 12, IntegrateNaturalLanguageRules 13; the case wants")

    def test_the_language_gate_takes_one_text_or_a_set(self):
        member = "IntegrateNaturalLanguageRules.tsv"
        line = self.line_of(member, "12\t")
        self.edit(member, 'language in {"fr", "it", "es"}', 'language has "fr"', "12\t")
        self.assertFault(member, line, r"language = or language in, found has")
        self.setUp()
        self.edit(member, 'language in {"fr", "it", "es"}', 'language = "FR"', "12\t")
        # Only row 13 still stands for Italian.
        line = self.line_of("cases.tsv", 'IntegrateNaturalLanguageRules\tlanguage="it"')
        self.assertFault("cases.tsv", line, r"Rules 11, IntegrateNaturalLanguageRules 13; the case wants")


class FinishingRuleRowsTest(RuleTableCase):
    """The finishing helpers' group: offered gates, builder arguments, labels."""
    table = "finishing-rules"

    def drop_line(self, name, start):
        with open(self.path(name)) as f:
            lines = f.read().split("\n")
        kept = [line for line in lines if not line.startswith(start)]
        self.assertEqual(len(kept), len(lines) - 1)
        with open(self.path(name), "w") as f:
            f.write("\n".join(kept))

    def test_committed_tables_pass_and_log_the_counts(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = generator.main(["--manifest", os.path.join(self.root, "rows.json"), "--root", self.root,
                                     "--table", self.table, "--check"])
        self.assertEqual(status, 0)
        self.assertIn("FinishingAdvancedRestriction 135, FinishingMultiSync 181, FinishingMultiRestriction 183",
                      out.getvalue())

    def test_a_row_removed_fails_naming_its_member(self):
        self.drop_line("FinishingSimpleRestriction.tsv", "6\t")
        status, err = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertRegex(err, r"FinishingSimpleRestriction.tsv:\d+: 5 rows; members.tsv gives FinishingSimpleRestriction 6")
        self.setUp()
        self.drop_line("FinishingAdvancedSync.tsv", "69\t")
        self.assertFault("FinishingAdvancedSync.tsv", self.line_of("FinishingAdvancedSync.tsv", "70\t"),
                         r"row 70 where 69 comes next")

    def test_faults_stop_with_file_and_line(self):
        cases = [
            ("FinishingCommonRestriction.tsv", "R5\t", "R5\t-", "R5\tcolor", r"color is no gate term of the finishing"),
            ("FinishingAdvancedSync.tsv", "1\t", "`zdrv-ui-finshing-none` `EQUAL_TO` true",
             "`zdrv-ui-finshing-none` `EQUAL_TO` true (multi preference)", r"belongs to the multi members"),
            ("addExclusionRow.tsv", "1\t", "$2 `EQUAL_TO` `unspecified`", "$2 `EQUAL_TO` `zdrv-20`",
             r"`zdrv-20` names no value of \$2"),
            ("FinishingCommonRestriction.tsv", "R2\t", "R2", "R3", r"row R3 where R2 comes next"),
            ("FinishingMultiSync.tsv", "call\t-\t`addMultiValueSyncRows` `zdrv-ui-finshing-1-staple`",
             "`zdrv-ui-finshing-1-staple`", "`finishings-col`/`finishing-template`", r"reads \$1 as a feature; the call passes a path"),
            ("cases.tsv", "FinishingMultiSync\toffered=none", "count=6", "count=7",
             r"FinishingMultiSync hands over 6 rows; the case wants 7 rows"),
        ]
        for file, start, old, new, message in cases:
            with self.subTest(new=new):
                self.setUp()
                line = self.line_of(file, start)
                self.edit(file, old, new, start)
                self.assertFault(file, line, message)

    def test_calls_pass_features_values_and_sets_of_one(self):
        numbers = pool(self.generated("Finishing"))
        # addFinishingsSyncRows (`zdrv-ui-finshing-fold` 323, `1000` 8040 of it, {`1000`} 6279 of "finishings").
        self.assertTrue(holds(numbers, [3, 1, 323, -1, 8040, 1, 6279]))
        # The context builders' paths: `finishings-col`/`finishing-template`.
        self.assertTrue(holds(numbers, [2, 209, 146]))
        # offered($1) and offered($2); (multi preference) of argument 0.
        self.assertTrue(holds(numbers, [13, 111, 0, 111, 1]))
        self.assertTrue(holds(numbers, [1, 112, 0]))


if __name__ == "__main__":
    path = os.path.abspath(sys.argv.pop(1))
    SOURCE_ROOT = os.path.dirname(os.path.dirname(path))
    module = importlib.util.spec_from_file_location("gen_rows", path)
    generator = importlib.util.module_from_spec(module)
    module.loader.exec_module(generator)
    unittest.main()
