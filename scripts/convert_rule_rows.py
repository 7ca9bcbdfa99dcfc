#!/usr/bin/env python3
"""Converts a Markdown row table into a device rule data file
(deviceinterface/rules/<family>/<Member>.tsv), so that a changed table can be
converted again and diffed.

  convert_rule_rows.py DOC.md MEMBER [--within TITLE] [--after TEXT] [--all [--until TEXT]]
                       [--gate LABEL=EXPR ...] [--row-gate ROWS=EXPR ...]
                       [--call-after ROW:GATE:MEMBER ...] [--call TEXT=MEMBER ...]
                       [--dispatch TEXT [--distinct-ids | --dispatch-gates G1,...]
                        [--dispatch-after ID:ROW ...]] [--calls-only]
                       [--trigger CELL] [--local-set NAME=SET ...]
                       [--name NAME=REFERENCE ...] [--mend ROW:COLUMN:CELL ...] [--insert-row AFTER:LINE ...]
                       [--keep-conjunction-brackets] [--decimal-mm-in-tenths]
                       [--plain-feature-operand] [--step `f`] [--row-step ROWS:`f`]
                       [--rename ROWS:`old`=`new`] [--append] [--out FILE]

Where: the table is the first one after the line that names `MEMBER` and ends
with a colon (or opens with it), or after the first line holding --after;
--within looks only in the section whose "#" heading ends with TITLE; --all
joins every numbered table after --after (or the section's start) up to the
line holding --until.

The notations, told apart by the table's header:
- | Row | Gate | Trigger | Target | Options | (the Gate column optional): gate
  labels ("G1", "G1: text", "G1, G2") become the --gate expressions joined
  with "and"; a run of rows written once ("8-13", its differences marked
  "(row 8)") is written out row by row; "as row N" repeats row N's trigger.
- | # | when | then | options |: the short notation of the family tables:
  f[S + T], f in S ∪ T, `a` › `b`, =, !=, ≠, ≥, int n, feature f, one-step
  path, size-type / size-range ... derived n, `MediaSizeTypeCondition`:,
  `MediaSizeRangeCondition`:, (a mm, b mm, c mm, d mm), process a–b mm,
  cross-process c–d mm, page-size type n (name), {preferred `v`},
  [preferred `v`], {`OPTION`}, `InfoBtnMsgResId` n, info text n. Gates come
  from --row-gate.
- | # | Applies to | When | Then | Options |: f@S, sizes [a..b] by [c..d],
  size type n, [a..b], feature g, [preferred `v`], [OPTION], message n; the
  Applies-to cell is all, "A", "B", not "A", models "M", "P" with model "M",
  "P" unless model "M" (alternatives by semicolons) or a --gate text; a line
  without a number that calls a table is the --call member its text names (or
  the `DeviceInterface::` member it names); "the same condition as row N"
  repeats row N's trigger.
- | row | added when | when | then | options |: the numeric notation:
  features and values by number, named by the section's | id | keyword |
  values used | table (--name NAME=REFERENCE for a name of its own),
  "(in any job or exception)", equals, differs from, disabled, "A, or B" (the
  operator that joins two conditions into one trigger: A and B), options by
  the numbers the section names; "added when" is a --gate text or "as row N",
  "as row N, TEXT" (and TEXT), "as row N but TEXT" (TEXT for its last term).
- | # | Trigger | Target | Options | Runs when |: the operator notation: ==,
  !=, >=, f[Preset], (A) and (B) nested, `v` (N), {OPTION}, {prefer V},
  5 tenths-in, feature G, disable F, media-size-range(F != process a U..b U,
  cross-process c U..d U {OPTION}) (each bound with its unit),
  media-size-type(F == page size type T), InfoBtnMsgResId N; the Runs-when
  column (always, product id [not] in {A, B}, driver language bit 0x40) is
  the gate, unless --row-gate gives one.
- | Row | When | Then | Options |: the row notation of the main tables:
  enumerator names bare, `f` [Preset], `a` / `b`, `b` [context `a`], A and B,
  n..m, feature `x`, the `f` value `v` (a value of another feature, by its
  --pin), the value of the expression `a` OPERATOR_X `b`, disable `k` all
  values, (prefer N), (prefer `v`), (OPTION), and the options default,
  NAME + NAME, info-button text N; gates from --row-gate; --step names a
  feature that stands alone as the path of one step (--row-step in the rows
  given).
- Dispatch tables, with --dispatch TEXT: the calls of the table after the
  line holding TEXT, before the rows (or, with --calls-only, alone):
  | Dispatcher | 1st test: `A` or `B` | ... | (the member's line, a column per
  test), | Product id | Tables called, in this order | ... | (a line per
  test) or | Test | Product id is one of | Then, in this order | (ids bare).
  A call is gated by its test and, the dispatch calling at most one
  test's tables, by no earlier test holding; --dispatch-gates names the
  tests' gates instead (gates.tsv defines them).

Where a data file deliberately differs from its table, an option says so:
--distinct-ids gates the calls of a first-match dispatch by their own ids
alone (the ids being distinct, the rows are the same); --dispatch-after
places a test's calls after a row (the rows of a later test having lower
numbers); --mend replaces a converted cell; --insert-row adds a line of its
own; --rename ROWS:`old`=`new` replaces a name in the rows' converted
conditions; --call-after places a call that a table does not hold (ROW "start":
before the first row); --decimal-mm-in-tenths writes a size pair with a
decimal millimetre bound in tenths (mm/10; decimal inches always are);
--plain-feature-operand writes "feature g" of the Applies-to notation as the
plain feature rather than the one-step path; --keep-conjunction-brackets
keeps the brackets of "(A) and (B)"; --number-from-one numbers the rows of a
member that holds a table's last rows from 1 (the options still name the
table's numbers). A --call-after MEMBER may be followed by the value sets
the call passes: "9:-:AddX {`a`, `b`}".

A member whose rows stand in several tables is converted table by table with
--append; --trigger gives the shared trigger of a table without one.
"""

import argparse
import re
import sys


# Finding the table.

def section(lines, title):
    """The lines of the section whose heading ends with title."""
    for at, line in enumerate(lines):
        if line.startswith("#") and line.rstrip().endswith(title):
            end = at + 1
            while end < len(lines) and not lines[end].startswith("# "):
                end += 1
            return lines[at + 1:end]
    raise SystemExit("no section headed %s" % title)


def find_table(lines, member, after=None, headers=("| Row", "| # |", "| row | added when")):
    mark = "`%s`" % member
    for at, line in enumerate(lines):
        if after is not None:
            found = after in line
        else:
            found = mark in line and (line.rstrip().endswith(":") or line.startswith(mark))
        if found and not line.startswith("|"):
            for start in range(at + 1, len(lines)):
                if lines[start].startswith(headers):
                    end = start
                    while end < len(lines) and lines[end].startswith("|"):
                        end += 1
                    return lines[start:end]
                if lines[start].startswith("#"):
                    break
    raise SystemExit("no table after a line naming %s" % (after or mark))


def find_tables(lines, after, until):
    """Every numbered table after the first line holding after (or from the
    start) and before the next line holding until (or the next heading)."""
    start = -1
    if after is not None:
        start = next((at for at, line in enumerate(lines) if after in line and not line.startswith("|")), None)
        if start is None:
            raise SystemExit("no line holding %s" % after)
    header, rows, inside = None, [], False
    for line in lines[start + 1:]:
        if (until and until in line and not line.startswith("|")) or line.startswith("# "):
            break
        if line.startswith(("| # |", "| Row | When |")):
            header, inside = line, True
        elif not line.startswith("|"):
            inside = False
        elif inside and not line.startswith("|---"):
            rows.append(line)
    if header is None:
        raise SystemExit("no numbered table after %s" % after)
    return [header, "|---|"] + rows


def split_row(line):
    return [c.strip() for c in line.strip().strip("|").split("|")] if "`|`" not in line else None


def outside_names(text, change):
    """text with change applied to the parts outside backticks."""
    parts = text.split("`")
    return "`".join(change(p) if i % 2 == 0 else p for i, p in enumerate(parts))


