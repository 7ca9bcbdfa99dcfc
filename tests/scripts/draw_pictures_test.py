#!/usr/bin/env python3
"""The picture script's refusals (each names the file, the line and the
fault) and the bitmap resource bytes it writes, registered by the resource
generator's named-bitmap function."""
import os
import struct
import subprocess
import sys
import tempfile

DRAW, EMBED = sys.argv[1], sys.argv[2]

REFUSALS = [
    ("PICTURE A 2 2 16\nEND\n", ":1: sizes from 1 to 4096, bits 1 or 24"),
    ("PICTURE A 2 2 24\nRECT 0 0 1 1 300 0 0\nEND\n", ":2: colours run from 0 to 255"),
    ("FILL 1 2 3\n", ":1: FILL outside a picture"),
    ("PICTURE A 2 2 24\n", "picture A has no END"),
    ("PICTURE A 2 2 24\nEND\nPICTURE A 2 2 24\nEND\n", ":3: picture A drawn twice"),
    ("PICTURE A 2 2 24\nCIRCLE 1\nEND\n", ":2: unknown word CIRCLE"),
]

failed = 0
with tempfile.TemporaryDirectory() as folder:
    for number, (text, expected) in enumerate(REFUSALS, 1):
        path = os.path.join(folder, "case%d.txt" % number)
        with open(path, "w") as description:
            description.write(text)
        run = subprocess.run([sys.executable, DRAW, "--out", folder, path], capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stderr or path not in run.stderr:
            print("case %d: expected a refusal with %r, got %d: %s" % (number, expected, run.returncode, run.stderr))
            failed += 1

    path = os.path.join(folder, "good.txt")
    with open(path, "w") as description:
        description.write("PICTURE RED 3 2 24\nFILL 255 0 0\nRECT 0 0 1 1 0 0 255\nEND\n"
                          "PICTURE MASK 9 1 1\nRECT 0 0 1 1 0 0 0\nEND\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    red = open(os.path.join(folder, "RED.dib"), "rb").read()
    size, width, height, _, bits, _, image = struct.unpack("<IiiHHII", red[:24])
    # Rows bottom-up, padded to 4 bytes: the top-left pixel is the blue one.
    if (size, width, height, bits, image, len(red)) != (40, 3, 2, 24, 24, 64) or red[52:55] != b"\xff\x00\x00" \
            or red[40:43] != b"\x00\x00\xff":
        print("RED.dib: unexpected bytes %r" % red)
        failed += 1
    mask = open(os.path.join(folder, "MASK.dib"), "rb").read()
    if mask[40:48] != b"\x00\x00\x00\x00\xff\xff\xff\x00" or mask[48:50] != b"\x7f\x80":
        print("MASK.dib: unexpected bytes %r" % mask)
        failed += 1
    out = os.path.join(folder, "pictures.cpp")
    subprocess.run([sys.executable, EMBED, "--function", "RegisterSome", "--bitmap",
                    "RED=" + os.path.join(folder, "RED.dib"), "--output", out], check=True)
    source = open(out).read()
    if "void RegisterSome(HMODULE module)" not in source or 'u"RED", MAKEINTRESOURCEW(2), kBitmap0, 64' not in source:
        print("pictures.cpp: no registration of RED:\n" + source)
        failed += 1
    twice = subprocess.run([sys.executable, EMBED, "--function", "F", "--bitmap", "A=" + out, "--bitmap",
                            "a=" + out, "--output", out], capture_output=True, text=True)
    if twice.returncode == 0 or "given twice" not in twice.stderr:
        print("a bitmap named twice was not refused: %s" % twice.stderr)
        failed += 1
sys.exit(1 if failed else 0)
