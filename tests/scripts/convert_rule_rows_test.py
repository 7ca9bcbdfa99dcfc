#!/usr/bin/env python3
"""Checks of scripts/convert_rule_rows.py on small Markdown tables, and, given
the documents the device rule tables come from, that
scripts/convert_device_rules.sh writes every committed data file of
deviceinterface/rules/<family>/ again, byte for byte.

Usage: convert_rule_rows_test.py <path of convert_rule_rows.py>   (the converter's checks)
       convert_rule_rows_test.py <path of convert_rule_rows.py> DOC.md...   (the regeneration)
       (run from a scratch folder)
"""

import contextlib
import filecmp
import importlib.util
import io
import os
import re
import shutil
import subprocess
import sys
import unittest

converter = None  # the convert_rule_rows module, loaded from the path given
SCRIPTS = None
DOCUMENTS = []

HEADER = "row\tgate\ttrigger\ttarget\toptions"

UI = """# UI rows

*Rows.* The first table.

| # | When (trigger) | Then (target) | Options |
|---|---|---|---|
| 1 | all of: `zdrv-booklet` = `true`; `zdrv-ms-copies` > 1 | `zdrv-cover-options` \u2209 {`cover-front-only`, `cover-back-only`} (alternate *A*) | info message *M* |
| 2 | `media-type` [any cover effective media] \u2208 {`labels`} | disable `cover-back`/`zdrv-priv-ui-tray` | disable controls, prevent capability removal |

And more:

| # | When (trigger) | Then (target) | Options |
|---|---|---|---|
| 3 | `zdrv-separator-col` (path of one element) \u2260 "xx" | `cover-back`/`zdrv-priv-ui-tray` = `cover-front`/`zdrv-priv-ui-tray` | preference |
| 4 | `zdrv-device-optional-finisher` \u2208 *finisher set* (true if feature unsupported) | `a` = the value of `b` | |
"""

LONG = """# Long rows

The rows of `AddLong`:

| Row | Gate | Trigger | Target | Options |
|---|---|---|---|---|
| 1 | G1 | `zdrv-job-type` `EQUAL_TO` `fax` | `sides` `EQUAL_TO` `one-sided` | none |
| 2 | G1, G2 | as row 1 | disable `media-col` / `media-color` | `DBE_DISABLE_CONTROLS` |
| 3-4 | - | `zdrv-ms-copies` `EQUAL_TO` 1 | disable `finishings-col` / `stitching` (row 3), ... / `punching` (row 4) | none |
"""

SHORT = """# Short rows

Rows.

| # | when | then | options |
|---|---|---|---|
| 1 | `media-type`[`JobEffectiveMediaCol` + `AnyExceptionEffectiveMediaCol`] = `envelope` | `sides` != {`one-sided`} {`USE_UNSPECIFIED`} | `InfoBtnMsgResId` 1639 |
| 2 | size-range `zdrv-media-size-option`[`AnyCoverEffectiveMediaCol`] = (0 in, 5.5 in, 0 in, 8.3 in) derived 15 | one-step path `separator-sheets` = `unspecified` | default |
| 3 | (`zdrv-ms-copies` = int 1) and (`zdrv-job-type` != `fax`) | `sides` = feature `zdrv-sides` | `DBE_DISABLE_NOTHING` + `InfoBtnMsgResId` 10514 |
"""

FAMILY = """# Family rows

| # | When (trigger) | Then (target) | Options |
|---|---|---|---|
| 1 | `media-type` in `JobEffectiveMediaCol` ∪ `AnyExceptionEffectiveMediaCol` ≠ `cardstock` | `media-col` › `input-tray` = `tray-1` | info text 15020 |
| 2 | `MediaSizeRangeCondition`: `zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` ≠ process 182-432 mm, cross-process 139.7-297 mm [`AND_VALUE_IS_NOT_UNSPECIFIED`] | `output-bin` ≠ `top` |  |
| 3 | `zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` = page-size type 25009 (custom sizes) | `zdrv-device-printrateppm` ≥ 65–75 |  |
"""

APPLIES = """# Applies rows

The rows:

| # | Applies to | When | Then | Options |
|---|---|---|---|---|
| 1 | all | `media-type`@`AnyJobOrSpecialPageEffectiveMediaCol` = `envelope` | `sides`@`MediaContexts` = `one-sided` | message 10514 |
| 2 | "PUKL", "PDKL" | the same condition as row 1 | `copies` = feature `zdrv-copies` | information-button message 42226 |
| | "PUKL" | calls the tray table | | |
| call | "XALU" unless model "Zelor 433" | calls `DeviceInterface::AddTrays` | | |
| call | not "BOC", "BCH", with model "M3" | calls `DeviceInterface::AddBins` | | |
| 3 | models "M1", "M2"; "XALU" with model "Zelor 433" | `zdrv-media-size-option`@`AnyCoverEffectiveMediaCol` = sizes [139.7..470] by [203..320] | `cover-type`@`AnyCover` != {`print-back`} | |
| 4 | PostScript driver | (`zdrv-ms-copies` = [1..9999]) and (`media-type` = size type 25002 (envelope sizes)) | `media-type` = `cardstock` [preferred `cardstock`] | |
"""

