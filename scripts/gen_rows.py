#!/usr/bin/env python3
"""Writes the compiled-in row tables (plain C++ constant data) from their
tab-separated data files, after checking every row, key and count.

Each library's manifest (row_tables.json beside the CMakeLists.txt that
builds it, listed by the index scripts/row_tables.json with the templates the
tables share) describes its tables: each one's data file, its columns and
their kinds, the keys that must be unique, the row counts (in all and per
block), the C++ text of one row and the files to write.

  gen_rows.py --table NAME --out-dir DIR   write one table's files under DIR
  gen_rows.py --check [--table NAME]       check tables, write nothing
  gen_rows.py --list NAME                  print the table's inputs and outputs
  gen_rows.py --write-texts --table NAME   rewrite the table's language section

Data files: one row a line, cells separated by one tab, a first line naming
the columns in the manifest's order; lines starting with '#' and empty lines
are skipped. Every error names the file and line; the exit status is 1 then.

Templates (the "row" text and the files' lines) take ${column}, and for a list
column ${column.count}; a file line "@rows [block...]@" stands for the rows
(of those blocks), "@arrays@" for the arrays of the file's list cells, and
{"use": template, "with": {...}} for the lines of a shared template. A
literal $ is written $$.

Tallies ("tallies": {column: {cell: count}}) count the rows whose cell in
that column is the given text, wherever they stand; a cell written "!text"
counts the rows whose cell is anything else.

A table with "language" ({"texts": file, "section": title, "number": column,
"words": column}) also gives the words of its text numbers: the section of
the language table between "# @begin <title>" and "# @end <title>" must hold
each number of its rows once, with the row's words, and no line outside the
section may define one of them. --write-texts rewrites the section from the
rows. With "keyword": column, a row's words may not be made from its
keyword (page_rows.made_from_keyword): they are the product's words.

A table of "kind": "rules" is a folder of device rule tables instead; its
settings and data are described in rule_rows.py. A table of "kind": "pages"
is a folder of page-definition files, described in page_rows.py; one of
"kind": "ticket-groups" the settings tree of ticket_rows.py, one of "kind":
"ids" the headers of named features and values of id_rows.py.
"""

import argparse
import decimal
import json
import os
import re
import string
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import row_files  # noqa: E402  (reading the data files)
import rule_rows  # noqa: E402  (the rule-table kind)
import page_rows  # noqa: E402  (the page-definition kind)
import ticket_rows  # noqa: E402  (the job-ticket summary tree kind)
import id_rows  # noqa: E402  (the named feature and value numbers)

SCRIPT = os.path.abspath(__file__)
DEFAULT_ROOT = os.path.dirname(os.path.dirname(SCRIPT))
DEFAULT_MANIFEST = os.path.join(os.path.dirname(SCRIPT), "row_tables.json")
MAX_ERRORS = 50


class Failure(Exception):
    """A fault in a data file or the manifest; each message names where."""

    def __init__(self, messages):
        super().__init__("\n".join(messages))
        self.messages = messages


class Template(string.Template):
    # ${column}, ${column.count} for a list column.
    idpattern = r"(?a:[_a-z][_a-z0-9]*(?:\.[a-z]+)?)"


def substitute(text, values, where):
    try:
        return Template(text).substitute(values)
    except (KeyError, ValueError) as e:
        raise Failure(["%s: template %r: unknown or malformed placeholder %s" % (where, text, e)])


# ---- cells ------------------------------------------------------------------

INT_RE = re.compile(r"-?[0-9]+\Z")
HEX_RE = re.compile(r"0x[0-9A-Fa-f]+\Z")
DECIMAL_RE = re.compile(r"-?[0-9]+(?:\.[0-9]+)?\Z")
WORD_RE = re.compile(r"[A-Za-z0-9_]+(?:-[A-Za-z0-9_]+)*\Z")


