"""The rule-table kind of gen_rows.py: device constraint rows.

A rule table is a folder of tab-separated files: members.tsv (member, takes,
rows, group), gates.tsv (member, name, definition), cases.tsv (member,
facts, lines) and one <Member>.tsv per member (row, gate, trigger, target,
options). Keywords are resolved from the dictionaries' data files, every
cell is compiled into numbers, the cases are evaluated, and each group's
rows are written as a numbers-only C++ file. The layout of the numbers is
described in deviceinterface/DeviceRuleRows.h.

With the setting "end_to_end" (a file to write), endtoend.tsv (case, facts,
members) names seeded queues for the end-to-end tests: the facts as in
cases.tsv and the entry members the device interface runs, in order. Each
case is evaluated like a case and written with its facts (numbers resolved)
and every row handed over, calls expanded (render_end_to_end).

With the setting "finishing_forms" ({"multi_members": [...]}) a table is the
finishing helpers' group (see "Finishing forms" below): the gate term
offered(`f`), builder members with feature, path and value arguments, row
labels, and the condition option (multi preference).
"""

import os
import re

import row_files

MAX_SET = 35

# Node kinds of the compiled streams; deviceinterface/DeviceRuleRows.h holds
# the same numbers.
COND_VALUE, COND_SET, COND_BOOL, COND_INT, COND_RANGE, COND_FEATURE, COND_DISABLE, COND_SIZE_TYPE, \
    COND_SIZE_RANGE, COND_AND, COND_TEXT, COND_ARGUMENT, COND_LENGTH, COND_CALCULATED = range(1, 15)
TEXT_LITERAL, TEXT_RESOURCE = 0, 1
REF_PLAIN, REF_SETS, REF_LOCAL, REF_PATHS, REF_STEP = range(1, 6)
GATE_TRUE, GATE_ID, GATE_MODEL, GATE_FAMILY, GATE_PDL, GATE_SUPPORTED, GATE_REQUIRED, GATE_INFO, GATE_FILE, \
    GATE_COLOR, GATE_MK2, GATE_NAMED, GATE_NOT, GATE_AND, GATE_OR, GATE_MONO, GATE_COLOR_CHANGE, \
    GATE_INFO_TEXT, GATE_DEFAULT_FAMILY, GATE_MODEL_HAS, GATE_OVERRIDES = range(0, 21)
# The gate terms of the UI groups alone (the setting "ui_forms").
UI_GATES = ("default", "overrides")
# The UI language gate (language = "fr", language in {"fr", "it"}: the UI's
# language code, compared ignoring case), numbered apart from the others.
GATE_LANGUAGE = 100
OPTION_ENUM, OPTION_INFO, OPTION_INFO_LOCAL = 0, 1, 2
ROW_LISTED, ROW_ADDED, ROW_CALL = 0, 1, 2
# Condition-option kinds by their enumeration in ConditionOptions.
CONDITION_OPTION_ENUMS = ["TreatmentOfUnspecifiedEnum", "TreatmentOfUnspecifiedInSpecialPagesEnum",
                          "TreatmentOfUnsupportedFeatureEnum", "TreatmentIfOnlyInvolvesUnsupportedValuesEnum",
                          "FeatureRelationBehaviorEnum"]
CONDITION_OPTION_PREFERRED = len(CONDITION_OPTION_ENUMS)
CONDITION_OPTION_PREFERRED_LOCAL = CONDITION_OPTION_PREFERRED + 1
CONDITION_OPTION_PREFERRED_INT = CONDITION_OPTION_PREFERRED + 2
CONSTRAINT_OPTION_ENUMS = ["ConstraintType", "DisableBehaviorEnum", "AllowOrPreventCapabilityRemovalEnum",
                           "DisableBasedOnFeaturePriorityEnum", "AllowOrPreventRollbackEnum", "ObserverPriorityEnum"]
FAMILY_FEATURE = "zdrv-printer-controller-family"
UNSPECIFIED = 5001
SYNTAX_BOOLEAN = 6  # AttributeValue::AVTE_BOOLEAN
LOCAL_SETS = ["Media", "Eff", "Sides"]
MEDIA_LOCAL = "$Media"
END_TO_END_FILE = "endtoend.tsv"


class CellError(Exception):
    pass


# ---- sources ---------------------------------------------------------------


def read_tsv(path, shown, columns):
    """[(line, {column: text})]; errors name shown:line."""
    lines, errors = row_files.read_rows(path, shown, columns)
    rows = []
    for number, cells in lines:
        if any(c != c.strip() or c == "" for c in cells):
            errors.append("%s:%d: an empty cell or spaces around a cell" % (shown, number))
        else:
            rows.append((number, dict(zip(columns, cells))))
    return rows, errors