# Cells in every notation.

def cell(text):
    text = text.replace("—", "-").replace("–", "-").strip()
    if text == "none":  # an options cell that sets nothing
        return "-"
    text = re.sub(r"\s+/\s+", "/", text)
    # A context set filled path by path: `f` in {`a`, `b`} is `f` in [`a`, `b`].
    text = re.sub(r"\bin \{(`[^{}]*`)\}", r"in [\1]", text)
    # A page-size type written with its name: "envelope (25002)".
    text = re.sub(r"(`(?:EQUAL_TO|NOT_EQUAL_TO)`) [a-z][a-z ]* \((\d+)\)", r"\1 \2", text)
    text = re.sub(r"\[(`[A-Z_]+`(?:, `[A-Z_]+`)*)\]", r"(\1)", text)
    return text or "-"


COMPARISONS = {"=": "`EQUAL_TO`", "!=": "`NOT_EQUAL_TO`", "<": "`LESS_THAN`", ">": "`GREATER_THAN`",
               "<=": "`LESS_THAN_OR_EQUAL_TO`", ">=": "`GREATER_THAN_OR_EQUAL_TO`"}


def comparisons(part):
    return re.sub(r"(?<![\w!<>=])(!=|<=|>=|=|<|>)(?![\w=])", lambda m: COMPARISONS[m.group(1)], part)


def split_and(text):
    """The operands of a conjunction written (A) and (B), or [text]."""
    parts, depth, start = [], 0, 0
    for at, char in enumerate(text):
        depth += {"(": 1, ")": -1}.get(char, 0)
        if depth == 0 and text.startswith(" and ", at):
            parts.append(text[start:at])
            start = at + 5
    parts.append(text[start:])
    if len(parts) == 1:
        return parts
    if not all(p.startswith("(") and p.endswith(")") for p in parts):
        raise SystemExit("cannot read the conjunction %r" % text)
    return [p[1:-1] for p in parts]


def conjunction(text, one, args):
    """text converted operand by operand with one, joined by and."""
    parts = split_and(text.strip())
    if len(parts) == 1:
        return one(parts[0])
    converted = [conjunction(p, one, args) for p in parts]
    return " and ".join("(%s)" % c if args.keep_conjunction_brackets else c for c in converted)


def bounds(low, high, unit, args):
    """low..high in unit: a pair with a decimal in tenths (always for inches,
    for millimetres with --decimal-mm-in-tenths)."""
    if ("." in low or "." in high) and (unit == "in" or args.decimal_mm_in_tenths):
        return "%d..%d %s/10" % (round(float(low) * 10), round(float(high) * 10), unit)
    return "%s..%s %s" % (low, high, unit)


# The short notation (| # | when | then | options |).

NUMBER = r"(\d+(?:\.\d+)?)"


def short_condition(text, args):
    return conjunction(text, lambda part: short_operand(part, args), args)


def short_operand(text, args):
    text = text.strip()
    text = text.replace("›", "/").replace(" ∪ ", " | ")
    text = outside_names(text, lambda p: p.replace("≠", "!=").replace("≥", ">="))
    text = text.replace("one-step path `", "path `")
    text = re.sub(r"\b(disable .*?) include \{\}", r"\1", text)
    # f[S] and f[S + T]: a feature in static context sets.
    text = re.sub(r"(`[^`]+`)\[(`\w+`(?: \+ `\w+`)*)\]",
                  lambda m: "%s in %s" % (m.group(1), m.group(2).replace(" + ", " | ")), text)
    # Media-size conditions, by their class or their short name.
    text = re.sub(r"`MediaSizeRangeCondition`: |\bsize-range ", "media-size range of ", text)
    text = re.sub(r"`MediaSizeTypeCondition`: |\bsize-type ", "media-size type of ", text)
    text = re.sub(r" derived \d+", "", text)
    text = re.sub(r"\(%s (mm|in), %s \2, %s \2, %s \2\)" % (NUMBER, NUMBER, NUMBER, NUMBER),
                  lambda m: "%s by %s" % (bounds(m.group(1), m.group(3), m.group(2), args),
                                          bounds(m.group(4), m.group(5), m.group(2), args)), text)
    text = re.sub(r"process %s[-–]%s mm, cross-process %s[-–]%s mm" % (NUMBER, NUMBER, NUMBER, NUMBER),
                  lambda m: "%s by %s" % (bounds(m.group(1), m.group(2), "mm", args),
                                          bounds(m.group(3), m.group(4), "mm", args)), text)
    text = re.sub(r"page-size type (\d+)(?: \([a-z ]+\))?", r"\1", text)
    text = re.sub(r"[{\[]preferred (?:alternate value )?(`[^`]+`)[}\]]", r"(preferred alternate value \1)", text)
    text = re.sub(r"\{(`[A-Z_]+`(?:, `[A-Z_]+`)*)\}", r"(\1)", text)

    def words(part):
        part = comparisons(part)
        part = re.sub(r"\bint (-?\d+)", r"\1", part)
        return re.sub(r"\bfeature $", "the value of ", re.sub(r"\bfeature (?=\S)", "the value of ", part))
    text = outside_names(text, words)
    # A size condition written without its class: a page-size type or bounds.
    sized = r"(?<!of )(`[\w-]+` in `\w+` `(?:NOT_)?EQUAL_TO` )"
    text = re.sub(sized + r"(250\d\d)\b", r"media-size type of \1\2", text)
    text = re.sub(sized + r"(\d+(?:\.\d)?\.\.\d+(?:\.\d)? mm by)", r"media-size range of \1\2", text)
    # A range of integers a–b after a comparison.
    return re.sub(r"(`[A-Z_]+_TO` )(\d+)[-–](\d+)\b", r"\1\2..\3", text)


def short_options(text):
    text = text.strip()
    if text in ("", "default", "-"):
        return "-"
    text = re.sub(r"`InfoBtnMsgResId` (\d+)|\binfo text (\d+)",
                  lambda m: "info-button message %s" % (m.group(1) or m.group(2)), text)
    return ", ".join(p.strip() for p in text.split(" + "))


# The long notation (| Row | Gate | Trigger | Target | Options |).

def expand_run(text, first, last):
    """The cell of each row of a run: the parts marked (row N), each with the
    shared words before the first (disable) and after the last (each ...)."""
    if "(row " not in text:
        return dict((n, text) for n in range(first, last + 1))
    parts = re.split(r"\s*\(row (\d+)\)", text)
    items = {}
    for i in range(0, len(parts) - 1, 2):
        items[int(parts[i + 1])] = parts[i].strip().lstrip(",").strip()
    if sorted(items) != list(range(first, last + 1)):
        raise SystemExit("the run %d-%d marks rows %s" % (first, last, sorted(items)))
    tail = parts[-1].strip().lstrip(",").strip()
    tail = "" if tail.startswith("each under the same") else re.sub(r"^each ", "", tail)
    head = items[first]
    prefix = "disable " if head.startswith("disable ") else ""
    head = head[len(prefix):]
    outer = head.rsplit(" / ", 1)[0]
    out = {}
    for number, item in items.items():
        item = item[len(prefix):] if item.startswith(prefix) else item
        if item.startswith("... / "):
            item = outer + item[3:]
        out[number] = (prefix + item + (" " + tail if tail else "")).strip()
    return out


def gate(text, gates):
    if text in ("", "-", "—", "–"):
        return "-"
    # "G1: what it tests" names one gate; "G1, G2" several.
    labels = [text.split(":")[0].strip()] if ":" in text else [part.strip() for part in text.split(",")]
    missing = [label for label in labels if label not in gates]
    if missing:
        raise SystemExit("no --gate for %s" % ", ".join(missing))
    exprs = [gates[label] for label in labels]
    return " and ".join("(%s)" % e if " or " in e and len(exprs) > 1 else e for e in exprs)


