#!/usr/bin/env python3
"""The printer picture of each controller family's printer model, drawn from
what its product data says it offers (resources/products/<family>.tsv): its
input trays ("media-col/input-tray") and its output bins ("output-bin").

    make_printer_pictures.py <products folder> <output folder>

For each family it writes <output>/<family>/: "printer.gif" (the printer:
its body with a drawer for each tray, the bypass tray on its left, its bins
on top and in a side unit), one overlay for each tray ("in-<value>.gif", the
tray lit in blue) and for each bin ("out-<value>.gif", lit in green), each
transparent but for what it lights, and "printer.pmm", the mimic mapping
file: the printer as the base picture, the overlay of the chosen tray and
of the chosen bin. The cabinet (make_product_cabinets.py) carries them in
the family's product folder, which the mapping's "PMM" line names. Each
product line of resources/products/lines gets <output>/<family>-<id>/, drawn
from its own offer. "automatic" lights nothing. An unchanged file is not
written again.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures  # noqa: E402
from product_lines import products as shipped  # noqa: E402

WIDTH, HEIGHT = 120, 60
WHITE = (255, 255, 255)
BODY = (190, 192, 200)
EDGE = (80, 80, 90)
LID = (150, 152, 160)
PANEL = (60, 70, 90)
DRAWER = (230, 230, 235)
HANDLE = (90, 90, 100)
BIN = (225, 225, 230)
UNIT = (175, 178, 188)
TRAY_LIGHT = (40, 110, 230)
BIN_LIGHT = (40, 170, 70)
# Bins that stand on the body; every other bin is one of the side unit's.
BODY_BINS = ("top", "center", "face-down", "face-up")
# Trays that are not drawers of the body.
SIDE_TRAYS = ("bypass-tray", "manual")


def offered(rows, path):
    """The value keywords a product's rows offer for path."""
    for _, row in rows:
        if row.get("path") == path:
            supported = row.get("supported", "-")
            return [] if supported == "-" else [v for v in supported.split(",") if v != "automatic"]
    return []


def rect(pixels, x, y, w, h, c):
    for py in range(max(0, y), min(HEIGHT, y + h)):
        for px in range(max(0, x), min(WIDTH, x + w)):
            pixels[py][px] = c


def frame(pixels, x, y, w, h, fill):
    rect(pixels, x, y, w, h, fill)
    rect(pixels, x, y, w, 1, EDGE)
    rect(pixels, x, y + h - 1, w, 1, EDGE)
    rect(pixels, x, y, 1, h, EDGE)
    rect(pixels, x + w - 1, y, 1, h, EDGE)


def layout(trays, bins):
    """Each tray's and bin's rectangle (x, y, width, height), by value."""
    places = {}
    drawers = [t for t in trays if t not in SIDE_TRAYS]
    if drawers:
        step = max(3, 28 // len(drawers))
        for index, tray in enumerate(drawers):
            places[tray] = (14, 30 + index * step, 64, step - 1)
    for tray in trays:
        if tray in SIDE_TRAYS:
            places[tray] = (1, 27, 9, 3)
    body = [b for b in bins if b in BODY_BINS]
    side = [b for b in bins if b not in BODY_BINS]
    for index, name in enumerate(body):
        places[name] = (20, 10 + index * 10, 40 + index * 4, 3 + index)
    if side:
        step = max(4, 44 // len(side))
        for index, name in enumerate(side):
            places[name] = (110, 15 + index * step, 9, 3)
    return places, bool(side)


def pictures(trays, bins):
    """The family's files by name."""
    places, unit = layout(trays, bins)
    base = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    frame(base, 10, 6, 72, 53, BODY)
    rect(base, 12, 2, 68, 4, LID)
    rect(base, 64, 8, 14, 5, PANEL)
    if unit:
        frame(base, 84, 12, 26, 47, UNIT)
    for name, (x, y, w, h) in places.items():
        rect(base, x, y, w, h, DRAWER if name in trays and name not in SIDE_TRAYS else BIN)
        if name in trays and name not in SIDE_TRAYS:
            rect(base, x + w // 2 - 4, y + h // 2, 8, min(2, h), HANDLE)
    files = {"printer.gif": draw_pictures.gif(WIDTH, HEIGHT, base, "printer.gif")}
    mapping = ["% The printer, the tray it takes the paper from and the bin it delivers to.",
               "[BASE_MIMIC]", "printer.gif", "", "[TRAY_OVERLAY]"]
    for kind, values, light, feature in (("in", trays, TRAY_LIGHT, "input-tray"),
                                         ("out", bins, BIN_LIGHT, "output-bin")):
        if kind == "out":
            mapping += ["", "[OUTPUT_OVERLAY]"]
        for value in values:
            name = "%s-%s.gif" % (kind, value)
            overlay = [[None] * WIDTH for _ in range(HEIGHT)]
            x, y, w, h = places[value]
            rect(overlay, x, y, w, h, light)
            files[name] = draw_pictures.gif(WIDTH, HEIGHT, overlay, name)
            mapping.append("%s;%s=%s" % (name, feature, value))
    files["printer.pmm"] = ("\r\n".join(mapping) + "\r\n").encode("ascii")
    return files


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    products, out = argv[1:]
    for name, rows in shipped(products):
        trays = offered(rows, "media-col/input-tray")
        bins = offered(rows, "output-bin")
        if not trays and not bins:
            raise SystemExit("%s: offers no input tray and no output bin to draw" % name)
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        for file_name, data in pictures(trays, bins).items():
            target = os.path.join(folder, file_name)
            if os.path.exists(target):
                with open(target, "rb") as f:
                    if f.read() == data:
                        continue
            with open(target, "wb") as f:
                f.write(data)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except draw_pictures.Failure as failure:
        raise SystemExit(str(failure))
