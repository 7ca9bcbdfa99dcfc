#!/usr/bin/env python3
"""Fails when a source file defines its own copy of a dictionary number: a
constant k<Name> = <number> (a variable or an enumerator) whose number is a
feature or value of the dictionaries, and which either
  - has a name that reads like that feature's or value's keyword
    ("kSides = 46", "kThMediaCol = 210"), or
  - is used as a feature or value, whatever its name: declared as
    tagFeatureEnum or tagValueEnum; cast to one of them or made a FeatureId,
    ValueId or AttributeBytesFeatureId; compared with GetFeatureEnum() or
    GetValueEnum(); written in one brace list with a FeatureIds:: or
    ValueIds:: name (a rule row); or passed first to a function that makes a
    feature or value of a number: one defined in the same file or in a header
    it includes, that returns a FeatureIdWithContext, FeatureId, ValueId or
    a data model enum, or casts its number to one. A header's constants are
    looked for in the header and in every file that includes it.
Numbers that only happen to be features (timeouts, counts, control and text
numbers: every number from 1 to 773 is some feature) are used none of these
ways and are not counted. Such numbers are named through the generated
FeatureIds.h and ValueIds.h ("kFoo = FeatureIds::kMediaCol" is no copy). The
copies still allowed, with their reason, are listed in
dictionary_numbers_allowed.txt beside this file.

Usage: dictionary_numbers_test.py <source root>
"""

import importlib
import os
import re
import sys
import unittest

ROOT = None
ALLOWED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dictionary_numbers_allowed.txt")
FOLDERS_SKIPPED = {".git", "dist", "node_modules"}
DEFINITION = re.compile(r"\b(k[A-Z][A-Za-z0-9_]*)\s*=\s*(\d+)\b(?!\s*[*+\-/<|.])")
PREFIXES = {"zdrv", "priv", "ui"}
INCLUDE = re.compile(r'#include\s+"([^"]+)"')
# A function whose first parameter is a number: name, then where its body starts.
NUMBER_PARAMETER = re.compile(
    r"\b([A-Za-z_]\w*)\s*\(\s*(?:const\s+)?(?:int|unsigned(?:\s+int)?|DWORD|UINT|WORD|long|"
    r"std::initializer_list<int>|std::vector<int>)\s*&?\s*\w+\s*(?:,[^(){};]*)?\)\s*(?:const\s*)?"
    r"(?:->\s*[\w:<>]+\s*)?\{")
MAKES_ID = re.compile(r"tag(?:Feature|Value)Enum|\b(?:FeatureId|ValueId|AttributeBytesFeatureId)\s*[({]")
ID_RESULT = re.compile(r"\b(?:FeatureIdWithContext|FeatureId|ValueId|NestedAttributeId|AttributeBytesFeatureId|"
                       r"tagFeatureEnum|tagValueEnum)\b[\s&*]*(?:\w+::)?$")
ID_TYPES = r"(?:tag(?:Feature|Value)Enum|FeatureId|ValueId|AttributeBytesFeatureId)"
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof"}


def words_of_name(name):
    return "".join(w.lower() for w in re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])|\d+", name[1:]))


def words_of_keyword(keyword):
    return "".join(w for w in re.split(r"[^a-z0-9]+", keyword.lower()) if w and w not in PREFIXES)


def reads_like(name, keyword):
    """The name holds the keyword's words (prefixes aside), or is a long part of them."""
    own, theirs = words_of_name(name), words_of_keyword(keyword)
    return bool(theirs) and (theirs in own or (len(own) >= 4 and own in theirs))


def id_helpers(texts):
    """Functions of these texts that make a feature or value of their first parameter, a number."""
    names = set()
    for text in texts:
        for m in NUMBER_PARAMETER.finditer(text):
            body = text[m.end():m.end() + 400].split("\n}", 1)[0]
            before = text[text.rfind("\n", 0, m.start()) + 1:m.start()]
            if ID_RESULT.search(before) or MAKES_ID.search(body):
                names.add(m.group(1))
    return names - KEYWORDS