DISPATCH = """# Dispatch

*Dispatchers.* The first that matches.

| Dispatcher | 1st test: `VBUZ` or `BUFV` | 2nd test: `DQ83` | 3rd test: `VSJG` |
|---|---|---|---|
| `AddTray` | `AddVBUZTray` | `AddDQ83Tray` | `AddVSJGTray` |
| `AddOption` | no test, no table | `AddDQ83Option` | `AddVSJGOption` |

Dispatch by product id:

| Product id | Tables called, in this order | Then this method's rows |
|---|---|---|
| `DK48` | `DeviceInterface::AddDK48Out`, `DeviceInterface::AddDK48` | none |
| `DG48` or `DEKV` | `DeviceInterface::AddDG48Out` | row 2 |
| `DS48` | `DeviceInterface::AddDS48Out` | row 1 |
| any other | none | none |

Rows:

| # | when | then | options |
|---|---|---|---|
| 1 | `zdrv-ms-copies` = 1 | `sides` = `one-sided` |  |
| 2 | `zdrv-ms-copies` = 2 | `sides` = `one-sided` |  |
"""

NUMERIC = """# Numeric rows

Options 22 (`DBE_DISABLE_CONTROLS_AND_HIDE`) or 24 (`DBE_DISABLE_NOTHING`).

| id | keyword | values used |
|---|---|---|
| 9 | `zdrv-ms-color-mode` | 5970 `color`, 5971 `monochrome-grayscale` |
| 33 | `zdrv-ms-uni-halftone` | |
| 36 | `zdrv-job-type` | 7900 `saved-print` |
| 115 | `color-effects-type` | 5001 `unspecified` |
| 776 | `zdrv-unidrv-changecolormodeondoc` | boolean |

Rule rows:

| row | added when | when | then | options |
|---|---|---|---|---|
| 1 | colour device | 36 differs from 7900 | 33 disabled | 22 |
| 2 | as row 1, mono | 36 equals 7900, or 115 (in any job or exception) equals 5001 | SJ differs from 5001 | |
| 3 | as row 2 but not mono | 9 equals 5971 | 776 equals false | 24 |
| 4 | always | 9 equals 5970 | 776 equals false | |
"""

OPERATOR = """# Operator rows

The table's rows, in order:

| # | Trigger | Target | Options | Runs when |
|---|---|---|---|---|
| 1 | ((`zdrv-media-size-option`[AnyJobOrSpecialPageEffectiveMediaCol] == {`iso-a4` (6436), `na-8x10`}) and (`media-type`[AnyCoverEffectiveMediaCol] != `labels` (6805))) and (`zdrv-ms-copies` >= 65) | `x-side1-image-shift`[AnyJobOrException] == 5 tenths-in | CT_INTERATTRIBUTE_PREFERENCE | product id in {DG48, DEKV} |
| 2 | media-size-range(`zdrv-media-size-option`[AnyJobOrSpecialPageEffectiveMediaCol] != process 138 mm..297 mm, cross-process 1397 tenths-mm..432 mm {AND_VALUE_IS_NOT_UNSPECIFIED}) | disable `cover-back`/`cover-type` | DBE_DISABLE_CONTROLS, InfoBtnMsgResId 15020 | driver language bit 0x40 (PCL XL) and product id not in {9933} |
| 3 | media-size-type(`zdrv-media-size-option`[AnyCoverEffectiveMediaCol] == page size type 25009) | `media-col`/`input-tray` != {`tray-3`, `tray-4`} {prefer `unspecified`} |  | always |
| 4 | `zdrv-one-or-more-inserts` == true | `zdrv-ui-finshing-fold` == `unspecified` {CONDITION_TRUE_IF_FEATURE_UNSUPPORTED} |  | always |
| 5 | `zdrv-media-size-option`[AnyCoverEffectiveMediaCol] != feature `zdrv-effective-col`/`zdrv-media-size-option` | disable `sides` except {`one-sided` (5420)} |  | always |
"""

ENUMERATORS = """# Enumerator rows

**Algorithms**

| # | Trigger | Target | Options |
|---|---|---|---|
| 1 | `zdrv-device-optional-finisher` EQUAL_TO `optional-finisher-type-c` AND size-type(`zdrv-media-size-option` in AnyJobOrSpecialPageEffectiveMediaCol) EQUAL_TO page-size type `PST_ANY_CUSTOM` AND size-range(`zdrv-media-size-option` in AnyJobOrSpecialPageEffectiveMediaCol) NOT_EQUAL_TO [182 0.1mm, 432 mm, 203 mm, 297 mm] [AND_VALUE_IS_NOT_UNSPECIFIED] | `job-offset`/`value` EQUAL_TO {`none`} |  |
| 2 | `zdrv-job-billing-id` EQUAL_TO the empty text | DISABLE `zdrv-job-billing-id-passcode` {} | DBE_DISABLE_CONTROLS_AND_CLEAR |
| 3 | `zdrv-priv-ui-job-accounting-user-id-edit` EQUAL_TO `zdrv-disallow-edit` | `zdrv-job-accounting-user-id` EQUAL_TO text 321 |  |
| 4 | `media-type` in JobEffectiveMediaCol + AnyExceptionEffectiveMediaCol EQUAL_TO {`labels`} | `zdrv-separator-col`/`zdrv-priv-ui-tray` NOT_EQUAL_TO `unspecified` [value `zdrv-priv-ui-tray-1`] | CT_INTERATTRIBUTE_PREFERENCE |
| 5 | `zdrv-ui-square-fold` EQUAL_TO false | DISABLE `sides` {`two-sided-long-edge`} | DBE_DISABLE_CONTROLS |
"""

