"""The page-definition kind of gen_rows.py: page files (a record a line,
nesting by two-space indentation) checked and written as the constant word
arrays kqgui reads through its definition wrappers.

Manifest settings of a table of "kind": "pages":
  folder        the page files (*.txt), one root or catalogue a file
  dictionaries  {"features": ..., "values": ...}: keyword lookup; optional
                "private-features" (a file, or a list of files, of number
                keyword ... rows) and
                "private-values" (feature number keyword rows): the UI's
                private features and values, resolved alike
  texts         the English text table: text numbers must be held there
  file          the C++ file written
  tables        the C++ name of the PageTables object written
  slots         optional {file stem: root slot}: the root of each slot;
                with it the root handles of the "catalogues" files are
                written too, <tables>Catalogues in the setting's order
  each_file     optional: one PageTables per file, found by file stem
                (test fixtures); there "raw-kind=" may write a control or
                row kind the checks would refuse, and a text number written
                N! is not looked up in the English table, for the readers'
                tests
  expect        optional folder of rows the records must match (see below)

A line: the record kind, then field=value pairs (a first bare value is the
field "value" of feature lines). Values: numbers, `keyword` features (a path
`a`/`b`/`c` becomes a UIFeaturePath), "quoted" texts ("" the shared empty
string), keywords of the line's feature for values, a,b,c for number lists.
name=N makes a record referable; a line use=N stands for record N (named in
any file of the folder; a root's tree line may be one too). Lines standing
for the same records in the same order share them: one record. A root's
line "catalogue file=<stem>" gives it the popups of that file's root.

Handles: 0 none, else 1 + the index in the array of the kind the field
names (kind records: 1 + the word offset in the kind pool; feature-number
arrays: in the number pool). A text word >= 65536 is 65536 + the string's
index (0 the shared empty string); a feature word >= 5000 is 5000 + the
index of a UIFeaturePath.

expect/: tab-separated rows with a header line; "-" leaves a cell unchecked.
  containers.tsv  file kind id title help width height left top validation
                  columns features  (kind: page, area, popup; one row each)
  roots.tsv       file title pages areas rows tree tabbed popups: page ids and
                  tabbed keys in order (comma-separated), the off-tab area
                  and tree-view row counts, tree yes/no (a tree-view
                  container), popups the catalogue file whose popup records
                  the root carries (or none)
  choice.tsv      workflow family mode root: each root a slot of the
                  manifest, each slot chosen by some row
  pages.tsv       file kind key id title help width height left top
                  validation columns types shown absent: a root's page,
                  area, tree (its tree-view container), tabbed-page or
                  tabbed-area (key: the tabbed popup's); types the molecule
                  type codes at any depth, shown the features (with those
                  branches follow) each of which is shown, absent those not
  trees.tsv       file level kind label feature: a root's tree-view rows in
                  order (kind heading, combo, spin, edit or button; feature
                  -none- for none)
  tabbed.tsv      file key title pages areas (page ids; off-tab area count)
  A root file not yet written is printed as not authored; the features its
  rows name are resolved all the same. A root of the "drafts" setting (a
  list of file stems) is written but given no slot: its pages and tabbed
  popups are checked for those it holds, in the listed order, and its
  tree-view rows once it has any.
  catalogues.tsv  file key title help width height left top validation flag
                  columns shown more: the popups of a catalogue file's root
                  in table order; shown the first five features its
                  molecules show (a/b/c paths, comma-separated, -none-),
                  more how many further ones. The rows hold the catalogue
                  counts of the "catalogues" setting; a file not yet written is
                  printed as not authored.
  catalogues      optional manifest setting: what catalogues.tsv must hold
                  {"files": {stem: {"popups": N, "keys": [low, high]}},
                   "size": {"WxH": N}, "margins": {"L,T": N},
                   "validation": {mode: N}, "flag": {word: N}, "none shown": N}
  counts.tsv      what count  (printed against the totals, never failing)
"""

import os
import re

import row_files

FEATURE_PATH_BASE = 5000
TEXT_BASE = 65536
WILDCARD = 1

# Record kinds: (words, [(field, byte offset, type, default)]). Types: int,
# byte (a byte at that offset), text, feature, value (of the line's feature),
# operand (number, feature or text), numbers, string (a wide-string handle),
# path (a UIFeaturePath handle), array:<kind> (handle at offset, count at
# offset + 4, filled from child lines), one:<kind> (one child's handle).
CONTAINER_FIELDS = [
    ("id", 0, "int", 0), ("title", 4, "text", 0), ("help", 8, "int", 0), ("width", 12, "int", 0),
    ("height", 16, "int", 0), ("flag", 20, "int", 0), ("left", 24, "int", 5), ("top", 28, "int", 5),
    ("validation", 32, "int", 1), ("columns", 36, "array:column", None), ("action-b", 44, "array:action-b", None),
    ("action-a", 52, "array:action-a", None), ("features", 60, "array:feature", None),
]
OPTIONS = ("options", 0, "array:option", None)
RECORDS = {
    "root": (15, [("reserved", 0, "int", 0), ("title", 4, "text", 0), ("pages", 8, "array:page", None),
                  ("areas", 16, "array:area", None), ("tree", 24, "inline:tree", None),
                  ("tabbed", 44, "array:tabbed", None), ("popups", 52, "array:popup", None)]),
    "tree": (5, [("reserved0", 0, "int", 5), ("reserved1", 4, "int", 416), ("rows", 8, "array:row", None),
                 ("container", 16, "one:container", None)]),
    "tabbed": (6, [("key", 0, "int", 0), ("title", 4, "text", 0), ("pages", 8, "array:page", None),
                   ("areas", 16, "array:area", None)]),
    "container": (17, CONTAINER_FIELDS),
    "column": (7, [("lane", 0, "byte", 1), ("width", 4, "int", 0), ("left", 8, "int", 5), ("right", 12, "int", 5),
                   ("molecules", 16, "array:molecule", None), ("lane-width", 24, "int", 0)]),
    "molecule": (12, [("type", 0, "int", None), ("placement", 4, "int", 0), ("x", 8, "int", 0),
                      ("gap-after", 12, "int", 6), ("gap-before", 16, "int", 0), ("controls", 20, "array:control", None),
                      ("children", 28, "children", None), ("info-button", 36, "byte", 1), ("feature-list", 37, "byte", 0),
                      ("availability", 40, "int", 1), ("designated", 44, "byte", 0)]),
    "branch": (3, [("feature", 0, "feature", None), ("value", 4, "value", None), ("container", 8, "one:container", None)]),
    "action-a": (3, [("code", 0, "int", None), ("operand", 4, "operand", 0), ("argument", 8, "int", 0)]),
    "action-b": (3, [("code", 0, "int", None), ("operand", 4, "operand", 0), ("argument", 8, "int", 0)]),
    "control": (5, [("kind", 0, "int", None), ("feature", 4, "feature", WILDCARD), ("reserved", 8, "int", 0),
                    ("tooltip", 12, "int", 0), ("record", 16, "kindrecord", None)]),
    "option": (10, [("value", 0, "value", None), ("text", 4, "text", 0), ("action", 8, "int", 0),
                    ("operand", 12, "int", 0), ("picture-flags", 24, "int", 0), ("picture", 28, "int", 0),
                    ("string-kind", 32, "int", 0), ("sort", 36, "int", 0)]),
    "summary": (4, [("feature", 0, "feature", None), ("label", 4, "text", 0), ("values", 8, "array:value", None)]),
    "value": (4, [("value", 0, "value", None), ("text", 4, "text", 0), ("reserved", 8, "int", 0),
                  ("string-kind", 12, "int", 0)]),
    "listcol": (3, [("title", 0, "text", 0), ("feature", 4, "feature", WILDCARD), ("width", 8, "int", 0)]),
    "section": (8, [("kind", 0, "int", 0), ("label", 4, "text", 0), ("items", 8, "array:item", None),
                    ("add-values", 16, "byte", 0), ("more-after", 20, "int", -1), ("use-more", 24, "byte", 0),
                    ("check-mode", 28, "int", 0)]),
    "item": (13, [("kind", 0, "int", 0), ("feature", 4, "feature", WILDCARD), ("value", 8, "value", 0),
                  ("label", 12, "text", 0), ("picture", 16, "int", 0), ("action", 20, "int", 0),
                  ("parameter", 24, "operand", 0), ("check", 28, "byte", 1), ("sections", 32, "array:section", None),
                  ("string-kind", 40, "int", 0), ("picture-request", 44, "int", 0), ("flag", 48, "int", 0)]),
    "row": (7, [("kind", 0, "int", None), ("level", 4, "byte", 0), ("label", 8, "text", 0),
                ("feature", 12, "feature", WILDCARD), ("reserved", 16, "int", 0), ("record", 20, "kindrecord", None),
                ("string-kind", 24, "int", 0)]),
    "feature": (1, [("value", 0, "feature", None)]),
    "path": (2, []),
}
CONTAINER_KINDS = ("page", "area", "popup")
# A root's "catalogue file=<stem>" line: its popups are those of that file's root.
LINE_KINDS = set(RECORDS) - {"container", "path"} | set(CONTAINER_KINDS) | {"catalogue"}

