#!/usr/bin/env python3
"""Converts a Markdown row table (| Row | Gate | Trigger | Target | Options |,
the Gate column optional) into a device rule data file (deviceinterface/rules/
<Member>.tsv), so that a changed table can be converted again and diffed.

  convert_rule_rows.py DOC.md MEMBER [--gate G1='id = "OBYC"' ...] [--after TEXT]
                       [--trigger CELL] [--append] [--out FILE]

The table is the first one after the line that names `MEMBER` and ends with a
colon (or opens with it), or after the first line holding TEXT. Gate labels (G1, "G1: text", "G1, G2") become the
expressions given with --gate, joined with "and"; a dash becomes "-". Cells
are normalised to the data notation: " / " paths become "/", "envelope
(25002)" after a comparison its number, "[`X`]" condition options "(`X`)". Rows written once for
several lines are left to the reader: the script reports them and stops.
A member whose rows stand in several tables is converted table by table
with --append; --trigger gives the shared trigger of a table without one.
Tables of the form | # | when | then | options | (both notations of the
family tables: `f`[`C` + `D`], != and ≠, `a` › `b`, size-range ... derived
15, "process a–b mm, cross-process c–d mm", {`OPTION`}, `InfoBtnMsgResId` n)
are read too; --all takes every such table up to the line holding --until,
and --row-gate ROW=expression (or FIRST-LAST=expression) gates single rows
or runs of them.
"""

import argparse
import re
import sys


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


def find_tables(lines, after, until):
    """Every numbered table after the first line holding AFTER and before the
    next line holding UNTIL (or the next Part)."""
    start = next((at for at, line in enumerate(lines) if after in line and not line.startswith("|")), None)
    if start is None:
        raise SystemExit("no line holding %s" % after)
    header, rows, inside = None, [], False
    for line in lines[start + 1:]:
        if (until and until in line and not line.startswith("|")) or line.startswith("# Part"):
            break
        if line.startswith("| # |"):
            header, inside = line, True
        elif not line.startswith("|"):
            inside = False
        elif inside and not line.startswith("|---"):
            rows.append(line)
    if header is None:
        raise SystemExit("no numbered table after %s" % after)
    return [header, "|---|"] + rows


COMPARISONS = [("!=", "NOT_EQUAL_TO"), ("≠", "NOT_EQUAL_TO"), ("<=", "LESS_THAN_OR_EQUAL_TO"),
               (">=", "GREATER_THAN_OR_EQUAL_TO"), ("≥", "GREATER_THAN_OR_EQUAL_TO"), ("=", "EQUAL_TO"),
               ("<", "LESS_THAN"), (">", "GREATER_THAN")]


def family_notation(text):
    """The family tables' notation as the data notation."""
    text = text.replace("›", "/")
    text = re.sub(r"\bdisable (`[^`]+`) include \{\}", r"disable \1", text)
    # f[C + D]: the feature in context sets joined left to right.
    text = re.sub(r"`\[((?:`\w+`(?: \+ )?)+)\]", lambda m: "` in " + m.group(1).replace(" + ", " | "), text)
    text = re.sub(r"\{preferred (`[^`]+`)\}", r"(preferred alternate value \1)", text)
    text = re.sub(r"\{(`[A-Z_]+`(?:, `[A-Z_]+`)*)\}", r"(\1)", text)
    text = re.sub(r"`MediaSizeRangeCondition`: ", "size-range ", text)
    text = re.sub(r"`MediaSizeTypeCondition`: ", "size-type ", text)
    num = r"(\d+(?:\.\d+)?)"
    text = re.sub(r"\(%s mm, %s mm, %s mm, %s mm\)" % (num, num, num, num), r"\1..\2 mm by \3..\4 mm", text)
    text = re.sub(r"process %s[-–]%s mm, cross-process %s[-–]%s mm" % (num, num, num, num),
                  r"\1..\2 mm by \3..\4 mm", text)
    text = re.sub(r" derived \d+", "", text)
    text = re.sub(r"\bsize-range ", "media-size range of ", text)
    text = re.sub(r"\bsize-type ", "media-size type of ", text)
    # Comparisons outside backticks.
    parts = text.split("`")
    for i in range(0, len(parts), 2):
        for sign, name in COMPARISONS:
            parts[i] = re.sub(r"(?<![!<>=`]) %s (?![=])" % re.escape(sign), " `%s` " % name, parts[i])
    text = "`".join(parts)
    return text


