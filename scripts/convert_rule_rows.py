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
                if lines[start].startswith(("| Row", "| # ")):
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


# The "Applies to" notation: all; "A", "B"; not "A", "B"; models "M", "N";
# "P" with model "M"; "P" unless model "M"; alternatives by semicolons.
def applies_to(text):
    def names(part):
        items = re.findall(r'"[^"]*"', part)
        return items[0] if len(items) == 1 else "{%s}" % ", ".join(items)

    def one(part):
        part = part.strip()
        m = re.match(r'(not )?((?:"[^"]*"(?:, )?)+)(?:,? (with|unless) model ("[^"]*"))?\Z', part)
        if m:
            ids = names(m.group(2))
            expr = ("not " if m.group(1) else "") + ("id in " if ids.startswith("{") else "id = ") + ids
            if m.group(3):
                expr += (" and model = " if m.group(3) == "with" else " and not model = ") + m.group(4)
            return expr
        m = re.match(r'models? ((?:"[^"]*"(?:, )?)+)\Z', part)
        if m:
            models = names(m.group(1))
            return ("model in " if models.startswith("{") else "model = ") + models
        raise SystemExit("a gate the converter does not know: %r" % part)

    if text in ("", "all"):
        return "-"
    parts = text.split(";")
    return " or ".join("(%s)" % one(p) if len(parts) > 1 else one(p) for p in parts)


COMPARE = {"=": "`EQUAL_TO`", "!=": "`NOT_EQUAL_TO`", ">=": "`GREATER_THAN_OR_EQUAL_TO`",
           "<=": "`LESS_THAN_OR_EQUAL_TO`", "<": "`LESS_THAN`", ">": "`GREATER_THAN`"}


def size_bounds(low, high):
    # A bound with a decimal is in tenths of a millimetre, a whole one in millimetres;
    # a pair holds one unit, so a pair with a decimal is given in tenths.
    if "." in low or "." in high:
        return "%d..%d mm/10" % (round(float(low) * 10), round(float(high) * 10))
    return "%s..%s mm" % (low, high)


def cell_at(text):
    """A cell of the f@S notation as the data notation."""
    text = text.strip()
    if text == "":
        return "-"
    text = text.replace("information-button message", "info-button message")
    ref = r"(`[^`]+`(?:/`[^`]+`)*(?:@`[^`]+`)?)"
    # sizes [a..b] by [c..d]: a media-size range condition.
    text = re.sub(ref + r" (!=|=) sizes \[([\d.]+)\.\.([\d.]+)\] by \[([\d.]+)\.\.([\d.]+)\]",
                  lambda m: "media-size range of %s %s %s by %s" % (
                      m.group(1), COMPARE[m.group(2)], size_bounds(m.group(3), m.group(4)),
                      size_bounds(m.group(5), m.group(6))), text)
    text = re.sub(r" = feature ", " = the value of ", text)
    text = re.sub(r"(?<=[`\s])(!=|>=|<=|=|<|>)(?= )", lambda m: COMPARE[m.group(1)], text)
    text = re.sub(r"\[(-?\d+)\.\.(-?\d+)\]", r"\1..\2", text)
    text = text.replace("`@`", "` in `")
    return cell(text)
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
    parser.add_argument("--row", action="append", default=[], metavar="AFTER:LINE",
                        help="a data line of its own (tab-separated) after the row AFTER")
    parser.add_argument("--mend", action="append", default=[], metavar="ROW:COLUMN:CELL",
                        help="the cell that replaces the converted one")
    parser.add_argument("--append", action="store_true", help="add the rows to --out, without a header")
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    gates = dict(g.split("=", 1) for g in args.gate)
    with open(args.doc, encoding="utf-8") as f:
        table = find_table(f.read().split("\n"), args.member, args.after)
    header = split_row(table[0])
    out = [] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]
    triggers = {}
    calls = dict((c.split(":")[0], c.split(":", 2)[1:]) for c in args.call_after)
    applies = "Applies to" in header  # the f@S notation
    if applies:
        header = ["Row", "Gate", "Trigger", "Target", "Options"]
    rows = dict((r.split(":")[0], r.split(":", 1)[1]) for r in args.row)
    mends = {}
    for m in args.mend:
        number, column, text = m.split(":", 2)
        mends[(number, column)] = text
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number = cells["Row"]
        if applies:
            call = re.match(r"calls `(?:\w+::)?(\w+)`", cells["Trigger"])
            if number == "call" and call:
                out.append("\t".join(["call", applies_to(cells["Gate"]), "`%s`" % call.group(1), "-", "-"]))
                continue
            out.append("\t".join([number, applies_to(cells["Gate"])] + [
                mends.get((number, column), cell_at(cells[column])) for column in ("Trigger", "Target", "Options")]))
            if number in rows:
                out.append(rows[number])
            continue
        if not re.match(r"\d+[a-z]?\Z", number):
            raise SystemExit("row %r stands for several rows; write them out" % number)
        trigger = cell(cells["Trigger"] if "Trigger" in cells else args.trigger)
        same = re.match(r"as row (\d+)\Z", trigger)
        if same:  # written once for several rows: written out here
            trigger = triggers[same.group(1)]
        triggers[number] = trigger
        out.append("\t".join([number, gate(cells.get("Gate", "-"), gates), trigger,
                              cell(cells["Target"]), cell(cells["Options"])]))
        if number in calls:
            label, member = calls[number]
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