def long_rows(cells, args, gates, triggers):
    """[(number, gate, trigger, target, options)] of a line of the long notation."""
    number = cells["Row"]
    run = re.match(r"(\d+)-(\d+)\Z", number)
    if not run and not re.match(r"\d+[a-z]?\Z", number):
        raise SystemExit("row %r is neither a row nor a run of rows" % number)
    first, last = (int(run.group(1)), int(run.group(2))) if run else (None, None)
    trigger = cells["Trigger"] if "Trigger" in cells else args.trigger
    same = re.match(r"as row (\d+)\Z", cell(trigger))
    if same:  # written once for several rows: written out here
        trigger = triggers[same.group(1)]
    numbers = [str(n) for n in range(first, last + 1)] if run else [number]
    expanded = {}
    for column, text in (("trigger", trigger), ("target", cells["Target"]), ("options", cells["Options"])):
        expanded[column] = expand_run(text, first, last) if run else {None: text}
    out = []
    for n in numbers:
        key = int(n) if run else None
        triggers[n] = cell(expanded["trigger"][key])
        out.append((n, gate(cells.get("Gate", "-"), gates), expanded["trigger"][key], expanded["target"][key],
                    expanded["options"][key]))
    return out


# The Applies-to notation (| # | Applies to | When | Then | Options |).

def applies_gate(text, gates):
    """The Applies-to cell as a gate expression."""
    text = text.strip()
    if text in ("", "all", "-"):
        return "-"
    if text in gates:
        return gates[text]

    def names(part):
        items = re.findall(r'"[^"]*"', part)
        return items[0] if len(items) == 1 else "{%s}" % ", ".join(items)

    def one(part):
        part = part.strip()
        m = re.match(r'(not )?((?:"[^"]*"(?:, )?)+?)(,)?(?: (with|unless) model ("[^"]*"))?\Z', part)
        # not "A", "B", with model "M": every other id, with that model; not
        # "A" with model "M" (no comma) would read two ways.
        if m and not (m.group(1) and m.group(4) and not m.group(3)):
            ids = names(m.group(2))
            expr = ("not " if m.group(1) else "") + ("id in " if ids.startswith("{") else "id = ") + ids
            if m.group(4):
                expr += (" and model = " if m.group(4) == "with" else " and not model = ") + m.group(5)
            return expr
        m = re.match(r'models? ((?:"[^"]*"(?:, )?)+)\Z', part)
        if m:
            models = names(m.group(1))
            return ("model in " if models.startswith("{") else "model = ") + models
        raise SystemExit("no --gate for the gate %r" % part)

    parts = text.split(";")
    return " or ".join("(%s)" % one(p) if len(parts) > 1 else one(p) for p in parts)


def applies_condition(text, args, local_sets):
    return cell(conjunction(text, lambda part: applies_operand(part, args, local_sets), args))


def applies_operand(text, args, local_sets):
    text = text.strip()
    ref = r"(`[^`]+`(?:/`[^`]+`)*(?:@`\w+`)? (?:=|!=))"
    text = re.sub(ref + r" size type (?:custom sizes|(\d+)(?: \([a-z ]+\))?)",
                  lambda m: "media-size type of %s %s" % (m.group(1), m.group(2) or "25009"), text)
    text = re.sub(ref + r" sizes \[([\d.]+)\.\.([\d.]+)\] by \[([\d.]+)\.\.([\d.]+)\]",
                  lambda m: "media-size range of %s %s by %s" % (
                      m.group(1), bounds(m.group(2), m.group(3), "mm", args),
                      bounds(m.group(4), m.group(5), "mm", args)), text)

    # `f`@`S`: the feature in a static set, or in a local set of the member.
    def at(m):
        name = m.group(2).strip("`")
        return "%s in %s" % (m.group(1), "$" + local_sets[name] if name in local_sets else m.group(2))
    text = re.sub(r"(`[^`]+`)@(`\w+`)", at, text)
    text = re.sub(r"\((\d+)\)\}", r"(\1) }", text)  # a pinned value ends a set
    text = re.sub(r"\[preferred (`[^`]+`)\]", r"(preferred alternate value \1)", text)
    text = re.sub(r"\[`?([A-Z_]+)`?\]", r"(`\1`)", text)
    text = re.sub(r"\[(-?\d+)\.\.(-?\d+)\]", r"\1..\2", text)
    operand = "the value of " if args.plain_feature_operand else "the value of path "

    def words(part):
        return re.sub(r"(?<=[\s=])feature $", operand, comparisons(part))
    return outside_names(text, words)


def applies_options(text):
    text = text.strip()
    if not text:
        return "-"
    return cell(re.sub(r"\b(?:information-button |info-button )?message (\d+)", r"info-button message \1", text))


def applies_rows(table, args, gates):
    """(number, gate, trigger, target, options) or ("call", gate, member) of each line."""
    calls = dict(c.split("=", 1) for c in args.call)
    local_sets = dict(s.split("=", 1) for s in args.local_set)
    header = split_row(table[0])
    out, triggers = [], {}
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number, when = cells["#"].strip(), cells["When"].strip()
        if number in ("", "-", "call"):
            member = [m for text, m in calls.items() if text in when]
            named = re.match(r"calls `(?:\w+::)?(\w+)`", when)
            if len(member) != 1 and not named:
                raise SystemExit("no --call for the line %r" % when)
            out.append(("call", applies_gate(cells["Applies to"], gates), member[0] if member else named.group(1)))
            continue
        same = re.match(r"the same condition as row (\d+)\Z", when)
        trigger = triggers[same.group(1)] if same else applies_condition(when, args, local_sets)
        triggers[number] = trigger
        gate_text = gates.get("row %s" % number) or applies_gate(cells["Applies to"], gates)
        out.append((number, gate_text, trigger, applies_condition(cells["Then"], args, local_sets),
                    applies_options(cells["Options"])))
    return out


# The UI tables' notation (| # | When (trigger) | Then (target) | Options |):
# = ≠ ∈ ∉ > ≥, "all of: A; B", `a`/`b`, a feature [described set] (the
# --context-set names it), (path of one element), "xx", a second feature
# after the comparison (its value), *finisher set* ($1), (alternate *A*) and
# info message *M* (the member's locals $A, $M), (true if feature
# unsupported), and the options in words.

UI_COMPARISONS = {"=": "`EQUAL_TO`", "≠": "`NOT_EQUAL_TO`", "∈": "`EQUAL_TO`", "∉": "`NOT_EQUAL_TO`",
                  ">": "`GREATER_THAN`", "≥": "`GREATER_THAN_OR_EQUAL_TO`", "<": "`LESS_THAN`",
                  "≤": "`LESS_THAN_OR_EQUAL_TO`"}
UI_OPTIONS = {"preference": "`CT_INTERATTRIBUTE_PREFERENCE`", "synchronisation": "`CT_INTERATTRIBUTE_SYNCHRONIZATION`",
              "disable controls": "`DBE_DISABLE_CONTROLS`", "disable and hide": "`DBE_DISABLE_CONTROLS_AND_HIDE`",
              "disable and clear": "`DBE_DISABLE_CONTROLS_AND_CLEAR`", "disable nothing": "`DBE_DISABLE_NOTHING`",
              "prevent capability removal": "`CRE_PREVENT_CAPABILITY_REMOVAL`"}
UI_FEATURE = r"`[^`]+`(?:/`[^`]+`)*"


def ui_reference(text, sets):
    """A feature, a path, (path of one element) or [described set] as the data's reference."""
    m = re.match(r"(%s)(?: \(path of one element\)| \[([^\]]+)\])?" % UI_FEATURE, text)
    if not m:
        raise SystemExit("cannot read the feature of %r" % text)
    ref = m.group(1)
    if m.group(0).endswith("(path of one element)"):
        ref = "path " + ref
    elif m.group(2):
        if m.group(2) not in sets:
            raise SystemExit("no --context-set for [%s]" % m.group(2))
        ref = "%s in `%s`" % (ref, sets[m.group(2)])
    return ref, text[m.end():].strip()


