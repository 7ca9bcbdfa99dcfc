#!/usr/bin/env python3
"""Draws the printer-search page's bitmaps as rows of palette letters and
writes them as the JSON description that embed_resource.py --bitmaps reads:
the view buttons (307-314, 32 x 32), the edit and remove buttons (214-217,
258, 259), the printer pictures (349-352, 48 x 48), the status badges (391,
392) and the toner and tray icons in six fill steps (361-387, 395-435,
16 x 16). "." is the transparent colour.

    make_discovery_bitmaps.py --output FILE

The same script gives the same bytes."""
import argparse
import json
import sys

PALETTE = {
    ".": [0, 128, 0],
    "k": [30, 30, 35],
    "d": [90, 90, 100],
    "g": [150, 150, 160],
    "l": [205, 205, 212],
    "w": [255, 255, 255],
    "b": [0, 84, 166],
    "h": [110, 170, 230],
    "r": [200, 30, 30],
    "n": [40, 150, 60],
    "c": [0, 170, 220],
    "m": [210, 0, 140],
    "y": [240, 200, 0],
    "o": [235, 140, 20],
    "p": [250, 250, 250],
}


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.cells = [["."] * width for _ in range(height)]

    def rect(self, x, y, w, h, letter):
        for row in range(max(0, y), min(self.height, y + h)):
            for col in range(max(0, x), min(self.width, x + w)):
                self.cells[row][col] = letter

    def frame(self, x, y, w, h, letter):
        self.rect(x, y, w, 1, letter)
        self.rect(x, y + h - 1, w, 1, letter)
        self.rect(x, y, 1, h, letter)
        self.rect(x + w - 1, y, 1, h, letter)

    def disc(self, cx, cy, radius, letter):
        for row in range(self.height):
            for col in range(self.width):
                if (col - cx) ** 2 + (row - cy) ** 2 <= radius * radius:
                    self.cells[row][col] = letter

    def line(self, x0, y0, x1, y1, letter):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for n in range(steps + 1):
            self.rect(round(x0 + (x1 - x0) * n / steps), round(y0 + (y1 - y0) * n / steps), 1, 1, letter)

    def recolour(self, mapping):
        self.cells = [[mapping.get(c, c) for c in row] for row in self.cells]
        return self

    def rows(self):
        return ["".join(row) for row in self.cells]


GREY = {"b": "g", "h": "l", "r": "g", "n": "g", "c": "g", "m": "g", "y": "l", "o": "g", "k": "d"}


def view_button(kind, pressed):
    c = Canvas(32, 32)
    # The printer in the middle, the view's sign at its lower right.
    for (x, y, w, h, letter) in ((6, 8, 20, 10, "d"), (9, 3, 14, 6, "p"), (8, 18, 16, 6, "p")):
        c.rect(x, y, w, h, letter)
    c.frame(9, 3, 14, 6, "g")
    c.frame(8, 18, 16, 6, "g")
    c.rect(8, 10, 16, 3, "g")
    c.rect(21, 14, 3, 2, "n")
    if kind == "mine":
        c.disc(24, 24, 6, "b")
        c.disc(24, 22, 2, "w")
        c.rect(21, 25, 7, 3, "w")
    elif kind == "found":
        c.disc(23, 23, 5, "b")
        c.disc(23, 23, 3, "h")
        c.line(26, 26, 30, 30, "k")
        c.line(27, 26, 31, 30, "k")
    elif kind == "manual":
        c.rect(16, 22, 15, 8, "b")
        for n in range(4):
            c.rect(18 + n * 3, 24, 2, 1, "w")
            c.rect(18 + n * 3, 27, 2, 1, "w")
    else:  # walk-up: a hand pressing the front panel
        c.rect(20, 20, 10, 10, "o")
        c.rect(23, 16, 3, 6, "o")
        c.frame(20, 20, 10, 10, "k")
    if not pressed:
        c.recolour(GREY)
    return c.rows()


def small_button(kind, enabled):
    c = Canvas(16, 16)
    if kind == "edit":
        for n in range(9):
            c.rect(3 + n, 11 - n, 3, 2, "y")
        c.rect(2, 12, 2, 2, "k")
        c.rect(12, 2, 2, 2, "r")
    elif kind == "delete":
        c.line(3, 3, 12, 12, "r")
        c.line(4, 3, 13, 12, "r")
        c.line(12, 3, 3, 12, "r")
        c.line(13, 3, 4, 12, "r")
    else:  # remove all: two crosses
        for dx in (0, 5):
            c.line(1 + dx, 4, 7 + dx, 10, "r")
            c.line(7 + dx, 4, 1 + dx, 10, "r")
        c.rect(1, 13, 14, 1, "r")
    if not enabled:
        c.recolour(GREY)
    return c.rows()


