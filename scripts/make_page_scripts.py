#!/usr/bin/env python3
"""Makes the wizard's 24 page scripts from the English one and the
deployment settings, and the description of the pages' pictures.

The English script holds fields in double braces:
    {{lang}}              the script's two-letter language
    {{pictures}}          the ending of the welcome pictures' names
    {{face}}, {{serif}}   the font faces of the language ('_' for blanks)
    {{europe}}            the European country codes, quoted, comma-separated
    {{note}}              a comment line about the script's texts
    {{list:NAME}}         the committed list registration/pages/lists/NAME.txt
    {{a.b|default}}       the deployment setting b of group a (the default,
                          when given, stands for an empty or missing value)
A translation in the settings ("translations": {"DE": {"CAPT": {"2":
"Abbrechen"}}}) replaces a table entry by number; entries without one stay
English, which the script's comment line says. Each script is written as
PAGES<code>.txt in UTF-16LE with a byte-order mark and CR LF line ends, as
the program carries it; the pictures' description is WizardPictures.txt
(scripts/draw_pictures.py).
"""
import argparse
import json
import pathlib
import re
import sys

LANGUAGES = "BG CH CS DA DE EL EN ES FI FR HU IT JP KO NL NO PL PT RO RU SV TR UK ZH".split()
# Faces of the languages whose letters the dialog face lacks.
FACES = {"JP": "MS_UI_Gothic", "KO": "Gulim", "ZH": "SimSun", "CH": "MingLiU"}
EUROPE = ("NL UK IE FR ES PT PL DE AT CH BE LU IT GR CY NO FI DK SZ CZ EE HU LV LT "
          "MT PO SK SI BG RO TR").split()
# The attachments are the 24 the pages name (an older count said 23).
# Font definitions: 24 fonts and the 6 weight and colour lines between them.
COUNTS = {"tables": 21, "lists": 12, "fonts": 24, "font definitions": 30, "constraints": 19, "attachments": 24, "pages": 4}
# Welcome pictures: the country's colours behind a band of the language's.
WELCOME = {"WELC_US": (20, 60, 140), "WELC_CANADA": (190, 20, 30), "WELC_OTHER": (20, 120, 70)}


class Failure(Exception):
    pass


def setting(settings, key, where):
    name, _, default = key.partition("|")
    group, _, item = name.partition(".")
    value = settings.get(group, {}).get(item, "") if isinstance(settings.get(group), dict) else ""
    if not isinstance(value, str):
        raise Failure("%s: the setting %s is not a text" % (where, name))
    if not value and not default and "|" not in key:
        raise Failure("%s: the deployment settings have no %s" % (where, name))
    if any(c in value for c in "\r\n>"):
        raise Failure("%s: the setting %s holds a line end or '>'" % (where, name))
    return value or default


def translate(lines, language, translations):
    """The table entries of the language's translations; how many were given."""
    given = translations.get(language, {})
    table, out, used = None, [], 0
    for line in lines:
        match = re.match(r">STRINGTABLE (\w{4}) ", line)
        if match:
            table = match.group(1)
        elif line.startswith(">"):
            table = None
        elif table is not None:
            number = line.split(" ", 1)[0]
            text = given.get(table, {}).get(number)
            if text is not None:
                if any(c in text for c in "\r\n") or text.startswith(">"):
                    raise Failure("translation %s %s %s: one line, not starting with '>'" % (language, table, number))
                line = "%s %s" % (number, text)
                used += 1
        out.append(line)
    return out, used