def header_of(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#") and line.strip():
                return line.rstrip("\n").split("\t")
    return []


class Dictionaries:
    """Feature keywords to numbers, and values by leaf feature and keyword."""

    def __init__(self, root, features, values):
        self.features = {}
        self.parent = {}
        path = os.path.join(root, features)
        rows, errors = read_tsv(path, features, header_of(path))
        self.syntax = {}
        for _, cells in rows:
            self.features[cells["keyword"]] = int(cells["number"])
            self.syntax[int(cells["number"])] = int(cells["syntax"])
        path = os.path.join(root, values)
        self.values = {}  # keyword -> [(number, features)]
        value_rows, more = read_tsv(path, values, header_of(path))
        for _, cells in value_rows:
            features_of = {int(n) for n in cells["features"].split(",")}
            self.values.setdefault(cells["keyword"], []).append((int(cells["value"]), features_of))
        if errors or more:
            raise CellError("; ".join(errors + more))

    # The declaration rows' syntax words as AttributeValue::AttributeValueEnum.
    PRIVATE_SYNTAX = {"option": 2, "integer": 3, "dimension": 4, "string": 5, "boolean": 6, "collection": 12,
                      "bytes": 13}

    def add_private(self, root, features, values):
        """The UI data source's declaration rows (number, keyword, syntax;
        feature, number, keyword), after the dictionaries."""
        errors = []
        for shown in features:
            path = os.path.join(root, shown)
            rows, more = read_tsv(path, shown, header_of(path))
            errors += more
            for line, cells in rows:
                number, keyword = int(cells["number"]), cells["keyword"]
                if self.features.get(keyword, number) != number:
                    errors.append("%s:%d: `%s` is feature %d already" % (shown, line, keyword, self.features[keyword]))
                self.features[keyword] = number
                self.syntax[number] = self.PRIVATE_SYNTAX.get(cells["syntax"], 0)
        for shown in values:
            path = os.path.join(root, shown)
            rows, more = read_tsv(path, shown, header_of(path))
            errors += more
            for _, cells in rows:
                self.values.setdefault(cells["keyword"], []).append((int(cells["number"]), {int(cells["feature"])}))
        if errors:
            raise CellError("; ".join(errors))

    def feature(self, keyword):
        if keyword not in self.features:
            raise CellError("`%s` names no feature" % keyword)
        return self.features[keyword]

    def value(self, feature, keyword, pinned=None, foreign=False):
        if keyword == "unspecified":
            return UNSPECIFIED
        found = [n for n, fs in self.values.get(keyword, [])
                 if feature in fs or (foreign and n == pinned)]
        if pinned is not None:
            if pinned not in found:
                raise CellError("`%s` (%d) is no value of feature %d" % (keyword, pinned, feature))
            return pinned
        if len(found) != 1:
            raise CellError("`%s` names %s value of feature %d" % (keyword, "no" if not found else "more than one",
                                                                    feature))
        return found[0]


def read_enums(root, headers):
    """{enumeration name: {enumerator: number}} from the C++ headers."""
    enums = {}
    block = re.compile(r"enum\s+(\w+)\s*:\s*int\s*\{(.*?)\}", re.S)
    item = re.compile(r"(\w+)\s*=\s*(-?\d+)")
    for header in headers:
        with open(os.path.join(root, header), encoding="utf-8") as f:
            text = re.sub(r"//[^\n]*", "", f.read())
        for name, body in block.findall(text):
            enums.setdefault(name, {}).update({k: int(v) for k, v in item.findall(body)})
    return enums


def read_context_sets(root, header):
    with open(os.path.join(root, header), encoding="utf-8") as f:
        return re.findall(r"static const ContextSet& (\w+)\(\);", f.read())


# ---- cells -----------------------------------------------------------------

TOKEN = re.compile(r"\s*(`[^`]+`|\"[^\"]*\"|\$\w+|0x[0-9A-Fa-f]+|-?\d+(?:\.\d+)?(?:\.\.-?\d+(?:\.\d+)?)?|[A-Za-z][\w-]*|[=!<>]+|\.\.|[{}()\[\],/|&;])")


def tokenize(text):
    tokens, at = [], 0
    while at < len(text):
        if text[at:].strip() == "":
            break
        m = TOKEN.match(text, at)
        if not m:
            raise CellError("cannot read %r" % text[at:])
        tokens.append(m.group(1))
        at = m.end()
    return tokens


class Parser:
    def __init__(self, text, compiler, named=None):
        self.tokens = tokenize(text)
        self.at = 0
        self.c = compiler
        self.named = named or {}  # the member's named gates

    def peek(self, ahead=0):
        i = self.at + ahead
        return self.tokens[i] if i < len(self.tokens) else None

    def take(self, wanted=None):
        token = self.peek()
        if token is None or (wanted is not None and token != wanted):
            raise CellError("expected %s, found %s" % (wanted or "more", token or "the end"))
        self.at += 1
        return token

    def words(self, *words):
        for w in words:
            self.take(w)

    def end(self):
        if self.peek() is not None:
            raise CellError("unexpected %r" % self.peek())

    @staticmethod
    def name(token):
        if not (token and token.startswith("`")):
            raise CellError("expected a keyword in backticks, found %s" % token)
        return token[1:-1]

    # condition := term (and term)*
    def condition(self):
        node = self.term()
        while self.peek() == "and":
            self.take()
            node = [COND_AND] + node + self.term()
        return node

    def term(self):
        if self.peek() == "(":
            self.take()
            node = self.condition()
            self.take(")")
            return node
        if self.peek() == "disable":
            return self.disable()
        if self.peek() == "media-size":
            return self.media_size()
        ref, leaf = self.reference()
        cmp = self.comparison()
        token = self.peek()
        expression = self.expression()
        if expression:
            node = [COND_CALCULATED] + ref + [cmp] + expression
        elif token == "{" and re.match(r"\$\d\Z", self.peek(1) or "") and self.peek(2) == "}":
            # {$N}: the call's value, as a set of one.
            self.take()
            index = self.c.argument(int(self.take()[1:]), leaf)
            self.take("}")
            self.c.argument_as_set(index)
            node = [COND_ARGUMENT] + ref + [cmp, index]
        elif token == "{":
            node = [COND_SET] + ref + [cmp] + self.value_set(leaf)
        elif token in ("true", "false") or (token in ("`true`", "`false`")
                                             and self.c.dictionaries.syntax.get(leaf) == SYNTAX_BOOLEAN):
            self.take()
            node = [COND_BOOL] + ref + [cmp, 1 if token.strip("`") == "true" else 0]
        elif token and token.startswith('"'):
            self.take()
            node = [COND_TEXT] + ref + [cmp, TEXT_LITERAL, self.c.text(token[1:-1])]
        elif token == "text":
            self.take()
            number = self.take()
            if not re.match(r"\d+\Z", number):
                raise CellError("text N names a text by its number, found %s" % number)
            node = [COND_TEXT] + ref + [cmp, TEXT_RESOURCE, int(number)]
        elif token and re.match(r"\$\d\Z", token):
            self.take()
            node = [COND_ARGUMENT] + ref + [cmp, self.c.argument(int(token[1:]), leaf)]
        elif token == "the":
            self.words("the", "value", "of")
            node = [COND_FEATURE] + ref + [cmp] + self.reference()[0]
        elif token and re.match(r"-?\d+\.\.-?\d+\Z", token):
            self.take()
            low, high = (int(x) for x in token.split(".."))
            node = [COND_RANGE] + ref + [cmp, low, high]
        elif token and re.match(r"-?\d+\Z", token) and self.peek(1) in ("mm", "in"):
            # A length: 5 in/10, 127 mm/10, 12 mm.
            self.c.ui_form("a length")
            self.take()
            unit = self.take()
            if self.peek() == "/" and self.peek(1) == "10":
                self.take()
                self.take()
                unit += "/10"
            node = [COND_LENGTH] + ref + [cmp, int(token), self.UNITS[unit]]
        elif token and re.match(r"-?\d+\Z", token):
            self.take()
            node = [COND_INT] + ref + [cmp, int(token)]
        else:
            node = [COND_VALUE] + ref + [cmp, self.value(leaf)]
        return node + self.condition_options(leaf)

    def expression(self):
        """`a` OPERATOR_X `b` after a comparison (each operand a reference):
        the stream left op right, else None and nothing read."""
        token = self.peek()
        if not (token and token.startswith("`")) or not any(
                re.match(r"`?OPERATOR_[A-Z]+`?\Z", t) for t in self.tokens[self.at:]):
            return None
        start = self.at
        try:
            left = self.reference()[0]
        except CellError:
            self.at = start
            return None
        operator = self.peek()
        if not (operator and re.match(r"`?OPERATOR_[A-Z]+`?\Z", operator)):
            self.at = start
            return None
        self.take()
        self.c.ui_form("a calculated condition")
        return left + [self.c.enum("OperatorEnum", operator.strip("`"))] + self.reference()[0]

    def value(self, leaf):
        keyword = self.name(self.take())
        if isinstance(leaf, tuple) and keyword != "unspecified":
            raise CellError("`%s` names no value of $%d: its values are the call's ($N)" % (keyword, leaf[1] + 1))
        pinned, foreign = None, False
        # `v` (7061) pins the number; `v` (5026 foreign) names a value of another feature.
        if self.peek() == "(" and self.peek(1) and re.match(r"\d+\Z", self.peek(1)) and (
                self.peek(2) == ")" or (self.peek(2) == "foreign" and self.peek(3) == ")")):
            self.take()
            pinned = int(self.take())
            foreign = self.peek() == "foreign"
            if foreign:
                self.take()
            self.take(")")
        return self.c.dictionaries.value(leaf, keyword, pinned, foreign)

    def value_set(self, leaf):
        self.take("{")
        values = []
        while self.peek() != "}":
            values.append(self.value(leaf))
            if self.peek() == ",":
                self.take()
        self.take("}")
        if len(values) > MAX_SET:
            raise CellError("a set of %d values; a value set holds at most %d" % (len(values), MAX_SET))
        return [len(values)] + values

    def comparison(self):
        token = self.take()
        name = token[1:-1] if token.startswith("`") else token
        return self.c.enum("tagComparisonEnum", name)

    def path(self):
        """Feature numbers, outermost first; `f` item N adds -(N + 1) after f."""
        features = [self.c.dictionaries.feature(self.name(self.take()))]
        self.item(features)
        while self.peek() == "/":
            self.take()
            features.append(self.c.dictionaries.feature(self.name(self.take())))
            self.item(features)
        return features

    def item(self, features):
        if self.peek() != "item":
            return
        self.take()
        number = self.take()
        if not re.match(r"\d+\Z", number):
            raise CellError("a list item is its index, found %s" % number)
        features.append(-int(number) - 1)

    def reference(self):
        """(stream, leaf feature) of a feature, a path or a feature in sets."""
        argument = argument_reference(self)
        if argument is not None:
            return argument
        if self.peek() == "path":  # a path of one step, not the plain feature
            self.take()
            features = self.path()
            if len(features) != 1:
                raise CellError("path `f` names one feature; a longer path needs no word path")
            return [REF_STEP, features[0]], features[0]
        features = self.path()
        leaf = features[-1]
        if leaf < 0:
            raise CellError("a path ends in a feature, not a list item")
        if self.peek() != "in":
            return [REF_PLAIN, len(features)] + features, leaf
        self.take()
        if len(features) != 1:
            raise CellError("a feature in a context set is one keyword")
        token = self.take()
        if token == "[":
            paths = []
            while True:
                path = self.path()
                paths += [len(path)] + path
                if self.peek() != ",":
                    break
                self.take()
            self.take("]")
            return [REF_PATHS, leaf, self.count_paths(paths)] + paths, leaf
        if token.startswith("$"):
            if token[1:] not in LOCAL_SETS:
                raise CellError("%s is no local set (%s)" % (token, ", ".join("$" + s for s in LOCAL_SETS)))
            local = LOCAL_SETS.index(token[1:])
            if token in (MEDIA_LOCAL, "$Sides"):
                # $Media and $Sides take the union where the member's gate "$Media" holds.
                if MEDIA_LOCAL not in self.named:
                    raise CellError("%s needs the member's gate $Media in gates.tsv" % token)
                return [REF_LOCAL, leaf, local, self.named[MEDIA_LOCAL]], leaf
            return [REF_LOCAL, leaf, local], leaf
        sets = [self.c.context_set(self.name(token))]
        while self.peek() == "|":
            self.take()
            sets.append(self.c.context_set(self.name(self.take())))
        return [REF_SETS, leaf, len(sets)] + sets, leaf

    @staticmethod
    def count_paths(stream):
        count, at = 0, 0
        while at < len(stream):
            at += 1 + stream[at]
            count += 1
        return count

    def condition_options(self, leaf):
        options = []
        while self.peek() == "(" and (self.peek(1) in ("preferred", "multi") or (
                (self.peek(1) or "").startswith("`") and self.c.is_condition_option(self.peek(1)[1:-1]))):
            self.take("(")
            while True:
                if self.peek() == "multi" or (self.peek() == "preferred" and self.peek(3) in ("true", "false")):
                    options += finishing_condition_option(self, leaf)
                elif self.peek() == "preferred":
                    self.words("preferred", "alternate", "value")
                    if (self.peek() or "").startswith("$"):
                        options += [CONDITION_OPTION_PREFERRED_LOCAL, self.c.local(self.take(), leaf)]
                    elif re.match(r"-?\d+\Z", self.peek() or ""):
                        self.c.ui_form("an integer preferred alternate value")
                        options += [CONDITION_OPTION_PREFERRED_INT, int(self.take())]
                    else:
                        options += [CONDITION_OPTION_PREFERRED, self.value(leaf)]
                else:
                    options += list(self.c.condition_option(self.name(self.take())))
                if self.peek() != ",":
                    break
                self.take()
            self.take(")")
        return [len(options) // 2] + options

    def disable(self):
        self.take("disable")
        if self.peek() == "all":
            self.words("all", "values", "of")
            ref, leaf = self.reference()
            self.take("but")
            return [COND_DISABLE] + ref + [28002] + self.value_set(leaf)
        if self.peek() == "{":
            # The values are resolved once the feature is known.
            start = self.at
            while self.take() != "}":
                pass
            self.take("of")
            ref, leaf = self.reference()
            after = self.at
            self.at = start
            values = self.value_set(leaf)
            self.at = after
            return [COND_DISABLE] + ref + [28001] + values
        ref, _ = self.reference()
        return [COND_DISABLE] + ref + [0, 0]

    def media_size(self):
        self.take("media-size")
        kind = self.take()
        if kind == "type":
            self.take("of")
            ref, _ = self.reference()
            cmp = self.comparison()
            size_type = self.take()
            if not re.match(r"\d+\Z", size_type):
                raise CellError("a page-size type is its number, found %s" % size_type)
            return [COND_SIZE_TYPE] + ref + [cmp, int(size_type)] + self.condition_options(None)
        if kind == "range":
            self.take("of")
            ref, _ = self.reference()
            cmp = self.comparison()
            bounds = self.bounds() + self.bounds_after("by")
            return [COND_SIZE_RANGE] + ref + [cmp] + bounds + self.condition_options(None)
        raise CellError("media-size type or media-size range, found media-size %s" % kind)

    UNITS = {"mm": 1, "in": 2, "mm/10": 3, "in/10": 4, "mm/100": 5}
    UNIT_EACH = 0  # a pair whose bounds each give their unit: 0 lo hi unit unit

    def bounds_after(self, word):
        self.take(word)
        return self.bounds()

    def unit(self):
        """mm, in, mm/10, in/10 or mm/100 (the last of the UI groups alone)."""
        unit = self.take()
        split = re.match(r"(10|100)\.\.(\d+(?:\.\d+)?)\Z", self.peek(1) or "")
        if unit in ("mm", "in") and self.peek() == "/" and split:
            # mm/10..297 reads as one range token: the unit's divisor, then the next bound.
            self.tokens[self.at + 1:self.at + 2] = [split.group(1), "..", split.group(2)]
        if unit in ("mm", "in") and self.peek() == "/" and self.peek(1) in ("10", "100"):
            self.take()
            unit += "/" + self.take()
        if unit not in self.UNITS:
            raise CellError("the unit of a size range is mm, in, mm/10, in/10 or mm/100, found %s" % unit)
        if unit == "mm/100":
            self.c.ui_form("hundredths of a millimetre")
        return self.UNITS[unit]

    def bounds_each(self):
        """182 mm..4318 mm/10: each bound with its unit (the UI groups alone)."""
        self.c.ui_form("size bounds each with its unit")
        low = self.take()
        low_unit = self.unit()
        self.take("..")
        high = self.take()
        high_unit = self.unit()
        if not (re.match(r"\d+\Z", low) and re.match(r"\d+\Z", high)):
            raise CellError("bounds each with their unit are whole numbers, found %s and %s" % (low, high))
        if low_unit == high_unit:
            return [int(low), int(high), low_unit]
        return [int(low), int(high), self.UNIT_EACH, low_unit, high_unit]

    def bounds(self):
        if re.match(r"\d+\Z", self.peek() or "") and self.peek(2) in ("..", "/"):
            return self.bounds_each()
        token = self.take()
        m = re.match(r"(\d+(?:\.\d)?)\.\.(\d+(?:\.\d)?)\Z", token)
        if not m:
            raise CellError("a size range is low..high (at most one decimal), found %s" % token)
        unit = self.unit()
        if "." in m.group(1) + m.group(2):
            # Millimetres with one decimal are kept in tenths of a millimetre.
            if unit != self.UNITS["mm"]:
                name = next(k for k, v in self.UNITS.items() if v == unit)
                raise CellError("decimal bounds are millimetres, found %s" % name)
            return [int(round(float(m.group(1)) * 10)), int(round(float(m.group(2)) * 10)), self.UNITS["mm/10"]]
        return [int(m.group(1)), int(m.group(2)), unit]


def parse_gate(text, compiler, named):
    """A gate cell or definition as a prefix stream."""
    if text == "-":
        return [GATE_TRUE]
    parser = Parser(text, compiler)

    def expression():
        node = conjunction()
        while parser.peek() == "or":
            parser.take()
            node = [GATE_OR] + node + conjunction()
        return node

    def conjunction():
        node = unary()
        while parser.peek() == "and":
            parser.take()
            node = [GATE_AND] + node + unary()
        return node

    def text_after(op):
        parser.take(op)
        return text_list()

    def text_list():
        token = parser.take()
        if token == "{":
            items = []
            while parser.peek() != "}":
                items.append(quoted(parser.take()))
                if parser.peek() == ",":
                    parser.take()
            parser.take("}")
            return items
        return [quoted(token)]

    def quoted(token):
        if not token.startswith('"'):
            raise CellError("expected a text in double quotes, found %s" % token)
        return token[1:-1]

    def texts(kind, items):
        node = [kind, compiler.text(items[0])]
        for item in items[1:]:
            node = [GATE_OR] + node + [kind, compiler.text(item)]
        return node

    def unary():
        token = parser.peek()
        if token == "not":
            parser.take()
            return [GATE_NOT] + unary()
        if token == "(":
            parser.take()
            node = expression()
            parser.take(")")
            return node
        parser.take()
        if token == "offered":
            return offered_gate(parser, compiler)
        compiler.device_gate_term(token, named)
        if token == "language":
            op = parser.take()
            if op not in ("=", "in"):
                raise CellError("language = or language in, found %s" % op)
            return texts(GATE_LANGUAGE, [item.lower() for item in text_list()])
        if token in ("id", "model") and not (token == "model" and parser.peek() == "has"):
            op = parser.take()
            if op not in ("=", "in"):
                raise CellError("%s = or %s in, found %s" % (token, token, op))
            items = text_list()
            return texts(GATE_ID if token == "id" else GATE_MODEL, items)
        if token in UI_GATES or (token == "model" and parser.peek() == "has") or (
                token == "info" and parser.peek(3) == "="):
            compiler.ui_form("the gate term %s" % token)
        if token == "default":
            parser.words("family", "=")
            family = compiler.dictionaries.value(compiler.dictionaries.feature(FAMILY_FEATURE),
                                                 Parser.name(parser.take()))
            return [GATE_DEFAULT_FAMILY, family]
        if token == "overrides":
            return [GATE_OVERRIDES]
        if token == "model" and parser.peek() == "has":
            parser.take()
            return [GATE_MODEL_HAS, compiler.text(quoted(parser.take()))]
        if token == "family":
            parser.take("=")
            family = compiler.dictionaries.value(compiler.dictionaries.feature(FAMILY_FEATURE),
                                                 Parser.name(parser.take()))
            return [GATE_FAMILY, family]
        if token == "pdl":
            parser.take("&")
            return [GATE_PDL, int(parser.take(), 16)]
        if token in ("supported", "required"):
            parser.take("(")
            features = parser.path()
            parser.take(")")
            if token == "required":
                return [GATE_REQUIRED, len(features)] + features
            return [GATE_SUPPORTED, len(features)] + features
        if token == "info":
            parser.take("(")
            key = quoted(parser.take())
            parser.take(")")
            compiler.gate_key("info", key)
            if parser.peek() == "=":
                parser.take()
                return [GATE_INFO_TEXT, compiler.text(key), compiler.text(quoted(parser.take()))]
            parser.take(">=")
            bound = parser.take()
            return [GATE_INFO, compiler.text(key), int(round(float(bound) * 1000))]
        if token == "file":
            parser.take("(")
            key = quoted(parser.take())
            parser.take(")")
            compiler.gate_key("file", key)
            return [GATE_FILE, compiler.text(key)]
        if token == "color":
            return [GATE_COLOR]
        if token == "mk2":
            return [GATE_MK2]
        if token == "mono":
            return [GATE_MONO]
        if token == "colorchange":
            return [GATE_COLOR_CHANGE]
        if token in named:
            return [GATE_NAMED, named[token]]
        raise CellError("%s is no gate term" % token)

    node = expression()
    parser.end()
    return node


# ---- evaluation of the cases ----------------------------------------------


class Facts:
    """A printer's facts, from a cases.tsv cell: id="X" model="M"
    family=`f` pdl=0x200 info="1.0" file mk2 color supported=`a`/`b`,`c`
    (`a`[0]/`b`: list item 0 of a) required=`f` nomono nocolorchange
    language="fr" (the UI's language code; none without it);
    product=none for no product data (monochrome and colour changes
    allowed, as an empty product answers)."""

    def __init__(self, text, compiler):
        self.product = True
        self.id, self.model, self.family, self.pdl, self.info, self.file = "", "", UNSPECIFIED, 0, None, False
        self.color = self.mk2 = self.overrides = False
        self.default_family = UNSPECIFIED
        self.mono = self.colorchange = True
        self.supported, self.required = set(), set()
        self.language = ""
        text, self.offered = offered_facts(text, compiler)
        self.arguments = []  # the arguments of the member being run (finishing forms)
        for item in re.findall(r'(\w+)(?:=("[^"]*"|\S+))?', text):
            key, value = item
            unq = value[1:-1] if value.startswith('"') else value
            if key == "product" and unq == "none":
                self.product = False
            elif key == "id":
                self.id = unq
            elif key == "model":
                self.model = unq
            elif key == "family":
                self.family = compiler.dictionaries.value(compiler.dictionaries.feature(FAMILY_FEATURE),
                                                          unq.strip("`"))
            elif key == "pdl":
                self.pdl = int(unq, 16)
            elif key == "info":
                self.info = unq
            elif key == "defaultfamily":
                self.default_family = compiler.dictionaries.value(compiler.dictionaries.feature(FAMILY_FEATURE),
                                                                  unq.strip("`"))
            elif key == "language":
                self.language = unq
            elif key in ("file", "color", "mk2", "overrides"):
                setattr(self, key, True)
            elif key in ("nomono", "nocolorchange"):
                setattr(self, key[2:], False)
            elif key in ("supported", "required"):
                for path in unq.split(","):
                    ids = []
                    for part in path.split("/"):
                        m = re.match(r"`([^`]+)`(?:\[(\d+)\])?\Z", part)
                        if not m:
                            raise CellError("%s is no feature path" % path)
                        ids.append(compiler.dictionaries.feature(m.group(1)))
                        if m.group(2) is not None:
                            ids.append(-int(m.group(2)) - 1)
                    getattr(self, key).add(tuple(ids))
            else:
                raise CellError("%s is no fact" % key)
        if not self.product:
            self.id, self.model, self.family, self.info, self.file = "", "", UNSPECIFIED, None, False
            self.mono = self.colorchange = True

    def info_number(self):
        """The entry read as a number: blanks ignored, empty text 0."""
        if self.info is None:
            return None
        text = self.info.strip()
        try:
            return float(text) if text else 0.0
        except ValueError:
            return 0.0


def evaluate_gate(stream, at, facts, compiler, named_streams, memo):
    """(truth, next position)."""
    kind = stream[at]
    if kind == GATE_TRUE:
        return True, at + 1
    if kind in (GATE_ID, GATE_MODEL):
        text = compiler.texts[stream[at + 1]]
        return (facts.id if kind == GATE_ID else facts.model) == text, at + 2
    if kind == GATE_FAMILY:
        return facts.family == stream[at + 1], at + 2
    if kind == GATE_LANGUAGE:
        return facts.language.lower() == compiler.texts[stream[at + 1]], at + 2
    if kind == GATE_PDL:
        return bool(facts.pdl & stream[at + 1]), at + 2
    if kind in (GATE_SUPPORTED, GATE_REQUIRED):
        n = stream[at + 1]
        path = tuple(stream[at + 2:at + 2 + n])
        return path in (facts.supported if kind == GATE_SUPPORTED else facts.required), at + 2 + n
    if kind == GATE_INFO:
        number = facts.info_number()
        return number is not None and number >= stream[at + 2] / 1000.0, at + 3
    if kind == GATE_FILE:
        return facts.file, at + 2
    if kind == GATE_INFO_TEXT:
        return (facts.info or "") == compiler.texts[stream[at + 2]], at + 3
    if kind == GATE_DEFAULT_FAMILY:
        return facts.default_family == stream[at + 1], at + 2
    if kind == GATE_MODEL_HAS:
        return compiler.texts[stream[at + 1]] in facts.model, at + 2
    if kind == GATE_OVERRIDES:
        return facts.overrides, at + 1
    if kind == GATE_COLOR:
        return facts.color, at + 1
    if kind == GATE_MK2:
        return facts.mk2, at + 1
    if kind == GATE_MONO:
        return facts.mono, at + 1
    if kind == GATE_COLOR_CHANGE:
        return facts.colorchange, at + 1
    if kind in (GATE_OFFERED, GATE_OFFERED_ARGUMENT):
        return evaluate_offered(stream, at, facts)
    if kind == GATE_NAMED:
        index = stream[at + 1]
        if index not in memo:
            memo[index] = evaluate_gate(named_streams[index], 0, facts, compiler, named_streams, memo)[0]
        return memo[index], at + 2
    if kind == GATE_NOT:
        truth, after = evaluate_gate(stream, at + 1, facts, compiler, named_streams, memo)
        return not truth, after
    if kind in (GATE_AND, GATE_OR):
        left, after = evaluate_gate(stream, at + 1, facts, compiler, named_streams, memo)
        right, after = evaluate_gate(stream, after, facts, compiler, named_streams, memo)
        return (left and right) if kind == GATE_AND else (left or right), after
    raise CellError("gate stream item %d" % kind)


def expand_lines(text):
    """'1,3-21,Callee' or '-' as a list of numbers and names."""
    if text == "-":
        return []
    out = []
    for part in text.split(","):
        m = re.match(r"(\d+)-(\d+)\Z", part)
        if m:
            out += [str(n) for n in range(int(m.group(1)), int(m.group(2)) + 1)]
        else:
            out.append(part)
    return out



# ---- Finishing forms --------------------------------------------------------
# The finishing helpers' group (the setting "finishing_forms"): its gates ask
# offered(`f`) (the capability manager's isFeatureOffered of f, of a path its
# last feature) and named gates alone; builder members take features, paths
# and values as arguments ($1 a feature, path $1 a path, $2 compared with
# $1 a value of $1's feature, {$3} a set of one value); rows carry labels
# (1, S1, a), each prefix numbered from 1; the condition option (multi
# preference) asks the running helper, in the multi members alone; a
# boolean takes (preferred alternate value false).

GATE_OFFERED, GATE_OFFERED_ARGUMENT = 110, 111  # offered n f1..fn; offered of argument i
REF_ARGUMENT = 110  # REF_ARGUMENT mode i: argument i as a feature (mode 0) or a path (1)
COPT_PREFERRED_BOOL, COPT_MULTI_PREFERENCE, COPT_MULTI_PREFERENCE_ARGUMENT = 110, 111, 112
ROW_LABELED = 110  # a row whose number is the text index of its label
# A call's arguments: value sets, features and paths, values.
CALL_ARGUMENT = r"\{[^{}]*\}|`[^`]+`(?:/`[^`]+`)*"
OFFERED_ALL = "all"


def argument_reference(parser):
    """$N or path $N where a feature stands: (stream, ("argument", i)), else None."""
    ahead = 1 if parser.peek() == "path" else 0
    token = parser.peek(ahead)
    if not (token and re.match(r"\$\d\Z", token)):
        return None
    if ahead:
        parser.take()
    parser.take()
    index = parser.c.argument_feature(int(token[1:]), "path" if ahead else "feature")
    return [REF_ARGUMENT, ahead, index], ("argument", index)


def finishing_condition_option(parser, leaf):
    """(multi preference) or (preferred alternate value true/false): one pair."""
    if parser.peek() == "multi":
        parser.words("multi", "preference")
        parser.c.multi_preference()
        if isinstance(leaf, tuple):
            return [COPT_MULTI_PREFERENCE_ARGUMENT, leaf[1]]
        return [COPT_MULTI_PREFERENCE, leaf]
    parser.words("preferred", "alternate", "value")
    parser.c.finishing_form("a boolean preferred alternate value")
    return [COPT_PREFERRED_BOOL, 1 if parser.take() == "true" else 0]


def offered_gate(parser, compiler):
    compiler.finishing_form("the gate term offered")
    parser.take("(")
    token = parser.peek()
    if token and re.match(r"\$\d\Z", token):
        parser.take()
        parser.take(")")
        return [GATE_OFFERED_ARGUMENT, compiler.argument_feature(int(token[1:]), None)]
    features = parser.path()
    parser.take(")")
    return [GATE_OFFERED, len(features)] + features


def evaluate_offered(stream, at, facts):
    if stream[at] == GATE_OFFERED:
        count = stream[at + 1]
        feature, after = stream[at + 1 + count], at + 2 + count
    else:
        if stream[at + 1] >= len(facts.arguments):
            raise CellError("offered($%d) outside a call that passes it" % (stream[at + 1] + 1))
        feature, after = facts.arguments[stream[at + 1]][-1], at + 2
    return facts.offered == OFFERED_ALL or feature in facts.offered, after


def offered_facts(text, compiler):
    """(the facts without offered=..., the offered features or OFFERED_ALL)."""
    m = re.search(r"(?:^|\s)offered=(\{[^}]*\}|all|none)", text)
    if not m:
        return text, set()
    compiler.finishing_form("the fact offered")
    rest = (text[:m.start()] + " " + text[m.end():]).strip()
    if m.group(1) == "all":
        return rest, OFFERED_ALL
    if m.group(1) == "none":
        return rest, set()
    names = re.findall(r"`([^`]+)`", m.group(1))
    return rest, {compiler.dictionaries.feature(name) for name in names}


def decode_arguments(stream):
    """A call's argument stream as one list of numbers per argument."""
    out, at = [], 1
    for _ in range(stream[0]):
        count = stream[at]
        at += 1
        if count == -1:
            out.append([stream[at]])
            at += 1
        else:
            out.append(stream[at:at + count])
            at += count
    return out


def expand_labels(text):
    """'S1-S8', '1-22', 'a-b' or one label, as the labels."""
    m = re.match(r"([A-Z]?)(\d+)-\1(\d+)\Z", text)
    if m:
        return ["%s%d" % (m.group(1), n) for n in range(int(m.group(2)), int(m.group(3)) + 1)]
    m = re.match(r"([a-z])-([a-z])\Z", text)
    if m:
        return [chr(c) for c in range(ord(m.group(1)), ord(m.group(2)) + 1)]
    return [text]


class RowLabels:
    """The labels of one member: 1, 2, … ; S1, S2, … ; a, b, … each in order."""

    def __init__(self):
        self.count = 0
        self.next = {}

    def check(self, label):
        m = re.match(r"([A-Z]?)(\d+)\Z", label)
        if m:
            key, number = m.group(1), int(m.group(2))
        elif re.match(r"[a-z]\Z", label):
            key, number = "letter", ord(label) - ord("a") + 1
        else:
            raise CellError("row %r is a label: 1, S1 or a, or call" % label)
        wanted = self.next.get(key, 1)
        if number != wanted:
            raise CellError("row %s where %s comes next" % (
                label, chr(ord("a") + wanted - 1) if key == "letter" else "%s%d" % (key, wanted)))
        self.next[key] = wanted + 1
        self.count += 1


class FinishingForms:
    """The rule table's part for the finishing forms (self.finishing set)."""

    def finishing_form(self, what):
        if not getattr(self, "finishing", None):
            raise CellError("%s belongs to the finishing group alone" % what)

    def device_gate_term(self, token, named):
        if getattr(self, "finishing", None) and token not in named:
            raise CellError("%s is no gate term of the finishing group (offered and named gates)" % token)

    def multi_preference(self):
        self.finishing_form("(multi preference)")
        if self.reading not in self.finishing.get("multi_members", []):
            raise CellError("(multi preference) belongs to the multi members (%s)"
                            % ", ".join(self.finishing.get("multi_members", [])))

    def argument_feature(self, number, kind):
        """$N read as a feature ("feature"), a path ("path") or either (None): its index."""
        self.finishing_form("an argument $%d as a feature" % number)
        if number < 1:
            raise CellError("arguments count from $1")
        uses = self.arguments.setdefault(self.reading, {})
        have = uses.get(number)
        if have is None or have == "any":
            uses[number] = kind or "any"
        elif have not in ("feature", "path"):
            raise CellError("$%d is read as a value and as a feature" % number)
        elif kind and kind != have:
            raise CellError("$%d is read as a feature and as a path" % number)
        return number - 1

    def argument_as_set(self, index):
        self.argument_sets.setdefault(self.reading, set()).add(index)

    def finishing_arguments(self, callee, raw):
        """The stream of a call's arguments: features and paths as n f1..fn,
        a value -1 v (a set of one where the callee reads {$N}: 1 v), value
        sets n v1..vn."""
        uses = self.arguments.get(callee, {})
        parts, features = [None] * len(raw), {}
        for index, text in enumerate(raw):
            use = uses.get(index + 1)
            if use not in ("feature", "path", "any"):
                continue
            if text.startswith("{"):
                raise CellError("%s reads $%d as a feature; the call passes a value set" % (callee, index + 1))
            path = [self.dictionaries.feature(Parser.name(part)) for part in text.split("/")]
            if use == "feature" and len(path) != 1:
                raise CellError("%s reads $%d as a feature; the call passes a path" % (callee, index + 1))
            parts[index], features[index] = [len(path)] + path, path
        for index, text in enumerate(raw):
            if parts[index] is not None:
                continue
            leaf = uses[index + 1]
            if isinstance(leaf, tuple):
                if leaf[1] not in features:
                    raise CellError("%s compares $%d with $%d, which is no feature" % (callee, index + 1, leaf[1] + 1))
                leaf = features[leaf[1]][-1]
            parser = Parser(text, self)
            if text.startswith("{"):
                parts[index] = parser.value_set(leaf)
            else:
                value = parser.value(leaf)
                parts[index] = [1 if index in self.argument_sets.get(callee, set()) else -1, value]
            parser.end()
        return [len(raw)] + [n for part in parts for n in part]

    def finishing_case(self, member, facts, cell, member_names):
        """(got, wanted) of a finishing case: its lines (labels, ranges,
        Callee:labels, members run as they stand) or count=N, count=N/M (N
        rows besides those of member M)."""
        m = re.match(r"count=(\d+)(?:/(\w+))?\Z", cell)
        got = self.run(member, facts, [])
        if m:
            besides = len(self.run(m.group(2), facts, [])) if m.group(2) else 0
            return ["%d rows" % (len(got) - besides)], ["%d rows" % int(m.group(1))]
        wanted = []
        for item in expand_lines(cell) if cell == "-" else cell.split(","):
            owner, _, labels = item.rpartition(":")
            if not owner and item in member_names:
                wanted += self.run(item, facts, [])
                continue
            if owner and owner not in member_names:
                raise CellError("%s is no member" % owner)
            wanted += ["%s %s" % (owner or member, label) for label in expand_labels(labels)]
        return got, wanted

    def finishing_counts(self):
        """Each rule operation's rows for offered=all, for the log."""
        facts = Facts("offered=all", self)
        counts = ["%s %d" % (name, len(self.run(name, facts, []))) for _, name, _, _, _ in self.members
                  if not self.arguments.get(name)]
        return "finishing rows, offered=all: " + ", ".join(counts)


# ---- the table -------------------------------------------------------------

MEMBER_COLUMNS = ["row", "gate", "trigger", "target", "options"]


class RuleTable(FinishingForms):
    def __init__(self, name, settings, root, manifest_path, failure):
        self.failure = failure  # the generator's error type: a list of messages
        self.name = name
        self.settings = settings
        self.root = root
        self.where = "%s: table %s" % (manifest_path, name)
        for field in ("folder", "dictionaries", "enums", "context_sets", "file"):
            if field not in settings:
                raise failure(["%s: no %r" % (self.where, field)])
        self.folder = settings["folder"]
        self.texts = []
        self.members = []  # (line, name, takes, rows, group)
        self.keys = {"info": [], "file": []}  # the product keys the gates ask, in order
        self.end_to_end = []  # (case, facts, members, [(member, row, exceptions)])
        self.arguments = {}  # member -> {N: the feature $N is compared with}
        self.locals = {}  # member -> {$A: {gate, values, leaf, where, numbers}}
        self.reading = None  # the member being read
        self.finishing = settings.get("finishing_forms")  # the finishing helpers' group, or None
        self.argument_sets = {}  # member -> {index of a $N read as {$N}}
        self.member_files = None  # member -> its table, found by member_file

    def path(self, name):
        return os.path.join(self.folder, name)

    def member_file(self, member):
        """The table of a member: <Member>.tsv in the folder or in one of its
        sub-folders (deviceinterface/rules/<family>/); the index files stay at
        the folder's root. A member's table in two places is an error."""
        if self.member_files is None:
            found = {}
            base = os.path.join(self.root, self.folder)
            for entry in sorted(os.listdir(base)):
                if entry.endswith(".tsv"):
                    found.setdefault(entry[:-4], []).append(self.path(entry))
                elif os.path.isdir(os.path.join(base, entry)):
                    for name in sorted(os.listdir(os.path.join(base, entry))):
                        if name.endswith(".tsv"):
                            found.setdefault(name[:-4], []).append(self.path(os.path.join(entry, name)))
            twice = ["%s: the table of %s is in %s" % (self.where, name, " and ".join(paths))
                     for name, paths in sorted(found.items()) if len(paths) > 1]
            if twice:
                raise self.failure(twice)
            self.member_files = {name: paths[0] for name, paths in found.items()}
        return self.member_files.get(member, self.path(member + ".tsv"))

    def globs(self):
        """The file patterns whose additions or moves change the inputs."""
        return [self.path("*.tsv"), self.path(os.path.join("*", "*.tsv"))]

    def member_list(self):
        rows, errors = read_tsv(os.path.join(self.root, self.path("members.tsv")), self.path("members.tsv"),
                                ["member", "takes", "rows", "group"])
        if errors:
            raise self.failure(errors)
        return rows

    def groups(self):
        seen = []
        for _, cells in self.member_list():
            if cells["group"] not in seen:
                seen.append(cells["group"])
        return seen

    def inputs(self):
        names = [self.path(n) for n in ("members.tsv", "gates.tsv", "cases.tsv")]
        names += [self.member_file(cells["member"]) for _, cells in self.member_list()]
        for files in self.settings["dictionaries"].values():
            names += files if isinstance(files, list) else [files]
        names += self.settings["enums"]
        if "end_to_end" in self.settings:
            names.append(self.path(END_TO_END_FILE))
        return names + [self.settings["context_sets"]]

    def outputs(self):
        files = [self.settings["file"].replace("${group}", g) for g in self.groups()]
        if "sets_file" in self.settings:
            files.append(self.settings["sets_file"])
        if "groups_file" in self.settings:
            files.append(self.settings["groups_file"])
        if "end_to_end" in self.settings:
            files.append(self.settings["end_to_end"])
        return files

    # Lookups for the parser.

    def enum(self, enumeration, name):
        if name not in self.enums.get(enumeration, {}):
            raise CellError("%s is no %s" % (name, enumeration))
        return self.enums[enumeration][name]

    def is_condition_option(self, name):
        return any(name in self.enums.get(e, {}) for e in CONDITION_OPTION_ENUMS)

    def condition_option(self, name):
        for index, enumeration in enumerate(CONDITION_OPTION_ENUMS):
            if name in self.enums.get(enumeration, {}):
                return index, self.enums[enumeration][name]
        raise CellError("%s is no condition option" % name)

    def context_set(self, name):
        if name not in self.sets:
            raise CellError("%s is no static context set" % name)
        return self.sets.index(name)

    def ui_form(self, what):
        if not self.settings.get("ui_forms"):
            raise CellError("%s belongs to the UI groups alone" % what)

    def argument(self, index, leaf):
        """$N in the member being read: compared with LEAF's values."""
        self.ui_form("an argument $%d" % index)
        if index < 1:
            raise CellError("arguments count from $1")
        uses = self.arguments.setdefault(self.reading, {})
        if uses.setdefault(index, leaf) != leaf:
            raise CellError("$%d is compared with feature %d and %d" % (index, uses[index], leaf))
        return index - 1

    def local(self, name, leaf):
        """A member local ($A) used where LEAF's values are read: its index."""
        self.ui_form("a member local %s" % name)
        local = self.locals.get(self.reading, {}).get(name)
        if local is None:
            raise CellError("%s is no local of %s (gates.tsv)" % (name, self.reading))
        if local["leaf"] not in (None, leaf):
            raise CellError("%s is read as a value of feature %d and %d" % (name, local["leaf"], leaf))
        local["leaf"] = leaf
        return local["gate"]

    def gate_key(self, kind, key):
        if key not in self.keys[kind]:
            self.keys[kind].append(key)

    def text(self, value):
        if value not in self.texts:
            self.texts.append(value)
        return self.texts.index(value)

    def options(self, cell):
        if cell == "-":
            return [0]
        out = []
        for part in (p.strip() for p in cell.split(",")):
            m = re.match(r"info-button message (\d+)\Z", part)
            if m:
                out += [OPTION_INFO, int(m.group(1))]
                continue
            m = re.match(r"info-button message (\$\w+)\Z", part)
            if m:
                out += [OPTION_INFO_LOCAL, self.local(m.group(1), None)]
                continue
            name = part.strip("`")
            for enumeration in CONSTRAINT_OPTION_ENUMS:
                if name in self.enums.get(enumeration, {}):
                    out += [OPTION_ENUM, self.enums[enumeration][name]]
                    break
            else:
                raise CellError("%s is no constraint option" % part)
        return [len(out) // 2] + out

    # Loading.

    def load(self):
        Failure = self.failure
        dictionaries = self.settings["dictionaries"]
        try:
            self.dictionaries = Dictionaries(self.root, dictionaries["features"], dictionaries["values"])
            self.dictionaries.add_private(self.root, dictionaries.get("private-features", []),
                                          dictionaries.get("private-values", []))
        except CellError as e:
            raise Failure([str(e)])
        self.enums = read_enums(self.root, self.settings["enums"])
        self.sets = read_context_sets(self.root, self.settings["context_sets"])
        errors = []
        self.members = []
        for line, cells in self.member_list():
            if not re.match(r"\d+\Z", cells["rows"]) or cells["takes"] not in ("integrator", "interfaces"):
                errors.append("%s:%d: rows is a number and takes integrator or interfaces"
                              % (self.path("members.tsv"), line))
                continue
            self.members.append((line, cells["member"], cells["takes"], int(cells["rows"]), cells["group"]))
        member_names = [m[1] for m in self.members]
        # Named gates, per member.
        self.named = {}   # member -> {name: index}
        self.gates = []   # streams of the named gates
        gate_file = self.path("gates.tsv")
        rows, more = read_tsv(os.path.join(self.root, gate_file), gate_file, ["member", "name", "definition"])
        errors += more
        for line, cells in rows:
            if cells["member"] not in member_names:
                errors.append("%s:%d: %s is no member" % (gate_file, line, cells["member"]))
                continue
            named = self.named.setdefault(cells["member"], {})
            if cells["name"].startswith("$") and cells["definition"].startswith("if "):
                errors += self.load_local(gate_file, line, cells)
                continue
            try:
                stream = parse_gate(cells["definition"], self, named)
            except CellError as e:
                errors.append("%s:%d: %s" % (gate_file, line, e))
                continue
            named[cells["name"]] = len(self.gates)
            self.gates.append(stream)
        # Rows.
        self.rows = {}  # member -> [(line, number or call, gate, trigger, target, options, callee)]
        for _, member, _, count, _ in self.members:
            errors += self.load_member(member, count, member_names)
        if not errors:
            errors += self.resolve_arguments() + self.resolve_locals()
        if errors:
            raise Failure(errors)
        errors += self.check_cases(member_names)
        if "end_to_end" in self.settings:
            errors += self.load_end_to_end(member_names)
        if errors:
            raise Failure(errors)
        if self.finishing:
            print(self.finishing_counts())

    def load_local(self, shown, line, cells):
        """A member local: $A if GATE then V else W (values: numbers or keywords)."""
        try:
            self.ui_form("a member local")
            m = re.match(r"if (.+) then (\S+) else (\S+)\Z", cells["definition"])
            if not m:
                raise CellError("a local is: if gate then value else value")
            stream = parse_gate(m.group(1), self, self.named.get(cells["member"], {}))
        except CellError as e:
            return ["%s:%d: %s" % (shown, line, e)]
        self.locals.setdefault(cells["member"], {})[cells["name"]] = {
            "gate": len(self.gates), "values": (m.group(2), m.group(3)), "leaf": None, "where": (shown, line)}
        self.gates.append(stream)
        return []

    def resolve_locals(self):
        """Each local's gate stream followed by its two values, as numbers."""
        errors = []
        for member, locals_ in self.locals.items():
            for name, local in locals_.items():
                values = []
                try:
                    for text in local["values"]:
                        if re.match(r"-?\d+\Z", text):
                            values.append(int(text))
                        elif local["leaf"] is None:
                            raise CellError("%s names a value, but no row reads it as one" % name)
                        else:
                            values.append(self.dictionaries.value(local["leaf"], Parser.name(text)))
                except CellError as e:
                    errors.append("%s:%d: %s" % (local["where"] + (e,)))
                    continue
                self.gates[local["gate"]] = self.gates[local["gate"]] + values
                local["numbers"] = values
        return errors

    def resolve_arguments(self):
        """The value sets the calls pass, as values of the features their
        callee compares them with."""
        errors = []
        for member, rows in self.rows.items():
            for at, row in enumerate(rows):
                line, number, gate, _, raw, _, callee = row
                if number != "call":
                    continue
                uses = self.arguments.get(callee, {})
                try:
                    if len(raw) < len(uses):
                        raise CellError("%s takes %d arguments; the call passes %d" % (callee, len(uses), len(raw)))
                    if len(raw) > len(uses):
                        raise CellError("%s takes %d arguments; the call passes %d" % (callee, len(uses), len(raw)))
                    if self.finishing:
                        stream = self.finishing_arguments(callee, raw)
                    else:
                        stream = [len(raw)]
                    for index, text in enumerate(raw):
                        if self.finishing:
                            break
                        parser = Parser(text, self)
                        stream += parser.value_set(uses[index + 1])
                        parser.end()
                except CellError as e:
                    errors.append("%s:%d: %s" % (self.member_file(member), line, e))
                    continue
                rows[at] = (line, number, gate, None, stream if raw else None, raw, callee)
        return errors

    def load_member(self, member, count, member_names):
        errors = []
        shown = self.member_file(member)
        rows, errors = read_tsv(os.path.join(self.root, shown), shown, MEMBER_COLUMNS)
        compiled = []
        expected = 1
        labels = RowLabels()
        self.reading = member
        for line, cells in rows:
            try:
                gate = parse_gate(cells["gate"], self, self.named.get(member, {}))
                if cells["row"] == "call":
                    m = re.match(r"`(\w+)`(?: (.*))?\Z", cells["trigger"])
                    callee = m.group(1) if m else cells["trigger"]
                    if callee not in member_names:
                        raise CellError("%s is no member" % callee)
                    if cells["target"] != "-" or cells["options"] != "-":
                        raise CellError("a call has no target or options")
                    arguments = re.findall(CALL_ARGUMENT, m.group(2) or "")
                    if arguments:
                        self.ui_form("a call's arguments")
                    if "".join(arguments).replace(" ", "") != (m.group(2) or "").replace(" ", ""):
                        raise CellError("a call's arguments are value sets {`a`, `b`}" + (
                            ", features, paths `a`/`b` or values `v`" if self.finishing else ""))
                    if not self.finishing and any(not a.startswith("{") for a in arguments):
                        raise CellError("a call's arguments are value sets {`a`, `b`}")
                    compiled.append((line, "call", gate, None, arguments, None, callee))
                    continue
                if self.finishing:
                    labels.check(cells["row"])
                else:
                    m = re.match(r"(\d+)([a-z]?)\Z", cells["row"])
                    if not m:
                        raise CellError("row %r is a number, a number with a letter, or call" % cells["row"])
                    if not m.group(2):
                        if int(m.group(1)) != expected:
                            raise CellError("row %s where row %d comes next" % (m.group(1), expected))
                        expected += 1
                trigger = Parser(cells["trigger"], self, self.named.get(member, {}))
                trigger_stream = trigger.condition()
                trigger.end()
                target = Parser(cells["target"], self, self.named.get(member, {}))
                target_stream = target.condition()
                target.end()
                compiled.append((line, cells["row"], gate, trigger_stream, target_stream,
                                 self.options(cells["options"]), None))
            except CellError as e:
                errors.append("%s:%d: %s" % (shown, line, e))
        numbered = labels.count if self.finishing else expected - 1
        if not errors and numbered != count:
            last = rows[-1][0] if rows else 1
            errors.append("%s:%d: %d rows; members.tsv gives %s %d" % (shown, last, numbered, member, count))
        self.rows[member] = compiled
        return errors

    def hand_over(self, member, facts, out, depth=0, arguments=(), passed_stream=None):
        """(member, row, exceptions, bindings) of every row a member hands
        over for the facts, callees expanded; exceptions is whether the
        member's local sets take the page exceptions (its gate "$Media"),
        None without that gate; bindings the member's locals and the value
        sets its call passed ("$1={`a`, `b`}")."""
        memo = {}
        media = self.named.get(member, {}).get(MEDIA_LOCAL)
        passed = ["$%d=%s" % (at + 1, text) for at, text in enumerate(arguments)]
        decoded = decode_arguments(passed_stream) if passed_stream else []
        for _, number, gate, _, target, texts, callee in self.rows[member]:
            facts.arguments = decoded
            if not evaluate_gate(gate, 0, facts, self, self.gates, memo)[0]:
                continue
            if callee:
                if depth > 8:
                    raise CellError("members call each other without end")
                self.hand_over(callee, facts, out, depth + 1, texts or (), target if self.finishing else None)
            else:
                exceptions = None if media is None else \
                    evaluate_gate([GATE_NAMED, media], 0, facts, self, self.gates, memo)[0]
                # The member's locals as the facts choose them: "$A=`cover-none`".
                bindings = ["%s=%s" % (name, local["values"][
                    0 if evaluate_gate([GATE_NAMED, local["gate"]], 0, facts, self, self.gates, memo)[0] else 1])
                    for name, local in sorted(self.locals.get(member, {}).items())]
                out.append((member, number, exceptions, bindings + passed))
        return out

    def run(self, member, facts, out):
        """The lines a member hands over for the facts, callees expanded."""
        out += ["%s %s" % (m, number) for m, number, _, _ in self.hand_over(member, facts, [])]
        return out

    def load_end_to_end(self, member_names):
        """The end-to-end cases: each case's facts and entry members, and
        every row those hand over in turn."""
        shown = self.path(END_TO_END_FILE)
        rows, errors = read_tsv(os.path.join(self.root, shown), shown, ["case", "facts", "members"])
        self.end_to_end = []
        for line, cells in rows:
            try:
                if not re.match(r"[\w-]+\Z", cells["case"]):
                    raise CellError("a case name is letters, digits, _ and -")
                if any(cells["case"] == case[0] for case in self.end_to_end):
                    raise CellError("case %s twice" % cells["case"])
                facts = Facts("" if cells["facts"] == "-" else cells["facts"], self)
                members = cells["members"].split(",")
                handed = []
                for member in members:
                    if member not in member_names:
                        raise CellError("%s is no member" % member)
                    self.hand_over(member, facts, handed)
                self.end_to_end.append((cells["case"], facts, members, handed))
            except CellError as e:
                errors.append("%s:%d: %s" % (shown, line, e))
        return errors

    def check_cases(self, member_names):
        errors = []
        shown = self.path("cases.tsv")
        rows, errors = read_tsv(os.path.join(self.root, shown), shown, ["member", "facts", "lines"])
        for line, cells in rows:
            member = cells["member"]
            if member not in member_names:
                errors.append("%s:%d: %s is no member" % (shown, line, member))
                continue
            try:
                facts = Facts("" if cells["facts"] == "-" else cells["facts"], self)
                got = self.run(member, facts, [])
                wanted = []
                if self.finishing:
                    got, wanted = self.finishing_case(member, facts, cells["lines"], member_names)
                for item in ([] if self.finishing else expand_lines(cells["lines"])):
                    if item in member_names:
                        wanted += self.run(item, facts, [])
                    else:
                        wanted.append("%s %s" % (member, item))
            except CellError as e:
                errors.append("%s:%d: %s" % (shown, line, e))
                continue
            if got != wanted:
                errors.append("%s:%d: %s hands over %s; the case wants %s"
                              % (shown, line, member, ", ".join(got) or "nothing", ", ".join(wanted) or "nothing"))
        return errors

    # Writing.

    def render(self, group):
        # A table of another library ("namespace", "header") declares its groups in its own header.
        space = self.settings.get("namespace", "DeviceRuleRows")
        header = self.settings.get("header", "deviceinterface/DeviceRuleRows.h")
        lines = ["// Generated by scripts/gen_rows.py from %s; plain constant data, do not edit." % self.folder,
                 "// The rows of the rule members of group %s, as numbers; the layout" % group,
                 "// is in DeviceRuleRows.h.",
                 "#include \"%s\"" % header,
                 "",
                 "namespace %s {" % space]
        if space != "DeviceRuleRows":
            lines.append("using namespace DeviceRuleRows;")
        lines += ["", "namespace {", ""]
        pool, members, row_entries = [], [], []

        def put(stream):
            pool.extend(stream)
            return len(pool) - len(stream)

        gate_offsets = [put(stream) for stream in self.gates]
        for _, member, takes, count, member_group in self.members:
            if member_group != group:
                continue
            first = len(row_entries)
            for line, number, gate, trigger, target, options, callee in self.rows[member]:
                gate_at = put(gate)
                if callee:
                    # target: the pool offset of the arguments, -1 without any.
                    row_entries.append("    {0, %d, %d, %d, %d, 0},  // %s:%d call %s"
                                       % (ROW_CALL, gate_at, self.text(callee), put(target) if target else -1,
                                          self.member_file(member), line, callee))
                    continue
                if self.finishing:
                    # A labelled row: its number is the label's text index.
                    row_entries.append("    {%d, %d, %d, %d, %d, %d},  // %s:%d %s"
                                       % (self.text(number), ROW_LABELED, gate_at, put(trigger), put(target),
                                          put(options), self.member_file(member), line, number))
                    continue
                digits = re.match(r"\d+", number).group(0)
                row_entries.append("    {%s, %d, %d, %d, %d, %d},  // %s:%d"
                                   % (digits, ROW_LISTED if number.isdigit() else ROW_ADDED, gate_at, put(trigger), put(target),
                                      put(options), self.member_file(member), line))
            members.append('    {u"%s", %s, %d, %d, %d},' % (member, "true" if takes == "interfaces" else "false",
                                                             first, len(row_entries) - first, count))
        lines.append("const int kPool[] = {")
        for at in range(0, len(pool), 16):
            lines.append("    " + ", ".join(str(n) for n in pool[at:at + 16]) + ",")
        lines += ["};", "", "const Row kRows[] = {"] + row_entries + ["};", ""]
        lines += ["const int kGates[] = {" + ", ".join(str(n) for n in gate_offsets) + "};" if gate_offsets
                  else "const int* const kGates = nullptr;", ""]
        lines += ["const char16_t* const kTexts[] = {" + ", ".join('u"%s"' % t for t in self.texts) + "};"
                  if self.texts else "const char16_t* const* const kTexts = nullptr;", ""]
        lines += ["const Member kMembers[] = {"] + members + ["};", "", "}  // namespace", ""]
        if group != "Common" and space == "DeviceRuleRows":  # kCommon is declared in DeviceRuleRows.h
            lines.append("extern const Group k%s;" % group)
        lines += ["const Group k%s = {kPool, kRows, kGates, kTexts, kMembers, sizeof kMembers / sizeof kMembers[0]};"
                  % group, "", "}  // namespace %s" % space]
        return "\n".join(lines) + "\n"

    def render_sets(self):
        lines = ["// Generated by scripts/gen_rows.py from %s; plain constant data, do not edit."
                 % self.settings["context_sets"],
                 "// The static context sets in the order the rows number them.",
                 "#include \"deviceinterface/DeviceRuleRows.h\"",
                 "#include \"constraintengine/rules/features/ContextSet.h\"",
                 "",
                 "namespace DeviceRuleRows {",
                 "",
                 "const ContextSetAccessor kContextSets[] = {"]
        lines += ["    &ContextSet::%s," % name for name in self.sets]
        lines += ["};", "const int kContextSetCount = %d;" % len(self.sets), ""]
        # Every group, so that a member can call one of another group.
        lines += ["extern const Group k%s;" % g for g in self.groups() if g != "Common"]
        lines += ["const Group* const kGroups[] = {"]
        lines += ["    &k%s," % g for g in self.groups()]
        lines += ["};", "const int kGroupCount = %d;" % len(self.groups()), "", "}  // namespace DeviceRuleRows"]
        return "\n".join(lines) + "\n"

    def render_groups(self):
        """The table's groups in members.tsv's order, for calls across groups
        (a table of its own namespace; the device groups are in the sets file)."""
        space, header = self.settings["namespace"], self.settings["header"]
        lines = ["// Generated by scripts/gen_rows.py from %s; plain constant data, do not edit."
                 % self.path("members.tsv"),
                 "// Every group of the table, for the runner's calls across groups.",
                 "#include \"%s\"" % header,
                 "",
                 "namespace %s {" % space,
                 "",
                 "const DeviceRuleRows::Group* const kGroups[] = {"]
        lines += ["    &k%s," % g for g in self.groups()]
        lines += ["};", "const int kGroupCount = %d;" % len(self.groups()), "", "}  // namespace %s" % space]
        return "\n".join(lines) + "\n"

    def render_end_to_end(self):
        """Each case: its facts with numbers resolved, its entry members, then
        every row handed over ("row", member, row, and "exceptions", "job" or
        "-" for the member's local sets, then its member locals "$A=v"); "end"
        closes it."""
        lines = ["# Generated by scripts/gen_rows.py from %s; do not edit." % self.path(END_TO_END_FILE),
                 "# The end-to-end cases: facts, entry members and the rows handed over, in order."]
        for case, facts, members, handed in self.end_to_end:
            lines += ["case\t" + case, "product\t%d" % facts.product]
            lines += ["%s\t%s" % (key, value) for key, value in (("id", facts.id), ("model", facts.model)) if value]
            lines += ["family\t%d" % facts.family, "pdl\t%d" % facts.pdl]
            if self.settings.get("ui_forms"):
                lines += ["defaultfamily\t%d" % facts.default_family, "overrides\t%d" % facts.overrides]
            if facts.info is not None:
                lines += ["info\t%s\t%s" % (key, facts.info) for key in self.keys["info"]]
            if facts.file:
                lines += ["file\t" + key for key in self.keys["file"]]
            lines += ["%s\t%d" % (name, getattr(facts, name)) for name in ("color", "mk2", "mono", "colorchange")]
            for kind in ("supported", "required"):
                lines += ["%s\t%s" % (kind, "/".join(str(n) for n in path))
                          for path in sorted(getattr(facts, kind))]
            lines.append("members\t" + ",".join(members))
            for member, number, exceptions, bindings in handed:
                local = "-" if exceptions is None else "exceptions" if exceptions else "job"
                lines.append("\t".join(["row", member, number, local] + bindings))
            lines.append("end")
        return "\n".join(lines) + "\n"

    def write(self, out_dir):
        files = [(self.settings["file"].replace("${group}", g), self.render(g)) for g in self.groups()]
        if "sets_file" in self.settings:
            files.append((self.settings["sets_file"], self.render_sets()))
        if "groups_file" in self.settings:
            files.append((self.settings["groups_file"], self.render_groups()))
        if "end_to_end" in self.settings:
            files.append((self.settings["end_to_end"], self.render_end_to_end()))
        for relative, text in files:
            target = os.path.join(out_dir, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
