"""The settings tree of the job-ticket summary (table kind "ticket-groups").

Settings of such a table in scripts/row_tables.json:
  data        the tab-separated rows: group, title, kind, path, unfiltered,
              lists (see the data file's head)
  features    the feature dictionary the path keywords must name
  top         the top groups, in listing order
  counts      the number of rows of every group
  file        the C++ file to write
  header      the header that declares the row and group records

Checks: every row's cells, every group of counts present with its count and
one title, every path keyword in the feature dictionary, rows of kinds 21 to
25 list exactly one known group and others none, every group reached from
the top groups, and no group listing itself through its rows.
"""

import os

import row_files

LISTING_KINDS = {21, 22, 23, 24, 25}
PATHLESS_KINDS = {15, 16, 21, 22, 23, 24, 25}


class TicketTable:
    def __init__(self, name, settings, root, manifest_path, failure):
        self.name = name
        self.settings = settings
        self.root = root
        self.failure = failure
        for key in ("data", "features", "top", "counts", "file", "header"):
            if key not in settings:
                raise failure(["%s: table %s needs %r" % (manifest_path, name, key)])
        self.data = settings["data"]

    def inputs(self):
        return [self.data, self.settings["features"]]

    def outputs(self):
        return [self.settings["file"]]

    def feature_numbers(self):
        numbers = {}
        path = os.path.join(self.root, self.settings["features"])
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or line.startswith("block\t"):
                    continue
                cells = line.rstrip("\n").split("\t")
                if len(cells) > 2 and cells[1].isdigit():
                    numbers.setdefault(cells[2], int(cells[1]))
        return numbers

    def load(self):
        problems = []
        where = os.path.join(self.root, self.data)
        features = self.feature_numbers()
        self.groups = {}  # name -> {"title": id, "rows": [(kind, numbers, unfiltered, lists)]}
        self.order = []
        with open(where, encoding="utf-8") as f:
            lines = [(n + 1, line.rstrip("\n")) for n, line in enumerate(f)]
        head_seen = False
        for number, line in lines:
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if not head_seen:
                head_seen = True
                if cells != ["group", "title", "kind", "path", "unfiltered", "lists"]:
                    problems.append("%s:%d: the head must name group, title, kind, path, unfiltered, lists" % (where, number))
                continue
            at = "%s:%d" % (where, number)
            if len(cells) != 6:
                problems.append("%s: 6 cells expected, %d found" % (at, len(cells)))
                continue
            group, title, kind, path, unfiltered, lists = cells
            if not (title.isdigit() and kind.isdigit() and unfiltered in ("0", "1")):
                problems.append("%s: title and kind are numbers, unfiltered 0 or 1" % at)
                continue
            kind = int(kind)
            entry = self.groups.get(group)
            if entry is None:
                entry = self.groups[group] = {"title": int(title), "rows": []}
                self.order.append(group)
            elif entry["title"] != int(title):
                problems.append("%s: group %s has title %d already" % (at, group, entry["title"]))
            numbers = []
            if path != "-":
                for keyword in path.split("/"):
                    if keyword not in features:
                        problems.append("%s: %r is not in the feature dictionary" % (at, keyword))
                    numbers.append(features.get(keyword, 0))
            if (kind in PATHLESS_KINDS) != (path == "-"):
                problems.append("%s: a row of kind %d %s" % (at, kind, "takes no path" if kind in PATHLESS_KINDS else "needs a path"))
            if kind in LISTING_KINDS:
                if lists == "-" or "," in lists:
                    problems.append("%s: a row of kind %d lists exactly one group" % (at, kind))
            elif lists != "-":
                problems.append("%s: a row of kind %d lists no group" % (at, kind))
            entry["rows"].append((kind, numbers, int(unfiltered), None if lists == "-" else lists, at))
        for group, entry in self.groups.items():
            for kind, _, _, lists, at in entry["rows"]:
                if lists is not None and "," not in lists and lists not in self.groups:
                    problems.append("%s: no group %s" % (at, lists))
        counts = self.settings["counts"]
        for group in self.order:
            if group not in counts:
                problems.append("%s: group %s has no count in the manifest" % (where, group))
            elif counts[group] != len(self.groups[group]["rows"]):
                problems.append("%s: group %s has %d rows, %d expected" % (where, group, len(self.groups[group]["rows"]), counts[group]))
        for group in counts:
            if group not in self.groups:
                problems.append("%s: no rows of group %s" % (where, group))
        for group in self.settings["top"]:
            if group not in self.groups:
                problems.append("%s: no top group %s" % (where, group))
        if not problems:
            problems += self.check_reached(where)
        if problems:
            raise self.failure(problems)

    def check_reached(self, where):
        problems, reached = [], set()

        def visit(group, trail):
            if group in trail:
                problems.append("%s: group %s lists itself (%s)" % (where, group, " > ".join(trail + [group])))
                return
            reached.add(group)
            for row in self.groups[group]["rows"]:
                if row[3] is not None:
                    visit(row[3], trail + [group])

        for group in self.settings["top"]:
            visit(group, [])
        for group in self.order:
            if group not in reached:
                problems.append("%s: group %s is not reached from the top groups" % (where, group))
        return problems

    @staticmethod
    def symbol(group):
        return "k" + "".join(part.capitalize() for part in group.split("-"))

    def write(self, out_dir):
        lines = ["// Generated by scripts/gen_rows.py from %s; plain constant data, do not edit." % self.data,
                 "// The settings tree of the job-ticket summary.",
                 '#include "%s"' % self.settings["header"], "", "namespace JobTicketSummaryRows {", ""]
        for group in self.order:
            lines.append("extern const JobTicketSummaryGroup %s;" % self.symbol(group))
        lines += ["", "namespace {"]
        for group in self.order:
            sym = self.symbol(group)
            rows = self.groups[group]["rows"]
            for i, (kind, numbers, _, lists, _) in enumerate(rows):
                if numbers:
                    lines.append("const int %sPath%d[] = {%s};" % (sym, i, ", ".join(str(n) for n in numbers)))
                if lists is not None:
                    lines.append("const JobTicketSummaryGroup* const %sLists%d[] = {&%s};" % (sym, i, self.symbol(lists)))
            lines.append("const JobTicketSummaryRow %sRows[] = {" % sym)
            for i, (kind, numbers, unfiltered, lists, _) in enumerate(rows):
                path = "%sPath%d" % (sym, i) if numbers else "nullptr"
                listed = "%sLists%d" % (sym, i) if lists is not None else "nullptr"
                lines.append("    {%s, %d, %d, %d, %s, %d}," % (path, len(numbers), kind, unfiltered, listed,
                                                              1 if lists is not None else 0))
            lines.append("};")
        lines += ["}  // namespace", ""]
        for group in self.order:
            sym = self.symbol(group)
            lines.append("const JobTicketSummaryGroup %s = {%d, %sRows, %d};" % (sym, self.groups[group]["title"], sym,
                                                                               len(self.groups[group]["rows"])))
        tops = ", ".join("&" + self.symbol(group) for group in self.settings["top"])
        lines += ["", "const JobTicketSummaryGroup* const kTopGroups[] = {%s};" % tops,
                  "const std::size_t kTopGroupCount = %d;" % len(self.settings["top"]), "",
                  "}  // namespace JobTicketSummaryRows", ""]
        row_files.write_if_changed(os.path.join(out_dir, self.settings["file"]), "\n".join(lines))