def picture(maker, enabled):
    c = Canvas(48, 48)
    accent = "b" if maker else "d"
    c.rect(12, 4, 24, 12, "p")
    c.frame(12, 4, 24, 12, "g")
    for n in range(3):
        c.rect(15, 7 + n * 3, 18, 1, "l")
    c.rect(3, 15, 42, 20, "k" if not maker else "d")
    c.rect(5, 18, 38, 4, "g")
    c.rect(3, 15, 42, 2, accent)
    c.rect(34, 26, 6, 3, "n")
    c.rect(9, 35, 30, 9, "p")
    c.frame(9, 35, 30, 9, "g")
    if not enabled:
        c.recolour(GREY)
        c.recolour({"p": "l"})
    return c.rows()


def badge(ready):
    c = Canvas(16, 16)
    c.disc(7.5, 7.5, 7, "w")
    c.disc(7.5, 7.5, 6, "n" if ready else "r")
    if ready:
        c.line(4, 8, 6, 10, "w")
        c.line(6, 10, 11, 5, "w")
        c.line(4, 9, 6, 11, "w")
        c.line(6, 11, 11, 6, "w")
    else:
        c.line(5, 5, 10, 10, "w")
        c.line(10, 5, 5, 10, "w")
        c.line(5, 6, 9, 10, "w")
        c.line(10, 6, 6, 10, "w")
    return c.rows()


def toner(colour, step):
    """A cartridge filled in step sixths (0 empty, 5 full)."""
    c = Canvas(16, 16)
    c.rect(4, 1, 8, 14, "w")
    c.frame(4, 1, 8, 14, "k")
    height = [0, 2, 5, 7, 10, 12][step]
    c.rect(5, 14 - height, 6, height, colour)
    if step == 1:
        c.rect(5, 2, 6, 1, "o")  # a little left
    return c.rows()


DIGITS = {
    1: [".k.", "kk.", ".k.", ".k.", "kkk"],
    2: ["kk.", "..k", ".k.", "k..", "kkk"],
    3: ["kk.", "..k", ".k.", "..k", "kk."],
    4: ["k.k", "k.k", "kkk", "..k", "..k"],
    5: ["kkk", "k..", "kk.", "..k", "kk."],
    6: [".kk", "k..", "kk.", "k.k", ".k."],
}


def tray(number, step):
    """A paper tray with its number, the paper stack in step sixths."""
    c = Canvas(16, 16)
    c.rect(1, 9, 14, 6, "l")
    c.frame(1, 9, 14, 6, "d")
    height = [0, 1, 2, 3, 5, 6][step]
    c.rect(3, 9 - height, 10, height, "p")
    if height:
        c.frame(3, 9 - height, 10, height, "g")
    for row, text in enumerate(DIGITS[number]):
        for col, letter in enumerate(text):
            if letter == "k":
                c.rect(6 + col, 10 + row, 1, 1, "k")
    return c.rows()


def bitmaps():
    out = {}
    views = (("mine", 307, 310), ("found", 308, 311), ("manual", 309, 312))
    for kind, pressed, released in views:
        out[pressed] = view_button(kind, True)
        out[released] = view_button(kind, False)
    out[313] = view_button("walkup", True)
    out[314] = view_button("walkup", False)
    for kind, normal, disabled in (("edit", 217, 216), ("delete", 215, 214), ("all", 259, 258)):
        out[normal] = small_button(kind, True)
        out[disabled] = small_button(kind, False)
    out[349], out[350] = picture(True, True), picture(True, False)
    out[351], out[352] = picture(False, True), picture(False, False)
    out[391], out[392] = badge(False), badge(True)
    for colour, base in (("k", 361), ("c", 368), ("m", 375), ("y", 382)):
        for step in range(6):
            out[base + step] = toner(colour, step)
    for number, base in enumerate((395, 402, 409, 416, 423, 430), start=1):
        for step in range(6):
            out[base + step] = tray(number, step)
    return {"palette": PALETTE, "bitmaps": {str(k): out[k] for k in sorted(out)}}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    text = json.dumps(bitmaps(), indent=1) + "\n"
    with open(args.output, "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    try:
        main()
    except OSError as e:
        sys.exit("make_discovery_bitmaps.py: %s" % e)