IMAGE = (12, [("image-type", 0, "int", 0), ("width", 4, "int", 0), ("height", 8, "int", 0),
              ("features", 12, "array:feature", None), ("selector", 20, "int", 0), ("items", 24, "numbers", None),
              ("action", 32, "int", 0), ("cursor", 36, "int", 0), ("argument", 40, "operand", 0),
              ("word11", 44, "int", 0)])
# Control kind records by kind: (words, fields).
CONTROL_KINDS = {
    1: (5, [OPTIONS, ("add-missing", 8, "byte", 0), ("hide-single", 9, "byte", 0), ("sort", 12, "int", 0),
            ("honours-hidden", 16, "byte", 0)]),
    2: (4, [OPTIONS, ("flag", 8, "int", 0), ("height", 12, "int", 0)]),
    3: (6, [OPTIONS, ("style", 8, "int", 0), ("gap", 12, "int", 0), ("height", 16, "int", 10),
            ("hide-single", 20, "byte", 0)]),
    4: (4, [OPTIONS, ("style", 8, "int", 0), ("width", 12, "int", -1)]),
    5: (6, [OPTIONS, ("style", 8, "int", 0x2400), ("row-height", 12, "int", 26), ("word4", 16, "int", 0),
            ("validation", 20, "int", 0)]),
    6: (7, [("bold", 0, "byte", 0), ("caption", 4, "text", 0), ("options", 8, "array:option", None),
            ("placement", 16, "int", 0), ("string-kind", 20, "int", 0), ("three-state", 24, "int", 1)]),
    7: (4, [("minimum", 0, "int", 0), ("maximum", 4, "int", 0), ("style", 8, "int", 4), ("layout", 12, "int", 0)]),
    8: (6, [("minimum", 0, "int", -100), ("maximum", 4, "int", 100), ("tick", 8, "int", 0), ("page", 12, "int", 0),
            ("box-left", 16, "byte", 0), ("style", 20, "int", 1024)]),
    9: (7, [("width", 0, "int", -1), ("height", 4, "int", 11), ("maximum", 8, "int", 0), ("style", 12, "int", 0),
            ("options", 16, "int", 0), ("allowed", 20, "text", 0), ("font", 24, "string", 0)]),
    10: (6, [("number", 0, "int", 0), ("features", 4, "array:summary", None), ("word3", 12, "int", 0),
             ("flags", 16, "int", 0), ("word5", 20, "int", 0)]),
    11: (6, [("sections", 0, "array:section", None), ("shown", 8, "feature", WILDCARD),
             ("launch", 12, "feature", WILDCARD), ("list", 16, "path", 0), ("flag", 20, "int", 0)]),
    12: (8, [("bold", 0, "byte", 0), ("label-position", 4, "int", 0), ("height", 8, "int", 8),
             ("alignment", 12, "int", 0), ("label", 16, "text", 0), ("string-kind", 20, "int", 0),
             ("word6", 24, "int", 0), ("keep-enabled", 28, "int", 0)]),
    13: (8, [("bold", 0, "byte", 1), ("url-source", 4, "int", 0), ("word2", 8, "int", 0), ("height", 12, "int", 8),
             ("word4", 16, "int", 0), ("stored", 20, "int", 1), ("link", 24, "text", 0), ("string-kind", 28, "int", 0)]),
    14: (4, [("caption", 0, "text", 0), ("action", 4, "int", 0), ("width", 8, "int", -1),
             ("parameter", 12, "operand", 0)]),
    15: (12, [("normal", 0, "int", 0), ("pressed", 4, "int", 0), ("bitmap-width", 8, "int", 0),
              ("bitmap-height", 12, "int", 0), ("label-width", 16, "int", -1), ("action", 20, "int", 0),
              ("operand", 24, "operand", 0), ("features", 28, "array:feature", None), ("word9", 36, "int", 0),
              ("options", 40, "array:option", None)]),
    16: (5, [OPTIONS, ("action", 8, "int", 30), ("width", 12, "int", -1), ("parameter", 16, "operand", 0)]),
    17: IMAGE,
    18: (2, [("columns", 0, "array:listcol", None)]),
    19: (2, [("caption", 0, "text", 0), ("height", 4, "int", 0)]),
    20: (7, [("units", 0, "feature", WILDCARD), ("minimum", 4, "int", 0), ("maximum", 8, "int", 0),
             ("style", 12, "int", 4), ("inch-unit", 16, "int", 2), ("mm-unit", 20, "int", 5), ("word6", 24, "int", 0)]),
    21: (6, [("bound", 0, "feature", WILDCARD), ("list", 4, "feature", WILDCARD), ("placeholder-ok", 8, "byte", 0),
             ("placeholder", 12, "text", 1076), ("flag16", 16, "byte", 0), ("flag17", 17, "byte", 0),
             ("generated", 20, "int", 0)]),
    22: (2, [("first", 0, "feature", WILDCARD), ("second", 4, "feature", WILDCARD)]),
    23: (3, [("bound", 0, "feature", WILDCARD), ("list", 4, "feature", WILDCARD), ("flag", 8, "int", 0)]),
    24: None,
    25: (5, [("bound", 0, "feature", WILDCARD), ("word1", 4, "int", 201), ("word2", 8, "operand", 0),
             ("word3", 12, "operand", 206), ("word4", 16, "int", 1)]),
    26: (2, [("word0", 0, "int", -1), ("word1", 4, "int", 192)]),
    27: IMAGE, 28: IMAGE, 29: IMAGE, 30: IMAGE,
}
TV_COMBO = (4, [("flag0", 0, "byte", 0), ("flag1", 1, "byte", 0), ("options", 4, "array:option", None),
                ("text", 12, "text", 0)])
TV_SPIN = (2, [("lower", 0, "int", 1), ("upper", 4, "int", 999)])
# Tree-view row kind records by row kind.
ROW_KINDS = {
    1: (1, [("number", 0, "int", 0)]),
    2: TV_COMBO, 7: TV_COMBO, 3: TV_SPIN, 6: TV_SPIN,
    4: (4, [("number", 0, "int", 256), ("flag", 4, "byte", 0), ("text", 8, "text", 0), ("word3", 12, "int", 0)]),
    5: (3, [("caption", 0, "text", 0), ("number", 4, "int", 25), ("key", 8, "int", 0)]),
}
CONTAINER_TYPES = (2, 3, 73, 76)
BRANCH_TYPE = 4
# The arrays of the written tables, in PageTables order.
ARRAYS = ["root", "tabbed", "container", "column", "molecule", "branch", "path", "action", "control", "option",
          "summary", "value", "listcol", "section", "item", "row"]
ARRAY_OF = {"action-a": "action", "action-b": "action", "page": "container", "area": "container",
            "popup": "container", "feature": None}
TOTALS = ["containers", "pages", "areas", "popups", "inner", "columns", "molecules", "controls", "rows"]

ROOT_COLUMNS = ["file", "title", "pages", "areas", "rows", "tree", "tabbed", "popups"]
ROOT_TABLES = {
    "pages.tsv": ["file", "kind", "key", "id", "title", "help", "width", "height", "left", "top", "validation",
                  "columns", "types", "shown", "absent"],
    "trees.tsv": ["file", "level", "kind", "label", "feature"],
    "tabbed.tsv": ["file", "key", "title", "pages", "areas"],
}
# Tree-view row kinds by name; combo and spin rows have two kinds.
ROW_KIND_NAMES = {"heading": (1,), "combo": (2, 7), "spin": (3, 6), "edit": (4,), "button": (5,)}
# Action codes whose parameter is a popup key, and those opening a tabbed popup.
POPUP_ACTIONS = (25, 26, 27, 28)
SHEET_ACTIONS = (35,)
CATALOGUE_COLUMNS = ["file", "key", "title", "help", "width", "height", "left", "top", "validation", "flag",
                     "columns", "shown", "more"]
FIELD_RE = re.compile(r'([a-z][a-z0-9-]*)=("(?:[^"\\]|\\.)*"|\S+)')


class PageError(Exception):
    pass


def strip_comment(raw):
    """The line without a # comment (a # inside quotes stays)."""
    quoted = False
    for at, char in enumerate(raw):
        if char == '"' and (at == 0 or raw[at - 1] != "\\"):
            quoted = not quoted
        elif char == "#" and not quoted and (at == 0 or raw[at - 1] in " "):
            return raw[:at].rstrip()
    return raw.rstrip()


