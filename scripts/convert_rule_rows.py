#!/usr/bin/env python3
"""Converts a Markdown row table (| Row | Gate | Trigger | Target | Options |,
the Gate column optional, or | # | when | then | options | in the short
notation) into a device rule data file (deviceinterface/rules/<Member>.tsv),
so that a changed table can be converted again and diffed.

  convert_rule_rows.py DOC.md MEMBER [--gate G1='id = "OBYC"' ...] [--after TEXT]
                       [--within TITLE] [--row-gate ROWS=EXPR ...]
                       [--trigger CELL] [--append] [--out FILE]

The table is the first one after the line that names `MEMBER` and ends with a
colon (or opens with it), or after the first line holding TEXT; --within
looks only in the section whose "#" heading ends with TITLE. Gate labels (G1, "G1: text", "G1, G2") become the
expressions given with --gate, joined with "and"; a dash becomes "-". A
table without a Gate column takes its gates from --row-gate (rows "8-9,11").
Cells are normalised to the data notation: " / " paths become "/", "envelope
(25002)" after a comparison its number, "[`X`]" condition options "(`X`)";
the short notation's operators, f[S], "int n", "feature f", "{`X`}" options
and media-size forms their long names. A run of rows written once ("8-13",
its differences marked "(row 8)") is written out row by row.
A member whose rows stand in several tables is converted table by table
with --append; --trigger gives the shared trigger of a table without one.
"""

import argparse
import re
import sys


def section(lines, title):
    """The lines of the section whose heading ends with title."""
    for at, line in enumerate(lines):
        if line.startswith("#") and line.rstrip().endswith(title):
            end = at + 1
            while end < len(lines) and not lines[end].startswith("# "):
                end += 1
            return lines[at + 1:end]
    raise SystemExit("no section headed %s" % title)


def find_table(lines, member, after=None):
    mark = "`%s`" % member
    for at, line in enumerate(lines):
        if after is not None:
            found = after in line
        else:
            found = mark in line and (line.rstrip().endswith(":") or line.startswith(mark))
        if found and not line.startswith("|"):
            for start in range(at + 1, len(lines)):
                if lines[start].startswith("| Row") or lines[start].startswith("| # |"):
                    end = start
                    while end < len(lines) and lines[end].startswith("|"):
                        end += 1
                    return lines[start:end]
                if lines[start].startswith("#"):
                    break
    raise SystemExit("no table after a line naming %s" % (after or mark))


def split_row(line):
    return [c.strip() for c in line.strip().strip("|").split("|")] if "`|`" not in line else None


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


# The short notation (| # | when | then | options |) in the data notation.
SHORT_COMPARISONS = {"=": "`EQUAL_TO`", "!=": "`NOT_EQUAL_TO`", "<": "`LESS_THAN`", ">": "`GREATER_THAN`",
                     "<=": "`LESS_THAN_OR_EQUAL_TO`", ">=": "`GREATER_THAN_OR_EQUAL_TO`"}


def outside_names(text, change):
    """text with change applied to the parts outside backticks."""
    parts = text.split("`")
    return "`".join(change(p) if i % 2 == 0 else p for i, p in enumerate(parts))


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


def size_bounds(text):
    """(a in, b in, c in, d in) as "a..b U by c..d U", decimals in tenths."""
    bounds = [b.strip().split(" ") for b in text.split(",")]
    units = {unit for _, unit in bounds}
    if len(bounds) != 4 or len(units) != 1:
        raise SystemExit("a size range is four bounds of one unit, found %r" % text)
    unit = units.pop()
    numbers = [n for n, _ in bounds]
    if any("." in n for n in numbers):
        numbers = [str(int(round(float(n) * 10))) for n in numbers]
        unit += "/10"
    return "%s..%s %s by %s..%s %s" % (numbers[0], numbers[1], unit, numbers[2], numbers[3], unit)


