#!/usr/bin/env python3
"""Dialog templates written as text, made DLGTEMPLATE bytes for a program.

A template file holds dialogs of this form ('#' comments, blank lines):

    DIALOG <name> <x> <y> <cx> <cy>   a name of digits registers an id
    STYLE <flag> | <flag> ...          WS_, DS_ names or numbers
    EXSTYLE <flag> | <flag> ...        WS_EX_ names or numbers (optional)
    CAPTION "<text>"
    FONT <points> "<face>"
    CONTROL "<text>" <id> <class> <style flags> <x> <y> <cx> <cy>
    END

Style names are read from the platform's headers (#define NAME value), so
the numbers are the code's. The output is one C++ source that keeps the
words of every dialog and defines RegisterDialogTemplates<Stem>(module),
which registers them under their names (PlatformRegisterDialogTemplate).
A fault stops the generator with the file, the line and what is wrong.
"""
import argparse
import re
import shlex
import sys

ATOMS = {"button": 0x80, "edit": 0x81, "static": 0x82, "listbox": 0x83, "scrollbar": 0x84, "combobox": 0x85}
DEFINE = re.compile(r"^#define\s+([A-Z][A-Z0-9_]*)\s+\(?(0x[0-9A-Fa-f]+|\d+)L?\)?\s*(//.*)?$")
DS_SETFONT = 0x40


class Failure(Exception):
    pass


def read_flags(headers):
    flags = {}
    for header in headers:
        with open(header, encoding="utf-8") as text:
            for line in text:
                match = DEFINE.match(line.strip())
                if match and re.match(r"^(WS|DS|BS|ES|SS|CBS|LBS)_", match.group(1)):
                    flags[match.group(1)] = int(match.group(2), 0)
    return flags


def style(text, flags, where):
    value = 0
    for part in text.split("|"):
        part = part.strip()
        if re.fullmatch(r"0x[0-9A-Fa-f]+|\d+", part):
            value |= int(part, 0)
        elif part in flags:
            value |= flags[part]
        else:
            raise Failure("%s: unknown style %r" % (where, part))
    return value & 0xFFFFFFFF


def number(text, where, low=-32768, high=65535):
    try:
        value = int(text, 0)
    except ValueError:
        raise Failure("%s: %r is not a number" % (where, text))
    if not low <= value <= high:
        raise Failure("%s: %d is outside %d to %d" % (where, value, low, high))
    return value


def words_of_text(text):
    data = text.encode("utf-16-le")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)] + [0]


def dword(value):
    return [value & 0xFFFF, value >> 16 & 0xFFFF]


def build(dialog):
    words = dword(dialog["style"] | DS_SETFONT) + dword(dialog["exstyle"])
    words += [len(dialog["controls"])] + [v & 0xFFFF for v in dialog["rect"]]
    words += [0, 0] + words_of_text(dialog["caption"])
    words += [dialog["font"][0]] + words_of_text(dialog["font"][1])
    for control in dialog["controls"]:
        if len(words) % 2:
            words.append(0)
        words += dword(control["style"]) + dword(0)
        words += [v & 0xFFFF for v in control["rect"]] + [control["id"] & 0xFFFF]
        atom = ATOMS.get(control["class"].lower())
        words += [0xFFFF, atom] if atom else words_of_text(control["class"])
        words += words_of_text(control["text"]) + [0]
    return words


def parse(path, flags):
    dialogs, dialog = [], None
    with open(path, encoding="utf-8") as text:
        for line_number, line in enumerate(text, 1):
            where = "%s:%d" % (path, line_number)
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            try:
                parts = shlex.split(line, posix=True)
            except ValueError as problem:
                raise Failure("%s: %s" % (where, problem))
            keyword = parts[0]
            if keyword == "DIALOG":
                if dialog is not None or len(parts) != 6 or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*|[1-9][0-9]{0,4}", parts[1]):
                    raise Failure("%s: DIALOG <name> <x> <y> <cx> <cy>, outside another dialog" % where)
                dialog = {"name": parts[1], "rect": [number(p, where) for p in parts[2:]], "style": 0, "exstyle": 0,
                          "caption": "", "font": (8, "MS Shell Dlg"), "controls": [], "where": where}
            elif dialog is None:
                raise Failure("%s: %s outside a dialog" % (where, keyword))
            elif keyword == "STYLE":
                dialog["style"] = style(" ".join(parts[1:]), flags, where)
            elif keyword == "EXSTYLE":
                dialog["exstyle"] = style(" ".join(parts[1:]), flags, where)
            elif keyword == "CAPTION" and len(parts) == 2:
                dialog["caption"] = parts[1]
            elif keyword == "FONT" and len(parts) == 3:
                dialog["font"] = (number(parts[1], where, 1, 72), parts[2])
            elif keyword == "CONTROL" and len(parts) >= 9:
                dialog["controls"].append({"text": parts[1], "id": number(parts[2], where, -1), "class": parts[3],
                                           "style": style(" ".join(parts[4:-4]), flags, where),
                                           "rect": [number(p, where) for p in parts[-4:]]})
            elif keyword == "END" and len(parts) == 1:
                dialogs.append(dialog)
                dialog = None
            else:
                raise Failure("%s: cannot read %r" % (where, line))
    if dialog is not None:
        raise Failure("%s: the dialog has no END" % dialog["where"])
    names = [d["name"] for d in dialogs]
    for name in names:
        if names.count(name) > 1:
            raise Failure("%s: the dialog %s is written twice" % (path, name))
    return dialogs


def write(dialogs, stem, sources, out):
    lines = ["// Generated by scripts/gen_dialogs.py from %s; do not edit." % ", ".join(sources),
             '#include "platform/WinDialog.h"', "", "namespace {", ""]
    for dialog in dialogs:
        words = build(dialog)
        lines.append("const WORD k%s[] = {" % dialog["name"])
        for i in range(0, len(words), 12):
            lines.append("    " + ", ".join("0x%04X" % w for w in words[i:i + 12]) + ",")
        lines.append("};")
    lines += ["", "}  // namespace", "", "void RegisterDialogTemplates%s(HINSTANCE module) {" % stem]
    for dialog in dialogs:
        # A name of digits is an integer id (MAKEINTRESOURCEW).
        name = ("MAKEINTRESOURCEW(%s)" % dialog["name"]) if dialog["name"].isdigit() else 'u"%s"' % dialog["name"]
        lines.append('    PlatformRegisterDialogTemplate(module, %s, k%s, sizeof k%s);'
                     % (name, dialog["name"], dialog["name"]))
    lines.append("}")
    with open(out, "w", encoding="utf-8") as output:
        output.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--stem", required=True, help="names RegisterDialogTemplates<stem>")
    parser.add_argument("--header", action="append", required=True, help="a platform header with style names")
    parser.add_argument("--out", required=True)
    parser.add_argument("templates", nargs="+")
    arguments = parser.parse_args()
    try:
        flags = read_flags(arguments.header)
        dialogs = [d for path in arguments.templates for d in parse(path, flags)]
        write(dialogs, arguments.stem, arguments.templates, arguments.out)
    except Failure as failure:
        print("gen_dialogs.py: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