TESTS = """# Tested rows

The dispatch, first match winning:

| Test | Product id is one of | Then, in this order |
|---|---|---|
| 1 | DK48 | `UIDataSource::AddDK48` (elsewhere) |
| 2 | DRUN, DWNY | `UIDataSource::AddDRUN`, then rows 1 and 2 |
| 3 | DRKW | `UIDataSource::AddDR83`, then `UIDataSource::AddDRKX` |
| none | any other product id | nothing |

The own rows, in order:

| # | Trigger | Target | Options | Runs when |
|---|---|---|---|---|
| 1 | `zdrv-ms-copies` == 1 | `sides` == `one-sided` (5420) |  | product id in {DRUN, DWNY} |
"""


class ConverterTest(unittest.TestCase):
    def convert(self, doc, member, *options):
        path = os.path.abspath("convert_rule_rows_test.md")
        with open(path, "w", encoding="utf-8") as f:
            f.write(doc)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            converter.main([path, member] + list(options))
        return out.getvalue().rstrip("\n").split("\n")

    def test_long_rows_gates_runs_and_calls(self):
        self.assertEqual(self.convert(LONG, "AddLong", "--gate", "G1=id = \"A\"", "--gate", "G2=color or mk2",
                                      "--call-after", "start:-:AddFirst", "--call-after", "3:color:AddThird"), [
            HEADER,
            "call\t-\t`AddFirst`\t-\t-",
            "1\tid = \"A\"\t`zdrv-job-type` `EQUAL_TO` `fax`\t`sides` `EQUAL_TO` `one-sided`\t-",
            "2\tid = \"A\" and (color or mk2)\t`zdrv-job-type` `EQUAL_TO` `fax`\tdisable `media-col`/`media-color`"
            "\t`DBE_DISABLE_CONTROLS`",
            "3\t-\t`zdrv-ms-copies` `EQUAL_TO` 1\tdisable `finishings-col`/`stitching`\t-",
            "call\tcolor\t`AddThird`\t-\t-",
            "4\t-\t`zdrv-ms-copies` `EQUAL_TO` 1\tdisable `finishings-col`/`punching`\t-"])
        with self.assertRaisesRegex(SystemExit, "no --gate for G2"):
            self.convert(LONG, "AddLong", "--gate", "G1=color")
        # An option naming a row the table does not hold is an error, not a
        # difference lost.
        for option in (["--call-after", "5:-:AddFifth"], ["--mend", "5:Target:-"], ["--insert-row", "5:5a"]):
            with self.assertRaisesRegex(SystemExit, "the options name rows 5, which the tables do not hold"):
                self.convert(LONG, "AddLong", "--gate", "G1=color", "--gate", "G2=mk2", *option)

    def test_short_notation(self):
        self.assertEqual(self.convert(SHORT, "AddShort", "--after", "Rows.", "--row-gate", "2-3=zpif"), [
            HEADER,
            "1\t-\t`media-type` in `JobEffectiveMediaCol` | `AnyExceptionEffectiveMediaCol` `EQUAL_TO` `envelope`"
            "\t`sides` `NOT_EQUAL_TO` {`one-sided`} (`USE_UNSPECIFIED`)\tinfo-button message 1639",
            # Decimal inches are tenths of an inch.
            "2\tzpif\tmedia-size range of `zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `EQUAL_TO` "
            "0..55 in/10 by 0..83 in/10\tpath `separator-sheets` `EQUAL_TO` `unspecified`\t-",
            "3\tzpif\t`zdrv-ms-copies` `EQUAL_TO` 1 and `zdrv-job-type` `NOT_EQUAL_TO` `fax`"
            "\t`sides` `EQUAL_TO` the value of `zdrv-sides`\t`DBE_DISABLE_NOTHING`, info-button message 10514"])
        kept = self.convert(SHORT, "AddShort", "--after", "Rows.", "--keep-conjunction-brackets")
        self.assertTrue(kept[3].startswith(
            "3\t-\t(`zdrv-ms-copies` `EQUAL_TO` 1) and (`zdrv-job-type` `NOT_EQUAL_TO` `fax`)\t"), kept[3])

    def test_ui_notation(self):
        self.assertEqual(self.convert(UI, "AddUI", "--ui", "--within", "UI rows", "--all", "--row-gate", "2=fennic",
                                      "--context-set", "any cover effective media=AnyCoverEffectiveMediaCol",
                                      "--insert-row", "start:0a\t-\tx\ty\t-"), [
            HEADER,
            "0a\t-\tx\ty\t-",
            "1\t-\t`zdrv-booklet` `EQUAL_TO` `true` and `zdrv-ms-copies` `GREATER_THAN` 1\t`zdrv-cover-options` "
            "`NOT_EQUAL_TO` {`cover-front-only`, `cover-back-only`} (preferred alternate value $A)\tinfo-button message $M",
            "2\tfennic\t`media-type` in `AnyCoverEffectiveMediaCol` `EQUAL_TO` {`labels`}\tdisable "
            "`cover-back`/`zdrv-priv-ui-tray`\t`DBE_DISABLE_CONTROLS`, `CRE_PREVENT_CAPABILITY_REMOVAL`",
            "3\t-\tpath `zdrv-separator-col` `NOT_EQUAL_TO` \"xx\"\t`cover-back`/`zdrv-priv-ui-tray` `EQUAL_TO` the value "
            "of `cover-front`/`zdrv-priv-ui-tray`\t`CT_INTERATTRIBUTE_PREFERENCE`",
            "4\t-\t`zdrv-device-optional-finisher` `EQUAL_TO` $1 (`CONDITION_TRUE_IF_FEATURE_UNSUPPORTED`)\t`a` "
            "`EQUAL_TO` the value of `b`\t-"])
        with self.assertRaisesRegex(SystemExit, r"no --context-set for \[any cover effective media\]"):
            self.convert(UI, "AddUI", "--ui", "--within", "UI rows", "--all")

    def test_enumerator_notation(self):
        self.assertEqual(self.convert(ENUMERATORS, "AddEn", "--enumerators", "--within", "Enumerator rows",
                                      "--after", "**Algorithms**", "--row-gate", "2=pageOverrides",
                                      "--call-after", "3:id = \"PUKL\":AddPUKL"), [
            HEADER,
            # Each bound keeps its unit; `c`/`value` is the feature `c`.
            "1\t-\t`zdrv-device-optional-finisher` `EQUAL_TO` `optional-finisher-type-c` and media-size type of "
            "`zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` `EQUAL_TO` 25009 and media-size range of "
            "`zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` `NOT_EQUAL_TO` 182 mm/10..432 mm by "
            "203..297 mm (`AND_VALUE_IS_NOT_UNSPECIFIED`)\t`job-offset` `EQUAL_TO` {`none`}\t-",
            "2\tpageOverrides\t`zdrv-job-billing-id` `EQUAL_TO` \"\"\tdisable `zdrv-job-billing-id-passcode`"
            "\t`DBE_DISABLE_CONTROLS_AND_CLEAR`",
            "3\t-\t`zdrv-priv-ui-job-accounting-user-id-edit` `EQUAL_TO` `zdrv-disallow-edit`\t"
            "`zdrv-job-accounting-user-id` `EQUAL_TO` text 321\t-",
            "call\tid = \"PUKL\"\t`AddPUKL`\t-\t-",
            "4\t-\t`media-type` in `JobEffectiveMediaCol` | `AnyExceptionEffectiveMediaCol` `EQUAL_TO` {`labels`}\t"
            "`zdrv-separator-col`/`zdrv-priv-ui-tray` `NOT_EQUAL_TO` `unspecified` (preferred alternate value "
            "`zdrv-priv-ui-tray-1`)\t`CT_INTERATTRIBUTE_PREFERENCE`",
            "5\t-\t`zdrv-ui-square-fold` `EQUAL_TO` false\tdisable {`two-sided-long-edge`} of `sides`"
            "\t`DBE_DISABLE_CONTROLS`"])
        for wrong, new, message in (("182 0.1mm", "182 furlongs", "cannot read the bound"),
                                    ("`PST_ANY_CUSTOM`", "`PST_NONE`", "no page-size type PST_NONE"),
                                    ("the empty text", "an empty text", "cannot read the operand")):
            with self.assertRaisesRegex(SystemExit, re.escape(message)):
                self.convert(ENUMERATORS.replace(wrong, new), "AddEn", "--enumerators", "--within", "Enumerator rows",
                             "--after", "**Algorithms**")

    def test_operator_notation(self):
        self.assertEqual(self.convert(OPERATOR, "AddOp", "--within", "Operator rows", "--after", "rows, in order",
                                      "--row-gate", "4=first", "--mend", "5:Options:`DBE_DISABLE_VALUES_ONLY`"), [
            HEADER,
            # Nested brackets flatten; a length keeps its unit.
            "1\tid in {\"DG48\", \"DEKV\"}\t`zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` `EQUAL_TO` "
            "{`iso-a4` (6436), `na-8x10`} and `media-type` in `AnyCoverEffectiveMediaCol` `NOT_EQUAL_TO` `labels` (6805) "
            "and `zdrv-ms-copies` `GREATER_THAN_OR_EQUAL_TO` 65\t`x-side1-image-shift` in `AnyJobOrException` "
            "`EQUAL_TO` 5 in/10\t`CT_INTERATTRIBUTE_PREFERENCE`",
            # Each bound keeps its unit.
            "2\tpdl & 0x40 and not id = \"9933\"\tmedia-size range of `zdrv-media-size-option` in "
            "`AnyJobOrSpecialPageEffectiveMediaCol` `NOT_EQUAL_TO` 138..297 mm by 1397 mm/10..432 mm "
            "(`AND_VALUE_IS_NOT_UNSPECIFIED`)\tdisable `cover-back`/`cover-type`\t`DBE_DISABLE_CONTROLS`, "
            "info-button message 15020",
            "3\t-\tmedia-size type of `zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `EQUAL_TO` 25009"
            "\t`media-col`/`input-tray` `NOT_EQUAL_TO` {`tray-3`, `tray-4`} (preferred alternate value `unspecified`)\t-",
            "4\tfirst\t`zdrv-one-or-more-inserts` `EQUAL_TO` true\t`zdrv-ui-finshing-fold` `EQUAL_TO` `unspecified` "
            "(`CONDITION_TRUE_IF_FEATURE_UNSUPPORTED`)\t-",
            "5\t-\t`zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `NOT_EQUAL_TO` the value of "
            "`zdrv-effective-col`/`zdrv-media-size-option`\tdisable all values of `sides` but {`one-sided` (5420)}"
            "\t`DBE_DISABLE_VALUES_ONLY`"])
        # A dispatch of tests with bare ids, its rows after the second test's call.
        self.assertEqual(self.convert(TESTS, "AddTests", "--dispatch", "The dispatch", "--after", "own rows",
                                      "--dispatch-after", "DRKW:1"), [
            HEADER,
            "call\tid = \"DK48\"\t`AddDK48`\t-\t-",
            "call\tnot id = \"DK48\" and id in {\"DRUN\", \"DWNY\"}\t`AddDRUN`\t-\t-",
            "1\tid in {\"DRUN\", \"DWNY\"}\t`zdrv-ms-copies` `EQUAL_TO` 1\t`sides` `EQUAL_TO` `one-sided` (5420)\t-",
            "call\tnot id = \"DK48\" and not id in {\"DRUN\", \"DWNY\"} and id = \"DRKW\"\t`AddDR83`\t-\t-",
            "call\tnot id = \"DK48\" and not id in {\"DRUN\", \"DWNY\"} and id = \"DRKW\"\t`AddDRKX`\t-\t-"])
        for wrong, message in (("product id in {DG48, DEKV}", "cannot read the gate 'product id is DG48'"),
                               ("5 tenths-in", "no unit furlongs"),
                               ("`x-side1-image-shift`[AnyJobOrException]", "has no data form")):
            replaced = {"product id in {DG48, DEKV}": "product id is DG48", "5 tenths-in": "5 furlongs",
                        "`x-side1-image-shift`[AnyJobOrException]": "`x-side1-image-shift`[!AnyJobOrException]"}
            with self.assertRaisesRegex(SystemExit, re.escape(message)):
                self.convert(OPERATOR.replace(wrong, replaced[wrong]), "AddOp", "--within", "Operator rows",
                             "--after", "rows, in order")
    def test_plain_ui_notation(self):
        doc = ("# Plain rows\n\n| # | When | Then | Options |\n|---|---|---|---|\n"
               "| 1 | ((`a` = true) and (`b` (contexts: `AnyException`) \u2260 {`x`, `y`})) and (`c` = `z`) "
               "| `media-hole-count` (contexts: `AnyEditableMediaCol`) \u2260 `3` | \u2014 |\n"
               "| 2 | media size of `m` (contexts: `AnyException`) \u2260 range (process 148 mm..470 mm, cross-process "
               "2032 tenths of mm..32004 hundredths of mm) [AND_VALUE_IS_NOT_UNSPECIFIED] | disable `d`/`e` "
               "| DBE_DISABLE_CONTROLS_AND_HIDE |\n"
               "| 3 | `w` (contexts: `AnyException`) \u2260 56..200 [AND_VALUE_IS_NOT_UNSPECIFIED] | `s` \u2265 221 "
               "| info message 1639 |\n")
        self.assertEqual(self.convert(doc, "AddPlain", "--ui", "--within", "Plain rows", "--all", "--row-gate",
                                      '3=model has "X"', "--pin", "media-hole-count:`3`=6921"), [
            HEADER,
            "1\t-\t(`a` `EQUAL_TO` true and `b` in `AnyException` `NOT_EQUAL_TO` {`x`, `y`}) and `c` `EQUAL_TO` `z`\t"
            "`media-hole-count` in `AnyEditableMediaCol` `NOT_EQUAL_TO` `3` (6921)\t-",
            "2\t-\tmedia-size range of `m` in `AnyException` `NOT_EQUAL_TO` 148..470 mm by 2032 mm/10..32004 mm/100 "
            "(`AND_VALUE_IS_NOT_UNSPECIFIED`)\tdisable `d`/`e`\t`DBE_DISABLE_CONTROLS_AND_HIDE`",
            '3\tmodel has "X"\t`w` in `AnyException` `NOT_EQUAL_TO` 56..200 (`AND_VALUE_IS_NOT_UNSPECIFIED`)\t'
            "`s` `GREATER_THAN_OR_EQUAL_TO` 221\tinfo-button message 1639"])
        with self.assertRaisesRegex(SystemExit, r"cannot read the size bounds"):
            self.convert(doc.replace("148 mm..470 mm", "148 in..470 in"), "AddPlain", "--ui", "--within", "Plain rows",
                         "--all")

    def test_row_notation(self):
        doc = ("# Main rows\n\n| Row | When | Then | Options |\n|---|---|---|---|\n"
               "| 1 | `a` [AnyJobOrUIException] EQUAL_TO true and `c` / `d` GREATER_THAN 1 | disable `k` [AnyCover] all values "
               "| DBE_DISABLE_CONTROLS + info-button text 40935 |\n"
               "| 2 | `s` EQUAL_TO `on` | `n` NOT_EQUAL_TO 0 (prefer 1) | default |\n\n"
               "**Only when (gate):**\n\n| Row | When | Then | Options |\n|---|---|---|---|\n"
               "| 3 | `s` EQUAL_TO {`x`, the `media-hole-count` value `3`} | `copies` EQUAL_TO the value of the expression "
               "`p` [context `q`] OPERATOR_MULTIPLY `r` [context `q`] (a `CalculatedCondition` on an `Expression`) "
               "| DBE_DISABLE_NOTHING |\n"
               "| 4 | `w` [AnyJobOrSpecialPageMediaCol] EQUAL_TO 64..217 (OR_VALUE_IS_UNSPECIFIED) | `i` EQUAL_TO feature "
               "`t` [Job] (USE_UNSPECIFIED) | CT_INTERATTRIBUTE_PREFERENCE + OBSERVER_PRIORITY_FEATURE_SYNC_HIGH |\n")
        self.assertEqual(self.convert(doc, "AddMain", "--within", "Main rows", "--all", "--row-gate", "3-4=id = \"B\"",
                                      "--step", "`s`", "--row-step", "4:`i`", "--pin", "media-hole-count:`3`=6921",
                                      "--rename", "1:`a`=`b`", "--call-after", "2:-:AddSet {`u`}"), [
            HEADER,
            "1\t-\t`b` in `AnyJobOrUIException` `EQUAL_TO` true and `c`/`d` `GREATER_THAN` 1\tdisable `k` in `AnyCover`"
            "\t`DBE_DISABLE_CONTROLS`, info-button message 40935",
            "2\t-\tpath `s` `EQUAL_TO` `on`\t`n` `NOT_EQUAL_TO` 0 (preferred alternate value 1)\t-",
            "call\t-\t`AddSet` {`u`}\t-\t-",
            "3\tid = \"B\"\tpath `s` `EQUAL_TO` {`x`, `3` (6921 foreign)}\t`copies` `EQUAL_TO` `p` in [`q`] "
            "`OPERATOR_MULTIPLY` `r` in [`q`]\t`DBE_DISABLE_NOTHING`",
            "4\tid = \"B\"\t`w` in `AnyJobOrSpecialPageMediaCol` `EQUAL_TO` 64..217 (`OR_VALUE_IS_UNSPECIFIED`)\t"
            "path `i` `EQUAL_TO` the value of `t` in `Job` (`USE_UNSPECIFIED`)\t"
            "`CT_INTERATTRIBUTE_PREFERENCE`, `OBSERVER_PRIORITY_FEATURE_SYNC_HIGH`"])
        # A name to replace that a row does not hold, a row no table holds.
        with self.assertRaisesRegex(SystemExit, "row 2 names no `a`"):
            self.convert(doc, "AddMain", "--within", "Main rows", "--all", "--pin", "media-hole-count:`3`=6921",
                         "--rename", "1-2:`a`=`b`")
        with self.assertRaisesRegex(SystemExit, "the options name rows 5"):
            self.convert(doc, "AddMain", "--within", "Main rows", "--all", "--pin", "media-hole-count:`3`=6921",
                         "--row-step", "5:`i`")
        with self.assertRaisesRegex(SystemExit, "no --pin for the media-hole-count value `3`"):
            self.convert(doc, "AddMain", "--within", "Main rows", "--all")

    def test_last_rows_numbered_from_one_and_calls_passing_sets(self):
        doc = ("# Two tables\n\nRows 1 and 2:\n\n| # | When (trigger) | Then (target) | Options |\n|---|---|---|---|\n"
               "| 1 | `zdrv-booklet` = `true` | disable `output-bin` | |\n"
               "| 2 | `zdrv-booklet` = `true` | disable `sides` | |\n\nRow 3, last:\n\n"
               "| # | When (trigger) | Then (target) | Options |\n|---|---|---|---|\n"
               "| 3 | `zdrv-booklet` = `false` | disable `output-bin` | disable controls |\n")
        self.assertEqual(self.convert(doc, "AddLast", "--ui", "--within", "Two tables", "--all", "--after", "Row 3, last",
                                      "--number-from-one", "--mend", "3:Options:-",
                                      "--call-after", "3:-:AddSet {`a`, `b`}"), [
            HEADER,
            "1\t-\t`zdrv-booklet` `EQUAL_TO` `false`\tdisable `output-bin`\t-",
            "call\t-\t`AddSet` {`a`, `b`}\t-\t-"])

    def test_family_forms_of_the_short_notation(self):
        rows = self.convert(FAMILY, "AddFamily", "--all", "--within", "Family rows")
        self.assertEqual(rows, [
            HEADER,
            "1\t-\t`media-type` in `JobEffectiveMediaCol` | `AnyExceptionEffectiveMediaCol` `NOT_EQUAL_TO` `cardstock`"
            "\t`media-col`/`input-tray` `EQUAL_TO` `tray-1`\tinfo-button message 15020",
            # Decimal millimetres stay decimal unless told.
            "2\t-\tmedia-size range of `zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` "
            "`NOT_EQUAL_TO` 182..432 mm by 139.7..297 mm (`AND_VALUE_IS_NOT_UNSPECIFIED`)"
            "\t`output-bin` `NOT_EQUAL_TO` `top`\t-",
            "3\t-\tmedia-size type of `zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `EQUAL_TO` 25009"
            "\t`zdrv-device-printrateppm` `GREATER_THAN_OR_EQUAL_TO` 65..75\t-"])
        tenths = self.convert(FAMILY, "AddFamily", "--all", "--within", "Family rows", "--decimal-mm-in-tenths")
        self.assertIn("182..432 mm by 1397..2970 mm/10", tenths[2])

    def test_applies_to_notation(self):
        rows = self.convert(APPLIES, "AddApplies", "--after", "The rows:", "--gate", "PostScript driver=pdl & 0x200",
                            "--call", "the tray table=AddTrayTable", "--local-set", "MediaContexts=Media",
                            "--mend", "3:Target:`cover-type` in `AnyCover` `EQUAL_TO` `print-none`",
                            "--insert-row", "3:3a\t-\t`zdrv-ms-copies` `EQUAL_TO` 1\t`sides` `EQUAL_TO` `one-sided`\t-")
        self.assertEqual(rows, [
            HEADER,
            "1\t-\t`media-type` in `AnyJobOrSpecialPageEffectiveMediaCol` `EQUAL_TO` `envelope`"
            "\t`sides` in $Media `EQUAL_TO` `one-sided`\tinfo-button message 10514",
            # feature g is the one-step path unless told.
            "2\tid in {\"PUKL\", \"PDKL\"}\t`media-type` in `AnyJobOrSpecialPageEffectiveMediaCol` `EQUAL_TO` `envelope`"
            "\t`copies` `EQUAL_TO` the value of path `zdrv-copies`\tinfo-button message 42226",
            "call\tid = \"PUKL\"\t`AddTrayTable`\t-\t-",
            "call\tid = \"XALU\" and not model = \"Zelor 433\"\t`AddTrays`\t-\t-",
            "call\tnot id in {\"BOC\", \"BCH\"} and model = \"M3\"\t`AddBins`\t-\t-",
            "3\t(model in {\"M1\", \"M2\"}) or (id = \"XALU\" and model = \"Zelor 433\")"
            "\tmedia-size range of `zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `EQUAL_TO` "
            "139.7..470 mm by 203..320 mm\t`cover-type` in `AnyCover` `EQUAL_TO` `print-none`\t-",
            "3a\t-\t`zdrv-ms-copies` `EQUAL_TO` 1\t`sides` `EQUAL_TO` `one-sided`\t-",
            "4\tpdl & 0x200\t`zdrv-ms-copies` `EQUAL_TO` 1..9999 and media-size type of `media-type` `EQUAL_TO` 25002"
            "\t`media-type` `EQUAL_TO` `cardstock` (preferred alternate value `cardstock`)\t-"])
        told = self.convert(APPLIES, "AddApplies", "--after", "The rows:", "--gate", "PostScript driver=pdl & 0x200",
                            "--call", "the tray table=AddTrayTable", "--plain-feature-operand",
                            "--decimal-mm-in-tenths", "--keep-conjunction-brackets")
        self.assertIn("`copies` `EQUAL_TO` the value of `zdrv-copies`", told[2])
        self.assertIn("1397..4700 mm/10 by 203..320 mm", told[6])
        self.assertIn("(`zdrv-ms-copies` `EQUAL_TO` 1..9999) and (media-size type of", told[7])
        with self.assertRaisesRegex(SystemExit, "no --call for the line"):
            self.convert(APPLIES, "AddApplies", "--after", "The rows:", "--gate", "PostScript driver=pdl & 0x200")
        with self.assertRaisesRegex(SystemExit, "no --gate for the gate 'not \"P\" with model \"M\"'"):
            self.convert(APPLIES.replace('| "PUKL", "PDKL" |', '| not "P" with model "M" |'), "AddApplies",
                         "--after", "The rows:", "--gate", "PostScript driver=pdl & 0x200")

    def test_dispatch_tables(self):
        # A first-match dispatch: each test after the first excludes the earlier ones.
        self.assertEqual(self.convert(DISPATCH, "AddTray", "--dispatch", "*Dispatchers.*", "--calls-only"), [
            HEADER,
            "call\tid in {\"VBUZ\", \"BUFV\"}\t`AddVBUZTray`\t-\t-",
            "call\tnot id in {\"VBUZ\", \"BUFV\"} and id = \"DQ83\"\t`AddDQ83Tray`\t-\t-",
            "call\tnot id in {\"VBUZ\", \"BUFV\"} and not id = \"DQ83\" and id = \"VSJG\"\t`AddVSJGTray`\t-\t-"])
        # With distinct ids each call is gated by its own; a column without a
        # test is no test.
        self.assertEqual(self.convert(DISPATCH, "AddOption", "--dispatch", "*Dispatchers.*", "--distinct-ids",
                                      "--calls-only"), [
            HEADER,
            "call\tid = \"DQ83\"\t`AddDQ83Option`\t-\t-",
            "call\tid = \"VSJG\"\t`AddVSJGOption`\t-\t-"])
        # Named gates, and a test's calls moved after the rows of a later test.
        self.assertEqual(self.convert(DISPATCH, "AddOut", "--dispatch", "Dispatch by product id:",
                                      "--dispatch-gates", "od1,od2,od3", "--dispatch-after", "DG48:1",
                                      "--after", "Rows:", "--row-gate", "1=od3", "--row-gate", "2=od2"), [
            HEADER,
            "call\tod1\t`AddDK48Out`\t-\t-",
            "call\tod1\t`AddDK48`\t-\t-",
            "call\tod3\t`AddDS48Out`\t-\t-",
            "1\tod3\t`zdrv-ms-copies` `EQUAL_TO` 1\t`sides` `EQUAL_TO` `one-sided`\t-",
            "call\tod2\t`AddDG48Out`\t-\t-",
            "2\tod2\t`zdrv-ms-copies` `EQUAL_TO` 2\t`sides` `EQUAL_TO` `one-sided`\t-"])
        with self.assertRaisesRegex(SystemExit, "no test of the dispatch begins with DEKV"):
            self.convert(DISPATCH, "AddOut", "--dispatch", "Dispatch by product id:", "--dispatch-after", "DEKV:1",
                         "--after", "Rows:")
        with self.assertRaisesRegex(SystemExit, "names 2 gates for 3 tests"):
            self.convert(DISPATCH, "AddOut", "--dispatch", "Dispatch by product id:", "--dispatch-gates", "a,b",
                         "--calls-only")

    def test_numeric_notation(self):
        self.assertEqual(self.convert(NUMERIC, "AddNumeric", "--within", "Numeric rows", "--after", "Rule rows:",
                                      "--name", "SJ=`save-info` item 0/`force-color-pdl`",
                                      "--gate", "colour device=color", "--gate", "mono=mono",
                                      "--gate", "not mono=not mono", "--gate", "always=-"), [
            HEADER,
            "1\tcolor\t`zdrv-job-type` `NOT_EQUAL_TO` `saved-print`\tdisable `zdrv-ms-uni-halftone`"
            "\t`DBE_DISABLE_CONTROLS_AND_HIDE`",
            "2\tcolor and mono\t`zdrv-job-type` `EQUAL_TO` `saved-print` and `color-effects-type` in "
            "`AnyJobOrException` `EQUAL_TO` `unspecified`\t`save-info` item 0/`force-color-pdl` `NOT_EQUAL_TO` "
            "`unspecified`\t-",
            "3\tcolor and not mono\t`zdrv-ms-color-mode` `EQUAL_TO` `monochrome-grayscale`"
            "\t`zdrv-unidrv-changecolormodeondoc` `EQUAL_TO` `false`\t`DBE_DISABLE_NOTHING`",
            "4\t-\t`zdrv-ms-color-mode` `EQUAL_TO` `color`\t`zdrv-unidrv-changecolormodeondoc` `EQUAL_TO` `false`\t-"])
        with self.assertRaisesRegex(SystemExit, "no --gate for 'colour device'"):
            self.convert(NUMERIC, "AddNumeric", "--within", "Numeric rows", "--after", "Rule rows:")