def script(template, language, settings, lists):
    fields = {"lang": language, "pictures": "" if language == "EN" else language,
              "face": FACES.get(language, "MS_Shell_Dlg"), "serif": FACES.get(language, "Times_New_Roman"),
              "europe": ",".join('"%s"' % code for code in EUROPE)}

    def fill(match):
        key = match.group(1)
        if key in fields:
            return fields[key]
        if key.startswith("list:"):
            if key[5:] not in lists:
                raise Failure("no list file %s" % key[5:])
            return "\n".join(lists[key[5:]])
        return setting(settings, key, "PAGES" + language)

    lines = [re.sub(r"\{\{([^}]+)\}\}", fill, line) if "{{note}}" not in line else line
             for line in template.splitlines()]
    lines = "\n".join(lines).splitlines()
    lines, used = translate(lines, language, settings.get("translations", {}))
    if language == "EN":
        note = "The texts are the English originals."
    elif used == 0:
        note = "Language %s: the deployment gives no translation, so the texts are English." % language
    else:
        note = "Language %s: %d texts translated, the others English." % (language, used)
    return [note if "{{note}}" in line else line for line in lines]


def check(lines, language):
    """The directive counts every script must have."""
    words = [line.lstrip().split()[0] for line in lines if line.lstrip().startswith(">")]
    counts = {"tables": words.count(">STRINGTABLE"), "lists": words.count(">LIST"),
              "fonts": words.count(">FONT"),
              "font definitions": sum(words.count(w) for w in (">FONT", ">SETFONTWEIGHT", ">SETFONTCOLOR")),
              "constraints": words.count(">CONSTRAINT"),
              "attachments": words.count(">ATTACHMENT"),
              "pages": sum(words.count(w) for w in (">PAGE", ">METHODPAGE", ">MODEMPAGE"))}
    for name, count in COUNTS.items():
        if counts[name] != count:
            raise Failure("PAGES%s: %d %s, %d expected" % (language, counts[name], name, count))
    if "".join(lines).count("{{"):
        raise Failure("PAGES%s: a field was left unfilled" % language)


def pictures():
    text = ["# The wizard's pictures, written by scripts/make_page_scripts.py.",
            "PICTURE TOP 399 56 8", "FILL 0 56 120", "RECT 0 48 399 4 250 190 0",
            "RECT 16 12 24 24 255 255 255", "RECT 48 18 160 12 200 210 230", "END",
            "PICTURE AST 12 12 8", "FILL 255 255 255", "ELLIPSE 2 2 8 8 210 0 0", "END",
            "PICTURE ASTM 12 12 1", "FILL 255 255 255", "ELLIPSE 2 2 8 8 0 0 0", "END"]
    for index, language in enumerate(LANGUAGES):
        band = ((index * 97) % 200 + 40, (index * 53) % 200 + 40, (index * 29) % 200 + 40)
        for name, (r, g, b) in WELCOME.items():
            text += ["PICTURE %s%s 200 110 8" % (name, "" if language == "EN" else language),
                     "FILL %d %d %d" % (r, g, b), "RECT 0 90 200 20 %d %d %d" % band,
                     "ELLIPSE 130 14 56 56 255 255 255", "RECT 14 20 100 10 255 255 255",
                     "RECT 14 40 90 6 230 230 230", "RECT 14 54 100 6 230 230 230", "END"]
    return "\n".join(text) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--english", required=True, help="the English script with its fields")
    parser.add_argument("--lists", required=True, help="the folder of the list files")
    parser.add_argument("--settings", required=True, help="the deployment settings (JSON)")
    parser.add_argument("--out", required=True, help="the folder to write to")
    args = parser.parse_args()
    try:
        template = pathlib.Path(args.english).read_text(encoding="utf-8")
        settings = json.loads(pathlib.Path(args.settings).read_text(encoding="utf-8"))
        lists = {path.stem: path.read_text(encoding="utf-8").splitlines()
                 for path in pathlib.Path(args.lists).glob("*.txt")}
        out = pathlib.Path(args.out)
        out.mkdir(parents=True, exist_ok=True)
        for language in LANGUAGES:
            lines = script(template, language, settings, lists)
            check(lines, language)
            data = ("\ufeff" + "\r\n".join(lines) + "\r\n").encode("utf-16-le")
            (out / ("PAGES%s.txt" % language)).write_bytes(data)
        (out / "WizardPictures.txt").write_text(pictures(), encoding="utf-8")
    except (OSError, ValueError, Failure) as e:
        sys.exit("make_page_scripts: %s" % e)


if __name__ == "__main__":
    main()
