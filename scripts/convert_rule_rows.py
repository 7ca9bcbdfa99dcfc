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
With --applies the table is in the Applies-to notation (| # | Applies to |
When | Then | Options |): see applies_rows.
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
                if lines[start].startswith("| Row") or lines[start].startswith("| # | Applies to"):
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
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    gates = dict(g.split("=", 1) for g in args.gate)
    with open(args.doc, encoding="utf-8") as f:
        table = find_table(f.read().split("\n"), args.member, args.after)
    header = split_row(table[0])
    out = [] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]
    triggers = {}
    calls = dict((c.split(":")[0], c.split(":", 2)[1:]) for c in args.call_after)
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number = cells["Row"]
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




# --- The Applies-to notation (| # | Applies to | When | Then | Options |) ---

APPLIES_COMPARISONS = {"=": "`EQUAL_TO`", "!=": "`NOT_EQUAL_TO`", "<": "`LESS_THAN`", ">": "`GREATER_THAN`",
                       "<=": "`LESS_THAN_OR_EQUAL_TO`", ">=": "`GREATER_THAN_OR_EQUAL_TO`"}


def applies_bounds(low, high):
    """low..high with its unit: tenths of a millimetre when either has a decimal."""
    if "." in low or "." in high:
        return "%d..%d mm/10" % (round(float(low) * 10), round(float(high) * 10))
    return "%s..%s mm" % (low, high)


def applies_condition(text, local_sets):
    text = text.strip()
    # (A) and (B) and (C): the data notation's A and B and C.
    parts, depth, start = [], 0, 0
    for at_, char in enumerate(text):
        depth += {"(": 1, ")": -1}.get(char, 0)
        if depth == 0 and text.startswith(" and ", at_):
            parts.append(text[start:at_])
            start = at_ + 5
    parts.append(text[start:])
    if len(parts) > 1:
        if not all(p.startswith("(") and p.endswith(")") for p in parts):
            raise SystemExit("cannot read the conjunction %r" % text)
        return " and ".join(applies_condition(p[1:-1], local_sets) for p in parts)
    # `f`@`S`: the feature in a static set, or in a local set of the member.
    def at(m):
        name = m.group(2).strip("`")
        return "%s in %s" % (m.group(1), "$" + local_sets[name] if name in local_sets else m.group(2))
    text = re.sub(r"(`[^`]+`(?:@`\w+`)? (?:=|!=)) size type (?:custom sizes|(\d+)(?: \([a-z ]+\))?)",
                  lambda m: "media-size type of %s %s" % (m.group(1), m.group(2) or "25009"), text)
    text = re.sub(r"(`[^`]+`(?:@`\w+`)? (?:=|!=)) sizes \[([\d.]+)\.\.([\d.]+)\] by \[([\d.]+)\.\.([\d.]+)\]",
                  lambda m: "media-size range of %s %s by %s" % (m.group(1), applies_bounds(m.group(2), m.group(3)),
                                                                 applies_bounds(m.group(4), m.group(5))), text)
    text = re.sub(r"(`[^`]+`)@(`\w+`)", at, text)
    text = re.sub(r"\((\d+)\)\}", r"(\1) }", text)  # a pinned value ends a set
    text = re.sub(r"\[preferred (`[^`]+`)\]", r"(preferred alternate value \1)", text)
    text = re.sub(r"\[`?([A-Z_]+)`?\]", r"(`\1`)", text)

    def words(part):
        part = re.sub(r"(?<![\w!<>=])(!=|<=|>=|=|<|>)(?![\w=])", lambda m: APPLIES_COMPARISONS[m.group(1)], part)
        return re.sub(r"\bfeature (?=$)", "the value of ", part)
    parts = text.split("`")
    return "`".join(words(p) if i % 2 == 0 else p for i, p in enumerate(parts))


def applies_options(text):
    text = text.strip()
    if not text:
        return "-"
    return re.sub(r"\bmessage (\d+)", r"info-button message \1", text)


def applies_gate(text, gates):
    """The Applies-to cell as a gate: all, a list of ids, not and a list, or a --gate text."""
    text = text.strip()
    if text in ("", "all", "-"):
        return "-"
    if text in gates:
        return gates[text]
    m = re.match(r'(not )?("[^"]+"(?:, "[^"]+")*)\Z', text)
    if not m:
        raise SystemExit("no --gate for the gate %r" % text)
    ids = re.findall(r'"[^"]+"', m.group(2))
    test = "id = %s" % ids[0] if len(ids) == 1 else "id in {%s}" % ", ".join(ids)
    return ("not " + test) if m.group(1) else test


def applies_rows(table, args):
    """The data lines of a table in the Applies-to notation. A line without a
    number that calls or runs a table is a call of the --call member it names
    (TEXT=MEMBER); "the same condition as row N" repeats row N's trigger."""
    gates = dict(g.split("=", 1) for g in args.gate)
    calls = dict(c.split("=", 1) for c in args.call)
    local_sets = dict(s.split("=", 1) for s in args.local_set)
    header = split_row(table[0])
    out, triggers = [], {}
    for line in table[2:]:
        cells = dict(zip(header, split_row(line)))
        number, when = cells["#"].strip(), cells["When"].strip()
        if number in ("", "-"):
            member = [m for text, m in calls.items() if text in when]
            if len(member) != 1:
                raise SystemExit("no --call for the line %r" % when)
            out.append("\t".join(["call", applies_gate(cells["Applies to"], gates), "`%s`" % member[0], "-", "-"]))
            continue
        same = re.match(r"the same condition as row (\d+)\Z", when)
        trigger = triggers[same.group(1)] if same else applies_condition(when, local_sets)
        triggers[number] = trigger
        gate_text = gates.get("row %s" % number) or applies_gate(cells["Applies to"], gates)
        out.append("\t".join([number, gate_text, cell(trigger), cell(applies_condition(cells["Then"], local_sets)),
                              applies_options(cells["Options"])]))
    return out


def applies_main(argv):
    parser = argparse.ArgumentParser(description="converts a table in the Applies-to notation")
    parser.add_argument("doc")
    parser.add_argument("member")
    parser.add_argument("--applies", action="store_true")
    parser.add_argument("--gate", action="append", default=[],
                        help="TEXT=expression for an Applies-to text, or 'row N=expression'")
    parser.add_argument("--call", action="append", default=[], help="TEXT=MEMBER for a line that calls a table")
    parser.add_argument("--local-set", action="append", default=[], help="NAME=Local: a local set of the member")
    parser.add_argument("--after", help="the table follows the first line holding this text instead")
    parser.add_argument("--append", action="store_true")
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    with open(args.doc, encoding="utf-8") as f:
        lines = f.read().split("\n")
    table = find_table(lines, args.member, args.after)
    out = ([] if args.append else ["row\tgate\ttrigger\ttarget\toptions"]) + applies_rows(table, args)
    with open(args.out, "a" if args.append else "w", encoding="utf-8") if args.out else sys.stdout as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(applies_main(sys.argv[1:]) if "--applies" in sys.argv else main(sys.argv[1:]))