def id_use(name, text, helpers, definition_line=0):
    """How the text uses the constant as a feature or value (the words), else None."""
    n = r"(?:\w+::)*" + re.escape(name)  # S::kA too
    bare = r"\b" + n + r"\b(?!\s*[\[(])"
    alone = r"(?<![\w:.>])" + re.escape(name) + r"\b(?!\s*[\[(])"
    patterns = [
        ID_TYPES + r"\s*>?\s*[({]\s*" + n + r"\b",
        r"Get(?:Feature|Value)Enum\(\)\s*[!=]=\s*" + n + r"\b",
        r"\b" + n + r"\s*[!=]=\s*[\w.>\-()]*Get(?:Feature|Value)Enum\(\)",
        r"\{[^{};]{0,160}?(?:FeatureIds|ValueIds)::\w+[^{};]{0,160}?" + alone + r"[^{};]{0,160}\}",
        r"\{[^{};]{0,160}?" + alone + r"[^{};]{0,160}?(?:FeatureIds|ValueIds)::\w+[^{};]{0,160}\}",
    ]
    if helpers:
        # A namespace's constant (lower-case: papermenu::kX) but not a class's: a helper's
        # first number may be a depth or a count a class names.
        patterns.append(r"\b(?:" + "|".join(sorted(map(re.escape, helpers))) + r")\s*\(\s*(?:\{[^{}()]*?)?"
                        r"(?:[a-z]\w*::)*" + re.escape(name) + r"\b(?!\s*[\[(])")
    for pattern in patterns:
        for m in re.finditer(pattern, text):
            if text.count("\n", 0, m.start()) + 1 != definition_line or pattern is patterns[0]:
                return " ".join(m.group(0).split())
    if definition_line:
        line = text.split("\n")[definition_line - 1]
        if re.search(r"tag(?:Feature|Value)Enum\s+" + re.escape(name) + r"\b", line):
            return " ".join(line.split())
    return None


class Tree:
    """The sources below a root, read once, with who includes whom."""

    def __init__(self, root):
        self.texts = {}
        for relative, path in sources(root):
            with open(path, encoding="utf-8", errors="replace") as f:
                self.texts[relative] = f.read()
        self.included = {}
        self.includers = {}
        for relative, text in self.texts.items():
            found = []
            for name in INCLUDE.findall(text):
                for candidate in (name, os.path.normpath(os.path.join(os.path.dirname(relative), name))):
                    if candidate in self.texts:
                        found.append(candidate)
                        self.includers.setdefault(candidate, []).append(relative)
                        break
            self.included[relative] = found
        self._helpers = {}

    def helpers(self, relative):
        if relative not in self._helpers:
            self._helpers[relative] = id_helpers([self.texts[relative]] +
                                                 [self.texts[i] for i in self.included[relative]])
        return self._helpers[relative]

    def id_use(self, relative, name, line):
        """How the constant defined at relative:line is used as a feature or value, else None."""
        use = id_use(name, self.texts[relative], self.helpers(relative), line)
        if use is None and relative.endswith(".h"):
            for other in self.includers.get(relative, []):
                use = id_use(name, self.texts[other], self.helpers(other))
                if use is not None:
                    return "%s: %s" % (other, use)
        return use


def definitions(tree, numbers):
    """(relative, line, name, number, offset) of each k... = <number> whose number is one of numbers."""
    for relative in sorted(tree.texts):
        if relative == "datamodel/ground/DataModelIds.h":
            continue
        text = tree.texts[relative]
        for match in DEFINITION.finditer(text):
            number = int(match.group(2))
            if number in numbers:
                yield relative, text.count("\n", 0, match.start()) + 1, match.group(1), number, match.start()


def dictionary_keywords(root=None):
    root = root or ROOT
    sys.path.insert(0, os.path.join(root, "scripts"))
    gen_rows = importlib.import_module("gen_rows")
    import id_rows  # noqa: E402
    manifest = gen_rows.load_manifest(os.path.join(root, "scripts", "row_tables.json"), root)
    table = id_rows.IdTable("ids", manifest["tables"]["ids"], root, manifest["sources"]["ids"], gen_rows.Failure)
    table.load()
    keywords = {number: keyword for _, number, keyword in table.features}
    keywords.update({number: keyword for _, number, _, keyword in table.values})
    return keywords


def sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [s for s in subfolders if s not in FOLDERS_SKIPPED and not s.startswith("build")]
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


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
        tree = Tree(ROOT)
        found, seen = [], set()
        for relative, line, name, number, _ in definitions(tree, keywords):
            keyword = keywords[number]
            why = "reads like it" if reads_like(name, keyword) else tree.id_use(relative, name, line)
            if why is None:
                continue
            seen.add((relative, name))
            if (relative, name) not in permitted:
                found.append("%s:%d: %s = %d is \"%s\" (%s)" % (relative, line, name, number, keyword, why))
        self.assertEqual(found, [], "use FeatureIds.h / ValueIds.h:\n" + "\n".join(found))
        self.assertEqual(sorted(permitted - seen), [], "allowed copies that are gone: take them off the list")

    def test_the_rule_reads_names_like_keywords(self):
        for name, keyword, expected in (("kSides", "sides", True), ("kThMediaCol", "media-col", True),
                                        ("kUpdaterMediaCol", "media-col", True),
                                        ("kOneStaple", "zdrv-ui-finshing-1-staple", False),
                                        ("kMargin", "zdrv-job", False), ("kJob", "zdrv-job", True)):
            with self.subTest(name=name):
                self.assertEqual(reads_like(name, keyword), expected)


class IdUseTest(unittest.TestCase):
    """The use rule on small sources: the constant is kA, defined on line 1."""

    CASES = (
        ("cast", "constexpr int kA = 46;\nFeatureId f(static_cast<tagFeatureEnum>(kA));", True),
        ("made a value", "enum { kA = 5420 };\nValueId v(ValueId(static_cast<DataModelIds::tagValueEnum>(kA)));", True),
        ("compared", "const int kA = 46;\nif (id.GetFeatureEnum() == kA) return;", True),
        ("compared the other way", "const int kA = 46;\nif (kA != ref.GetFeatureId().GetFeatureEnum()) return;", True),
        ("declared as a feature", "const DataModelIds::tagFeatureEnum kA = 46;", True),
        ("in a rule row", "enum { kA = 5420 };\nconst Row rows[] = {{FeatureIds::kSides, kA}};", True),
        ("a helper's number", "FeatureIdWithContext Top(int f) {\n    return Path({f});\n}\nconst int kA = 46;\nTop(kA);",
         True),
        ("a helper that casts", "const int kA = 46;\nauto Of(int n) {\n    return Make(static_cast<tagFeatureEnum>(n));\n}\n"
         "Of(kA);", True),
        ("a timeout", "constexpr DWORD kA = 46;\nSleep(kA);", False),
        ("a count", "constexpr int kA = 46;\nfor (int i = 0; i < kA; ++i) {}", False),
        ("another class's name in a row", "enum { kA = 2 };\nconst Row rows[] = {{FeatureIds::kSides, Entry::kA}};", False),
        ("a text number", "constexpr UINT kA = 46;\nCZString t = LoadText(kA);", False),
        ("a helper of text", "CZString Text(UINT id) {\n    return Load(id);\n}\nconstexpr UINT kA = 46;\nText(kA);", False),
    )

    def test_the_uses_that_make_a_copy(self):
        for what, text, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(id_use("kA", text, id_helpers([text]), 1) is not None, expected)

    def test_a_header_constant_used_by_an_includer(self):
        tree = Tree.__new__(Tree)
        tree.texts = {"a/Ids.h": "struct S { static constexpr int kA = 46; };",
                      "a/User.cpp": '#include "a/Ids.h"\nFeatureId f(tagFeatureEnum(S::kA));'}
        tree.included = {"a/Ids.h": [], "a/User.cpp": ["a/Ids.h"]}
        tree.includers = {"a/Ids.h": ["a/User.cpp"]}
        tree._helpers = {}
        self.assertIsNotNone(tree.id_use("a/Ids.h", "kA", 1))


def main():
    global ROOT
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()


if __name__ == "__main__":
    main()
