"""The products the package ships: each controller family's model
(resources/products/<family>.tsv and <family>.map) and each further product
line of a family (resources/products/lines/lines.tsv), whose offer is its
family's table with the rows of resources/products/lines/<id>.tsv instead
of the family's rows of the same path.

lines.tsv has one row per line: its product id, its family (the name of the
family's table), the model name, the model's SNMP system object id and the
mapping keys whose values differ from the family's mapping
("KEY=value;KEY=value", "-" for none). A line's own table has the columns
of a family table; a row whose "offered" is "-" drops the family's row of
that path, a path the family has not is added at the end.

A product's name is its family's for a family's model and
"<family>-<id in lower case>" for a line: the name of its capability
document (<name>.xml) and of its printer picture's folder.
"""

import os


def read_rows(path):
    """[(where, cells)] of a tab-separated file with a header and "#" comments."""
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            if len(cells) != len(header):
                raise SystemExit("%s:%d: %d cells, the header has %d" % (path, number, len(cells), len(header)))
            rows.append(("%s:%d" % (path, number), dict(zip(header, cells))))
    return rows


class Line:
    def __init__(self, where, cells):
        self.where = where
        self.id = cells["id"]
        self.family = cells["family"]
        self.model = cells["model"]
        self.object_id = cells["object-id"]
        self.name = "%s-%s" % (self.family, self.id.lower())
        self.keys = []
        if cells["keys"] != "-":
            for pair in cells["keys"].split(";"):
                key, equals, value = pair.partition("=")
                if not equals or not key or not value:
                    raise SystemExit("%s: keys are KEY=value joined by \";\", not %s" % (where, pair))
                self.keys.append((key, value))
        if not (3 <= len(self.id) <= 4 and self.id.isalnum() and self.id.upper() == self.id):
            raise SystemExit("%s: %s is not a product id of 3 or 4 capitals and digits" % (where, self.id))
        arcs = self.object_id.split(".")
        if len(arcs) < 7 or not all(arc.isdigit() for arc in arcs):
            raise SystemExit("%s: %s is not a system object id" % (where, self.object_id))


def lines(products):
    """The product lines of lines/lines.tsv, checked: each id and object id once, of a shipped family."""
    path = os.path.join(products, "lines", "lines.tsv")
    if not os.path.exists(path):
        return []
    found = [Line(where, cells) for where, cells in read_rows(path)]
    ids, objects = set(), set()
    for line in found:
        if not os.path.exists(os.path.join(products, line.family + ".tsv")):
            raise SystemExit("%s: no family table %s.tsv" % (line.where, line.family))
        if line.id in ids:
            raise SystemExit("%s: the line %s is listed twice" % (line.where, line.id))
        if line.object_id in objects:
            raise SystemExit("%s: the object id %s is listed twice" % (line.where, line.object_id))
        ids.add(line.id)
        objects.add(line.object_id)
    return found


def line_rows(products, line):
    """The line's offer: its family's rows, those of its own table instead."""
    rows = read_rows(os.path.join(products, line.family + ".tsv"))
    own = os.path.join(products, "lines", line.id + ".tsv")
    if not os.path.exists(own):
        return rows
    at = {cells["path"]: i for i, (_, cells) in enumerate(rows)}
    dropped = set()
    for where, cells in read_rows(own):
        path = cells["path"]
        if cells["offered"] == "-":
            if path not in at:
                raise SystemExit("%s: the family offers no %s to drop" % (where, path))
            dropped.add(at[path])
        elif path in at:
            rows[at[path]] = (where, cells)
        else:
            at[path] = len(rows)
            rows.append((where, cells))
    return [row for i, row in enumerate(rows) if i not in dropped]


def products(folder):
    """[(name, rows)] of every shipped product: the families' models, then the lines."""
    found = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".tsv"):
            found.append((name[:-4], read_rows(os.path.join(folder, name))))
    for line in lines(folder):
        found.append((line.name, line_rows(folder, line)))
    return found