def ui_operand(text, sets):
    text = text.strip()
    if text.startswith("disable "):
        ref, rest = ui_reference(text[len("disable "):], sets)
        if rest:
            raise SystemExit("cannot read %r after a disable target" % rest)
        return "disable " + ref
    ref, rest = ui_reference(text, sets)
    m = re.match(r"(=|≠|∈|∉|>|≥|<|≤) (.*)\Z", rest)
    if not m:
        raise SystemExit("no comparison in %r" % text)
    operand = m.group(2).strip()
    options = []
    while True:
        o = re.search(r"\s*\((true if feature unsupported|alternate (\*\w\*|`[^`]+`))\)\Z", operand)
        if not o:
            break
        if o.group(1).startswith("true"):
            options.insert(0, "(`CONDITION_TRUE_IF_FEATURE_UNSUPPORTED`)")
        else:
            value = o.group(2)
            options.insert(0, "(preferred alternate value %s)" % ("$" + value.strip("*") if value.startswith("*")
                                                                   else value))
        operand = operand[:o.start()].strip()
    if operand == "*finisher set*":
        operand = "$1"
    elif operand.startswith("the value of "):
        operand = "the value of " + ui_reference(operand[len("the value of "):], sets)[0]
    elif re.match(r"%s\Z" % UI_FEATURE, operand) and "/" in operand:
        operand = "the value of " + operand  # a second feature: its current value
    return " ".join([ref, UI_COMPARISONS[m.group(1)], operand] + options)


def ui_condition(text, sets):
    text = text.strip()
    if text.startswith("all of: "):
        return " and ".join(ui_operand(part, sets) for part in text[len("all of: "):].split("; "))
    return ui_operand(text, sets)


def ui_options(text):
    text = text.strip()
    if text in ("", "-"):
        return "-"
    out = []
    for part in (p.strip() for p in text.split(",")):
        m = re.match(r"info message (\d+|\*\w\*)\Z", part)
        if m:
            number = m.group(1)
            out.append("info-button message %s" % ("$" + number.strip("*") if number.startswith("*") else number))
        elif part in UI_OPTIONS:
            out.append(UI_OPTIONS[part])
        else:
            raise SystemExit("cannot read the option %r" % part)
    return ", ".join(out)


# The operator notation (| # | Trigger | Target | Options | Runs when |, the
# last column optional): == != < > <= >=, `a`/`b`, `f`[Preset], (A) and (B)
# nested, `v` (N), {`a`, `b`}, {OPTION}, {prefer V}, true, 65, 5 tenths-in,
# feature G, disable F [{...} | except {...}], media-size-range(F != process
# a U..b U, cross-process c U..d U {OPTION}) (each bound with its unit),
# media-size-type(F == page size type T), options joined by commas
# (InfoBtnMsgResId N), and the Runs-when column as the gate.

OP_COMPARISONS = {"==": "`EQUAL_TO`", "!=": "`NOT_EQUAL_TO`", "<": "`LESS_THAN`", ">": "`GREATER_THAN`",
                  "<=": "`LESS_THAN_OR_EQUAL_TO`", ">=": "`GREATER_THAN_OR_EQUAL_TO`",
                  "==inverse-of": "`EQUAL_TO_INVERSE_OF`", "!=inverse-of": "`NOT_EQUAL_TO_INVERSE_OF`",
                  "contains": "`CONTAINS`", "does-not-contain": "`DOES_NOT_CONTAIN`"}
OP_UNITS = {"in": "in", "tenths-in": "in/10", "mm": "mm", "tenths-mm": "mm/10", "hundredths-mm": "mm/100"}
OP_REFERENCE = r"`[^`]+`(?:/`[^`]+`)*(?:\[!?\w+\])?"
OP_CMP = r"(==inverse-of|!=inverse-of|==|!=|<=|>=|<|>|contains|does-not-contain)"


def op_reference(text):
    """`f`, `a`/`b` or `f`[Preset] as the data's reference."""
    m = re.match(r"(`[^`]+`(?:/`[^`]+`)*)(?:\[(!?)(\w+)\])?\Z", text.strip())
    if not m:
        raise SystemExit("cannot read the feature %r" % text)
    if m.group(2):
        raise SystemExit("a feature outside a preset (%s) has no data form" % text)
    return m.group(1) + (" in `%s`" % m.group(3) if m.group(3) else "")


def bracket_options(text, brackets, prefer):
    """The options in BRACKETS ("{}" or "[]") after an operand, as condition
    options: OPTION names, and the preferred value PREFER matches (its first
    group the value)."""
    opening, closing = brackets
    out = []
    for item in re.findall(r"%s([^%s]*)%s" % (re.escape(opening), re.escape(brackets), re.escape(closing)), text):
        value = re.match(prefer + r"\Z", item)
        if value:
            out.append("preferred alternate value " + value.group(1))
        elif re.match(r"[A-Z_]+\Z", item):
            out.append("`%s`" % item)
        else:
            raise SystemExit("cannot read the option %s%s%s" % (opening, item, closing))
    return " (%s)" % ", ".join(out) if out else ""


def op_options(text):
    """The {OPTION} and {prefer V} after an operand, as condition options."""
    return bracket_options(text, "{}", r"prefer (`[^`]+`(?: \(\d+\))?)")


def op_split_options(text):
    """(operand, options) of the text after a comparison."""
    m = re.search(r"((?:\s*\{(?:prefer [^{}]*|[A-Z_]+)\})+)\Z", text)
    return (text[:m.start()].strip(), op_options(m.group(1))) if m else (text.strip(), "")


def op_length(number, unit):
    if unit not in OP_UNITS:
        raise SystemExit("no unit %s" % unit)
    return number, OP_UNITS[unit]


def op_bounds(low, low_unit, high, high_unit):
    """a U..b U; each bound keeps its unit (a..b U when they agree)."""
    low, lu = op_length(low, low_unit)
    high, hu = op_length(high, high_unit)
    return "%s..%s %s" % (low, high, lu) if lu == hu else "%s %s..%s %s" % (low, lu, high, hu)


def op_operand(text):
    text = text.strip()
    m = re.match(r"disable (%s)(?: (except )?(\{.*\}))?\Z" % OP_REFERENCE, text)
    if m:
        ref = op_reference(m.group(1))
        if not m.group(3):
            return "disable " + ref
        return ("disable all values of %s but %s" if m.group(2) else "disable %s of %s") % (
            (ref, m.group(3)) if m.group(2) else (m.group(3), ref))
    bound = r"(\d+(?:\.\d+)?) ([a-z-]+)"
    m = re.match(r"media-size-range\((%s) %s process %s\.\.%s, cross-process %s\.\.%s((?: \{[^{}]*\})*)\)\Z"
                 % (OP_REFERENCE, OP_CMP, bound, bound, bound, bound), text)
    if m:
        g = m.groups()
        return "media-size range of %s %s %s by %s%s" % (op_reference(g[0]), OP_COMPARISONS[g[1]],
                                                         op_bounds(*g[2:6]), op_bounds(*g[6:10]), op_options(g[10]))
    m = re.match(r"media-size-type\((%s) %s page size type (\d+)((?: \{[^{}]*\})*)\)\Z" % (OP_REFERENCE, OP_CMP), text)
    if m:
        return "media-size type of %s %s %s%s" % (op_reference(m.group(1)), OP_COMPARISONS[m.group(2)], m.group(3),
                                                  op_options(m.group(4)))
    m = re.match(r"(%s) %s (.*)\Z" % (OP_REFERENCE, OP_CMP), text)
    if not m:
        raise SystemExit("cannot read the condition %r" % text)
    operand, options = op_split_options(m.group(3))
    length = re.match(r"(-?\d+) ([a-z-]+)\Z", operand)
    if length:
        operand = "%s %s" % op_length(*length.groups())
    elif operand.startswith("feature "):
        operand = "the value of " + op_reference(operand[len("feature "):])
    elif not (re.match(r"`[^`]+`(?: \(\d+(?: foreign)?\))?\Z|\{.*\}\Z|true\Z|false\Z|-?\d+\Z|\"[^\"]*\"\Z", operand)):
        raise SystemExit("cannot read the operand %r" % operand)
    return "%s %s %s%s" % (op_reference(m.group(1)), OP_COMPARISONS[m.group(2)], operand, options)