def c_string(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def check_bounds(settings, number):
    if "min" in settings and number < settings["min"]:
        return "%d is below %d" % (number, settings["min"])
    if "max" in settings and number > settings["max"]:
        return "%d is above %d" % (number, settings["max"])
    return None


class Cell:
    """A parsed cell: key is what keys compare, text what templates print."""

    def __init__(self, key, text, items=None):
        self.key = key
        self.text = text
        self.items = items


# Column kinds and the settings each takes; int16 and uint8 are ints bounded
# to the C++ type.
COLUMN_SETTINGS = {
    "int": {"min", "max"}, "int16": set(), "uint8": set(), "hex": {"min", "max"}, "bool": set(),
    "decimal": {"scale", "min", "max"},
    "word": {"values"}, "text": {"ascii", "none"},
    "list": {"min", "max", "min_items", "max_items", "name", "empty", "shared"},
}
SIZED_INTS = {"int16": (-32768, 32767), "uint8": (0, 255)}
TABLE_SETTINGS = {"kind", "data", "columns", "keys", "sorted", "count", "groups", "tallies", "ranges", "row", "files",
                  "array", "language"}


def column_settings(where, name, settings):
    """The column's settings, checked, with sized ints made plain ints."""
    kind = settings.get("type") if isinstance(settings, dict) else None
    if kind not in COLUMN_SETTINGS:
        raise Failure(["%s: column %s: the type must be one of %s" % (where, name, ", ".join(COLUMN_SETTINGS))])
    unknown = set(settings) - COLUMN_SETTINGS[kind] - {"type"}
    if unknown:
        raise Failure(["%s: column %s: %s takes no %s" % (where, name, kind, ", ".join(sorted(unknown)))])
    if kind == "decimal" and not (isinstance(settings.get("scale"), int) and settings["scale"] > 0):
        raise Failure(["%s: column %s: a decimal needs a whole scale above 0" % (where, name)])
    if kind == "list" and "name" not in settings:
        raise Failure(["%s: column %s: a list needs the name of its arrays" % (where, name)])
    if kind in SIZED_INTS:
        low, high = SIZED_INTS[kind]
        return {"type": "int", "min": low, "max": high}
    return settings


def parse_cell(settings, raw):
    """Returns (Cell, None) or (None, what is wrong)."""
    kind = settings["type"]
    if raw == "":
        return None, "empty cell"
    if raw != raw.strip():
        return None, "spaces around the cell"
    if kind == "int":
        if not INT_RE.match(raw):
            return None, "%r is not a whole number" % raw
        number = int(raw)
        problem = check_bounds(settings, number)
        return (None, problem) if problem else (Cell(number, str(number)), None)
    if kind == "decimal":
        # A number with decimals, written as the whole number it is scale times.
        if not DECIMAL_RE.match(raw):
            return None, "%r is not a decimal number" % raw
        scaled = decimal.Decimal(raw) * settings["scale"]
        if scaled != scaled.to_integral_value():
            return None, "%s times %d is not a whole number" % (raw, settings["scale"])
        number = int(scaled)
        problem = check_bounds(settings, number)
        return (None, problem) if problem else (Cell(number, str(number)), None)
    if kind == "hex":
        if not HEX_RE.match(raw):
            return None, "%r is not a hexadecimal number (0x...)" % raw
        number = int(raw, 16)
        problem = check_bounds(settings, number)
        return (None, problem) if problem else (Cell(number, raw), None)
    if kind == "bool":
        if raw not in ("true", "false"):
            return None, "%r is not true or false" % raw
        return Cell(raw, raw), None
    if kind == "word":
        values = settings.get("values")
        if values is not None:
            if raw not in values:
                return None, "%r is not one of %s" % (raw, ", ".join(values))
            text = values[raw] if isinstance(values, dict) else raw
            return Cell(raw, text), None
        if not WORD_RE.match(raw):
            return None, "%r is not a word (letters, digits, _ and -)" % raw
        return Cell(raw, raw), None
    if kind == "text":
        if any(ord(c) < 0x20 or ord(c) == 0x7F for c in raw):
            return None, "control character in %r" % raw
        if settings.get("ascii") and any(ord(c) > 0x7E for c in raw):
            return None, "%r is not ASCII" % raw
        if raw == settings.get("none"):
            return Cell("", ""), None  # the cell that stands for an empty text
        return Cell(raw, c_string(raw)), None
    if kind == "list":
        if raw == "-":
            items = []
        else:
            parts = raw.split(",")
            if not all(INT_RE.match(p) for p in parts):
                return None, "%r is not a list of whole numbers separated by commas (or -)" % raw
            items = [int(p) for p in parts]
        if len(items) < settings.get("min_items", 0):
            return None, "the list needs at least %d item(s)" % settings["min_items"]
        if "max_items" in settings and len(items) > settings["max_items"]:
            return None, "the list has %d items, at most %d allowed" % (len(items), settings["max_items"])
        for number in items:
            problem = check_bounds(settings, number)
            if problem:
                return None, "list item " + problem
        return Cell(tuple(items), ", ".join(map(str, items)), items), None
    return None, "unknown column kind %r in the manifest" % kind


# ---- tables -----------------------------------------------------------------


class Row:
    def __init__(self, line, cells):
        self.line = line
        self.cells = cells  # column -> Cell


class Table:
    def __init__(self, name, settings, templates, root, manifest_path):
        self.name = name
        self.settings = settings
        self.root = root
        self.where = "%s: table %s" % (manifest_path, name)
        for field in ("data", "columns", "row", "files"):
            if field not in settings:
                raise Failure(["%s: no %r" % (self.where, field)])
        unknown = set(settings) - TABLE_SETTINGS
        if unknown:
            raise Failure(["%s: unknown settings %s" % (self.where, ", ".join(sorted(unknown)))])
        self.data = settings["data"]
        self.columns = {name: column_settings(self.where, name, c) for name, c in settings["columns"].items()}
        self.group_column = settings.get("groups", {}).get("column")
        self.templates = templates
        self.rows = []
        named = [c.rstrip("*") for key in settings.get("keys", []) for c in key]
        named += [settings[f] for f in ("sorted", "ranges") if f in settings]
        named += [self.group_column] if self.group_column else []
        named += list(settings.get("tallies", {}).keys())
        for column in named:
            if column not in self.columns:
                raise Failure(["%s: no column %s" % (self.where, column)])
        for key in settings.get("keys", []):
            for column in key:
                if column.endswith("*") and self.columns[column[:-1]]["type"] != "list":
                    raise Failure(["%s: key column %s is not a list" % (self.where, column)])

    @property
    def data_path(self):
        return os.path.join(self.root, self.data)

    def outputs(self):
        return list(self.settings["files"].keys())

    def inputs(self):
        language = self.settings.get("language")
        return [self.data] + ([language["texts"]] if language else [])

    # The language section: the words of the rows' text numbers.

    def language_lines(self):
        """The section's lines (number, tab, words), by number; a number given
        two wordings fails."""
        language = self.settings["language"]
        words = {}
        errors = []
        for row in self.rows:
            number = row.cells[language["number"]].key
            text = row.cells[language["words"]].text
            if "keyword" in language:
                keyword = row.cells[language["keyword"]].text
                if page_rows.made_from_keyword(text, keyword):
                    errors.append("%s:%d: text %d %r is made from the keyword `%s`; give it the product's words"
                                  % (self.data, row.line, number, text, keyword))
            if number in words and words[number][0] != text:
                errors.append("%s:%d: text %d is %r here and %r at line %d"
                              % (self.data, row.line, number, text, words[number][0], words[number][1]))
            words.setdefault(number, (text, row.line))
        if errors:
            raise Failure(errors)
        return ["%d\t%s" % (number, words[number][0]) for number in sorted(words)]

    def language_file(self):
        """(path shown, the file's lines, index of the begin line, of the end line)."""
        language = self.settings["language"]
        shown = language["texts"]
        try:
            with open(os.path.join(self.root, shown), encoding="utf-8", newline="") as f:
                lines = f.read().split("\n")
        except OSError as e:
            raise Failure(["%s: cannot read: %s" % (shown, e.strerror)])
        begin, end = "# @begin " + language["section"], "# @end " + language["section"]
        if lines.count(begin) != 1 or lines.count(end) != 1 or lines.index(begin) > lines.index(end):
            raise Failure(["%s: no single section %r ... %r" % (shown, begin, end)])
        return shown, lines, lines.index(begin), lines.index(end)

    def check_language(self):
        if "language" not in self.settings:
            return []
        wanted = self.language_lines()
        shown, lines, begin, end = self.language_file()
        errors = []
        if lines[begin + 1:end] != wanted:
            errors.append("%s:%d: the section is not what %s gives; run scripts/gen_rows.py --write-texts --table %s"
                          % (shown, begin + 1, self.data, self.name))
        numbers = {line.split("\t", 1)[0] for line in wanted}
        for index, line in enumerate(lines):
            if begin <= index <= end or line.startswith("#"):
                continue
            if line.split("\t", 1)[0] in numbers:
                errors.append("%s:%d: text %s is also in the section of %s" % (shown, index + 1, line.split("\t")[0],
                                                                              self.data))
        return errors

    def write_language(self):
        shown, lines, begin, end = self.language_file()
        lines[begin + 1:end] = self.language_lines()
        with open(os.path.join(self.root, shown), "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines))

    # Reading and checking.

    def load(self, language=True):
        """Reads and checks the rows; with language, the language section too."""
        errors = []
        path = self.data
        names = list(self.columns.keys())
        lines, errors = row_files.read_rows(self.data_path, path, names)
        for number, cells in lines:
            parsed = {}
            for name, raw in zip(names, cells):
                cell, problem = parse_cell(self.columns[name], raw)
                if problem:
                    errors.append("%s:%d: column %s: %s" % (path, number, name, problem))
                else:
                    parsed[name] = cell
            if len(parsed) == len(names):
                self.rows.append(Row(number, parsed))
            if len(errors) >= MAX_ERRORS:
                break
        if errors:
            raise Failure(errors)
        errors += self.check_keys()
        errors += self.check_sorted()
        errors += self.check_counts()
        if errors:
            raise Failure(errors)
        if language:
            errors += self.check_language()
        if errors:
            raise Failure(errors)

    def check_keys(self):
        errors = []
        for key in self.settings.get("keys", []):
            seen = {}
            for row in self.rows:
                # A column written "c*" gives one key per item of the list column c.
                combos = [()]
                for column in key:
                    cell = row.cells[column.rstrip("*")]
                    values = cell.items if column.endswith("*") else [cell.key]
                    combos = [done + (value,) for done in combos for value in values]
                for combo in combos:
                    if combo not in seen:
                        seen[combo] = row.line
                    elif seen[combo] != row.line:
                        shown = ", ".join("%s=%s" % (c.rstrip("*"), v) for c, v in zip(key, combo))
                        errors.append("%s:%d: duplicate key %s (first at line %d)"
                                      % (self.data, row.line, shown, seen[combo]))
        return errors

    def check_sorted(self):
        column = self.settings.get("sorted")
        if not column:
            return []
        errors = []
        # Ascending by UTF-16 code units (text) or by value (numbers).
        def order(row):
            key = row.cells[column].key
            return key.encode("utf-16-be") if isinstance(key, str) else key
        for before, row in zip(self.rows, self.rows[1:]):
            if order(row) <= order(before):
                errors.append("%s:%d: %s %s is not after %s (line %d); the rows must be in ascending order"
                              % (self.data, row.line, column, row.cells[column].text,
                                 before.cells[column].text, before.line))
        return errors

    def check_counts(self):
        errors = []
        last_line = self.rows[-1].line if self.rows else 1
        if "count" in self.settings and len(self.rows) != self.settings["count"]:
            errors.append("%s:%d: %d rows; the table must have %d"
                          % (self.data, last_line, len(self.rows), self.settings["count"]))
        errors += self.check_tallies(last_line)
        if not self.group_column:
            return errors
        counts = self.settings["groups"]["counts"]
        order = list(counts.keys())
        runs = []  # (group, first row, last row, number of rows)
        for row in self.rows:
            group = row.cells[self.group_column].key
            if runs and runs[-1][0] == group:
                runs[-1][2] = row
                runs[-1][3] += 1
            else:
                runs.append([group, row, row, 1])
        position = -1
        for group, first, last, size in runs:
            if group not in counts:
                errors.append("%s:%d: %s %s has no count in the manifest" % (self.data, first.line, self.group_column, group))
                continue
            if order.index(group) <= position:
                errors.append("%s:%d: %s %s is out of place: each %s's rows stand together, in the order %s"
                              % (self.data, first.line, self.group_column, group, self.group_column,
                                 ", ".join(order)))
                continue
            position = order.index(group)
            if size != counts[group]:
                errors.append("%s:%d: %s %s has %d rows; it must have %d"
                              % (self.data, last.line, self.group_column, group, size, counts[group]))
        present = {run[0] for run in runs}
        for group in order:
            if group not in present:
                errors.append("%s:%d: %s %s has no rows; it must have %d"
                              % (self.data, last_line, self.group_column, group, counts[group]))
        return errors

    def check_tallies(self, last_line):
        errors = []
        for column, counts in self.settings.get("tallies", {}).items():
            for wanted, count in counts.items():
                other = wanted.startswith("!")
                text = wanted[1:] if other else wanted
                found = sum(1 for row in self.rows if (str(row.cells[column].key) == text) != other)
                if found != count:
                    what = "other than %s" % text if other else text
                    errors.append("%s:%d: %d rows with %s %s; the table must have %d"
                                  % (self.data, last_line, found, column, what, count))
        return errors

    # Writing.

    def row_values(self, row, names):
        values = {}
        for column, cell in row.cells.items():
            if self.columns[column]["type"] == "list":
                values[column] = names.get((column, id(row)), self.columns[column].get("empty", "nullptr"))
                values[column + ".count"] = str(len(cell.items))
            else:
                values[column] = cell.text
        return values

    def selected(self, groups):
        if not groups:
            return list(self.rows)
        if not self.group_column:
            raise Failure(["%s: the table has no blocks to pick %s from" % (self.where, ", ".join(groups))])
        unknown = [g for g in groups if g not in self.settings["groups"]["counts"]]
        if unknown:
            raise Failure(["%s: unknown %s %s" % (self.where, self.group_column, ", ".join(unknown))])
        return [row for g in groups for row in self.rows if row.cells[self.group_column].key == g]

    def ranges(self, rows):
        """Rows of one number column collapsed into closed ranges."""
        column = self.settings["ranges"]
        out = []
        for row in rows:
            number = row.cells[column].key
            if out and number == out[-1]["last"] + 1:
                out[-1]["last"] = number
            else:
                out.append({"first": number, "last": number})
        return [{k: str(v) for k, v in r.items()} for r in out]

    def expand(self, items, values, where, depth=0):
        """A file's lines: strings, or {"use": template, "with": {values}}."""
        lines = []
        for item in items:
            if isinstance(item, str):
                lines.append(substitute(item, values, where))
                continue
            name = item.get("use") if isinstance(item, dict) else None
            if name not in self.templates or depth > 8:
                raise Failure(["%s: %r names no template" % (where, item)])
            lines += self.expand(self.templates[name], dict(values, **item.get("with", {})), where, depth + 1)
        return lines

    def render(self, relative, items):
        where = "%s, file %s" % (self.where, relative)
        context = {"data": self.data, "generator": "scripts/gen_rows.py"}
        lines = self.expand(items, context, where)
        directive = re.compile(r"\s*@(rows|arrays)((?: [^ @]+)*)@\s*\Z")
        # The rows this file holds, for its arrays.
        file_rows = []
        for line in lines:
            m = directive.match(line)
            if m and m.group(1) == "rows":
                file_rows += self.selected(m.group(2).split())
        names = {}
        arrays = []
        for column, settings in self.columns.items():
            if settings["type"] != "list":
                continue
            shared = {}
            declared = set()
            for row in file_rows:
                cell = row.cells[column]
                if not cell.items:
                    continue
                if settings.get("shared"):
                    if cell.key not in shared:
                        shared[cell.key] = substitute(settings["name"], {"index": str(len(shared))}, where)
                        arrays.append((shared[cell.key], cell.text))
                    names[(column, id(row))] = shared[cell.key]
                else:
                    values = {c: v.text for c, v in row.cells.items()}
                    name = substitute(settings["name"], values, where)
                    if name in declared:
                        raise Failure(["%s:%d: list %s is named %s twice in %s"
                                       % (self.data, row.line, column, name, relative)])
                    declared.add(name)
                    arrays.append((name, cell.text))
                    names[(column, id(row))] = name
        decl = self.settings.get("array", "const int ${name}[] = {${items}};")
        out = []
        for line in lines:
            m = directive.match(line)
            if not m:
                out.append(line)
            elif m.group(1) == "arrays":
                out += [substitute(decl, {"name": n, "items": items}, where) for n, items in arrays]
            else:
                rows = self.selected(m.group(2).split())
                if "ranges" in self.settings:
                    out += [substitute(self.settings["row"], r, where) for r in self.ranges(rows)]
                else:
                    out += [substitute(self.settings["row"], self.row_values(row, names), where) for row in rows]
        return "\n".join(out) + "\n"

    def write(self, out_dir):
        for relative, lines in self.settings["files"].items():
            text = self.render(relative, lines)
            target = os.path.join(out_dir, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise Failure(["%s: cannot read: %s" % (path, e.strerror)])
    except json.JSONDecodeError as e:
        raise Failure(["%s:%d: %s" % (path, e.lineno, e.msg)])


def load_manifest(path, root=None):
    """The manifest at path with the tables of the manifests it lists merged
    into "tables" (the index scripts/row_tables.json holds the templates and
    lists each library's manifest, which holds that library's tables); each
    listed path is from the root. "sources" names the manifest of each table."""
    index = read_json(path)
    root = root or os.path.dirname(os.path.dirname(os.path.abspath(path)))
    listed = index.get("manifests", [])
    if not isinstance(listed, list) or not isinstance(index.get("tables", {}), dict) or \
            ("tables" not in index and not listed):
        raise Failure(["%s: no \"tables\" object and no \"manifests\" list" % path])
    tables, sources = {}, {}
    for where, manifest in [(path, index)] + [(relative, read_json(os.path.join(root, relative))) for relative in listed]:
        if manifest is not index and (set(manifest) != {"tables"} or not isinstance(manifest["tables"], dict)):
            raise Failure(["%s: a library's manifest holds one \"tables\" object and nothing else" % where])
        for name, settings in manifest.get("tables", {}).items():
            if name in tables:
                raise Failure(["%s: table %s is in %s already" % (where, name, sources[name])])
            tables[name] = settings
            sources[name] = where
    return {"templates": index.get("templates", {}), "tables": tables, "sources": sources}


def make_table(name, settings, templates, root, manifest_path):
    if settings.get("kind") == "rules":
        return rule_rows.RuleTable(name, settings, root, manifest_path, Failure)
    if settings.get("kind") == "pages":
        return page_rows.PageTable(name, settings, root, manifest_path, Failure)
    if settings.get("kind") == "ticket-groups":
        return ticket_rows.TicketTable(name, settings, root, manifest_path, Failure)
    if settings.get("kind") == "ids":
        return id_rows.IdTable(name, settings, root, manifest_path, Failure)
    return Table(name, settings, templates, root, manifest_path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--manifest", default=DEFAULT_MANIFEST)
    parser.add_argument("--root", default=DEFAULT_ROOT, help="the folder the manifest's paths start from")
    parser.add_argument("--table", action="append", help="a table of the manifest (default: all)")
    parser.add_argument("--out-dir", help="write the tables' files under this folder")
    parser.add_argument("--check", action="store_true", help="check the tables, write nothing")
    parser.add_argument("--list", metavar="TABLE", help="print the table's data file and outputs")
    parser.add_argument("--write-texts", action="store_true", help="rewrite the tables' language sections")
    args = parser.parse_args(argv)
    try:
        manifest = load_manifest(args.manifest, args.root)
        tables = manifest["tables"]
        templates = manifest.get("templates", {})
        sources = manifest["sources"]
        if args.list:
            if args.list not in tables:
                raise Failure(["%s: no table %s" % (args.manifest, args.list)])
            table = make_table(args.list, tables[args.list], templates, args.root, sources[args.list])
            if sources[args.list] != args.manifest:
                print("manifest:" + sources[args.list])
            for relative in (table.inputs() if hasattr(table, "inputs") else [table.data]):
                print("input:" + relative)
            for relative in table.outputs():
                print("output:" + relative)
            for pattern in (table.globs() if hasattr(table, "globs") else []):
                print("glob:" + pattern)
            return 0
        if args.write_texts:
            for name in args.table or [n for n, t in tables.items() if "language" in t]:
                table = make_table(name, tables[name], templates, args.root, sources[name])
                table.load(language=False)
                table.write_language()
            return 0
        if not args.check and not args.out_dir:
            parser.error("give --out-dir or --check")
        names = args.table or list(tables.keys())
        for name in names:
            if name not in tables:
                raise Failure(["%s: no table %s" % (args.manifest, name)])
        errors = []
        for name in names:
            table = make_table(name, tables[name], templates, args.root, sources[name])
            try:
                table.load()
                if args.out_dir:
                    table.write(args.out_dir)
            except Failure as e:
                errors += e.messages
        if errors:
            raise Failure(errors)
    except Failure as e:
        for message in e.messages:
            print("error: " + message, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