class Line:
    def __init__(self, shown, number, kind, fields, depth):
        self.shown, self.number, self.kind, self.fields, self.depth = shown, number, kind, fields, depth
        self.children = []
        self.where = "%s:%d" % (shown, number)


def read_page_file(path, shown):
    """The file's top-level lines with their children; errors name the line."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise PageError("%s: cannot read: %s" % (shown, e))
    top, stack, errors = [], [], []
    for number, raw in enumerate(text.split("\n"), 1):
        body = strip_comment(raw)
        if not body.strip():
            continue
        indent = len(body) - len(body.lstrip(" "))
        where = "%s:%d" % (shown, number)
        if indent % 2 or "\t" in body:
            errors.append("%s: indent by two spaces" % where)
            continue
        words = body.strip()
        kind, _, rest = words.partition(" ")
        if kind not in LINE_KINDS:
            errors.append("%s: unknown record kind %r" % (where, kind))
            continue
        fields, leftover = {}, FIELD_RE.sub("", rest).strip()
        for name, value in FIELD_RE.findall(rest):
            if name in fields:
                errors.append("%s: %s given twice" % (where, name))
            fields[name] = value
        if leftover:
            if kind == "feature" and "value" not in fields and " " not in leftover:
                fields["value"] = leftover
            else:
                errors.append("%s: %r is no field=value" % (where, leftover))
        line = Line(shown, number, kind, fields, indent // 2)
        while stack and stack[-1].depth >= line.depth:
            stack.pop()
        if line.depth > (stack[-1].depth + 1 if stack else 0):
            errors.append("%s: indented deeper than the line above allows" % where)
            continue
        (stack[-1].children if stack else top).append(line)
        stack.append(line)
    if errors:
        raise PageError("\n".join(errors))
    return top


# ---- labels made from keywords ----

# Keyword words that name where a feature lives, not what it is.
KEYWORD_NOISE = {"zdrv", "priv", "ui", "dev", "device", "drv", "col", "fax", "lanfax"}
# Keyword words a made-up label spells out.
KEYWORD_SPELLED = {"ldap": "directory", "bw": "blackandwhite", "jt": "jobticket", "mru": "recent",
                   "finshing": "finishing"}
# Words that make a keyword's own words a phrase ("Text and graphics").
PHRASE_WORDS = {"a", "all", "an", "and", "at", "by", "first", "for", "from", "in", "last", "not", "of", "on", "or",
                "per", "than", "the", "to", "when", "with"}


def label_words(text):
    return re.findall(r"[a-z0-9]+", text.lower().replace("&", ""))


def made_from_keyword(text, keyword):
    """True when TEXT is KEYWORD dressed as words: three words or more, no
    punctuation of their own, that are the keyword's words, with or without
    the driver's prefix (unless they read as a phrase), or the keyword's
    without the words that say where it lives, spelled out; or, of any
    length, the keyword's words with a size's letter left in lower case
    ("ISO a4", "Arch d")."""
    body = text.strip().rstrip(":.").strip()
    words = label_words(body)
    parts = [p for p in keyword.lower().split("-") if p]
    if words == parts and any(re.fullmatch(r"[a-z][0-9]*", written) and written in parts
                              for written in re.findall(r"[A-Za-z0-9]+", body)):
        return True
    if len(words) < 3 or re.search(r"[,;:()/]", body):
        return False
    meaning = "".join(KEYWORD_SPELLED.get(p, p) for p in parts if p not in KEYWORD_NOISE)
    if words == parts:
        return not PHRASE_WORDS.intersection(words)
    if parts[:1] in (["zdrv"], ["drv"]) and words == parts[1:] and not PHRASE_WORDS.intersection(words):
        return True
    return "".join(words) == meaning


def keyword_made_labels(lines, texts):
    """The faults of the labels and captions of each molecule's controls
    that are made from the keyword of a feature the molecule shows."""
    faults = []

    def walk(line):
        if line.kind == "molecule":
            keywords = []
            for control in line.children:
                for part in control.fields.get("feature", "").split("/"):
                    if part.startswith("`") and part.endswith("`"):
                        keywords.append(part[1:-1])
            for control in line.children:
                for field in ("label", "caption"):
                    raw = control.fields.get(field)
                    if raw is None:
                        continue
                    text = raw[1:-1] if raw.startswith('"') else texts.get(int(raw, 0), "") \
                        if re.fullmatch(r"\d+", raw) else ""
                    for keyword in keywords:
                        if made_from_keyword(text, keyword):
                            faults.append("%s: %s %s '%s' is made from the keyword `%s`; give it the product's words"
                                          % (control.where, field, raw, text, keyword))
        for child in line.children:
            walk(child)

    for line in lines:
        walk(line)
    return faults


class Writer:
    """Lays the records of one table set out and writes them as words."""

    def __init__(self, table, fixtures):
        self.table, self.fixtures = table, fixtures
        self.arrays = {name: [] for name in ARRAYS}
        self.kinds, self.numbers, self.strings = [], [], [""]
        self.paths = {}
        self.named = {}
        self.root_lines = {}  # file stem: its root line, for catalogue lines
        self.placed = {}  # (array, the lines placed): (handle, count, lines), so shared records are one
        self.totals = dict.fromkeys(TOTALS, 0)
        self.roots = []  # (file, root index)
        self.collected = set()  # files whose names are collected

    # ---- cells ----

    def fail(self, line, message):
        raise PageError("%s: %s" % (line.where if line is not None else "expect", message))

    def number(self, line, text):
        try:
            return int(text, 0)
        except ValueError:
            self.fail(line, "%r is no number" % text)

    def text(self, line, raw):
        if raw.startswith('"'):
            literal = re.sub(r'\\(.)', r"\1", raw[1:-1])  # \" and \\ stand for " and \
            if literal == "":
                return TEXT_BASE
            if literal not in self.strings:
                self.strings.append(literal)
            return TEXT_BASE + self.strings.index(literal)
        unchecked = raw.endswith("!") and self.fixtures
        number = self.number(line, raw[:-1] if unchecked else raw)
        if not 0 <= number < TEXT_BASE:
            self.fail(line, "text number %d is out of range" % number)
        if number != 0 and not unchecked and number not in self.table.english:
            self.fail(line, "text %d is not in the English table %s" % (number, self.table.settings["texts"]))
        return number

    def keyword(self, line, word):
        if re.fullmatch(r"-?\d+|0x[0-9a-fA-F]+", word):
            return int(word, 0)
        if not (word.startswith("`") and word.endswith("`") and len(word) > 2):
            self.fail(line, "%r is no `keyword` or number" % word)
        name = word[1:-1]
        if name not in self.table.features:
            self.fail(line, "unknown feature keyword `%s`" % name)
        return self.table.features[name]

    def feature(self, line, raw):
        parts = raw.split("/")
        numbers = [self.keyword(line, part) for part in parts]
        if len(numbers) == 1:
            if not 0 < numbers[0] < FEATURE_PATH_BASE:
                self.fail(line, "feature %d is no feature number" % numbers[0])
            return numbers[0]
        return FEATURE_PATH_BASE + self.path(numbers) - 1

    def path(self, numbers):
        """The UIFeaturePath handle of the numbers (one record per path)."""
        key = tuple(numbers)
        if key not in self.paths:
            start = len(self.numbers)
            self.numbers += numbers
            self.arrays["path"].append([start + 1, len(numbers)])
            self.paths[key] = len(self.arrays["path"])
        return self.paths[key]

    def value(self, line, raw, feature):
        if re.fullmatch(r"-?\d+|0x[0-9a-fA-F]+", raw):
            return int(raw, 0)
        name = raw.strip("`")
        if feature is None:
            self.fail(line, "value %r needs a feature" % raw)
        leaf = self.leaf(feature)
        found = [n for n, features in self.table.values.get(name, []) if leaf in features]
        if name == "unspecified":
            return 5001
        if len(found) != 1:
            self.fail(line, "`%s` names %s value of feature %d" % (name, "no" if not found else "more than one", leaf))
        return found[0]

    def leaf(self, feature):
        if feature < FEATURE_PATH_BASE:
            return feature
        start, count = self.arrays["path"][feature - FEATURE_PATH_BASE]
        return self.numbers[start - 1 + count - 1]

    def operand(self, line, raw):
        if raw.startswith('"'):
            return self.text(line, raw)
        if "`" in raw:
            return self.feature(line, raw)
        return self.number(line, raw)

    # ---- records ----

    def allocate(self, array, words):
        self.arrays[array].append([0] * words)
        return len(self.arrays[array])  # the handle: 1 + index

    def resolve(self, line):
        """The line a use= line stands for."""
        if "use" not in line.fields:
            return line
        if len(line.fields) != 1 or line.children:
            self.fail(line, "a use= line holds nothing else")
        target = self.named.get(line.fields["use"])
        if target is None:
            self.fail(line, "use=%s names no record" % line.fields["use"])
        if target.kind != line.kind and not (target.kind in CONTAINER_KINDS and line.kind in CONTAINER_KINDS):
            self.fail(line, "use=%s is a %s, not a %s" % (line.fields["use"], target.kind, line.kind))
        return target

    def collect_names(self, lines):
        for line in lines:
            if "name" in line.fields:
                name = line.fields["name"]
                if name in self.named:
                    self.fail(line, "name=%s also at %s" % (name, self.named[name].where))
                self.named[name] = line
            self.collect_names(line.children)

    def place(self, kind, lines, context):
        """Places lines of one kind contiguously; (handle, count)."""
        array = ARRAY_OF.get(kind, kind)
        resolved = [self.resolve(line) for line in lines]
        # The key names the lines by identity: the placed entry keeps them
        # alive, so that the lines of a later file never reuse their ids.
        key = (array, tuple(id(line) for line in resolved))
        if resolved and key in self.placed:
            return self.placed[key][:2]
        if kind == "feature":
            start = len(self.numbers)
            self.numbers += [0] * len(lines)
            for at, line in enumerate(resolved):
                self.check_fields(line, RECORDS["feature"][1])
                self.numbers[start + at] = self.feature(line, line.fields.get("value", "`?`"))
            return (start + 1 if lines else 0), len(lines)
        words = RECORDS["container" if array == "container" else kind][0]
        handles = [self.allocate(array, words) for _ in resolved]
        first = handles[0] if handles else 0
        self.placed[key] = (first, len(lines), resolved)
        for handle, line in zip(handles, resolved):
            self.fill(array, handle, line, context)
        return first, len(lines)

    def check_fields(self, line, fields, extra=()):
        known = {f[0] for f in fields if not f[2].startswith(("array:", "one:", "inline:", "children", "kindrecord"))}
        known |= {"name"} | set(extra)
        for name in line.fields:
            if name not in known:
                self.fail(line, "%s takes no field %s" % (line.kind, name))

    def fill(self, array, handle, line, context):
        kind = "container" if line.kind in CONTAINER_KINDS else line.kind
        record = self.arrays[array][handle - 1]
        extra = ()
        layout = None
        if kind == "molecule":
            extra = ("children-count",)
        elif kind in ("control", "row"):
            table = CONTROL_KINDS if kind == "control" else ROW_KINDS
            layout = table.get(self.kind_number(line, table))
            extra = ("raw-kind",) + tuple(f[0] for f in (layout[1] if layout else []))
        fields = RECORDS[kind][1]
        if kind == "container":
            fields = [self.container_default(f, line, context) for f in fields]
        self.check_fields(line, fields, extra)
        context = dict(context)
        for name, offset, kind_of, default in fields:
            if kind_of == "feature" and name == "feature":
                raw = line.fields.get(name)
                context["feature"] = self.feature(line, raw) if raw is not None else default
        self.write_fields(record, line, fields, context)
        if kind == "container":
            self.totals["containers"] += 1
            self.totals[{"page": "pages", "area": "areas", "popup": "popups"}[line.kind]
                        if context.get("level") in ("root", "tabbed") else "inner"] += 1
        elif kind == "column":
            self.totals["columns"] += 1
        elif kind == "molecule":
            self.totals["molecules"] += 1
            self.molecule_children(record, line, context)
        elif kind == "control":
            self.totals["controls"] += 1
            self.kind_record(record, line, layout, 4, context)
        elif kind == "row":
            self.totals["rows"] += 1
            self.kind_record(record, line, layout, 5, context)
        return record

    def container_default(self, field, line, context):
        name, offset, kind_of, default = field
        inner = context.get("level") not in ("root", "tabbed")
        if name in ("left", "top"):
            default = 0 if inner else 5
        elif name == "validation":
            default = 0 if inner or line.kind == "area" else 2 if context.get("level") == "tabbed" else 1
        elif name == "flag":
            default = 1 if line.kind == "popup" and not inner else 0
        return (name, offset, kind_of, default)

    def kind_number(self, line, table):
        raw = line.fields.get("raw-kind")
        if raw is not None:
            if not self.fixtures:
                self.fail(line, "raw-kind= only in test fixtures")
            if "kind" in line.fields:
                self.fail(line, "give kind= or raw-kind=")
            return self.number(line, raw)
        if "kind" not in line.fields:
            self.fail(line, "%s without kind=" % line.kind)
        number = self.number(line, line.fields["kind"])
        if number not in table:
            if line.kind == "control":
                self.fail(line, "control kind %d is outside 1 to 30" % number)
            self.fail(line, "tree-view row kind %d is outside 1 to 7" % number)
        return number

    def write_fields(self, record, line, fields, context):
        for name, offset, kind_of, default in fields:
            raw = line.fields.get(name)
            if kind_of.startswith("array:"):
                child = kind_of.split(":")[1]
                children = [c for c in line.children if c.kind == child or
                            (child == "page" and c.kind == "page") or (child == "area" and c.kind == "area")]
                if child == "popup" and line.kind == "root":
                    children = self.catalogue_popups(line, children)
                handle, count = self.place(child, children, self.child_context(child, context))
                self.put(record, offset, handle)
                self.put(record, offset + 4, count)
                continue
            if kind_of.startswith("one:"):
                inner = [c for c in line.children if c.kind in CONTAINER_KINDS]
                if len(inner) > 1:
                    self.fail(inner[1], "%s holds one container" % line.kind)
                if line.kind == "branch" and not inner:
                    self.fail(line, "a branch holds one container")
                if inner:
                    self.put(record, offset, self.place("page", inner[:1], {"level": "inner"})[0])
                continue
            if kind_of == "inline:tree":
                trees = [c for c in line.children if c.kind == "tree"]
                if len(trees) > 1:
                    self.fail(trees[1], "a root holds one tree")
                tree = [0] * RECORDS["tree"][0]
                if trees:
                    shared = self.resolve(trees[0])
                    self.check_fields(shared, RECORDS["tree"][1])
                    self.write_fields(tree, shared, RECORDS["tree"][1], {"level": "tree"})
                else:
                    tree[0], tree[1] = 5, 416
                record[offset // 4:offset // 4 + len(tree)] = tree
                continue
            if kind_of in ("children", "kindrecord") or (kind_of == "numbers" and raw is None):
                continue
            if raw is None and name == "kind" and "raw-kind" in line.fields:
                raw = line.fields["raw-kind"]
            if kind_of == "value" and line.kind == "item" and record[0] not in (0, 8):
                kind_of = "operand"  # action, toggle and sub-menu items: the feature deciding them
            if raw is None:
                if default is None:
                    self.fail(line, "%s without %s=" % (line.kind, name))
                number = default
            elif kind_of in ("int", "byte"):
                number = self.number(line, raw)
            elif kind_of == "text":
                number = self.text(line, raw)
            elif kind_of == "feature":
                number = self.feature(line, raw)
            elif kind_of == "value":
                number = self.value(line, raw, context.get("feature"))
            elif kind_of == "operand":
                number = self.operand(line, raw)
            elif kind_of == "string":
                number = self.text(line, raw) if raw.startswith('"') else self.fail(line, "%s is a \"text\"" % name)
            elif kind_of == "path":
                number = FEATURE_PATH_BASE + self.path([self.keyword(line, p) for p in raw.split("/")]) - 1
            elif kind_of == "numbers":
                values = [self.number(line, n) for n in raw.split(",")]
                start = len(self.numbers)
                self.numbers += values
                self.put(record, offset, start + 1)
                self.put(record, offset + 4, len(values))
                continue
            else:
                raise AssertionError(kind_of)
            if kind_of == "byte":
                if not -128 <= number <= 255:
                    self.fail(line, "%s=%d is no byte" % (name, number))
                word = offset // 4
                shift = (offset % 4) * 8
                record[word] = (record[word] & ~(0xFF << shift)) | ((number & 0xFF) << shift)
            else:
                self.put(record, offset, number)

    def catalogue_popups(self, root, popups):
        """The popup lines of a root: its own, or, with a catalogue line,
        the named file's root's (so that they are the same records)."""
        catalogues = [c for c in root.children if c.kind == "catalogue"]
        if not catalogues:
            return popups
        line = catalogues[0]
        if len(catalogues) > 1 or popups:
            self.fail(line, "a root with a catalogue line holds no other popups")
        self.check_fields(line, [("file", 0, "int", None)])
        other = self.root_lines.get(line.fields.get("file"))
        if other is None or other is root:
            self.fail(line, "catalogue file=%s names no other root file" % line.fields.get("file"))
        return [c for c in other.children if c.kind == "popup"]

    def child_context(self, child, context):
        if child in ("page", "area", "popup") and context.get("level") in ("file", "tabbed"):
            return {"level": "root" if context.get("level") == "file" else "tabbed"}
        if child == "tabbed":
            return {"level": "tabbed"}
        return context

    def put(self, record, offset, number):
        if not -2 ** 31 <= number < 2 ** 32:
            raise PageError("a word of %r is out of range" % number)
        record[offset // 4] = number & 0xFFFFFFFF

    def molecule_children(self, record, line, context):
        mol_type = record[0]
        containers = [c for c in line.children if c.kind in CONTAINER_KINDS]
        molecules = [c for c in line.children if c.kind == "molecule"]
        branches = [c for c in line.children if c.kind == "branch"]
        if mol_type in CONTAINER_TYPES:
            if len(containers) != 1 or branches:
                self.fail(line, "a type %d molecule holds one container" % mol_type)
            record[7] = self.place("page", containers, {"level": "inner"})[0]
            record[8] = 0
            if molecules:
                self.fail(molecules[0], "a type %d molecule holds no molecules; children-count= lists some"
                          % mol_type)
        elif mol_type == BRANCH_TYPE:
            if containers or molecules:
                self.fail(line, "a branch molecule holds branch lines only")
            features = {self.feature(b, b.fields["feature"]) for b in branches if "feature" in b.fields}
            if len(features) > 1:
                self.fail(line, "the branches of one molecule name one feature (%s)"
                          % ", ".join(str(f) for f in sorted(features)))
            record[7], record[8] = self.place("branch", branches, context)
        else:
            if containers or branches:
                self.fail(line, "a type %d molecule holds no container or branch" % mol_type)
            record[7], record[8] = self.place("molecule", molecules, context)
        if "children-count" in line.fields:
            record[8] = self.number(line, line.fields["children-count"]) & 0xFFFFFFFF

    def kind_record(self, record, line, layout, at, context):
        if layout is None:
            return
        words = [0] * layout[0]
        self.write_fields(words, line, layout[1], context)
        start = len(self.kinds)
        self.kinds += words
        record[at] = start + 1

    # ---- files ----

    def gather(self, shown, lines):
        """Names and the root line of a file, before any file is written, so
        that one file can use another's records whatever their order."""
        self.collect_names(lines)
        self.collected.add(shown)
        for line in lines:
            if line.kind == "root":
                self.root_lines.setdefault(os.path.splitext(os.path.basename(shown))[0], line)

    def file(self, shown, lines):
        if shown not in self.collected:
            self.gather(shown, lines)
        roots = [l for l in lines if l.kind == "root"]
        for line in lines:
            if line.kind not in ("root",) and "name" not in line.fields:
                self.fail(line, "a %s at the top of a file is named (name=) or inside a root" % line.kind)
        if len(roots) > 1:
            self.fail(roots[1], "one root a file")
        for root in roots:
            self.check_fields(root, RECORDS["root"][1])
            handle = self.allocate("root", RECORDS["root"][0])
            self.write_fields(self.arrays["root"][handle - 1], root, RECORDS["root"][1], {"level": "file"})
            self.roots.append((shown, handle))
        return roots[0] if roots else None