def holding(text):
    """Whether one of the documents holds the text."""
    for path in DOCUMENTS:
        with open(path, encoding="utf-8") as f:
            if text in f.read():
                return True
    return False


class RegenerationTest(unittest.TestCase):
    """The script writes every committed member file again, byte for byte."""

    def test_every_committed_file_is_written_again(self):
        if not holding("`AddCollationFeatureSyncConstraints`"):
            self.skipTest("no device rule documents given")
        rules = os.path.join(SCRIPTS, "..", "deviceinterface", "rules")
        out = os.path.abspath("convert_rule_rows_test.out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        try:
            subprocess.run(["sh", os.path.join(SCRIPTS, "convert_device_rules.sh")] + DOCUMENTS + [out], check=True)
            with open(os.path.join(rules, "members.tsv"), encoding="utf-8") as f:
                members = [line.split("\t")[0] for line in f.read().split("\n")[1:]
                           if line and not line.startswith("#") and not line.startswith("member\t")]
            # Each member's table in its family's folder, written where it is committed.
            def tables(root):
                return {name[:-4]: os.path.join(folder, name) for folder in sorted(os.listdir(root))
                        if os.path.isdir(os.path.join(root, folder))
                        for name in os.listdir(os.path.join(root, folder)) if name.endswith(".tsv")}
            written, committed = tables(out), tables(rules)
            self.assertEqual(sorted(m for m in members if m not in written), [], "members not written")
            self.assertEqual(sorted(name for name in written if name not in members), [], "written, no member")
            self.assertEqual(sorted(m for m in members if written[m] != committed.get(m)), [],
                             "written into another folder than committed")
            differing = [m for m in members if not filecmp.cmp(os.path.join(out, written[m]),
                                                               os.path.join(rules, written[m]), shallow=False)]
            self.assertEqual(differing, [], "written otherwise than committed")
        finally:
            shutil.rmtree(out, ignore_errors=True)

    def test_every_committed_ui_file_is_written_again(self):
        """The UI tables of the documents given."""
        if not holding("Common UI constraint table"):
            self.skipTest("no UI rule documents given")
        rules = os.path.join(SCRIPTS, "..", "uicomponent", "rules")
        out = os.path.abspath("convert_ui_rules_test.out")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        try:
            subprocess.run(["sh", os.path.join(SCRIPTS, "convert_ui_rules.sh")] + DOCUMENTS + [out], check=True)
            differing = [name for name in sorted(os.listdir(out))
                         if not filecmp.cmp(os.path.join(out, name), os.path.join(rules, name), shallow=False)]
            self.assertEqual(differing, [], "written otherwise than committed")
        finally:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    path = os.path.abspath(sys.argv.pop(1))
    SCRIPTS = os.path.dirname(path)
    while len(sys.argv) > 1 and sys.argv[1].endswith(".md"):
        DOCUMENTS.append(os.path.abspath(sys.argv.pop(1)))
    module = importlib.util.spec_from_file_location("convert_rule_rows", path)
    converter = importlib.util.module_from_spec(module)
    module.loader.exec_module(converter)
    # With documents the regeneration alone, else the converter's checks.
    unittest.main(defaultTest="RegenerationTest" if DOCUMENTS else "ConverterTest")