def op_condition(text):
    return conjunction(text, op_operand, argparse.Namespace(keep_conjunction_brackets=False))


def op_cell_options(text):
    text = text.strip()
    if text in ("", "-"):
        return "-"
    out = []
    for part in (p.strip() for p in text.split(",")):
        m = re.match(r"InfoBtnMsgResId (\d+)\Z", part)
        if m:
            out.append("info-button message " + m.group(1))
        elif re.match(r"[A-Z][A-Z0-9_]+\Z", part):
            out.append("`%s`" % part)
        else:
            raise SystemExit("cannot read the option %r" % part)
    return ", ".join(out)


def op_gate(text):
    """The Runs-when cell: always, product id [not] in {A, B}, driver language
    bit 0x40 (name), joined by and."""
    text = text.strip()
    if text in ("", "always"):
        return "-"
    terms = []
    for part in text.split(" and "):
        part = part.strip()
        m = re.match(r"product id (not )?in \{([^{}]*)\}\Z", part)
        if m:
            ids = [i.strip() for i in m.group(2).split(",")]
            terms.append(("not " if m.group(1) else "") + id_test(ids))
            continue
        m = re.match(r"driver language bit (0x[0-9A-Fa-f]+)(?: \([^()]*\))?\Z", part)
        if m:
            terms.append("pdl & " + m.group(1))
            continue
        raise SystemExit("cannot read the gate %r" % part)
    return " and ".join(terms)


def op_rows(table, by_row, mends):
    """(number, gate, trigger, target, options) of each line; a mended cell
    stands in for one the notation cannot read."""
    header = split_row(table[0])
    out = []
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number = cells["#"]
        converted = [mends.get((number, column)) or convert(cells[column])
                     for column, convert in (("Trigger", op_condition), ("Target", op_condition),
                                             ("Options", op_cell_options))]
        out.append(tuple([number, by_row.get(number) or op_gate(cells.get("Runs when", ""))] + converted))
    return out
# The plain UI notation (| # | When | Then | Options |): `f`, `a`/`b`,
# `f` (contexts: `S`), = ≠ ≥, `v`, {`a`, `b`}, true, false, 221, 56..200,
# [OPTION] behind a condition, (A) and (B) nested as the brackets show,
# disable `f`, media size of `f` (contexts: `S`) ≠ range (process a unit..b
# unit, cross-process c unit..d unit) with mm, tenths of mm or hundredths of
# mm per bound, and the options —, an enumerator name or info message N.

PLAIN_UNITS = {"mm": "mm", "tenths of mm": "mm/10", "hundredths of mm": "mm/100"}
PLAIN_BOUND = r"(\d+) (mm|tenths of mm|hundredths of mm)"


def plain_bounds(text):
    """a unit..b unit as the data's pair: a..b unit, or each bound with its unit."""
    m = re.match(r"%s\.\.%s\Z" % (PLAIN_BOUND, PLAIN_BOUND), text.strip())
    if not m:
        raise SystemExit("cannot read the size bounds %r" % text)
    low, low_unit, high, high_unit = m.group(1), PLAIN_UNITS[m.group(2)], m.group(3), PLAIN_UNITS[m.group(4)]
    if low_unit == high_unit:
        return "%s..%s %s" % (low, high, low_unit)
    return "%s %s..%s %s" % (low, low_unit, high, high_unit)


def plain_reference(text):
    m = re.match(r"(%s)(?: \(contexts: `(\w+)`\))?" % UI_FEATURE, text)
    if not m:
        raise SystemExit("cannot read the feature of %r" % text)
    ref = m.group(1) + (" in `%s`" % m.group(2) if m.group(2) else "")
    return ref, text[m.end():].strip()


def plain_operand(text, pinned):
    text = text.strip()
    options = ""
    o = re.search(r"\s*\[([A-Z_]+)\]\Z", text)
    if o:
        options = " (`%s`)" % o.group(1)
        text = text[:o.start()]
    if text.startswith("disable "):
        ref, rest = plain_reference(text[len("disable "):])
        if rest or options:
            raise SystemExit("cannot read %r after a disable target" % (rest or options))
        return "disable " + ref
    size = re.match(r"media size of (.*?) (≠|=) range \(process (.*), cross-process (.*)\)\Z", text)
    if size:
        ref, rest = plain_reference(size.group(1))
        if rest:
            raise SystemExit("cannot read %r in a media-size range" % rest)
        return "media-size range of %s %s %s by %s%s" % (ref, UI_COMPARISONS[size.group(2)], plain_bounds(size.group(3)),
                                                      plain_bounds(size.group(4)), options)
    ref, rest = plain_reference(text)
    m = re.match(r"(=|≠|≥|≤|>|<) (.*)\Z", rest)
    if not m:
        raise SystemExit("no comparison in %r" % text)
    operand = m.group(2).strip()
    leaf = re.findall(r"`([^`]+)`", ref.split(" in ")[0])[-1]

    def value(v):  # a keyword the dictionaries hold twice for the feature, pinned
        return "%s (%s)" % (v, pinned[(leaf, v)]) if (leaf, v) in pinned else v
    if operand.startswith("{"):
        operand = "{%s}" % ", ".join(value(v.strip()) for v in operand.strip("{}").split(","))
    elif operand.startswith("`"):
        operand = value(operand)
    elif not re.match(r"(true|false|-?\d+(?:\.\.-?\d+)?)\Z", operand):
        raise SystemExit("cannot read the operand %r" % operand)
    return "%s %s %s%s" % (ref, UI_COMPARISONS[m.group(1)], operand, options)


def plain_condition(text, pinned):
    parts = split_and(text.strip())
    if len(parts) == 1:
        return plain_operand(parts[0], pinned)
    # Brackets stay where a part is itself a conjunction, so that the data
    # nests as the table does.
    converted = [plain_condition(p, pinned) for p in parts]
    return " and ".join("(%s)" % c if len(split_and(p.strip())) > 1 else c for p, c in zip(parts, converted))


def plain_options(text):
    text = text.replace("—", "-").strip()
    if text in ("", "-"):
        return "-"
    m = re.match(r"info message (\d+)\Z", text)
    if m:
        return "info-button message %s" % m.group(1)
    if re.match(r"[A-Z][A-Z_]+\Z", text):
        return "`%s`" % text
    raise SystemExit("cannot read the option %r" % text)


# The row notation of the main tables (| Row | When | Then | Options |):
# enumerator names bare, `f` [Preset], `a` / `b`, `b` [context `a`], A and B,
# `v`, {`a`, `b`}, the `f` value `v` (a value of another feature), true, 0,
# n..m, feature `x` (its value), the value of the expression `a` [context `p`]
# OPERATOR_X `b` [context `p`] (a calculated condition), disable `k` all
# values, (prefer N), (prefer `v`), (OPTION) behind a condition, and the
# options default, NAME + NAME, info-button text N.

ROW_FEATURE = r"`[^`]+`(?:\s*/\s*`[^`]+`)*(?: \[(?:context `[^`]+`|\w+)\])?"


def row_reference(text, steps):
    """`f`, `a` / `b`, `f` [Preset] or `b` [context `a`] as the data's reference;
    a feature of STEPS alone is the path of one step."""
    m = re.match(r"(`[^`]+`(?:\s*/\s*`[^`]+`)*)(?: \[(?:context (`[^`]+`)|(\w+))\])?\Z", text.strip())
    if not m:
        raise SystemExit("cannot read the feature %r" % text)
    ref = re.sub(r"\s*/\s*", "/", m.group(1))
    if m.group(2):
        return "%s in [%s]" % (ref, m.group(2))
    if m.group(3):
        return "%s in `%s`" % (ref, m.group(3))
    return "path " + ref if ref in steps else ref