class PageTable:
    """A table of "kind": "pages" of the manifest."""

    def __init__(self, name, settings, root, manifest_path, failure):
        self.failure, self.name, self.settings, self.root = failure, name, settings, root
        self.where = "%s: table %s" % (manifest_path, name)
        for field in ("folder", "dictionaries", "texts", "file", "tables"):
            if field not in settings:
                raise failure(["%s: no %r" % (self.where, field)])
        self.folder = settings["folder"]
        self.report = []

    def page_files(self):
        folder = os.path.join(self.root, self.folder)
        try:
            names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
        except OSError as e:
            raise self.failure(["%s: cannot read: %s" % (self.folder, e.strerror)])
        return [os.path.join(self.folder, n) for n in names]

    def expect_files(self):
        if "expect" not in self.settings:
            return []
        folder = os.path.join(self.root, self.settings["expect"])
        if not os.path.isdir(folder):
            return []
        return [os.path.join(self.settings["expect"], n) for n in sorted(os.listdir(folder)) if n.endswith(".tsv")]

    def inputs(self):
        dictionaries = []
        for files in self.settings["dictionaries"].values():
            dictionaries += [files] if isinstance(files, str) else files
        return self.page_files() + self.expect_files() + dictionaries + [self.settings["texts"]]

    def outputs(self):
        return [self.settings["file"]]

    def globs(self):
        """The file patterns whose additions change the inputs."""
        patterns = [os.path.join(self.folder, "*.txt")]
        if "expect" in self.settings:
            patterns.append(os.path.join(self.settings["expect"], "*.tsv"))
        return patterns

    def load_sources(self):
        import rule_rows
        d = self.settings["dictionaries"]
        try:
            dictionaries = rule_rows.Dictionaries(self.root, d["features"], d["values"])
        except rule_rows.CellError as e:
            raise self.failure([str(e)])
        self.features, self.values = dictionaries.features, dictionaries.values
        errors = []
        private = d.get("private-features", [])
        for relative in [private] if isinstance(private, str) else private:
            path = os.path.join(self.root, relative)
            rows, problems = row_files.read_rows(path, relative, row_files.column_names(path))
            errors += problems
            for _, cells in rows:
                self.features.setdefault(cells[1], int(cells[0]))
        private = d.get("private-values", [])
        for relative in [private] if isinstance(private, str) else private:
            rows, problems = row_files.read_rows(os.path.join(self.root, relative), relative,
                                                 ["feature", "number", "keyword"])
            errors += problems
            for _, cells in rows:
                self.values.setdefault(cells[2], []).append((int(cells[1]), {int(cells[0])}))
        if errors:
            raise self.failure(errors)
        self.english = {}  # number: text
        path = os.path.join(self.root, self.settings["texts"])
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"(\d+)\t(.*)", line.rstrip("\n"))
                if m:
                    self.english[int(m.group(1))] = m.group(2)

    def load(self):
        self.load_sources()
        each = bool(self.settings.get("each_file"))
        self.sets = []  # (name, Writer)
        errors = []
        writer = None if each else Writer(self, False)
        files = self.read_files(errors, writer)
        for shown, lines in files:
            stem = os.path.splitext(os.path.basename(shown))[0]
            errors += keyword_made_labels(lines, self.english)
            current = Writer(self, True) if each else writer
            try:
                current.file(shown, lines)
            except PageError as e:
                errors += str(e).split("\n")
                continue
            if each:
                self.sets.append((stem, current))
        if writer is not None:
            self.sets.append((None, writer))
        if errors:
            raise self.failure(errors)
        self.check_slots()
        self.check_expect()
        self.print_totals()

    def read_files(self, errors, shared):
        """(file, lines) of every page file readable; with one writer for
        all files, the names and root lines of every file are known before
        any root is written, so that a root may use a record or the
        catalogue of a later file."""
        files = []
        for shown in self.page_files():
            try:
                lines = read_page_file(os.path.join(self.root, shown), shown)
                if shared is not None:
                    shared.gather(shown, lines)
            except PageError as e:
                errors += str(e).split("\n")
                continue
            files.append((shown, lines))
        return files

    def check_slots(self):
        slots = self.settings.get("slots", {})
        self.slot_roots = {}
        self.catalogue_roots = []
        if not slots:
            return
        writer = self.sets[-1][1]
        by_file = {os.path.splitext(os.path.basename(f))[0]: h for f, h in writer.roots}
        for stem, slot in slots.items():
            if stem in by_file and stem not in self.settings.get("drafts", []):
                self.slot_roots[slot] = by_file[stem]
        self.catalogue_roots = [by_file.get(stem, 0) for stem in self.settings.get("catalogues", {}).get("files", {})]

    def container_rows(self):
        """{(file stem, kind, id): container words} of the roots' own containers."""
        found = {}
        for stem, writer in self.sets:
            for shown, handle in writer.roots:
                file_stem = os.path.splitext(os.path.basename(shown))[0]
                root = writer.arrays["root"][handle - 1]
                for kind, word in (("page", 2), ("area", 4), ("popup", 13)):
                    first, count = root[word], root[word + 1]
                    for index in range(first - 1, first - 1 + count) if first else ():
                        record = writer.arrays["container"][index]
                        found.setdefault((file_stem, kind, record[0]), (writer, record))
        return found

    def check_expect(self):
        errors = []
        self.unauthored = set()
        self.drafted = {}  # draft stem: [containers written, containers listed]
        containers = self.container_rows()
        for relative in self.expect_files():
            base = os.path.basename(relative)
            path = os.path.join(self.root, relative)
            if base == "containers.tsv":
                columns = ["file", "kind", "id", "title", "help", "width", "height", "left", "top", "validation",
                           "columns", "features"]
                rows, problems = row_files.read_rows(path, relative, columns)
                errors += problems
                for number, cells in rows:
                    errors += self.compare_container(relative, number, dict(zip(columns, cells)), containers)
            elif base == "roots.tsv":
                rows, problems = row_files.read_rows(path, relative, ROOT_COLUMNS)
                errors += problems
                for number, cells in rows:
                    errors += self.compare_root(relative, number, dict(zip(ROOT_COLUMNS, cells)))
            elif base == "choice.tsv":
                rows, problems = row_files.read_rows(path, relative, ["workflow", "family", "mode", "root"])
                errors += problems + self.check_choice(relative, rows)
            elif base == "trees.tsv":
                rows, problems = row_files.read_rows(path, relative, ROOT_TABLES[base])
                errors += problems + self.compare_trees(relative, rows)
            elif base in ROOT_TABLES:
                columns = ROOT_TABLES[base]
                rows, problems = row_files.read_rows(path, relative, columns)
                errors += problems
                check = self.compare_root_container if base == "pages.tsv" else self.compare_tabbed
                for number, cells in rows:
                    errors += check("%s:%d" % (relative, number), dict(zip(columns, cells)))
            elif base == "catalogues.tsv":
                rows, problems = row_files.read_rows(path, relative, CATALOGUE_COLUMNS)
                errors += problems
                if not problems:
                    errors += self.check_catalogues(relative, rows)
            elif base == "counts.tsv":
                rows, problems = row_files.read_rows(path, relative, ["what", "count"])
                errors += problems
                self.counts = {cells[0]: cells[1] for _, cells in rows}
        errors += self.check_popup_keys()
        self.root_report = sorted(self.unauthored)
        self.draft_report = ["draft %s (not chosen): %d of %d containers listed" % (stem, done, listed)
                             for stem, (done, listed) in sorted(self.drafted.items())]
        if errors:
            raise self.failure(errors)

    def compare_container(self, relative, number, cells, containers):
        where = "%s:%d" % (relative, number)
        try:
            key = (cells["file"], cells["kind"], int(cells["id"]))
        except ValueError:
            return ["%s: id is a number" % where]
        if key not in containers:
            return ["%s: %s has no %s %s" % (where, cells["file"], cells["kind"], cells["id"])]
        writer, record = containers[key]
        actual = {"title": self.text_of(writer, record[1]), "help": record[2], "width": record[3],
                  "height": record[4], "left": record[6], "top": record[7], "validation": record[8],
                  "columns": record[10], "features": ",".join(str(n) for n in self.words_of(writer, record[15],
                                                                                            record[16]))}
        errors = []
        for name, value in actual.items():
            if cells[name] != "-" and cells[name] != str(value):
                errors.append("%s: %s %s %s: %s is %s, expected %s" % (where, cells["file"], cells["kind"],
                                                                       cells["id"], name, value, cells[name]))
        return errors

    def check_catalogues(self, relative, rows):
        """The catalogue counts of the rows, then each written catalogue file
        against its rows."""
        by_file = {}
        for number, cells in rows:
            by_file.setdefault(cells[0], []).append((number, dict(zip(CATALOGUE_COLUMNS, cells))))
        errors = self.catalogue_counts(relative, by_file)
        self.catalogue_report = []
        for stem, listed in by_file.items():
            found = self.file_root(stem)
            if found is None:
                self.catalogue_report.append("%s %d popups listed, not authored" % (stem, len(listed)))
                continue
            writer, root = found
            popups = [writer.arrays["container"][i] for i in range(root[13] - 1, root[13] - 1 + root[14])] \
                if root[13] else []
            self.catalogue_report.append("%s %d popups" % (stem, len(popups)))
            keys = [record[0] for record in popups]
            want = [int(cells["key"]) for _, cells in listed]
            if keys != want:
                at = next((i for i, (a, b) in enumerate(zip(keys, want)) if a != b), min(len(keys), len(want)))
                errors.append("%s: %s: popup %d in table order is %s, expected %s" % (
                    relative, stem, at + 1, keys[at] if at < len(keys) else "none",
                    want[at] if at < len(want) else "none"))
                continue
            for (number, cells), record in zip(listed, popups):
                errors += self.compare_popup("%s:%d" % (relative, number), stem, cells, writer, record)
        return errors

    def catalogue_counts(self, relative, by_file):
        errors = []
        counts = self.settings.get("catalogues", {})
        all_rows = [cells for listed in by_file.values() for _, cells in listed]

        def tally(what, key, expected):
            found = {}
            for cells in all_rows:
                found[key(cells)] = found.get(key(cells), 0) + 1
            for value, count in expected.items():
                if found.get(value, 0) != count:
                    errors.append("%s: %d popups of %s %s, the catalogues have %d" % (
                        relative, found.get(value, 0), what, value, count))

        files = counts.get("files", {})
        for stem in by_file:
            if stem not in files:
                errors.append("%s: %s is no catalogue of the manifest" % (relative, stem))
        for stem, expected in files.items():
            listed = by_file.get(stem, [])
            if len(listed) != expected["popups"]:
                errors.append("%s: %s lists %d popups, the catalogue has %d" % (relative, stem, len(listed),
                                                                                  expected["popups"]))
            low, high = expected["keys"]
            for number, cells in listed:
                if not low <= int(cells["key"]) <= high:
                    errors.append("%s:%d: key %s is outside %d to %d" % (relative, number, cells["key"], low, high))
        keys = {}
        for stem, listed in by_file.items():
            for number, cells in listed:
                if cells["key"] in keys:
                    errors.append("%s:%d: key %s is listed twice" % (relative, number, cells["key"]))
                keys[cells["key"]] = stem
        tally("size", lambda c: "%sx%s" % (c["width"], c["height"]), counts.get("size", {}))
        tally("margins", lambda c: "%s,%s" % (c["left"], c["top"]), counts.get("margins", {}))
        tally("validation mode", lambda c: c["validation"], counts.get("validation", {}))
        tally("flag", lambda c: c["flag"], counts.get("flag", {}))
        if "none shown" in counts:
            tally("shown features", lambda c: "none" if c["shown"] == "-none-" else "some",
                  {"none": counts["none shown"]})
        return errors

    def file_root(self, stem):
        for _, writer in self.sets:
            for shown, handle in writer.roots:
                if os.path.splitext(os.path.basename(shown))[0] == stem:
                    return writer, writer.arrays["root"][handle - 1]
        return None

    def compare_popup(self, where, stem, cells, writer, record):
        shown = self.shown_features(writer, record)
        want_shown = []
        if cells["shown"] != "-none-":
            for feature in cells["shown"].split(","):
                try:
                    want_shown.append(tuple(writer.keyword(None, part) for part in feature.split("/")))
                except (PageError, AttributeError):
                    return ["%s: %s names an unknown feature" % (where, feature)]
        actual = {"title": self.text_of(writer, record[1]), "help": record[2], "width": self.signed(record[3]),
                  "height": self.signed(record[4]), "left": self.signed(record[6]), "top": self.signed(record[7]),
                  "validation": record[8], "flag": record[5], "columns": record[10],
                  "shown": self.feature_names(shown[:5]), "more": max(len(shown) - 5, 0)}
        wanted = dict(cells)
        wanted["shown"] = self.feature_names(want_shown)
        return ["%s: %s popup %s: %s is %s, expected %s" % (where, stem, cells["key"], name, value, wanted[name])
                for name, value in actual.items() if wanted[name] != "-" and wanted[name] != str(value)]

    @staticmethod
    def signed(word):
        return word - (1 << 32) if word >= 1 << 31 else word

    def feature_names(self, features):
        names = {number: name for name, number in self.features.items()}
        return ",".join("/".join("`%s`" % names[n] if n in names else str(n) for n in path) for path in features) \
            or "-none-"

    def shown_features(self, writer, container, branches=False):
        """The features the container's molecules show, in molecule order,
        each once: the controls' features (paths as tuples), then the
        children's, inner containers' and branches' (with branches, also
        the feature a branch molecule follows)."""
        shown = []

        def feature(word):
            if word == WILDCARD or word == 0:
                return
            if word >= FEATURE_PATH_BASE:
                start, count = writer.arrays["path"][word - FEATURE_PATH_BASE]
                path = tuple(writer.numbers[start - 1:start - 1 + count])
            else:
                path = (word,)
            if path not in shown:
                shown.append(path)

        def records(array, handle, count):
            items = writer.arrays[array]
            return [items[i] for i in range(handle - 1, min(handle - 1 + count, len(items)))] if handle else []

        def walk_container(record):
            for column in records("column", record[9], record[10]):
                for molecule in records("molecule", column[4], column[5]):
                    walk_molecule(molecule)

        def walk_molecule(molecule):
            for control in records("control", molecule[5], molecule[6]):
                feature(control[1])
            if molecule[0] in CONTAINER_TYPES:
                if molecule[7]:
                    walk_container(writer.arrays["container"][molecule[7] - 1])
            elif molecule[0] == BRANCH_TYPE:
                for branch in records("branch", molecule[7], molecule[8]):
                    if branches:
                        feature(branch[0])
                    if branch[2]:
                        walk_container(writer.arrays["container"][branch[2] - 1])
            else:
                for child in records("molecule", molecule[7], molecule[8]):
                    walk_molecule(child)

        walk_container(container)
        return shown

    def check_popup_keys(self):
        """Every popup key a control, option, menu item, picture or tree-view
        row of a root names is one of the root's popups (or, for a property
        sheet, its tabbed popups). Catalogue files and drafts are left out."""
        errors = []
        skipped = set(self.settings.get("catalogues", {}).get("files", {})) | set(self.settings.get("drafts", []))
        for _, writer in self.sets:
            for shown, handle in writer.roots:
                stem = os.path.splitext(os.path.basename(shown))[0]
                if stem in skipped:
                    continue
                root = writer.arrays["root"][handle - 1]
                popups = {record[0] for record in self.span(writer, "container", root[13], root[14])}
                tabbed = {record[0] for record in self.span(writer, "tabbed", root[11], root[12])}
                for action, key in sorted(self.named_keys(writer, root)):
                    if key not in (tabbed if action in SHEET_ACTIONS else popups | tabbed):
                        errors.append("%s: action %d names popup %d, which the root does not carry" % (
                            shown, action, key))
        return errors

    def named_keys(self, writer, root, popups=False):
        """(action, key) pairs the root's records name; with popups, also
        those its popups' records name."""
        found = set()
        kinds = writer.kinds

        def note(action, key):
            if (action in POPUP_ACTIONS or action in SHEET_ACTIONS) and key:
                found.add((action, key))

        def options(handle, count):
            for option in self.span(writer, "option", handle, count):
                note(option[2], option[3])

        def sections(handle, count):
            for section in self.span(writer, "section", handle, count):
                for item in self.span(writer, "item", section[2], section[3]):
                    note(item[5], item[6])
                    sections(item[8], item[9])

        def control(record):
            kind, at = record[0], record[4]
            if not at:
                return
            words = kinds[at - 1:]
            if kind in (1, 2, 3, 4, 5):
                options(words[0], words[1])
            elif kind == 6:
                options(words[2], words[3])
            elif kind == 11:
                sections(words[0], words[1])
            elif kind == 14:
                note(words[1], words[3])
            elif kind == 15:
                note(words[5], words[6])
                options(words[10], words[11])
            elif kind == 16:
                options(words[0], words[1])
                note(words[2], words[4])
            elif kind in (17, 27, 28, 29, 30):
                note(words[8], words[10])

        def container(record):
            def controls(molecule):
                for one in self.span(writer, "control", molecule[5], molecule[6]):
                    control(one)
            self.each_molecule(writer, record, controls)

        held = self.span(writer, "container", root[2], root[3]) + self.span(writer, "container", root[4], root[5])
        if root[10]:
            held.append(writer.arrays["container"][root[10] - 1])
        for entry in self.span(writer, "tabbed", root[11], root[12]):
            held += self.span(writer, "container", entry[2], entry[3]) + \
                self.span(writer, "container", entry[4], entry[5])
        if popups:
            held += self.span(writer, "container", root[13], root[14])
        for record in held:
            container(record)
        for row in self.span(writer, "row", root[8], root[9]):
            if row[0] == 5 and row[5]:  # a button row: its action and key
                note(kinds[row[5] - 1 + 1], kinds[row[5] - 1 + 2])
        return found

    def root_record(self, stem):
        """(writer, root words) of the file's root, or None (noted as not authored)."""
        found = self.file_root(stem)
        if found is None:
            self.unauthored.add(stem)
        return found

    @staticmethod
    def span(writer, array, handle, count):
        return [writer.arrays[array][i] for i in range(handle - 1, handle - 1 + count)] if handle else []

    def compare_root(self, relative, number, cells):
        where = "%s:%d" % (relative, number)
        found = self.root_record(cells["file"])
        if found is None:
            return []
        writer, root = found
        pages = [record[0] for record in self.span(writer, "container", root[2], root[3])]
        tabbed = [record[0] for record in self.span(writer, "tabbed", root[11], root[12])]
        popups = "none"
        if root[14]:
            popups = "%d own popups" % root[14]
            for stem in self.settings.get("catalogues", {}).get("files", {}):
                other = self.file_root(stem)
                if other is not None and other[0] is writer and (other[1][13], other[1][14]) == (root[13], root[14]):
                    popups = stem
        actual = {"title": self.text_of(writer, root[1]), "pages": ",".join(str(p) for p in pages),
                  "areas": str(root[5]), "rows": str(root[9]), "tree": "yes" if root[10] else "no",
                  "tabbed": ",".join(str(k) for k in tabbed), "popups": popups}
        if cells["file"] in self.settings.get("drafts", []):
            return self.compare_draft(where, cells, actual)
        return ["%s: %s: %s is %s, expected %s" % (where, cells["file"], name, actual[name], cells[name])
                for name in ROOT_COLUMNS[1:] if cells[name] != "-" and cells[name] != actual[name]]

    def compare_draft(self, where, cells, actual):
        """A draft root (not chosen yet) holds part of its table: its pages
        and tabbed popups in the listed order, its rows all or none."""
        def within(got, listed):
            rest = iter(listed.split(",") if listed else [])
            return all(any(item == other for other in rest) for item in (got.split(",") if got else []))

        errors = []
        for name in ROOT_COLUMNS[1:]:
            want, got = cells[name], actual[name]
            if want == "-" or want == got:
                continue
            if name in ("pages", "tabbed") and within(got, want):
                continue
            if name in ("areas", "rows") and want.isdigit() and 0 <= int(got) <= int(want) and \
                    (name == "areas" or got == "0"):
                continue
            if name == "tree" and got == "no" or name == "popups" and got == "none":
                continue
            errors.append("%s: draft %s: %s is %s, expected %s" % (where, cells["file"], name, got, want))
        self.drafted.setdefault(cells["file"], [0, 0])
        return errors

    def check_choice(self, relative, rows):
        slots = self.settings.get("slots", {})
        errors, named = [], set()
        for number, (workflow, family, mode, root) in rows:
            if root != "none" and root not in slots:
                errors.append("%s:%d: %s is no root slot of the manifest" % (relative, number, root))
            named.add(root)
        errors += ["%s: the root %s is chosen by no row" % (relative, stem) for stem in slots if stem not in named]
        return errors

    def expected_paths(self, writer, where, cell):
        """The feature paths of a cell (a/b/c, comma-separated), as tuples."""
        if cell in ("", "-"):
            return [], []
        paths = []
        for feature in cell.split(","):
            try:
                paths.append(tuple(writer.keyword(None, part) for part in feature.split("/")))
            except PageError:
                return [], ["%s: %s names an unknown feature" % (where, feature)]
        return paths, []

    def root_container(self, writer, root, cells):
        """The container record a pages.tsv row names, or None."""
        kind = cells["kind"]
        if kind == "tree":
            return writer.arrays["container"][root[10] - 1] if root[10] else None
        if kind in ("page", "area"):
            candidates = self.span(writer, "container", *(root[2:4] if kind == "page" else root[4:6]))
        else:
            entry = [t for t in self.span(writer, "tabbed", root[11], root[12]) if str(t[0]) == cells["key"]]
            if not entry:
                return None
            candidates = self.span(writer, "container", *(entry[0][2:4] if kind == "tabbed-page" else entry[0][4:6]))
        found = [record for record in candidates if str(record[0]) == cells["id"]]
        return found[0] if found else None

    def compare_root_container(self, where, cells):
        found = self.root_record(cells["file"])
        if found is None:  # the features are checked all the same
            writer = self.sets[-1][1]
            return self.expected_paths(writer, where, cells["shown"])[1] + \
                self.expected_paths(writer, where, cells["absent"])[1]
        writer, root = found
        named = "%s %s %s" % (cells["file"], cells["kind"] + ("" if cells["key"] == "-" else " " + cells["key"]),
                              cells["id"])
        record = self.root_container(writer, root, cells)
        draft = self.drafted.setdefault(cells["file"], [0, 0]) \
            if cells["file"] in self.settings.get("drafts", []) else None
        if draft is not None:
            draft[1] += 1
            draft[0] += record is not None
        if record is None:
            if draft is not None:
                return self.expected_paths(writer, where, cells["shown"])[1] + \
                    self.expected_paths(writer, where, cells["absent"])[1]
            return ["%s: %s is not in the root" % (where, named)]
        shown = self.shown_features(writer, record, branches=True)
        types = sorted(self.molecule_types(writer, record))
        actual = {"id": record[0], "title": self.text_of(writer, record[1]), "help": record[2],
                  "width": self.signed(record[3]), "height": self.signed(record[4]), "left": self.signed(record[6]),
                  "top": self.signed(record[7]), "validation": record[8], "columns": record[10],
                  "types": ",".join(str(t) for t in types)}
        errors = ["%s: %s: %s is %s, expected %s" % (where, named, name, value, cells[name])
                  for name, value in actual.items() if cells[name] != "-" and cells[name] != str(value)]
        wanted, problems = self.expected_paths(writer, where, cells["shown"])
        absent, more = self.expected_paths(writer, where, cells["absent"])
        errors += problems + more
        missing = [path for path in wanted if path not in shown]
        if missing:
            errors.append("%s: %s does not show %s" % (where, named, self.feature_names(missing)))
        present = [path for path in absent if path in shown]
        if present:
            errors.append("%s: %s shows %s" % (where, named, self.feature_names(present)))
        return errors

    def each_molecule(self, writer, container, visit):
        """Calls visit with every molecule of the container at any depth:
        children, inner containers' and branch alternatives' molecules."""
        def molecule(record):
            visit(record)
            if record[0] in CONTAINER_TYPES:
                inner = [record[7]] if record[7] else []
            elif record[0] == BRANCH_TYPE:
                inner = [b[2] for b in self.span(writer, "branch", record[7], record[8]) if b[2]]
            else:
                inner = []
                for child in self.span(writer, "molecule", record[7], record[8]):
                    molecule(child)
            for handle in inner:
                self.each_molecule(writer, writer.arrays["container"][handle - 1], visit)

        for column in self.span(writer, "column", container[9], container[10]):
            for record in self.span(writer, "molecule", column[4], column[5]):
                molecule(record)

    def molecule_types(self, writer, container):
        types = set()
        self.each_molecule(writer, container, lambda molecule: types.add(molecule[0]))
        return types

    def compare_trees(self, relative, rows):
        by_file = {}
        for number, cells in rows:
            by_file.setdefault(cells[0], []).append((number, dict(zip(ROOT_TABLES["trees.tsv"], cells))))
        errors = []
        for stem, listed in by_file.items():
            found = self.root_record(stem)
            if found is None:
                for number, cells in listed:
                    if cells["feature"] != "-none-":
                        errors += self.expected_paths(self.sets[-1][1], "%s:%d" % (relative, number),
                                                      cells["feature"])[1]
                continue
            writer, root = found
            records = self.span(writer, "row", root[8], root[9])
            if not records and stem in self.settings.get("drafts", []):
                continue
            if len(records) != len(listed):
                errors.append("%s: %s has %d tree-view rows, expected %d" % (relative, stem, len(records),
                                                                             len(listed)))
            for (number, cells), record in zip(listed, records):
                where = "%s:%d" % (relative, number)
                kinds = ROW_KIND_NAMES.get(cells["kind"])
                if kinds is None:
                    errors.append("%s: %s is no row kind" % (where, cells["kind"]))
                    continue
                wanted, problems = self.expected_paths(writer, where, "" if cells["feature"] == "-none-"
                                                       else cells["feature"])
                errors += problems
                feature = self.feature_names(self.paths_of(writer, [record[3]]))
                actual = {"level": str(record[1] & 0xFF), "label": self.text_of(writer, record[2]),
                          "feature": feature}
                want = {"level": cells["level"], "label": cells["label"], "feature": self.feature_names(wanted)}
                if record[0] not in kinds:
                    errors.append("%s: %s row %d: kind is %d, expected %s" % (where, stem, len(errors), record[0],
                                                                             cells["kind"]))
                errors += ["%s: %s row: %s is %s, expected %s" % (where, stem, name, actual[name], want[name])
                           for name in actual if actual[name] != want[name]]
        return errors

    def paths_of(self, writer, words):
        paths = []
        for word in words:
            if word in (0, WILDCARD):
                continue
            if word >= FEATURE_PATH_BASE:
                start, count = writer.arrays["path"][word - FEATURE_PATH_BASE]
                paths.append(tuple(writer.numbers[start - 1:start - 1 + count]))
            else:
                paths.append((word,))
        return paths

    def compare_tabbed(self, where, cells):
        found = self.root_record(cells["file"])
        if found is None:
            return []
        writer, root = found
        entry = [t for t in self.span(writer, "tabbed", root[11], root[12]) if str(t[0]) == cells["key"]]
        if not entry:
            if cells["file"] in self.settings.get("drafts", []):
                return []
            return ["%s: %s has no tabbed popup %s" % (where, cells["file"], cells["key"])]
        entry = entry[0]
        actual = {"title": self.text_of(writer, entry[1]),
                  "pages": ",".join(str(r[0]) for r in self.span(writer, "container", entry[2], entry[3])),
                  "areas": str(entry[5])}
        return ["%s: %s tabbed popup %s: %s is %s, expected %s" % (where, cells["file"], cells["key"], name, value,
                                                                   cells[name])
                for name, value in actual.items() if cells[name] != "-" and cells[name] != value]

    @staticmethod
    def text_of(writer, word):
        return '"%s"' % writer.strings[word - TEXT_BASE] if word >= TEXT_BASE else str(word)

    @staticmethod
    def words_of(writer, handle, count):
        return writer.numbers[handle - 1:handle - 1 + count] if handle else []

    def print_totals(self):
        totals = dict.fromkeys(TOTALS, 0)
        for _, writer in self.sets:
            for name in TOTALS:
                totals[name] += writer.totals[name]
        counts = getattr(self, "counts", {})
        shown = ["%s %d%s" % (name, totals[name], " (expected %s)" % counts[name]
                              if name in counts and counts[name] != str(totals[name]) else "")
                 for name in TOTALS]
        self.report = ["%s: %s" % (self.name, ", ".join(shown))]
        self.report += ["%s: %s" % (self.name, line) for line in getattr(self, "catalogue_report", [])]
        self.report += ["%s: %s" % (self.name, line) for line in getattr(self, "draft_report", [])]
        unauthored = getattr(self, "root_report", [])
        if unauthored:
            self.report.append("%s: %d roots listed, not authored: %s" % (self.name, len(unauthored),
                                                                        " ".join(unauthored)))
        for line in self.report:
            print(line)

    # ---- writing ----

    def write(self, out_dir):
        lines = ["// Written by scripts/gen_rows.py from %s; do not edit." % self.folder,
                 "#include <cstdint>", "#include <cstring>", '#include "uicomponent/datalayer/PageTables.h"', "",
                 "namespace {"]
        names = []
        for index, (stem, writer) in enumerate(self.sets):
            lines += self.set_lines(index, writer)
            names.append((stem, index))
        lines.append("}  // namespace")
        lines.append("")
        if self.settings.get("each_file"):
            lines.append("const PageTables* %s(const char* name) {" % self.settings["tables"])
            for stem, index in names:
                lines.append('    if (std::strcmp(name, "%s") == 0) return &kSet%d;' % (stem, index))
            lines.append("    return nullptr;")
            lines.append("}")
        else:
            lines.append("const PageTables& %s() { return kSet0; }" % self.settings["tables"])
            slots = self.settings.get("slots", {})
            if slots:
                count = max(slots.values()) + 1
                handles = [self.slot_roots.get(slot, 0) for slot in range(count)]
                lines.append("const uint32_t %sSlots[%d] = {%s};" % (self.settings["tables"], count,
                                                                     ", ".join(str(h) for h in handles)))
            if self.catalogue_roots:
                lines.append("const uint32_t %sCatalogues[%d] = {%s};" % (
                    self.settings["tables"], len(self.catalogue_roots), ", ".join(str(h) for h in self.catalogue_roots)))
        row_files.write_if_changed(os.path.join(out_dir, self.settings["file"]), "\n".join(lines) + "\n")

    def set_lines(self, index, writer):
        out = []

        def words(name, values):
            body = ", ".join("0x%XU" % v if v > 0xFFFF else "%dU" % v for v in values) or "0U"
            out.append("const uint32_t k%s%d[] = {%s};" % (name, index, body))

        for name in ARRAYS:
            words(name.title().replace("-", ""), [w for record in writer.arrays[name] for w in record])
        words("Kinds", writer.kinds)
        words("Numbers", writer.numbers)
        sizes = [w for record in writer.arrays["container"] for w in record[3:5]] or [0]
        out.append("std::atomic<uint32_t> kSizes%d[] = {%s};" % (index, ", ".join("%dU" % s for s in sizes)))
        strings = ", ".join('u"%s"' % s.replace("\\", "\\\\").replace('"', '\\"') for s in writer.strings)
        out.append("const char16_t* const kStrings%d[] = {%s};" % (index, strings))
        counts = [len(writer.arrays[name]) for name in ARRAYS]
        fields = []
        for name, count in zip(ARRAYS, counts):
            fields.append("{k%s%d, %dU}" % (name.title().replace("-", ""), index, count))
        out.append("const PageTables kSet%d = {%s, {k%s%d, %dU}, {kNumbers%d, %dU}, kSizes%d, kStrings%d, %dU};" % (
            index, ", ".join(fields), "Kinds", index, len(writer.kinds), index, len(writer.numbers), index, index,
            len(writer.strings)))
        return out
