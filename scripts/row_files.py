"""Reading the row tables' data files: one row a line, cells separated by one
tab, a first line naming the columns; lines starting with '#' and empty lines
are skipped. Used by gen_rows.py and its rule-table kind."""

import os

MAX_ERRORS = 50


def column_names(path):
    """The column names of a row file: its first line that is no comment."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                return line.rstrip("\n").split("\t")
    return []


def write_if_changed(path, text):
    """Writes text to path (its folder made), leaving an identical file untouched
    so that what depends on it is not built again."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read_rows(path, shown, names):
    """([(line number, [cells])], [errors]); errors name shown:line."""
    errors, rows = [], []
    try:
        with open(path, encoding="utf-8", newline="") as f:
            lines = f.read().split("\n")
    except OSError as e:
        return [], ["%s: cannot read: %s" % (shown, e.strerror)]
    except UnicodeDecodeError as e:
        return [], ["%s: not UTF-8: %s" % (shown, e)]
    if lines and lines[-1] == "":
        lines.pop()
    header_seen = False
    for number, line in enumerate(lines, 1):
        if line.endswith("\r"):
            errors.append("%s:%d: carriage return at the end of the line" % (shown, number))
            line = line[:-1]
        if line == "" or line.startswith("#"):
            continue
        cells = line.split("\t")
        if not header_seen:
            header_seen = True
            if cells != names:
                errors.append("%s:%d: the header names the columns %s; the manifest has %s"
                              % (shown, number, " ".join(cells), " ".join(names)))
                break
            continue
        if len(cells) != len(names):
            errors.append("%s:%d: %d cells, %d columns" % (shown, number, len(cells), len(names)))
        else:
            rows.append((number, cells))
        if len(errors) >= MAX_ERRORS:
            break
    if not header_seen:
        errors.append("%s:1: no header line" % shown)
    return rows, errors