def row_operand(text, steps, pinned):
    text = text.strip()
    m = re.match(r"disable (%s) all values\Z" % ROW_FEATURE, text)
    if m:
        return "disable " + row_reference(m.group(1), steps)
    m = re.match(r"(%s) ([A-Z][A-Z_]+) (.*)\Z" % ROW_FEATURE, text)
    if not m:
        raise SystemExit("cannot read the condition %r" % text)
    ref, comparison, operand = row_reference(m.group(1), steps), "`%s`" % m.group(2), m.group(3).strip()
    options = ""
    o = re.search(r"\s*\((prefer (?:`[^`]+`|-?\d+)|[A-Z][A-Z_]+)\)\Z", operand)
    if o:
        option = o.group(1)
        options = " (%s)" % ("preferred alternate value " + option[len("prefer "):] if option.startswith("prefer ")
                             else "`%s`" % option)
        operand = operand[:o.start()].strip()
    expression = re.match(r"the value of the expression (%s) (OPERATOR_[A-Z]+) (%s)(?: \(a `CalculatedCondition`[^()]*\))?\Z"
                          % (ROW_FEATURE, ROW_FEATURE), operand)
    if expression:
        operand = "%s `%s` %s" % (row_reference(expression.group(1), steps), expression.group(2),
                                  row_reference(expression.group(3), steps))
    elif operand.startswith("feature "):
        operand = "the value of " + row_reference(operand[len("feature "):], steps)
    elif operand.startswith("{"):
        def member(item):
            item = item.strip()
            other = re.match(r"the `([^`]+)` value (`[^`]+`)\Z", item)
            if other:  # a value of another feature, by its number
                key = (other.group(1), other.group(2))
                if key not in pinned:
                    raise SystemExit("no --pin for the %s value %s" % key)
                return "%s (%s foreign)" % (other.group(2), pinned[key])
            return item
        operand = "{%s}" % ", ".join(member(v) for v in operand.strip("{}").split(","))
    elif not re.match(r"`[^`]+`\Z|true\Z|false\Z|-?\d+(?:\.\.-?\d+)?\Z", operand):
        raise SystemExit("cannot read the operand %r" % operand)
    return "%s %s %s%s" % (ref, comparison, operand, options)


def row_condition(text, steps, pinned):
    return " and ".join(row_operand(part, steps, pinned) for part in text.split(" and "))


def row_options(text):
    text = text.strip()
    if text in ("", "default", "-"):
        return "-"
    out = []
    for part in (p.strip() for p in text.split(" + ")):
        m = re.match(r"info-button text (\d+)\Z", part)
        if m:
            out.append("info-button message " + m.group(1))
        elif re.match(r"[A-Z][A-Z_]+\Z", part):
            out.append("`%s`" % part)
        else:
            raise SystemExit("cannot read the option %r" % part)
    return ", ".join(out)


# The enumerator notation (| # | Trigger | Target | Options |, read with
# --enumerators): `f` EQUAL_TO v with the tagComparisonEnum names bare,
# `a`/`b`, `c`/`value` (the feature `c`), `f` in Accessor + Accessor, A AND B, {`a`, `b`}, true, the empty
# text, text N, [value `v`] and [OPTION] after a condition,
# size-type(F) EQUAL_TO [page-size type] PST_NAME, size-range(F) CMP
# [a U, b U, c U, d U] (U: mm or 0.1mm, each bound its own), DISABLE F {...}
# (an empty set: the control), options by their enumerator names.

EN_PAGE_SIZE_TYPES = {"PST_ANY_CUSTOM": "25009", "PST_ENVELOPE": "25002"}
EN_UNITS = {"mm": "mm", "0.1mm": "tenths-mm"}
EN_REFERENCE = r"`[^`]+`(?:/`[^`]+`)*(?: in \w+(?: \+ \w+)*)?"
EN_CMP = r"([A-Z][A-Z_]+)"


def en_reference(text):
    m = re.match(r"(`[^`]+`(?:/`[^`]+`)*)(?: in (\w+(?: \+ \w+)*))?\Z", text.strip())
    if not m:
        raise SystemExit("cannot read the feature %r" % text)
    # `c`/`value`: the dictionary's entry for the collection's member, the feature `c`.
    ref = re.sub(r"\A(`[^`]+`)/`value`\Z", r"\1", m.group(1))
    if not m.group(2):
        return ref
    return "%s in %s" % (ref, " | ".join("`%s`" % s for s in m.group(2).split(" + ")))


def en_options(text):
    return bracket_options(text, "[]", r"value (`[^`]+`)")


def en_comparison(name):
    if not re.match(r"[A-Z][A-Z_]+\Z", name):
        raise SystemExit("no comparison %r" % name)
    return "`%s`" % name


def en_bound(text):
    m = re.match(r"(\d+(?:\.\d+)?) (mm|0\.1mm)\Z", text.strip())
    if not m or m.group(2) not in EN_UNITS:
        raise SystemExit("cannot read the bound %r" % text)
    return m.group(1), EN_UNITS[m.group(2)]


def en_operand(text):
    text = text.strip()
    m = re.match(r"DISABLE (%s) \{(.*)\}\Z" % EN_REFERENCE, text)
    if m:
        ref = en_reference(m.group(1))
        return "disable %s of %s" % ("{%s}" % m.group(2), ref) if m.group(2).strip() else "disable " + ref
    m = re.match(r"size-type\((%s)\) %s (?:page-size type )?`?(\w+)`?((?: \[[^\[\]]*\])*)\Z"
                 % (EN_REFERENCE, EN_CMP), text)
    if m:
        size_type = EN_PAGE_SIZE_TYPES.get(m.group(3), m.group(3))
        if not size_type.isdigit():
            raise SystemExit("no page-size type %s" % m.group(3))
        return "media-size type of %s %s %s%s" % (en_reference(m.group(1)), en_comparison(m.group(2)), size_type,
                                                  en_options(m.group(4)))
    m = re.match(r"size-range\((%s)\) %s \[([^\[\]]*)\]((?: \[[^\[\]]*\])*)\Z" % (EN_REFERENCE, EN_CMP), text)
    if m:
        bounds = [en_bound(b) for b in m.group(3).split(",")]
        if len(bounds) != 4:
            raise SystemExit("a size range has four bounds: %r" % m.group(3))
        return "media-size range of %s %s %s by %s%s" % (
            en_reference(m.group(1)), en_comparison(m.group(2)), op_bounds(*(bounds[0] + bounds[1])),
            op_bounds(*(bounds[2] + bounds[3])), en_options(m.group(4)))
    m = re.match(r"(%s) %s (.*)\Z" % (EN_REFERENCE, EN_CMP), text)
    if not m:
        raise SystemExit("cannot read the condition %r" % text)
    operand = m.group(3)
    o = re.search(r"((?: \[[^\[\]]*\])+)\Z", operand)
    options = en_options(o.group(1)) if o else ""
    operand = (operand[:o.start()] if o else operand).strip()
    if operand == "the empty text":
        operand = '""'
    elif not re.match(r"`[^`]+`\Z|\{.*\}\Z|true\Z|false\Z|text \d+\Z|-?\d+\Z", operand):
        raise SystemExit("cannot read the operand %r" % operand)
    return "%s %s %s%s" % (en_reference(m.group(1)), en_comparison(m.group(2)), operand, options)


def en_condition(text):
    return " and ".join(en_operand(part) for part in text.split(" AND "))


def en_cell_options(text):
    text = text.strip()
    if text in ("", "-"):
        return "-"
    parts = [p.strip() for p in text.split(",")]
    if not all(re.match(r"(DBE|CT|CRE)_[A-Z_]+\Z", p) for p in parts):
        raise SystemExit("cannot read the options %r" % text)
    return ", ".join("`%s`" % p for p in parts)


def en_rows(table, by_row, mends):
    header = split_row(table[0])
    out = []
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number = cells["#"]
        converted = [mends.get((number, column)) or convert(cells[column])
                     for column, convert in (("Trigger", en_condition), ("Target", en_condition),
                                             ("Options", en_cell_options))]
        out.append(tuple([number, by_row.get(number, "-")] + converted))
    return out


# The numeric notation (| row | added when | when | then | options |):
# features and values by their numbers, named by the section's table
# | id | keyword | values used |, options by the numbers the section names.

