#!/usr/bin/env python3
"""The capability documents ("ZCAP") of the product data of each controller
family's printer model, from resources/products/<family>.tsv.

    make_product_data.py <rows folder> <products folder> <output folder>

A family's table has one row per feature path: the path (keywords joined by
"/", the collections first), what the printer supports (the value keywords
joined by ",", "lower..upper" for an integer range (a dimension's in
hundredths of a millimetre, a range feature's the bounds of its ranges),
integers or ranges joined by "," for an integer's list of ranges (a single
integer a range of one), "crossxfeedxunits" for
a resolution, "-" for the feature alone), the default ("-" for none; a
dimension's in hundredths of a millimetre) and what the document offers: "feature"
(the feature is supported, with its values), "user-values" (supported, with
its values, and it takes values the user defines: its collection's
"user-defined-values-supported" names it) or "values" (its values alone:
whether the feature is supported is the model's own fact, which the rule
tables' gates ask). Every keyword is checked against the
feature and value dictionaries (FeatureDictionary.tsv, ValueDictionary.tsv
in the rows folder); an integer range is written under the name of its
feature's range capability (CapabilityDictionary.tsv). Each table becomes
<output>/<family>.xml: the features supported at every level of their
paths, their values, and the defaults. Each product line of
resources/products/lines (scripts/product_lines.py) becomes
<output>/<family>-<id>.xml from its family's table and its own rows.
"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from product_lines import products, read_rows  # noqa: E402

SYNTAX_OPTION, SYNTAX_INTEGER, SYNTAX_DIMENSION, SYNTAX_BOOLEAN, SYNTAX_RANGE, SYNTAX_RESOLUTION, SYNTAX_COLLECTION = (
    2, 3, 4, 6, 7, 10, 12)


class Dictionaries:
    def __init__(self, folder):
        self.syntax = {}
        self.number = {}
        self.lists = set()  # features whose value is a list of values
        for _, cells in read_rows(os.path.join(folder, "FeatureDictionary.tsv")):
            self.syntax[cells["keyword"]] = int(cells["syntax"])
            if cells["shape"] == "list":
                self.lists.add(cells["keyword"])
            self.number[cells["keyword"]] = int(cells["number"])
        self.values = {}  # feature number -> value keywords
        # An integer range's capability name where it is not "<keyword>-supported".
        self.range_names = {}
        for _, cells in read_rows(os.path.join(folder, "CapabilityDictionary.tsv")):
            if cells["type"] == "INT_RANGE" and not cells["name"].endswith("-length"):
                self.range_names[int(cells["feature"])] = cells["name"]
        for _, cells in read_rows(os.path.join(folder, "ValueDictionary.tsv")):
            for feature in cells["features"].split(","):
                self.values.setdefault(int(feature), set()).add(cells["keyword"])


class Node:
    """A collection level: its members in order, each with what it supports."""

    def __init__(self):
        self.members = []
        self.undeclared = []  # members whose values alone are given
        self.user_defined = []  # members that take values the user defines
        self.children = {}
        self.supported = {}
        self.defaults = {}

    def member(self, keyword, declared=True):
        if declared and keyword not in self.members:
            self.members.append(keyword)
        if not declared and keyword not in self.members and keyword not in self.undeclared:
            self.undeclared.append(keyword)
        return self.children.setdefault(keyword, Node())


def build(rows, dictionaries):
    """The document's tree of a product's rows [(where, cells)]."""
    root = Node()
    for where, cells in rows:
        path = cells["path"].split("/")
        for keyword in path:
            if keyword not in dictionaries.syntax:
                raise SystemExit("%s: no feature %s" % (where, keyword))
        for keyword in path[:-1]:
            if dictionaries.syntax[keyword] != SYNTAX_COLLECTION:
                raise SystemExit("%s: %s is no collection" % (where, keyword))
        node = root
        for keyword in path[:-1]:
            node = node.member(keyword)
        leaf = path[-1]
        if cells["offered"] not in ("feature", "user-values", "values"):
            raise SystemExit("%s: offered is feature or values (or user-values)" % where)
        node.member(leaf, cells["offered"] != "values")
        if cells["offered"] == "user-values" and leaf not in node.user_defined:
            node.user_defined.append(leaf)
        syntax = dictionaries.syntax[leaf]
        supported, default = cells["supported"], cells["default"]
        if supported != "-":
            if syntax == SYNTAX_INTEGER and "," in supported:
                ranges = []
                for value in supported.split(","):
                    lower, _, upper = value.partition("..")
                    if not lower.isdigit() or not (upper or lower).isdigit():
                        raise SystemExit("%s: %s is no integer or range" % (where, value))
                    ranges.append((int(lower), int(upper or lower)))
                node.supported[leaf] = ("ranges", ranges)
            elif syntax in (SYNTAX_INTEGER, SYNTAX_DIMENSION, SYNTAX_RANGE):
                lower, _, upper = supported.partition("..")
                name = dictionaries.range_names.get(dictionaries.number[leaf], leaf + "-supported")
                node.supported[leaf] = ("range", int(lower), int(upper), name)
            elif syntax == SYNTAX_OPTION:
                values = supported.split(",")
                known = dictionaries.values.get(dictionaries.number[leaf], set())
                for value in values:
                    if value not in known:
                        raise SystemExit("%s: %s has no value %s" % (where, leaf, value))
                node.supported[leaf] = ("values", values)
            elif syntax == SYNTAX_RESOLUTION:
                resolutions = []
                for value in supported.split(","):
                    parts = value.split("x")
                    if len(parts) != 3 or not all(part.isdigit() for part in parts):
                        raise SystemExit("%s: a resolution is crossxfeedxunits, not %s" % (where, value))
                    resolutions.append(tuple(int(part) for part in parts))
                node.supported[leaf] = ("resolutions", resolutions)
            else:
                raise SystemExit("%s: %s takes no supported values" % (where, leaf))
        if default != "-":
            if syntax == SYNTAX_OPTION:
                if supported == "-" or default not in supported.split(","):
                    raise SystemExit("%s: the default %s is not supported" % (where, default))
                node.defaults[leaf] = ("keyword", default, leaf in dictionaries.lists)
            elif syntax in (SYNTAX_INTEGER, SYNTAX_DIMENSION):
                node.defaults[leaf] = ("integer", str(int(default)), leaf in dictionaries.lists)
            elif syntax == SYNTAX_BOOLEAN:
                if default not in ("true", "false"):
                    raise SystemExit("%s: a boolean default is true or false" % where)
                node.defaults[leaf] = ("boolean", default, leaf in dictionaries.lists)
            else:
                raise SystemExit("%s: %s takes no default here" % (where, leaf))
    return root


def capabilities(node, depth, top):
    tab = "\t" * depth
    lines = []
    name = "job-creation-attributes-supported" if top else None
    if top:
        lines.append('%s<%s syntax="1setOf">' % (tab, name))
        for member in node.members:
            lines.append('%s\t<value syntax="keyword">%s</value>' % (tab, escape(member)))
        lines.append("%s</%s>" % (tab, name))
    if node.user_defined:
        lines.append('%s<user-defined-values-supported syntax="1setOf">' % tab)
        for member in node.user_defined:
            lines.append('%s\t<value syntax="keyword">%s</value>' % (tab, escape(member)))
        lines.append("%s</user-defined-values-supported>" % tab)
    for member in node.members + node.undeclared:
        child = node.children[member]
        if child.members:
            lines.append('%s<%s-supported syntax="1setOf">' % (tab, member))
            for inner in child.members:
                lines.append('%s\t<value syntax="keyword">%s</value>' % (tab, escape(inner)))
            lines.append("%s</%s-supported>" % (tab, member))
            lines.append('%s<%s syntax="collection">' % (tab, member))
            lines.extend(capabilities(child, depth + 1, False))
            lines.append("%s</%s>" % (tab, member))
        if member in node.supported:
            kind = node.supported[member]
            capability = kind[3] if kind[0] == "range" else member + "-supported"
            if kind[0] == "range":
                lines.append('%s<%s syntax="rangeOfInteger">' % (tab, capability))
                lines.append('%s\t<lower-bound syntax="integer">%d</lower-bound>' % (tab, kind[1]))
                lines.append('%s\t<upper-bound syntax="integer">%d</upper-bound>' % (tab, kind[2]))
            elif kind[0] == "ranges":
                lines.append('%s<%s syntax="1setOf">' % (tab, capability))
                for lower, upper in kind[1]:
                    lines.append('%s\t<value syntax="rangeOfInteger"><lower-bound syntax="integer">%d</lower-bound>'
                                 '<upper-bound syntax="integer">%d</upper-bound></value>' % (tab, lower, upper))
            elif kind[0] == "resolutions":
                lines.append('%s<%s syntax="1setOf">' % (tab, capability))
                for cross, feed, units in kind[1]:
                    lines.append('%s\t<value syntax="resolution"><cross-feed syntax="integer">%d</cross-feed>'
                                 '<feed-direction syntax="integer">%d</feed-direction>'
                                 '<units syntax="integer">%d</units></value>' % (tab, cross, feed, units))
            else:
                lines.append('%s<%s syntax="1setOf">' % (tab, capability))
                for value in kind[1]:
                    lines.append('%s\t<value syntax="keyword">%s</value>' % (tab, escape(value)))
            lines.append("%s</%s>" % (tab, capability))
    return lines


def has_defaults(node):
    return bool(node.defaults) or any(has_defaults(child) for child in node.children.values())


def defaults(node, depth):
    tab = "\t" * depth
    lines = []
    for member in node.members:
        child = node.children[member]
        if has_defaults(child):
            lines.append('%s<%s syntax="collection">' % (tab, member))
            lines.extend(defaults(child, depth + 1))
            lines.append("%s</%s>" % (tab, member))
        if member in node.defaults:
            syntax, value, listed = node.defaults[member]
            if listed:
                # A list feature's default: the set of that one value.
                lines.append('%s<%s syntax="1setOf">' % (tab, member))
                lines.append('%s\t<value syntax="%s">%s</value>' % (tab, syntax, escape(value)))
                lines.append("%s</%s>" % (tab, member))
            else:
                lines.append('%s<%s syntax="%s">%s</%s>' % (tab, member, syntax, escape(value), member))
    return lines


def document(root):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<zcap version="2.0" cpss-version="2.05" xml:lang="en-US">',
             "\t<capabilities-attributes>"]
    lines.extend(capabilities(root, 2, True))
    lines.append("\t</capabilities-attributes>")
    if has_defaults(root):
        lines.append("\t<default-settings-attributes>")
        lines.extend(defaults(root, 2))
        lines.append("\t</default-settings-attributes>")
    lines.append("</zcap>")
    return "\r\n".join(lines) + "\r\n"


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__)
    dictionaries = Dictionaries(argv[1])
    os.makedirs(argv[3], exist_ok=True)
    for name, rows in products(argv[2]):
        text = document(build(rows, dictionaries))
        out = os.path.join(argv[3], name + ".xml")
        old = open(out, encoding="utf-8", newline="").read() if os.path.exists(out) else None
        if old != text:
            with open(out, "w", encoding="utf-8", newline="") as f:
                f.write(text)


if __name__ == "__main__":
    main(sys.argv)
