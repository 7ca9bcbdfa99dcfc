#!/usr/bin/env python3
"""Writes the wizard's country and state lists from Debian's iso-codes data
(package iso-codes, /usr/share/iso-codes/json) as the text the page scripts
carry: one "name^code" entry a line, the first a "Click to Select^_nil"
placeholder. The lists are committed; run this again when the data changes.

    ctry     the placeholder, United States, Canada, then the other countries
             by name (United Kingdom as UK); places without a settled
             population of their own (LEFT_OUT) are not offered
    USAstat  the placeholder, the 50 states and the District of Columbia
    CANstat  the placeholder, the provinces and territories
"""
import argparse
import json
import pathlib
import sys
import unicodedata

PLACEHOLDER = "Click to Select^_nil"
COUNTS = {"ctry": 218, "USAstat": 52, "CANstat": 14}
# Uninhabited areas, dependencies without a postal system of their own and
# areas served through a neighbour's.
LEFT_OUT = set("AQ BV HM TF UM IO GS CX CC NF PN TK NU SJ AX BL MF SX BQ CW GG JE IM WF PM SH EH FK YT MS AI TC".split())
# The codes the wizard's peers know for some countries.
OWN_CODES = {"GB": "UK"}


def sort_key(name):
    plain = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()
    return plain.casefold()


def countries(data):
    first, rest = [], []
    for entry in data["3166-1"]:
        code = entry["alpha_2"]
        if code in LEFT_OUT:
            continue
        name = entry.get("common_name", entry["name"])
        line = "%s^%s" % (name, OWN_CODES.get(code, code))
        if code == "US":
            first.insert(0, line)
        elif code == "CA":
            first.append(line)
        else:
            rest.append((sort_key(name), line))
    return [PLACEHOLDER] + first + [line for _, line in sorted(rest)]


def subdivisions(data, country, types):
    entries = [(sort_key(e["name"]), "%s^%s" % (e["name"], e["code"].split("-", 1)[1]))
               for e in data["3166-2"] if e["code"].startswith(country + "-") and e["type"] in types]
    return [PLACEHOLDER] + [line for _, line in sorted(entries)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default="/usr/share/iso-codes/json", help="iso-codes' JSON folder")
    parser.add_argument("--out", required=True, help="folder of the list files")
    args = parser.parse_args()
    folder = pathlib.Path(args.data)
    try:
        nations = json.loads((folder / "iso_3166-1.json").read_text(encoding="utf-8"))
        regions = json.loads((folder / "iso_3166-2.json").read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        sys.exit("%s: %s (install the package iso-codes)" % (folder, e))
    lists = {"ctry": countries(nations),
             "USAstat": subdivisions(regions, "US", {"State", "District"}),
             "CANstat": subdivisions(regions, "CA", {"Province", "Territory"})}
    for name, entries in lists.items():
        if len(entries) != COUNTS[name]:
            sys.exit("%s: %d entries, %d expected" % (name, len(entries), COUNTS[name]))
        out = pathlib.Path(args.out) / (name + ".txt")
        out.write_text("\n".join(entries) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