def numeric_names(lines):
    """({feature number: keyword}, {value number: keyword}, {option number: name})."""
    features, values = {}, {}
    table = find_table(lines, None, "", headers=("| id | keyword",))
    for line in table[2:]:
        number, keyword, used = split_row(line)[:3]
        features[number] = keyword
        values.update((n, "`%s`" % v) for n, v in re.findall(r"(\d+) `([^`]+)`", used))
    options = dict(re.findall(r"\b(\d+) \(`([A-Z_]+)`\)", "\n".join(lines)))
    return features, values, options


def numeric_condition(text, names, args):
    features, values, _ = names
    local = dict(n.split("=", 1) for n in args.name)

    def feature(m):
        number, context = m.group(1), m.group(2)
        name = local.get(number) or features.get(number)
        if not name:
            raise SystemExit("no keyword for the feature %s" % number)
        return name + (" in `AnyJobOrException`" if context else "")

    def operand(part):
        m = re.match(r"(\w+)( \(in any job or exception\))? (equals|differs from|disabled)(?: (\S+))?\Z", part.strip())
        if not m:
            raise SystemExit("cannot read the condition %r" % part)
        ref = feature(m)
        if m.group(3) == "disabled":
            return "disable " + ref
        value = m.group(4)
        value = "`%s`" % value if value in ("true", "false") else values.get(value)
        if not value:
            raise SystemExit("no keyword for the value %s" % m.group(4))
        return "%s %s %s" % (ref, "`EQUAL_TO`" if m.group(3) == "equals" else "`NOT_EQUAL_TO`", value)
    # An alternative (or) is the operator that joins conditions: and.
    return " and ".join(operand(p) for p in text.split(", or "))


def numeric_rows(table, lines, args, gates):
    names = numeric_names(lines)
    out, row_gates = [], {}
    for line in table[2:]:
        number, added, when, then, options = split_row(line)[:5]
        same = re.match(r"as row (\d+)(?:(, | but )(.*))?\Z", added)
        if same:  # as row N; as row N, X (and X); as row N but X (X instead of its last term)
            expression = row_gates[same.group(1)]
            if same.group(2) == ", ":
                expression = "%s and %s" % (expression, gates[same.group(3)])
            elif same.group(2) == " but ":
                expression = "%s and %s" % (expression.rsplit(" and ", 1)[0], gates[same.group(3)])
        elif added in gates:
            expression = gates[added]
        else:
            raise SystemExit("no --gate for %r" % added)
        row_gates[number] = expression
        option = names[2].get(options.strip()) if options.strip() else None
        if options.strip() and not option:
            raise SystemExit("no name for the options %s" % options)
        out.append((number, expression, numeric_condition(when, names, args), numeric_condition(then, names, args),
                    "`%s`" % option if option else "-"))
    return out


# Dispatch tables: | Dispatcher | 1st test: `A` or `B` | ... | (a line per
# dispatcher, a column per test) or | Product id | Tables called, in this
# order | ... | (a line per test).

def id_test(ids):
    return 'id = "%s"' % ids[0] if len(ids) == 1 else "id in {%s}" % ", ".join('"%s"' % i for i in ids)


def dispatch_calls(lines, member, args):
    """[(first id of the test, gate, callee)] of the dispatch after --dispatch."""
    table = find_table(lines, member, args.dispatch, headers=("| Dispatcher", "| Product id", "| Test |"))
    header = split_row(table[0])
    tests = []  # (ids, callees) in the order of the tests
    if header[0] == "Test":  # | Test | Product id is one of | Then, in this order |: ids bare
        for l in table[2:]:
            cells = split_row(l)
            callees = re.findall(r"`(?:\w+::)?(\w+)`", cells[2])
            if callees:  # else any other id: nothing
                tests.append(([i.strip() for i in cells[1].split(",")], callees))
    elif header[0] == "Dispatcher":
        line = next((split_row(l) for l in table[2:] if split_row(l)[0] == "`%s`" % member), None)
        if line is None:
            raise SystemExit("the dispatch table has no line for %s" % member)
        for column, text in zip(header[1:], line[1:]):
            callee = re.match(r"`(\w+)`", text)
            if callee:  # else no test, no table
                tests.append((re.findall(r"`(\w+)`", column), [callee.group(1)]))
    else:
        for l in table[2:]:
            cells = split_row(l)
            callees = re.findall(r"`(?:\w+::)?(\w+)`", cells[1])
            if callees:  # else any other id: none
                tests.append((re.findall(r"`(\w+)`", cells[0]), callees))
    names = args.dispatch_gates.split(",") if args.dispatch_gates else None
    if names and len(names) != len(tests):
        raise SystemExit("--dispatch-gates names %d gates for %d tests" % (len(names), len(tests)))
    out, earlier = [], []
    for at, (ids, callees) in enumerate(tests):
        if names:
            expression = names[at]
        elif args.distinct_ids or not earlier:
            expression = id_test(ids)
        else:
            expression = " and ".join(["not " + t for t in earlier] + [id_test(ids)])
        earlier.append(id_test(ids))
        out += [(ids[0], expression, callee) for callee in callees]
    return out


# Writing.

def in_rows(number, option):
    """Whether the row NUMBER is among the ROWS ("8", "8-9", "8-9,11") of an option ROWS:TEXT."""
    for part in option.split(":", 1)[0].split(","):
        low, _, high = part.partition("-")
        if number.isdigit() and int(low) <= int(number) <= int(high or low):
            return True
    return False


def option_rows(option):
    numbers = []
    for part in option.split(":", 1)[0].split(","):
        low, _, high = part.partition("-")
        numbers += [str(n) for n in range(int(low), int(high or low) + 1)]
    return numbers