def short_condition(text):
    text = text.strip()
    parts = split_and(text)
    if len(parts) > 1:
        return " and ".join(short_condition(p) for p in parts)
    text = text.replace("one-step path `", "path `")
    text = re.sub(r"^(disable .*) include \{\}$", r"\1", text)
    # f[S] and f[S + T]: a feature in static context sets.
    text = re.sub(r"(`[^`]+`)\[(`\w+`(?: \+ `\w+`)*)\]",
                  lambda m: "%s in %s" % (m.group(1), m.group(2).replace(" + ", " | ")), text)
    size = re.match(r"size-(type|range) (.*) derived \d+$", text)
    if size:
        text = "media-size %s of %s" % (size.group(1), size.group(2))
        text = re.sub(r"\(([^()`]*)\)", lambda m: size_bounds(m.group(1)), text)
    text = re.sub(r"\{(preferred) (`[^`]+`)\}", r"(preferred alternate value \2)", text)
    text = re.sub(r"\{(`[A-Z_]+`(?:, `[A-Z_]+`)*)\}", r"(\1)", text)

    def words(part):
        part = re.sub(r"(?<![\w!<>=])(!=|<=|>=|=|<|>)(?![\w=])", lambda m: SHORT_COMPARISONS[m.group(1)], part)
        part = re.sub(r"\bint (-?\d+)", r"\1", part)
        return re.sub(r"\bfeature $", "the value of ", re.sub(r"\bfeature (?=\S)", "the value of ", part))
    return outside_names(text, words)


def short_options(text):
    text = text.strip()
    if text == "default":
        return "-"
    out = []
    for part in (p.strip() for p in text.split(" + ")):
        info = re.match(r"`InfoBtnMsgResId` (\d+)\Z", part)
        out.append("info-button message %s" % info.group(1) if info else part)
    return ", ".join(out)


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


def row_gates(options):
    """{row number: expression} from --row-gate ROWS=EXPR."""
    out = {}
    for option in options:
        rows, expression = option.split("=", 1)
        for part in rows.split(","):
            low, _, high = part.partition("-")
            for number in range(int(low), int(high or low) + 1):
                out[str(number)] = expression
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


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("doc")
    parser.add_argument("member")
    parser.add_argument("--gate", action="append", default=[], help="LABEL=expression")
    parser.add_argument("--after", help="the table follows the first line holding this text instead")
    parser.add_argument("--within", help="look only in the section whose heading ends with this title")
    parser.add_argument("--row-gate", action="append", default=[], metavar="ROWS=EXPR",
                        help="the gate of rows of a table without a Gate column")
    parser.add_argument("--trigger", help="the trigger of every row, for a table without a Trigger column")
    parser.add_argument("--call-after", action="append", default=[], metavar="ROW:GATE:MEMBER",
                        help="a call of another member after the row, under the gate (- for none)")
    parser.add_argument("--append", action="store_true", help="add the rows to --out, without a header")
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    gates = dict(g.split("=", 1) for g in args.gate)
    with open(args.doc, encoding="utf-8") as f:
        lines = f.read().split("\n")
    table = find_table(section(lines, args.within) if args.within else lines, args.member, args.after)
    header = split_row(table[0])
    short = header[0] == "#"
    by_row = row_gates(args.row_gate)
    out = [] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]
    triggers = {}
    calls = dict((c.split(":")[0], c.split(":", 2)[1:]) for c in args.call_after)
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        if short:
            number = cells["#"]
            rows = [(number, by_row.get(number, "-"), short_condition(cells["when"]),
                     short_condition(cells["then"]), short_options(cells["options"]))]
        else:
            rows = long_rows(cells, args, gates, triggers)
        for number, gate_text, trigger, target, options in rows:
            out.append("\t".join([number, gate_text, cell(trigger), cell(target), cell(options)]))
            if number in calls:
                label, member = calls[number]
                out.append("\t".join(["call", gate(label, gates) if label in gates or label == "-" else label,
                                       "`%s`" % member, "-", "-"]))
    text = "\n".join(out) + "\n"
    if args.out:
        with open(args.out, "a" if args.append else "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
