#!/usr/bin/env python3
"""Draws the program's pictures from a text description and writes each as
the bytes of an RT_BITMAP resource (BITMAPINFOHEADER and bottom-up rows, no
file header) into a folder, named <PICTURE>.dib.

A description file holds pictures of this form ('#' comments, blank lines):

    PICTURE <name> <width> <height> <bits>    bits: 1 or 24
    FILL <r> <g> <b>
    RECT <x> <y> <width> <height> <r> <g> <b>
    ELLIPSE <x> <y> <width> <height> <r> <g> <b>
    END

A 1-bit picture is white where a colour is nearer white, black elsewhere.
A fault stops the script with the file, the line and what is wrong."""
import argparse
import pathlib
import struct
import sys


class Failure(Exception):
    pass


def numbers(words, count, where):
    if len(words) != count:
        raise Failure("%s: expected %d numbers" % (where, count))
    try:
        return [int(w) for w in words]
    except ValueError:
        raise Failure("%s: not a number" % where)


def colour(values, where):
    if not all(0 <= v <= 255 for v in values):
        raise Failure("%s: colours run from 0 to 255" % where)
    return tuple(values)


def dib(width, height, bits, pixels):
    stride = ((width * bits + 31) // 32) * 4
    table = b"\x00\x00\x00\x00\xff\xff\xff\x00" if bits == 1 else b""
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            r, g, b = pixels[y][x]
            if bits == 24:
                row[x * 3:x * 3 + 3] = bytes((b, g, r))
            elif r + g + b >= 384:
                row[x // 8] |= 0x80 >> (x % 8)
        rows += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835,
                         2 if bits == 1 else 0, 0)
    return header + table + bytes(rows)


def draw(path):
    pictures = {}
    current = None
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        where = "%s:%d" % (path, number)
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        word, rest = words[0], words[1:]
        if word == "PICTURE":
            if current is not None or len(rest) != 4:
                raise Failure("%s: PICTURE <name> <width> <height> <bits>, outside a picture" % where)
            width, height, bits = numbers(rest[1:], 3, where)
            if not (0 < width <= 4096 and 0 < height <= 4096 and bits in (1, 24)):
                raise Failure("%s: sizes from 1 to 4096, bits 1 or 24" % where)
            if rest[0] in pictures:
                raise Failure("%s: picture %s drawn twice" % (where, rest[0]))
            current = (rest[0], width, height, bits, [[(255, 255, 255)] * width for _ in range(height)])
        elif current is None:
            raise Failure("%s: %s outside a picture" % (where, word))
        elif word == "END":
            name, width, height, bits, pixels = current
            pictures[name] = dib(width, height, bits, pixels)
            current = None
        elif word == "FILL":
            c = colour(numbers(rest, 3, where), where)
            for row in current[4]:
                row[:] = [c] * len(row)
        elif word in ("RECT", "ELLIPSE"):
            x, y, w, h, *rgb = numbers(rest, 7, where)
            c = colour(rgb, where)
            for py in range(max(0, y), min(current[2], y + h)):
                for px in range(max(0, x), min(current[1], x + w)):
                    if word == "ELLIPSE":
                        dx = (px + 0.5 - x - w / 2) / (w / 2)
                        dy = (py + 0.5 - y - h / 2) / (h / 2)
                        if dx * dx + dy * dy > 1:
                            continue
                    current[4][py][px] = c
        else:
            raise Failure("%s: unknown word %s" % (where, word))
    if current is not None:
        raise Failure("%s: picture %s has no END" % (path, current[0]))
    return pictures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the folder for the .dib files")
    parser.add_argument("descriptions", nargs="+")
    args = parser.parse_args()
    try:
        out = pathlib.Path(args.out)
        out.mkdir(parents=True, exist_ok=True)
        for description in args.descriptions:
            for name, data in draw(description).items():
                target = out / (name + ".dib")
                if not target.exists() or target.read_bytes() != data:
                    target.write_bytes(data)
    except (Failure, OSError) as e:
        sys.exit(str(e))


if __name__ == "__main__":
    main()
