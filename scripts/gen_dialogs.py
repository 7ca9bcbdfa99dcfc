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

The same files hold a window's menu, accelerators and tool bar, each
registered as a resource of its type under its number:

    MENU <number>                      RT_MENU: a menu bar
    POPUP "<text>"                     a sub-menu, up to its END
    MENUITEM "<text>" <id>             an item ("\t" stands for a tab)
    MENUITEM SEPARATOR
    END
    ACCELERATORS <number>              RT_ACCELERATOR
    ACCEL "<key>"|<number> <id> [VIRTKEY] [SHIFT] [CONTROL] [ALT]
    END
    TOOLBAR <number> <width> <height>  RT_TOOLBAR: the buttons of its bitmap
    BUTTON <id>
    SEPARATOR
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


MF_POPUP, MF_END, MF_SEPARATOR = 0x10, 0x80, 0x800
ACCEL_FLAGS = {"VIRTKEY": 0x01, "SHIFT": 0x04, "CONTROL": 0x08, "ALT": 0x10}
RESOURCE_TYPES = {"MENU": 4, "ACCELERATORS": 9, "TOOLBAR": 241}


def menu_words(items):
    """A level of a menu template: each item's flags (MF_END on the last),
    its id unless a sub-menu, its text, then a sub-menu's own level."""
    words = []
    for number, item in enumerate(items):
        last = MF_END if number + 1 == len(items) else 0
        if item["kind"] == "popup":
            words += [MF_POPUP | last] + words_of_text(item["text"]) + menu_words(item["items"])
        elif item["kind"] == "separator":
            words += [MF_SEPARATOR | last, 0, 0]
        else:
            words += [last, item["id"]] + words_of_text(item["text"])
    return words


def resource_words(resource):
    if resource["type"] == "MENU":
        return [0, 0] + menu_words(resource["items"])
    if resource["type"] == "ACCELERATORS":
        words = []
        for number, (flags, key, command) in enumerate(resource["items"]):
            words += [flags | (0x80 if number + 1 == len(resource["items"]) else 0), key, command, 0]
        return words
    return [1, resource["size"][0], resource["size"][1], len(resource["items"])] + resource["items"]


def parse_resource_line(resource, stack, keyword, parts, where):
    """One line inside a MENU, ACCELERATORS or TOOLBAR; False at its END."""
    kind = resource["type"]
    if keyword == "END" and len(parts) == 1:
        if kind == "MENU" and len(stack) > 1:
            if not stack[-1]:
                raise Failure("%s: a sub-menu needs its items" % where)
            stack.pop()
            return True
        if not resource["items"]:
            raise Failure("%s: %s %s holds nothing" % (where, kind, resource["name"]))
        return False
    if kind == "MENU" and keyword == "POPUP" and len(parts) == 2:
        popup = {"kind": "popup", "text": parts[1].replace("\\t", "\t"), "items": []}
        stack[-1].append(popup)
        stack.append(popup["items"])
    elif kind == "MENU" and keyword == "MENUITEM" and parts[1:] == ["SEPARATOR"]:
        stack[-1].append({"kind": "separator"})
    elif kind == "MENU" and keyword == "MENUITEM" and len(parts) == 3 and len(stack) > 1:
        stack[-1].append({"kind": "item", "text": parts[1].replace("\\t", "\t"), "id": number(parts[2], where, 1)})
    elif kind == "ACCELERATORS" and keyword == "ACCEL" and len(parts) >= 3:
        flags = 0
        for word in parts[3:]:
            if word not in ACCEL_FLAGS:
                raise Failure("%s: unknown accelerator flag %r" % (where, word))
            flags |= ACCEL_FLAGS[word]
        key = parts[1]
        code = ord(key) if len(key) == 1 and not key.isdigit() else number(key, where, 1)
        resource["items"].append((flags, code, number(parts[2], where, 1)))
    elif kind == "TOOLBAR" and keyword == "BUTTON" and len(parts) == 2:
        resource["items"].append(number(parts[1], where, 1))
    elif kind == "TOOLBAR" and keyword == "SEPARATOR" and len(parts) == 1:
        resource["items"].append(0)
    else:
        raise Failure("%s: cannot read %r in %s %s" % (where, " ".join(parts), kind, resource["name"]))
    return True


def parse(path, flags, resources=None):
    resources = [] if resources is None else resources
    resource, stack = None, []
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
            if resource is not None:
                if not parse_resource_line(resource, stack, keyword, parts, where):
                    resources.append(resource)
                    resource = None
                continue
            if keyword in RESOURCE_TYPES and dialog is None:
                sizes = 2 if keyword == "TOOLBAR" else 0
                if len(parts) != 2 + sizes or not re.fullmatch(r"[1-9][0-9]{0,4}", parts[1]):
                    raise Failure("%s: %s <number>%s" % (where, keyword, " <width> <height>" if sizes else ""))
                resource = {"type": keyword, "name": parts[1], "items": [], "where": where,
                            "size": [number(p, where, 1, 255) for p in parts[2:]]}
                stack = [resource["items"]]
                continue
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
    if resource is not None:
        raise Failure("%s: the %s has no END" % (resource["where"], resource["type"]))
    names = [d["name"] for d in dialogs]
    for name in names:
        if names.count(name) > 1:
            raise Failure("%s: the dialog %s is written twice" % (path, name))
    return dialogs


def write(dialogs, stem, sources, out, resources=()):
    lines = ["// Generated by scripts/gen_dialogs.py from %s; do not edit." % ", ".join(sources),
             '#include "platform/windows/WinDialog.h"', '#include "platform/windows/WinResource.h"', "", "namespace {", ""]

    def array(name, words):
        lines.append("const WORD k%s[] = {" % name)
        for i in range(0, len(words), 12):
            lines.append("    " + ", ".join("0x%04X" % w for w in words[i:i + 12]) + ",")
        lines.append("};")

    for dialog in dialogs:
        array(dialog["name"], build(dialog))
    for resource in resources:
        array(resource["type"].title() + resource["name"], resource_words(resource))
    lines += ["", "}  // namespace", "", "void RegisterDialogTemplates%s(HINSTANCE module) {" % stem]
    for dialog in dialogs:
        # A name of digits is an integer id (MAKEINTRESOURCEW).
        name = ("MAKEINTRESOURCEW(%s)" % dialog["name"]) if dialog["name"].isdigit() else 'u"%s"' % dialog["name"]
        lines.append('    PlatformRegisterDialogTemplate(module, %s, k%s, sizeof k%s);'
                     % (name, dialog["name"], dialog["name"]))
    for resource in resources:
        array_name = "k" + resource["type"].title() + resource["name"]
        lines.append("    PlatformRegisterResource(module, MAKEINTRESOURCEW(%s), MAKEINTRESOURCEW(%d), %s, sizeof %s);"
                     % (resource["name"], RESOURCE_TYPES[resource["type"]], array_name, array_name))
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
        resources = []
        dialogs = [d for path in arguments.templates for d in parse(path, flags, resources)]
        keys = [(r["type"], r["name"]) for r in resources]
        for key in keys:
            if keys.count(key) > 1:
                raise Failure("the %s %s is written twice" % key)
        write(dialogs, arguments.stem, arguments.templates, arguments.out, resources)
    except Failure as failure:
        print("gen_dialogs.py: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
