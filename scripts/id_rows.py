"""The named feature and value numbers (table kind "ids").

Settings of such a table in scripts/row_tables.json:
  features          the feature dictionary (number in column 2, keyword in 3)
  values            the value dictionary (value, features, keyword columns)
  private-features  the UI-private features (number, keyword first)
  private-values    the UI-private values (feature, number, keyword first)
  feature-header    the header of the feature names to write
  value-header      the header of the value names to write

A feature is named "k" and its keyword in camel case, each run of letters
and digits a word: "media-col" is kMediaCol. A hyphen before a digit stays
as an underscore ("stacker-1" is Stacker_1, "stacker1" Stacker1). A value is
named by its first feature and its keyword, joined by an underscore:
"two-sided-long-edge" of "sides" is kSides_TwoSidedLongEdge; the wildcard
feature (FEATURE_ANY) names its values kAny_. Two features or
two values of one name, and a keyword that gives no name, are errors.
"""

import os
import re

import row_files

WORD_RE = re.compile(r"[A-Za-z0-9]+")


def camel(keyword):
    """The keyword's words joined, each capitalised; None when it has none."""
    out = []
    for match in WORD_RE.finditer(keyword):
        word = match.group(0)
        before = keyword[match.start() - 1] if match.start() > 0 else ""
        if out and word[0].isdigit() and before == "-":
            out.append("_")
        out.append(word[0].upper() + word[1:])
    return "".join(out) or None


class IdTable:
    def __init__(self, name, settings, root, manifest_path, failure):
        self.name = name
        self.settings = settings
        self.root = root
        self.failure = failure
        for key in ("features", "values", "private-features", "private-values", "feature-header", "value-header"):
            if key not in settings:
                raise failure(["%s: table %s needs %r" % (manifest_path, name, key)])
        self.data = settings["features"]

    def inputs(self):
        s = self.settings
        return [s["features"], s["values"], s["private-features"], s["private-values"]]

    def outputs(self):
        return [self.settings["feature-header"], self.settings["value-header"]]

    def rows(self, key, names, problems):
        shown = self.settings[key]
        found, errors = row_files.read_rows(os.path.join(self.root, shown), shown, names)
        problems += errors
        return [(shown, line, cells) for line, cells in found]

    def read(self, key, problems):
        path = os.path.join(self.root, self.settings[key])
        try:
            names = row_files.column_names(path)
        except OSError as e:
            problems.append("%s: cannot read: %s" % (self.settings[key], e.strerror))
            return [], []
        return self.rows(key, names, problems), names

    def load(self):
        problems = []
        self.features = []  # (name, number, keyword)
        self.values = []    # (name, number, feature keyword, keyword)
        keywords = {1: "any"}  # feature number -> keyword; 1 is FEATURE_ANY
        taken = {}
        for key, number_col, keyword_col in (("features", "number", "keyword"),
                                             ("private-features", "number", "keyword")):
            rows, names = self.read(key, problems)
            for shown, line, cells in rows:
                number, keyword = int(cells[names.index(number_col)]), cells[names.index(keyword_col)]
                name = camel(keyword)
                where = "%s:%d" % (shown, line)
                if name is None:
                    problems.append("%s: keyword %r gives no name" % (where, keyword))
                    continue
                name = "k" + name
                if name in taken:
                    problems.append("%s: feature %d is named %s like %s" % (where, number, name, taken[name]))
                    continue
                taken[name] = where
                keywords[number] = keyword
                self.features.append((name, number, keyword))
        taken = {}
        for key, feature_col, number_col in (("values", "features", "value"), ("private-values", "feature", "number")):
            rows, names = self.read(key, problems)
            for shown, line, cells in rows:
                where = "%s:%d" % (shown, line)
                number = int(cells[names.index(number_col)])
                feature = int(cells[names.index(feature_col)].split(",")[0])
                keyword = cells[names.index("keyword")]
                if feature not in keywords:
                    problems.append("%s: value %d names feature %d, which has no keyword" % (where, number, feature))
                    continue
                own = camel(keyword)
                if own is None:
                    problems.append("%s: keyword %r gives no name" % (where, keyword))
                    continue
                name = "k%s_%s" % (camel(keywords[feature]), own)
                if name in taken:
                    problems.append("%s: value %d is named %s like %s" % (where, number, name, taken[name]))
                    continue
                taken[name] = where
                self.values.append((name, number, keywords[feature], keyword))
        if problems:
            raise self.failure(problems)

    @staticmethod
    def write_header(out_dir, relative, lines):
        row_files.write_if_changed(os.path.join(out_dir, relative), "\n".join(lines) + "\n")

    def write(self, out_dir):
        s = self.settings
        head = ["#pragma once",
                "// Generated by scripts/gen_rows.py from %s; do not edit." % ", ".join(self.inputs())]
        lines = head + [
            "// The dictionaries' features by keyword: kMediaCol is \"media-col\".",
            '#include "datamodel/ground/DataModelIds.h"', "", "namespace FeatureIds {", ""]
        for name, number, keyword in sorted(self.features, key=lambda f: f[1]):
            lines.append("constexpr DataModelIds::tagFeatureEnum %s = static_cast<DataModelIds::tagFeatureEnum>(%d);"
                         "  // %s" % (name, number, keyword))
        lines += ["", "}  // namespace FeatureIds"]
        self.write_header(out_dir, s["feature-header"], lines)
        lines = head + [
            "// The dictionaries' values by feature and keyword: kSides_OneSided is",
            "// \"one-sided\" of \"sides\" (a value is named by its first feature).",
            '#include "datamodel/ground/DataModelIds.h"', "", "namespace ValueIds {", ""]
        for name, number, feature, keyword in sorted(self.values, key=lambda v: v[1]):
            lines.append("constexpr DataModelIds::tagValueEnum %s = static_cast<DataModelIds::tagValueEnum>(%d);"
                         "  // %s" % (name, number, keyword))
        lines += ["", "}  // namespace ValueIds"]
        self.write_header(out_dir, s["value-header"], lines)
