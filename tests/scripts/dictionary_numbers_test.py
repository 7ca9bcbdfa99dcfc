#!/usr/bin/env python3
"""Fails when a source file defines its own copy of a dictionary number: a
constant k<Name> = <number> whose number is a feature or value of the
dictionaries and whose name reads like that feature's or value's keyword
("kSides = 46", "kThMediaCol = 210"). Such numbers are named through the
generated FeatureIds.h and ValueIds.h. The copies still allowed, with their
reason, are listed in dictionary_numbers_allowed.txt beside this file.

Usage: dictionary_numbers_test.py <source root>
"""

import importlib
import json
import os
import re
import sys
import unittest

ROOT = None
ALLOWED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dictionary_numbers_allowed.txt")
FOLDERS_SKIPPED = {".git", "dist", "node_modules"}
DEFINITION = re.compile(r"\b(k[A-Z][A-Za-z0-9_]*)\s*=\s*(\d+)\b(?!\s*[*+\-/<|.])")
PREFIXES = {"zdrv", "priv", "ui"}


def words_of_name(name):
    return "".join(w.lower() for w in re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])|\d+", name[1:]))


def words_of_keyword(keyword):
    return "".join(w for w in re.split(r"[^a-z0-9]+", keyword.lower()) if w and w not in PREFIXES)


def reads_like(name, keyword):
    """The name holds the keyword's words (prefixes aside), or is a long part of them."""
    own, theirs = words_of_name(name), words_of_keyword(keyword)
    return bool(theirs) and (theirs in own or (len(own) >= 4 and own in theirs))


def dictionary_keywords():
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    gen_rows = importlib.import_module("gen_rows")
    import id_rows  # noqa: E402
    with open(os.path.join(ROOT, "scripts", "row_tables.json"), encoding="utf-8") as f:
        settings = json.load(f)["tables"]["ids"]
    table = id_rows.IdTable("ids", settings, ROOT, "row_tables.json", gen_rows.Failure)
    table.load()
    keywords = {number: keyword for _, number, keyword in table.features}
    keywords.update({number: keyword for _, number, _, keyword in table.values})
    return keywords


def sources():
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = [s for s in subfolders if s not in FOLDERS_SKIPPED and not s.startswith("build")]
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, ROOT).replace(os.sep, "/"), path


def allowed():
    entries = set()
    with open(ALLOWED, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                path, name = line.split()
                entries.add((path, name))
    return entries


class DictionaryNumbersTest(unittest.TestCase):
    def test_no_file_types_a_dictionary_number_again(self):
        keywords = dictionary_keywords()
        permitted = allowed()
        found, seen = [], set()
        for relative, path in sources():
            if relative == "datamodel/datamodeldll/DataModelIds.h":
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in DEFINITION.finditer(text):
                name, number = match.group(1), int(match.group(2))
                keyword = keywords.get(number)
                if keyword is None or not reads_like(name, keyword):
                    continue
                seen.add((relative, name))
                if (relative, name) not in permitted:
                    line = text.count("\n", 0, match.start()) + 1
                    found.append("%s:%d: %s = %d is \"%s\"" % (relative, line, name, number, keyword))
        self.assertEqual(found, [], "use FeatureIds.h / ValueIds.h:\n" + "\n".join(found))
        self.assertEqual(sorted(permitted - seen), [], "allowed copies that are gone: take them off the list")

    def test_the_rule_reads_names_like_keywords(self):
        for name, keyword, expected in (("kSides", "sides", True), ("kThMediaCol", "media-col", True),
                                        ("kUpdaterMediaCol", "media-col", True),
                                        ("kOneStaple", "zdrv-ui-finshing-1-staple", False),
                                        ("kMargin", "zdrv-job", False), ("kJob", "zdrv-job", True)):
            with self.subTest(name=name):
                self.assertEqual(reads_like(name, keyword), expected)


def main():
    global ROOT
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()


if __name__ == "__main__":
    main()