def ostrel_notation(text):
    """The Ostrel tables' further forms: context sets joined by ∪, page-size
    types with their names, size conditions without their class, bracketed
    preferred values and print-rate ranges a–b."""
    text = text.replace(" ∪ ", " | ")
    text = re.sub(r"page-size type (\d+)(?: \([a-z ]+\))?", r"\1", text)
    sized = r"(?<!of )(`[\w-]+` in `\w+` `(?:NOT_)?EQUAL_TO` )"
    text = re.sub(sized + r"(250\d\d)\b", r"media-size type of \1\2", text)
    text = re.sub(sized + r"(\d+(?:\.\d)?\.\.\d+(?:\.\d)? mm by)", r"media-size range of \1\2", text)
    text = re.sub(r"\[preferred (?:alternate value )?(`[^`]+`)\]", r"(preferred alternate value \1)", text)
    text = re.sub(r"(`[A-Z_]+_TO` )(\d+)[-–](\d+)\b", r"\1\2..\3", text)
    return text


def family_options(text):
    text = text.strip()
    if text in ("", "default", "-"):
        return "-"
    text = re.sub(r"`InfoBtnMsgResId` (\d+)", r"info-button message \1", text)
    text = re.sub(r"\binfo text (\d+)", r"info-button message \1", text)
    return ", ".join(p.strip() for p in text.split(" + "))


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


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("doc")
    parser.add_argument("member")
    parser.add_argument("--gate", action="append", default=[], help="LABEL=expression")
    parser.add_argument("--after", help="the table follows the first line holding this text instead")
    parser.add_argument("--trigger", help="the trigger of every row, for a table without a Trigger column")
    parser.add_argument("--call-after", action="append", default=[], metavar="ROW:GATE:MEMBER",
                        help="a call of another member after the row, under the gate (- for none)")
    parser.add_argument("--append", action="store_true", help="add the rows to --out, without a header")
    parser.add_argument("--all", action="store_true",
                        help="every numbered table after --after up to the line holding --until")
    parser.add_argument("--until")
    parser.add_argument("--row-gate", action="append", default=[], metavar="ROW[-LAST]=EXPRESSION")
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    gates = dict(g.split("=", 1) for g in args.gate)
    with open(args.doc, encoding="utf-8") as f:
        lines = f.read().split("\n")
    table = find_tables(lines, args.after, args.until) if args.all else find_table(lines, args.member, args.after)
    header = split_row(table[0])
    numbered = header[0] == "#"
    if numbered:  # | # | when | then | options |
        header = ["Row", "Trigger", "Target", "Options"]
    row_gates = {}
    for g in args.row_gate:  # ROW or FIRST-LAST
        rows, expression = g.split("=", 1)
        first, _, last = rows.partition("-")
        for number in range(int(first), int(last or first) + 1) if first.isdigit() else [rows]:
            row_gates[str(number)] = expression
    out = [] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]
    triggers = {}
    calls = {}
    for c in args.call_after:
        calls.setdefault(c.split(":")[0], []).append(c.split(":", 2)[1:])
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number = cells["Row"]
        if not re.match(r"\d+[a-z]?\Z", number):
            raise SystemExit("row %r stands for several rows; write them out" % number)
        if numbered:
            cells["Trigger"] = ostrel_notation(family_notation(cells["Trigger"]))
            cells["Target"] = ostrel_notation(family_notation(cells["Target"]))
            cells["Options"] = family_options(cells["Options"])
            cells["Gate"] = row_gates.get(number, "-")
        trigger = cell(cells["Trigger"] if "Trigger" in cells else args.trigger)
        same = re.match(r"as row (\d+)\Z", trigger)
        if same:  # written once for several rows: written out here
            trigger = triggers[same.group(1)]
        triggers[number] = trigger
        row_gate = cells["Gate"] if numbered else gate(cells.get("Gate", "-"), gates)
        out.append("\t".join([number, row_gate, trigger, cell(cells["Target"]), cell(cells["Options"])]))
        for label, member in calls.get(number, []):
            out.append("\t".join(["call", gate(label, gates), "`%s`" % member, "-", "-"]))
    text = "\n".join(out) + "\n"
    if args.out:
        with open(args.out, "a" if args.append else "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