def call_line(label, member, gates):
    """A call line; MEMBER may be followed by the value sets it passes."""
    expression = gate(label, gates) if label in gates or label == "-" else label
    name, _, arguments = member.partition(" ")
    return "\t".join(["call", expression, ("`%s` %s" % (name, arguments)).strip(), "-", "-"])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("doc")
    parser.add_argument("member")
    parser.add_argument("--within", help="look only in the section whose heading ends with this title")
    parser.add_argument("--after", help="the table follows the first line holding this text instead")
    parser.add_argument("--all", action="store_true",
                        help="every numbered table after --after (or the section's start) up to --until")
    parser.add_argument("--until", help="with --all: the line holding this text ends the tables")
    parser.add_argument("--gate", action="append", default=[], help="LABEL=expression")
    parser.add_argument("--row-gate", action="append", default=[], metavar="ROWS=EXPR",
                        help="the gate of rows (\"8\", \"8-9\", \"8-9,11\") of a table without a Gate column")
    parser.add_argument("--trigger", help="the trigger of every row, for a table without a Trigger column")
    parser.add_argument("--call-after", action="append", default=[], metavar="ROW:GATE:MEMBER",
                        help="a call of another member after the row (start: before the first), under the gate")
    parser.add_argument("--call", action="append", default=[], metavar="TEXT=MEMBER",
                        help="the member that a table line calling a table names by TEXT")
    parser.add_argument("--dispatch", metavar="TEXT",
                        help="first the calls of the dispatch table after the line holding TEXT")
    parser.add_argument("--distinct-ids", action="store_true",
                        help="gate each call of a first-match dispatch by its own ids alone")
    parser.add_argument("--dispatch-gates", metavar="G1,G2,...", help="the named gates of the dispatch's tests")
    parser.add_argument("--dispatch-after", action="append", default=[], metavar="ID:ROW",
                        help="the calls of the dispatch's test of ID after the row instead of first")
    parser.add_argument("--calls-only", action="store_true", help="no table: the --call-after start calls alone")
    parser.add_argument("--local-set", action="append", default=[], metavar="NAME=SET",
                        help="a context set of the table that is the member's local set $SET")
    parser.add_argument("--enumerators", action="store_true",
                        help="the enumerator notation (`f` EQUAL_TO v, A AND B, size-range(F) CMP [a U, ...])")
    parser.add_argument("--ui", action="store_true", help="the UI tables' notation (| # | When (trigger) | ...)")
    parser.add_argument("--context-set", action="append", default=[], metavar="DESCRIPTION=SET",
                        help="the static context set that [DESCRIPTION] after a feature names")
    parser.add_argument("--name", action="append", default=[], metavar="NUMBER=REFERENCE",
                        help="the feature reference that a name or number of the numeric notation stands for")
    parser.add_argument("--mend", action="append", default=[], metavar="ROW:COLUMN:CELL",
                        help="the cell (Trigger, Target, Options) that replaces the converted one")
    parser.add_argument("--insert-row", action="append", default=[], metavar="AFTER:LINE",
                        help="a data line of its own (tab-separated) after the row AFTER (start: before the first)")
    parser.add_argument("--keep-conjunction-brackets", action="store_true",
                        help="write (A) and (B) with its brackets")
    parser.add_argument("--decimal-mm-in-tenths", action="store_true",
                        help="a size pair with a decimal millimetre bound in tenths of a millimetre")
    parser.add_argument("--plain-feature-operand", action="store_true",
                        help="feature g of the Applies-to notation as the plain feature, not the one-step path")
    parser.add_argument("--number-from-one", action="store_true",
                        help="number the rows from 1 (a member holding the last rows of a table)")
    parser.add_argument("--pin", action="append", default=[], metavar="FEATURE:`v`=NUMBER",
                        help="the plain UI notation: the number of a value keyword of the feature")
    parser.add_argument("--step", action="append", default=[], metavar="`f`",
                        help="the row notation: the feature, standing alone, as the path of one step")
    parser.add_argument("--row-step", action="append", default=[], metavar="ROWS:`f`",
                        help="the row notation: the feature, standing alone in the rows, as the path of one step")
    parser.add_argument("--rename", action="append", default=[], metavar="ROWS:`old`=`new`",
                        help="the name that replaces another in the converted conditions of the rows")
    parser.add_argument("--append", action="store_true", help="add the rows to --out, without a header")
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    gates = dict(g.split("=", 1) for g in args.gate)
    calls = {}
    for c in args.call_after:
        row, label, member = c.split(":", 2)
        calls.setdefault(row, []).append((label, member))
    mends = dict(((m.split(":", 2)[0], m.split(":", 2)[1]), m.split(":", 2)[2]) for m in args.mend)
    inserted = {}
    for r in args.insert_row:
        after, line = r.split(":", 1)
        inserted.setdefault(after, []).append(line)
    with open(args.doc, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if args.within:
        lines = section(lines, args.within)

    out = [] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]
    if args.dispatch:
        moved = dict(d.split(":", 1) for d in args.dispatch_after)
        dispatched = dispatch_calls(lines, args.member, args)
        missing = sorted(set(moved) - set(first_id for first_id, _, _ in dispatched))
        if missing:
            raise SystemExit("no test of the dispatch begins with %s" % ", ".join(missing))
        for first_id, expression, callee in dispatched:
            calls.setdefault(moved.get(first_id, "start"), []).append((expression, callee))
    out += [call_line(label, member, gates) for label, member in calls.get("start", [])]
    out += inserted.get("start", [])
    rows = []  # (number, gate, trigger, target, options) or ("call", gate, member)
    by_row = {}  # the gates of the short notation's rows
    for option in args.row_gate:
        numbers, expression = option.split("=", 1)
        for part in numbers.split(","):
            low, _, high = part.partition("-")
            for number in range(int(low), int(high or low) + 1):
                by_row[str(number)] = expression
    if not args.calls_only:
        table = find_tables(lines, args.after, args.until) if args.all else find_table(lines, args.member, args.after)
        header = split_row(table[0])
        triggers = {}
        if header[:2] == ["row", "added when"]:
            rows = numeric_rows(table, lines, args, gates)
        elif header[:3] == ["#", "Trigger", "Target"] and args.enumerators:
            rows = en_rows(table, by_row, mends)
        elif header[:3] == ["#", "Trigger", "Target"]:
            rows = op_rows(table, by_row, mends)
        elif header[:4] == ["Row", "When", "Then", "Options"]:
            pinned = dict(((p.split("=", 1)[0].split(":", 1)[0], p.split("=", 1)[0].split(":", 1)[1]),
                           p.split("=", 1)[1]) for p in args.pin)
            for line in table[2:]:
                number, when, then, options = split_row(line)[:4]
                steps = set(args.step) | set(s.split(":", 1)[1] for s in args.row_step if in_rows(number, s))
                rows.append((number, by_row.get(number, "-"),
                             mends.get((number, "Trigger")) or row_condition(when, steps, pinned),
                             mends.get((number, "Target")) or row_condition(then, steps, pinned),
                             mends.get((number, "Options")) or row_options(options)))
        elif args.ui and header[:4] == ["#", "When", "Then", "Options"]:
            pinned = dict(((p.split("=", 1)[0].split(":", 1)[0], p.split("=", 1)[0].split(":", 1)[1]),
                           p.split("=", 1)[1]) for p in args.pin)
            for line in table[2:]:
                number, when, then, options = split_row(line)[:4]
                rows.append((number, by_row.get(number, "-"),
                             mends.get((number, "Trigger")) or plain_condition(when, pinned),
                             mends.get((number, "Target")) or plain_condition(then, pinned),
                             mends.get((number, "Options")) or plain_options(options)))
        elif args.ui:
            sets = dict(c.split("=", 1) for c in args.context_set)
            for line in table[2:]:
                number, when, then, options = split_row(line)[:4]
                # A mended cell stands in for one the notation cannot read.
                rows.append((number, by_row.get(number, "-"),
                             mends.get((number, "Trigger")) or ui_condition(when, sets),
                             mends.get((number, "Target")) or ui_condition(then, sets),
                             mends.get((number, "Options")) or ui_options(options)))
        elif header[0] == "#" and "Applies to" in header:
            rows = applies_rows(table, args, gates)
        elif header[0] == "#":  # | # | when | then | options |, by position
            for line in table[2:]:
                number, when, then, options = split_row(line)[:4]
                if not re.match(r"\d+[a-z]?\Z", number):
                    raise SystemExit("row %r stands for several rows; write them out" % number)
                rows.append((number, by_row.get(number, "-"), cell(short_condition(when, args)),
                             cell(short_condition(then, args)), cell(short_options(options))))
        else:
            for line in table[2:]:
                cells = dict(zip(header, split_row(line)))
                for number, gate_text, trigger, target, options in long_rows(cells, args, gates, triggers):
                    rows.append((number, gate_text, cell(trigger), cell(target), cell(options)))
    # Every row an option names is a row of these tables, so that no
    # difference the options state is lost on a renumbered table.
    numbers = set(row[0] for row in rows if row[0] != "call")
    named = set(calls) | set(number for number, _ in mends) | set(inserted) | set(by_row)
    for option in args.row_step + args.rename:
        named |= set(option_rows(option))
    unknown = sorted(named - numbers - {"start"}, key=lambda n: (len(n), n))
    if unknown:
        raise SystemExit("the options name rows %s, which the tables do not hold" % ", ".join(unknown))
    renumbered = {}
    if args.number_from_one:
        plain = [row[0] for row in rows if re.match(r"\d+\Z", row[0])]
        renumbered = dict((number, str(at + 1)) for at, number in enumerate(plain))
    for row in rows:
        if row[0] == "call":
            out.append("\t".join(["call", row[1], "`%s`" % row[2], "-", "-"]))
            continue
        number = row[0]
        converted = dict(zip(("Trigger", "Target", "Options"), row[2:]))
        for option in args.rename:
            if not in_rows(number, option):
                continue
            old, new = option.split(":", 1)[1].split("=", 1)
            if old not in converted["Trigger"] + converted["Target"]:
                raise SystemExit("row %s names no %s" % (number, old))
            for column in ("Trigger", "Target"):
                converted[column] = converted[column].replace(old, new)
        out.append("\t".join([renumbered.get(number, number), row[1]] + [mends.get((number, column), converted[column])
                                                 for column in ("Trigger", "Target", "Options")]))
        out += inserted.get(number, [])
        out += [call_line(label, member, gates) for label, member in calls.get(number, [])]
    text = "\n".join(out) + "\n"
    if args.out:
        with open(args.out, "a" if args.append else "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
