#!/usr/bin/env python3
"""The picture script's refusals (each names the file, the line and the
fault), the bitmap resource bytes, icon files and GIF files it writes, and
their registration by the resource generator's named-resource function."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

DRAW, EMBED = sys.argv[1], sys.argv[2]

REFUSALS = [
    ("PICTURE A 2 2 16\nEND\n", ":1: sizes from 1 to 4096, bits 1, 8, 24 or 32"),
    ("ICON I B\n", ":1: picture B is not drawn above"),
    ("PICTURE A 300 2 32\nEND\nICON I A\n", ":3: icon pictures have 24 or 32 bits and at most 256"),
    ("PICTURE A 2 2 32\nEND\n", "the 32-bit picture A is in no icon"),
    ("PICTURE A 2 2 32\nEND\nPICTURE B 2 2 32\nEND\nANIMATION G 200 A B\n", ":5: a GIF picture has 24 bits"),
    ("PICTURE A 2 2 24\nGRADIENT 0 0 2 2 0 0 0 9 9 9 d\nEND\n", ":2: GRADIENT <x> <y> <width>"),
    ("PICTURE A 2 2 24\nTHEME 0 0 1 x.png\nEND\n", ":2: the icon theme's folder is not given (--icons)"),
    ("THEMEICONS missing.tsv\n", "missing.tsv"),
    ("PICTURE A 20 20 24\n" + "".join("RECT %d %d 1 1 %d %d 0\n" % (i % 20, i // 20, i % 256, i // 256) for i in range(257)) +
     "END\nGIF G A\n", "a GIF picture has at most 256 colours"),
    ("PICTURE A 2 2 24\nEND\nGIF G A\nGIF G A\n", "file G.gif written twice"),
    ("PICTURE A 2 2 24\nRECT 0 0 1 1 300 0 0\nEND\n", ":2: colours run from 0 to 255"),
    ("FILL 1 2 3\n", ":1: FILL outside a picture"),
    ("PICTURE A 2 2 24\n", "picture A has no END"),
    ("PICTURE A 2 2 24\nEND\nPICTURE A 2 2 24\nEND\n", ":3: picture A drawn twice"),
    ("PICTURE A 2 2 24\nCIRCLE 1\nEND\n", ":2: unknown word CIRCLE"),
    ("PICTURE A 2 2 24\nEND\nANIMATION G 200 A\n", ":3: ANIMATION <file> <milliseconds> <picture> <picture>..."),
    ("PICTURE A 2 2 24\nEND\nPICTURE B 2 2 24\nEND\nANIMATION G 5 A B\n", ":5: a frame lasts from 10 to 655350"),
    ("PICTURE A 2 2 24\nEND\nPICTURE B 3 2 24\nEND\nANIMATION G 200 A B\n", ":5: the frames of an animation have one size"),
    ("PICTURE A 2 2 32\nEND\nBMP B A\n", ":3: a BMP picture has 8 or 24 bits"),
    ("PICTURE A 2 2 32\nEND\nCURSOR C 2 0 A\n", ":3: a cursor picture has 32 bits, at most 256 pixels, its hot spot inside"),
    ("PICTURE A 2 2 32\nEND\nCURSOR C 0 A\n", ":3: CURSOR <file> <x> <y> <picture>"),
    ("PALETTE ab 1 2 3\n", ":1: PALETTE <letter> <r> <g> <b>, or PALETTE <letter> -"),
    ("PALETTE a 1 2 300\n", ":1: colours run from 0 to 255"),
    ("PALETTE a 1 2 3\nPICTURE A 2 2 24\nROW 0 0 ab\nEND\n", ":3: the letter b is in no PALETTE line above"),
    ("PALETTE a 1 2 3\nPICTURE A 2 2 24\nROW 0 a\nEND\n", ":3: ROW <x> <y> <letters>"),
    ("PICTURE A 2 2 24\nPASTE B 0 0\nEND\n", ":2: picture B is not drawn above"),
    ("PICTURE A 2 2 24\nEND\nPICTURE B 2 2 24\nPASTE A 0\nEND\n", ":4: PASTE <picture> <x> <y>"),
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
    # Letter rows: the palette's colours, "-" keeps what is drawn, a row
    # running past the edge is cut there.
    path = os.path.join(folder, "rows.txt")
    with open(path, "w") as description:
        description.write("PALETTE r 255 0 0\nPALETTE - -\nPICTURE ROWS 3 2 24\nFILL 0 0 255\n"
                          "ROW 0 0 r-rr\nROW 1 1 r\nROW 0 5 rrr\nEND\n"
                          "PICTURE PASTED 4 2 24\nFILL 0 255 0\nPASTE ROWS 2 1\nEND\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    rows = open(os.path.join(folder, "ROWS.dib"), "rb").read()
    # Bottom row first: blue, red, blue; then red, blue, red.
    if rows[40:49] != b"\xff\x00\x00\x00\x00\xff\xff\x00\x00" or rows[52:61] != b"\x00\x00\xff\xff\x00\x00\x00\x00\xff":
        print("ROWS.dib: unexpected bytes %r" % rows)
        failed += 1
    # The pasted picture's top row at (2, 1), cut at the right edge.
    pasted = open(os.path.join(folder, "PASTED.dib"), "rb").read()
    if pasted[40:52] != b"\x00\xff\x00" * 2 + b"\x00\x00\xff\xff\x00\x00" or pasted[52:64] != b"\x00\xff\x00" * 4:
        print("PASTED.dib: unexpected bytes %r" % pasted)
        failed += 1
    mask = open(os.path.join(folder, "MASK.dib"), "rb").read()
    if mask[40:48] != b"\x00\x00\x00\x00\xff\xff\xff\x00" or mask[48:50] != b"\x7f\x80":
        print("MASK.dib: unexpected bytes %r" % mask)
        failed += 1
    out = os.path.join(folder, "pictures.cpp")
    subprocess.run([sys.executable, EMBED, "--function", "RegisterSome", "--bitmap",
                    "RED=" + os.path.join(folder, "RED.dib"), "--output", out], check=True)
    source = open(out).read()
    if "void RegisterSome(HMODULE module)" not in source or 'u"RED", MAKEINTRESOURCEW(2), kResource0, 64' not in source:
        print("pictures.cpp: no registration of RED:\n" + source)
        failed += 1
    twice = subprocess.run([sys.executable, EMBED, "--function", "F", "--bitmap", "A=" + out, "--bitmap",
                            "a=" + out, "--output", out], capture_output=True, text=True)
    if twice.returncode == 0 or "given twice" not in twice.stderr:
        print("a bitmap named twice was not refused: %s" % twice.stderr)
        failed += 1

    # An icon of two images and a GIF: the directory, the image headers and
    # masks, the GIF's table and codes; --check passes on them and names a
    # changed one.
    path = os.path.join(folder, "icons.txt")
    with open(path, "w") as description:
        description.write("PICTURE BIG 32 32 32\nRECT 0 0 16 32 255 0 0\nEND\n"
                          "PICTURE SMALL 16 16 24\nFILL 0 0 255\nEND\n"
                          "ICON App BIG SMALL\n"
                          "PICTURE BAN 5 3 24\nFILL 0 128 0\nRECT 0 0 1 1 255 255 255\nEND\nGIF Banner BAN\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    icon = open(os.path.join(folder, "App.ico"), "rb").read()
    entries = [struct.unpack("<BBBBHHII", icon[6 + 16 * i:22 + 16 * i]) for i in range(2)]
    big = icon[entries[0][7]:entries[0][7] + entries[0][6]]
    if icon[:6] != b"\x00\x00\x01\x00\x02\x00" or [e[:6] for e in entries] != [(32, 32, 0, 0, 1, 32), (16, 16, 0, 0, 1, 32)] \
            or struct.unpack("<iiHH", big[4:16]) != (32, 64, 1, 32) or len(big) != 40 + 32 * 32 * 4 + 32 * 4 \
            or big[40:44] != b"\x00\x00\xff\xff" or big[40 + 16 * 4:44 + 16 * 4] != b"\x00\x00\x00\x00" \
            or big[40 + 4096:44 + 4096] != b"\x00\x00\xff\xff":
        print("App.ico: unexpected bytes (%d, %r)" % (len(icon), entries))
        failed += 1
    banner = open(os.path.join(folder, "Banner.gif"), "rb").read()
    if banner[:13] != b"GIF89a\x05\x00\x03\x00\xf7\x00\x00" or banner[13:19] != b"\xff\xff\xff\x00\x80\x00" \
            or banner[13 + 768:13 + 768 + 11] != b"\x2c\x00\x00\x00\x00\x05\x00\x03\x00\x00\x08" \
            or banner[-1:] != b"\x3b":
        print("Banner.gif: unexpected bytes %r" % banner[:40])
        failed += 1
    out = os.path.join(folder, "icons.cpp")
    subprocess.run([sys.executable, EMBED, "--function", "RegisterIcons", "--icon", "5=" + os.path.join(folder, "App.ico"),
                    "--binary", "BINARY:20001=" + os.path.join(folder, "Banner.gif"), "--output", out], check=True)
    source = open(out).read()
    # Two images numbered 1 and 2, then the group: its entries end in the ordinals.
    expected = ["MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(3), kResource0, %d" % entries[0][6],
                "MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(3), kResource1, %d" % entries[1][6],
                "MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(14), kResource2, 34",
                'MAKEINTRESOURCEW(20001), u"BINARY", kResource3, %d' % len(banner)]
    if not all(line in source for line in expected) or "0x20, 0x20, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00" not in source:
        print("icons.cpp: not the expected registrations:\n" + source[-600:])
        failed += 1
    if subprocess.run([sys.executable, DRAW, "--check", "--out", folder, path]).returncode != 0:
        print("--check refused the files just drawn")
        failed += 1
    open(os.path.join(folder, "Banner.gif"), "ab").write(b"\x00")
    check = subprocess.run([sys.executable, DRAW, "--check", "--out", folder, path], capture_output=True, text=True)
    if check.returncode == 0 or "Banner.gif" not in check.stderr or "App.ico" in check.stderr:
        print("--check did not name the changed file alone: %s" % check.stderr)
        failed += 1

    # An animation of two frames of 200 ms: one table, the loop block, a
    # control block of 20 hundredths before each image.
    path = os.path.join(folder, "animation.txt")
    with open(path, "w") as description:
        description.write("PICTURE F1 4 2 24\nFILL 255 0 0\nEND\nPICTURE F2 4 2 24\nFILL 0 0 255\nEND\n"
                          "ANIMATION Moving 200 F1 F2\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    moving = open(os.path.join(folder, "Moving.gif"), "rb").read()
    control = b"\x21\xf9\x04\x04\x14\x00\x00\x00\x2c"
    if moving[:13] != b"GIF89a\x04\x00\x02\x00\xf7\x00\x00" or moving[13:19] != b"\xff\x00\x00\x00\x00\xff" \
            or moving[13 + 768:13 + 768 + 19] != b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00" \
            or moving.count(control) != 2 or moving[-1:] != b"\x3b":
        print("Moving.gif: unexpected bytes %r" % moving[:40])
        failed += 1
    # A bitmap file of an 8-bit picture: its file header before the bitmap,
    # and a cursor: the icon form of type 2 with the hot spot.
    path = os.path.join(folder, "files.txt")
    with open(path, "w") as description:
        description.write("PICTURE BACK 3 2 8\nFILL 0 0 128\nRECT 0 0 1 1 255 0 0\nEND\nBMP Back BACK\n"
                          "PICTURE PTR 4 4 32\nRECT 0 0 1 4 0 0 0\nEND\nCURSOR Pointer 1 2 PTR\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    back = open(os.path.join(folder, "Back.bmp"), "rb").read()
    size, _, _, offset = struct.unpack("<IHHI", back[2:14])
    if back[:2] != b"BM" or size != len(back) or offset != 14 + 40 + 2 * 4 or struct.unpack("<iiHH", back[18:30]) != (3, 2, 1, 8):
        print("Back.bmp: unexpected bytes %r" % back[:40])
        failed += 1
    cursor = open(os.path.join(folder, "Pointer.cur"), "rb").read()
    if cursor[:6] != b"\x00\x00\x02\x00\x01\x00" or struct.unpack("<HH", cursor[10:14]) != (1, 2):
        print("Pointer.cur: unexpected bytes %r" % cursor[:22])
        failed += 1

    # A SHEETS table: its refusals name the table's line; its GIFs decode
    # (LZW codes growing to 12 bits past a full table) to the page drawn,
    # and a swatch is a bitmap of its colour.
    def lzw_pixels(data):
        """The colour indices of a packed GIF's one image."""
        at = 13 + 768 + 10
        minimum, at, stream = data[at], at + 1, bytearray()
        while data[at]:
            stream += data[at + 1:at + 1 + data[at]]
            at += 1 + data[at]
        bits, position, clear = int.from_bytes(stream, "little"), 0, 1 << minimum
        size, table, previous, out = minimum + 1, {}, None, []
        while True:
            code = (bits >> position) & ((1 << size) - 1)
            position += size
            if code == clear:
                size, table, previous = minimum + 1, {i: [i] for i in range(clear)}, None
                continue
            if code == clear + 1:
                return out
            entry = table[code] if code in table else previous + previous[:1]
            out += entry
            if previous is not None and len(table) + 2 < 4096:
                table[len(table) + 2] = previous + entry[:1]
                if len(table) + 2 == 1 << size and size < 12:
                    size += 1
            previous = entry

    sheet_refusals = [("1\ticon\tP\tstaple:xx\n", ":1: unknown mark staple:xx"),
                      ("1\tposter\tP\t-\n", ":1: the set is one of"),
                      ("1\ticon\tQ\t-\n", ":1: the side is P, L or -"),
                      ("1\ticon\tP\n", ":1: number, set, side and marks"),
                      ("1\ticon\tP\t-\n1\tsummary\tL\t-\n", ":2: picture 1 given twice")]
    for number, (table, expected) in enumerate(sheet_refusals, 1):
        with open(os.path.join(folder, "sheets%d.tsv" % number), "w") as rows:
            rows.write(table)
        path = os.path.join(folder, "sheets%d.txt" % number)
        with open(path, "w") as description:
            description.write("SHEETS sheets%d.tsv\n" % number)
        run = subprocess.run([sys.executable, DRAW, "--out", folder, path], capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stderr or "sheets%d.tsv" % number not in run.stderr:
            print("sheets %d: expected a refusal with %r, got %d: %s" % (number, expected, run.returncode, run.stderr))
            failed += 1
    with open(os.path.join(folder, "pages.tsv"), "w") as rows:
        rows.write("# pages\n11141\tlayout\tP\tnup:2 sides:long colour:255,240,80\n"
                   "11210\tfinishing\tL\tstaple:tl holes:3:r zfold:l\n11260\tsummary\t-\tempty\n"
                   "1461\tswatch\t-\tcolour:20,40,60\n")
    path = os.path.join(folder, "pages.txt")
    with open(path, "w") as description:
        description.write("SHEETS pages.tsv\n")
    subprocess.run([sys.executable, DRAW, "--out", folder, path], check=True)
    layout = open(os.path.join(folder, "G11141.gif"), "rb").read()
    indices = lzw_pixels(layout)
    colours = {layout[13 + 3 * i:16 + 3 * i] for i in set(indices)}
    if layout[6:10] != b"\x82\x00\x82\x00" or len(indices) != 130 * 130 or b"\xff\xf0\x50" not in colours \
            or b"\x28\x28\x28" not in colours or len(layout) > 4000:
        print("G11141.gif: not a packed 130 x 130 page of its colour (%d bytes, %d pixels)" % (len(layout), len(indices)))
        failed += 1
    empty = open(os.path.join(folder, "G11260.gif"), "rb").read()
    if empty[6:10] != b"\x3d\x00\x2a\x00" or set(lzw_pixels(empty)) != {0} or empty[13:16] != b"\xff\xff\xff":
        print("G11260.gif: not an empty 61 x 42 picture")
        failed += 1
    if len(lzw_pixels(open(os.path.join(folder, "G11210.gif"), "rb").read())) != 72 * 72:
        print("G11210.gif: not 72 x 72")
        failed += 1
    swatch = open(os.path.join(folder, "S1461.dib"), "rb").read()
    if struct.unpack("<iiHH", swatch[4:16]) != (16, 16, 1, 24) or swatch[40 + 16 * 3 * 8 + 24:40 + 16 * 3 * 8 + 27] != b"\x3c\x28\x14":
        print("S1461.dib: not a 16 x 16 swatch of its colour")
        failed += 1
    # A shading, a transparent GIF, and the icon theme's PNGs: pasted
    # where at least half opaque, blended with what lies beneath (the
    # button face over the transparent colour), refusals naming the line.
    def png(width, height, rows, kind=6):
        def chunk(name, body):
            return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body) & 0xFFFFFFFF)
        raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    theme = os.path.join(folder, "theme")
    os.makedirs(os.path.join(theme, "16x16"))
    with open(os.path.join(theme, "16x16", "two.png"), "wb") as icon_file:
        icon_file.write(png(3, 1, [[(255, 0, 0, 255), (0, 0, 255, 100), (0, 0, 0, 200)]]))
    with open(os.path.join(theme, "16x16", "flat.png"), "wb") as icon_file:
        icon_file.write(b"not a picture")
    with open(os.path.join(folder, "icons.tsv"), "w") as rows:
        rows.write("# the theme's icons\n7\t16x16/two.png\ta test button\n")
    path = os.path.join(folder, "theme.txt")
    with open(path, "w") as description:
        description.write("PICTURE GR 3 1 24\nGRADIENT 0 0 3 1 0 0 0 200 100 0 h\nEND\n"
                          "PICTURE CLEAR 2 1 32\nRECT 0 0 1 1 255 0 0\nEND\nGIF Clear CLEAR\n"
                          "PICTURE BIG 6 2 24\nFILL 10 20 30\nTHEME 0 0 2 16x16/two.png\nEND\n"
                          "THEMEICONS icons.tsv\n")
    subprocess.run([sys.executable, DRAW, "--icons", theme, "--out", folder, path], check=True)
    shaded = open(os.path.join(folder, "GR.dib"), "rb").read()
    if shaded[40:49] != b"\x00\x00\x00\x00\x32\x64\x00\x64\xc8":
        print("GR.dib: not a shading from black to (200, 100, 0): %r" % shaded[40:49])
        failed += 1
    clear = open(os.path.join(folder, "Clear.gif"), "rb").read()
    if clear[13 + 768:13 + 768 + 9] != b"\x21\xf9\x04\x01\x00\x00\x01\x00\x2c" or clear[13:16] != b"\xff\x00\x00":
        print("Clear.gif: no transparent colour for the pixels left out: %r" % clear[13 + 768:13 + 768 + 9])
        failed += 1
    # Doubled, the red pixel covers (0..1, 0..1), the faint blue one is
    # left out, the dark one is blended over the fill: bottom row first.
    big = open(os.path.join(folder, "BIG.dib"), "rb").read()
    dark = bytes((30 * 55 + 127) // 255 for _ in range(1)) + bytes(((20 * 55 + 127) // 255,)) + bytes(((10 * 55 + 127) // 255,))
    if big[40:58] != b"\x00\x00\xff" * 2 + b"\x1e\x14\x0a" * 2 + dark * 2:
        print("BIG.dib: not the theme's PNG doubled over the fill: %r" % big[40:58])
        failed += 1
    button = open(os.path.join(folder, "T7.dib"), "rb").read()
    top = 40 + 15 * 16 * 3
    face = bytes(((240 * 55 + 127) // 255,)) * 3
    if struct.unpack("<iiHH", button[4:16]) != (16, 16, 1, 24) or \
            button[top:top + 12] != b"\x00\x00\xff" + b"\x00\x80\x00" + face + b"\x00\x80\x00":
        print("T7.dib: not the icon over the transparent colour: %r" % button[top:top + 12])
        failed += 1
    theme_refusals = [("7\t16x16/none.png\tx\n", ":1: the icon theme's"), ("7\t16x16/flat.png\tx\n", "is not a PNG file"),
                      ("7\tnone.gif\tx\n", ":1: number, the PNG's path in the theme"),
                      ("7\t16x16/two.png\tx\n7\t16x16/two.png\ty\n", ":2: picture 7 given twice")]
    for number, (table, expected) in enumerate(theme_refusals, 1):
        with open(os.path.join(folder, "icons%d.tsv" % number), "w") as rows:
            rows.write(table)
        path = os.path.join(folder, "icons%d.txt" % number)
        with open(path, "w") as description:
            description.write("THEMEICONS icons%d.tsv\n" % number)
        run = subprocess.run([sys.executable, DRAW, "--icons", theme, "--out", folder, path], capture_output=True,
                             text=True)
        if run.returncode == 0 or expected not in run.stderr or "icons%d.tsv" % number not in run.stderr:
            print("icons %d: expected a refusal with %r, got %d: %s" % (number, expected, run.returncode, run.stderr))
            failed += 1

    # Noise past a full code table still decodes.
    sys.path.insert(0, os.path.dirname(DRAW))
    import draw_pictures
    pixels = [[((i * i * 37) % 251, 0, 0) for i in range(y * 96, y * 96 + 96)] for y in range(96)]
    packed = draw_pictures.packed_gif(96, 96, pixels, "noise")
    palette = [packed[13 + 3 * i:16 + 3 * i] for i in range(256)]
    if [palette[i] for i in lzw_pixels(packed)] != [bytes(p) for row in pixels for p in row]:
        print("a packed GIF of noise does not decode to its pixels")
        failed += 1
sys.exit(1 if failed else 0)
