#!/usr/bin/env python3
"""Draws the program's pictures from a text description and writes each as
the bytes of an RT_BITMAP resource (BITMAPINFOHEADER and bottom-up rows, no
file header) into a folder, named <PICTURE>.dib; pictures gathered into an
icon file or a GIF file are written only as those.

A description file holds pictures of this form ('#' comments, blank lines):

    PICTURE <name> <width> <height> <bits>    bits: 1, 8, 24 or 32
    FILL <r> <g> <b>
    RECT <x> <y> <width> <height> <r> <g> <b>
    ELLIPSE <x> <y> <width> <height> <r> <g> <b>
    ROW <x> <y> <letters>    pixels from (x, y) to the right, one a letter
    PASTE <picture> <x> <y>  a picture drawn above, its top-left corner at
                             (x, y) (a 32-bit one's transparent pixels left out)
    DIGITS <x> <y> <digits> <r> <g> <b>   the digits in a 3 x 5 pixel face,
                             4 pixels apart, the first's top-left at (x, y)
    GRADIENT <x> <y> <width> <height> <r> <g> <b> <r> <g> <b> <v|h>
                             a rectangle shading from the first colour to the
                             second, top to bottom (v) or left to right (h)
    THEME <x> <y> <scale> <file>   a PNG of the icon theme (--icons: its
                             folder; the file's path from there), each pixel
                             <scale> pixels square, its top-left at (x, y);
                             a pixel at least half opaque is drawn, blended
                             with what lies beneath (with RGB(240, 240, 240),
                             a button's face, where that is RGB(0, 128, 0),
                             the transparent colour; a drawn pixel that
                             comes out as that colour is made RGB(0, 129, 0)),
                             the rest left out
    END
    PALETTE <letter> <r> <g> <b>    the colour of a letter in the ROW lines
                                that follow (in any picture); "-" instead of
                                the colour leaves the pixel as it is
    ICON <file> <picture>...    <file>.ico with the pictures as its images
    GIF <file> <picture>        <file>.gif of a 24-bit picture, or of a 32-bit
                                one whose transparent pixels are left out
    ANIMATION <file> <ms> <picture> <picture>...
                                <file>.gif looping the 24-bit pictures,
                                each shown for <ms> milliseconds
    BMP <file> <picture>        <file>.bmp, a Windows bitmap file of an 8- or
                                24-bit picture (its file header, then the bitmap)
    CURSOR <file> <x> <y> <picture>   <file>.cur of one 32-bit picture with
                                its hot spot at x, y
    SHEETS <table>              the pictures of a table file (its path from
                                the description's folder), see below
    THEMEICONS <table>          16 x 16 bitmaps T<number>.dib of the icon
                                theme's PNGs: a table file ('#' comments,
                                blank lines) of number, the PNG's path in the
                                theme and what it stands for, parted by tabs;
                                each drawn as THEME 0 0 1 <file> over
                                RGB(0, 128, 0)

A SHEETS table has one picture a line ('#' comments, blank lines), its
fields parted by tabs: number, set, side and marks. The set gives the size
and the file: "icon" 24 x 24, "finishing" 72 x 72, "layout" 130 x 130,
"summary" 61 x 42 and "banner" 581 x 67 are written as G<number>.gif (its
codes packed), "swatch" 16 x 16 as the bitmap S<number>.dib. The side is
"P" (a portrait page), "L" (a landscape page) or "-" (no page). The marks,
parted by blanks ("-" for none), are drawn on the page in order:
    colour:<r>,<g>,<b>   the paper's colour (a swatch's whole colour)
    staple:<tl|tr|bl|br> one staple in that corner
    staples:<l|t|r|b>    two staples along that edge
    saddle               two staples on the middle fold
    holes:<n>:<l|t|r|b>  n holes along that edge
    coil:<l|t|r|b>       a coil binding along that edge
    bind:<l|t|r|b>       a glued binding along that edge
    fold:<v|h>           the middle fold line, across (v) or along (h)
    trifold              two fold lines in thirds
    zfold:<l|r>          a z-fold, its short panel at that side
    booklet              the page as an open booklet
    nup:<n>              n pages on the sheet (1, 2, 4, 6, 9 or 16)
    outline              the n-up pages framed
    sides:<long|short>   a second sheet behind, turned on that edge
    tab                  a tab on the right edge
    flap                 an envelope's flap
    clear                a transparency (a grey frame, no fill)
    empty                nothing at all: no page

A 1-bit picture is white where a colour is nearer white, black elsewhere; an
8-bit one has a table of its colours (at most 256), in the order drawn. A
32-bit picture starts transparent; what is drawn on it is opaque. An icon's
pictures are at most 256 pixels each way; a GIF's picture has at most 256
colours. With --check nothing is written: a file of the folder that differs
from its drawing, or is missing, fails with its name.
A fault stops the script with the file, the line and what is wrong."""
import argparse
import pathlib
import struct
import sys
import zlib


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
    indices = {}
    if bits == 8:
        for line in pixels:
            for pixel in line:
                indices.setdefault(pixel, len(indices))
        if len(indices) > 256:
            raise Failure("an 8-bit picture has at most 256 colours")
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in indices)
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            r, g, b = pixels[y][x]
            if bits == 24:
                row[x * 3:x * 3 + 3] = bytes((b, g, r))
            elif bits == 8:
                row[x] = indices[(r, g, b)]
            elif r + g + b >= 384:
                row[x // 8] |= 0x80 >> (x % 8)
        rows += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835,
                         len(table) // 4, 0)
    return header + table + bytes(rows)


def ico(images):
    """An icon file: the directory, then each image as a 32-bit BITMAPINFOHEADER
    of twice the height, its bottom-up BGRA rows and its AND mask (1:
    transparent)."""
    blocks = []
    for width, height, pixels in images:
        colour, mask = bytearray(), bytearray()
        mask_stride = ((width + 31) // 32) * 4
        for y in range(height - 1, -1, -1):
            row = bytearray(mask_stride)
            for x in range(width):
                pixel = pixels[y][x]
                if pixel is None:
                    colour += bytes(4)
                    row[x // 8] |= 0x80 >> (x % 8)
                else:
                    r, g, b = pixel
                    colour += bytes((b, g, r, 255))
            mask += row
        header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
        blocks.append(header + bytes(colour) + bytes(mask))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, height, _), block in zip(images, blocks):
        data += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(block), offset)
        offset += len(block)
    return data + b"".join(blocks)


def gif_palette(images, where):
    """The colour table of the images' pixels, in the order drawn."""
    palette = {}
    for pixels in images:
        for row in pixels:
            for pixel in row:
                if pixel not in palette:
                    if len(palette) == 256:
                        raise Failure("%s: a GIF picture has at most 256 colours" % where)
                    palette[pixel] = len(palette)
    table = bytearray(768)
    for pixel, index in palette.items():
        if pixel is not None:
            table[index * 3:index * 3 + 3] = bytes(pixel)
    return palette, bytes(table)


def gif_image(width, height, pixels, palette):
    """One image descriptor and its data. The codes are the pixels' indices,
    9 bits each, a clear code before every 250 so the decoder's table never
    widens them."""
    indices = [palette[pixel] for row in pixels for pixel in row]
    codes = []
    for start in range(0, len(indices), 250):
        codes.append(256)
        codes += indices[start:start + 250]
    codes.append(257)
    stream, value, count = bytearray(), 0, 0
    for code in codes:
        value |= code << count
        count += 9
        while count >= 8:
            stream.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        stream.append(value & 0xFF)
    blocks = bytearray()
    for start in range(0, len(stream), 255):
        chunk = stream[start:start + 255]
        blocks += bytes((len(chunk),)) + chunk
    return b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08" + bytes(blocks) + b"\x00"


def gif(width, height, pixels, where):
    """A GIF89a file of one image with a global table of 256 colours; a
    32-bit picture's transparent pixels are its transparent colour."""
    palette, table = gif_palette([pixels], where)
    control = b""
    if None in palette:
        control = b"\x21\xf9\x04\x01\x00\x00" + bytes((palette[None],)) + b"\x00"
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table + control +
            gif_image(width, height, pixels, palette) + b"\x3b")


def animation(width, height, frames, delay, where):
    """A looping GIF89a file of the frames (one size), each shown for delay
    milliseconds and replaced whole by the next."""
    palette, table = gif_palette(frames, where)
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in frames:
        data += b"\x21\xf9\x04" + struct.pack("<BHBB", 1 << 2, delay // 10, 0, 0)
        data += gif_image(width, height, pixels, palette)
    return bytes(data + b"\x3b")


# The 3 x 5 face of DIGITS, one string of 15 pixels per digit, row by row.
DIGIT_FACE = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111",
}


KEY = (0, 128, 0)
BUTTON_FACE = (240, 240, 240)


def png_pixels(path, where):
    """The RGBA rows of a PNG file: 8 bits a sample, grey, RGB, palette (with
    its tRNS chunk), grey with alpha or RGBA, not interlaced."""
    try:
        data = pathlib.Path(path).read_bytes()
    except OSError as e:
        raise Failure("%s: the icon theme's %s cannot be read (%s)" % (where, path, e.strerror))
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s: %s is not a PNG file" % (where, path))
    at, header, palette, alphas, packed = 8, None, [], b"", bytearray()
    while at + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body) - 2, 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise Failure("%s: %s has no header" % (where, path))
    width, height, depth, kind, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(kind)
    if depth != 8 or channels is None or interlace or not (0 < width <= 256 and 0 < height <= 256):
        raise Failure("%s: %s: only 8-bit, not interlaced PNGs of at most 256 pixels" % (where, path))
    try:
        raw = zlib.decompress(bytes(packed))
    except zlib.error:
        raise Failure("%s: %s: its pixels do not unpack" % (where, path))
    stride = width * channels
    if len(raw) < (stride + 1) * height:
        raise Failure("%s: %s: its pixels are short" % (where, path))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        method, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if method == 1:
                line[i] = (line[i] + left) & 0xFF
            elif method == 2:
                line[i] = (line[i] + up) & 0xFF
            elif method == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif method == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif method != 0:
                raise Failure("%s: %s: unknown row filter %d" % (where, path, method))
        previous = line
        row = []
        for x in range(width):
            sample = line[x * channels:(x + 1) * channels]
            if kind == 0:
                row.append((sample[0], sample[0], sample[0], 255))
            elif kind == 2:
                row.append((sample[0], sample[1], sample[2], 255))
            elif kind == 3:
                if sample[0] >= len(palette):
                    raise Failure("%s: %s: a pixel outside its palette" % (where, path))
                row.append(palette[sample[0]] + (alphas[sample[0]] if sample[0] < len(alphas) else 255,))
            elif kind == 4:
                row.append((sample[0], sample[0], sample[0], sample[1]))
            else:
                row.append(tuple(sample))
        rows.append(row)
    return width, height, rows


def paste_theme(target, width, height, x, y, scale, path, where):
    """THEME: the PNG's half-opaque pixels blended over the picture's."""
    if not 1 <= scale <= 16:
        raise Failure("%s: a scale from 1 to 16" % where)
    w, h, rows = png_pixels(path, where)
    for sy in range(h):
        for sx in range(w):
            r, g, b, a = rows[sy][sx]
            if a < 128:
                continue
            for py in range(y + sy * scale, y + (sy + 1) * scale):
                for px in range(x + sx * scale, x + (sx + 1) * scale):
                    if not (0 <= px < width and 0 <= py < height):
                        continue
                    under = target[py][px]
                    if under is None or under == KEY:
                        under = BUTTON_FACE
                    mixed = tuple((c * a + u * (255 - a) + 127) // 255 for c, u in zip((r, g, b), under))
                    # A drawn pixel never reads as the transparent colour.
                    target[py][px] = (0, 129, 0) if mixed == KEY else mixed


def theme_icons(path, icons, where):
    """The files of a THEMEICONS table."""
    files = {}
    try:
        lines = pathlib.Path(path).read_text().splitlines()
    except OSError as e:
        raise Failure("%s: the table %s cannot be read (%s)" % (where, path, e.strerror))
    for number, line in enumerate(lines, 1):
        at = "%s:%d" % (path, number)
        line = line.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not fields[0].isdigit() or not fields[1].endswith(".png"):
            raise Failure("%s: number, the PNG's path in the theme and what it stands for, parted by tabs" % at)
        if icons is None:
            raise Failure("%s: the icon theme's folder is not given (--icons)" % at)
        pixels = [[KEY] * 16 for _ in range(16)]
        paste_theme(pixels, 16, 16, 0, 0, 1, pathlib.Path(icons) / fields[1], at)
        name = "T%s.dib" % fields[0]
        if name in files:
            raise Failure("%s: picture %s given twice" % (at, fields[0]))
        files[name] = dib(16, 16, 24, pixels)
    return files


def draw(path, icons=None):
    """The files of the description, by file name."""
    files = {}
    drawn = {}
    gathered = set()
    palette = {}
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
            if not (0 < width <= 4096 and 0 < height <= 4096 and bits in (1, 8, 24, 32)):
                raise Failure("%s: sizes from 1 to 4096, bits 1, 8, 24 or 32" % where)
            if rest[0] in drawn:
                raise Failure("%s: picture %s drawn twice" % (where, rest[0]))
            blank = None if bits == 32 else (255, 255, 255)
            current = (rest[0], width, height, bits, [[blank] * width for _ in range(height)])
        elif word in ("BMP", "CURSOR") and current is None:
            count = 2 if word == "BMP" else 4
            if len(rest) != count:
                raise Failure("%s: %s" % (where, "BMP <file> <picture>" if word == "BMP" else "CURSOR <file> <x> <y> <picture>"))
            name = rest[0] + (".bmp" if word == "BMP" else ".cur")
            if name in files:
                raise Failure("%s: file %s written twice" % (where, name))
            picture = rest[-1]
            if picture not in drawn:
                raise Failure("%s: picture %s is not drawn above" % (where, picture))
            gathered.add(picture)
            width, height, bits, pixels = drawn[picture]
            if word == "BMP":
                if bits not in (8, 24):
                    raise Failure("%s: a BMP picture has 8 or 24 bits" % where)
                bitmap = dib(width, height, bits, pixels)
                table = struct.unpack_from("<I", bitmap, 32)[0] * 4
                files[name] = struct.pack("<2sIHHI", b"BM", 14 + len(bitmap), 0, 0, 14 + 40 + table) + bitmap
            else:
                x, y = numbers(rest[1:3], 2, where)
                if bits != 32 or width > 256 or height > 256 or not (0 <= x < width and 0 <= y < height):
                    raise Failure("%s: a cursor picture has 32 bits, at most 256 pixels, its hot spot inside" % where)
                data = bytearray(ico([(width, height, pixels)]))
                struct.pack_into("<H", data, 2, 2)
                struct.pack_into("<HH", data, 10, x, y)
                files[name] = bytes(data)
        elif word in ("ICON", "GIF", "ANIMATION") and current is None:
            delay = None
            if word == "ANIMATION":
                if len(rest) < 4:
                    raise Failure("%s: ANIMATION <file> <milliseconds> <picture> <picture>..." % where)
                delay = numbers(rest[1:2], 1, where)[0]
                if not 10 <= delay <= 655350:
                    raise Failure("%s: a frame lasts from 10 to 655350 milliseconds" % where)
                rest = rest[:1] + rest[2:]
            if len(rest) < 2 or (word == "GIF" and len(rest) != 2):
                raise Failure("%s: %s <file> <picture>%s" % (where, word, "..." if word == "ICON" else ""))
            name = rest[0] + (".ico" if word == "ICON" else ".gif")
            if name in files:
                raise Failure("%s: file %s written twice" % (where, name))
            pictures = []
            for picture in rest[1:]:
                if picture not in drawn:
                    raise Failure("%s: picture %s is not drawn above" % (where, picture))
                pictures.append(drawn[picture])
                gathered.add(picture)
            if word == "ICON":
                if not all(w <= 256 and h <= 256 and b in (24, 32) for w, h, b, _ in pictures):
                    raise Failure("%s: icon pictures have 24 or 32 bits and at most 256 pixels each way" % where)
                files[name] = ico([(w, h, p) for w, h, b, p in pictures])
            else:
                width, height, bits, pixels = pictures[0]
                if any(b != 24 for _, _, b, _ in pictures) and (word != "GIF" or bits != 32):
                    raise Failure("%s: a GIF picture has 24 bits (32 for one image with transparent pixels)" % where)
                if any((w, h) != (width, height) for w, h, _, _ in pictures):
                    raise Failure("%s: the frames of an animation have one size" % where)
                if word == "GIF":
                    files[name] = gif(width, height, pixels, where)
                else:
                    files[name] = animation(width, height, [p for _, _, _, p in pictures], delay, where)
        elif word == "SHEETS" and current is None:
            if len(rest) != 1:
                raise Failure("%s: SHEETS <table>" % where)
            for name, data in sheets(pathlib.Path(path).parent / rest[0], where).items():
                if name in files:
                    raise Failure("%s: file %s written twice" % (where, name))
                files[name] = data
        elif word == "THEMEICONS" and current is None:
            if len(rest) != 1:
                raise Failure("%s: THEMEICONS <table>" % where)
            for name, data in theme_icons(pathlib.Path(path).parent / rest[0], icons, where).items():
                if name in files:
                    raise Failure("%s: file %s written twice" % (where, name))
                files[name] = data
        elif word == "PALETTE":
            if len(rest) not in (2, 4) or len(rest[0]) != 1 or (len(rest) == 2 and rest[1] != "-"):
                raise Failure("%s: PALETTE <letter> <r> <g> <b>, or PALETTE <letter> -" % where)
            palette[rest[0]] = None if len(rest) == 2 else colour(numbers(rest[1:], 3, where), where)
        elif current is None:
            raise Failure("%s: %s outside a picture" % (where, word))
        elif word == "END":
            name, width, height, bits, pixels = current
            drawn[name] = (width, height, bits, pixels)
            current = None
        elif word == "FILL":
            c = colour(numbers(rest, 3, where), where)
            for row in current[4]:
                row[:] = [c] * len(row)
        elif word == "ROW":
            if len(rest) != 3:
                raise Failure("%s: ROW <x> <y> <letters>" % where)
            x, y = numbers(rest[:2], 2, where)
            for offset, letter in enumerate(rest[2]):
                if letter not in palette:
                    raise Failure("%s: the letter %s is in no PALETTE line above" % (where, letter))
                px = x + offset
                if palette[letter] is not None and 0 <= px < current[1] and 0 <= y < current[2]:
                    current[4][y][px] = palette[letter]
        elif word == "PASTE":
            if len(rest) != 3:
                raise Failure("%s: PASTE <picture> <x> <y>" % where)
            if rest[0] not in drawn:
                raise Failure("%s: picture %s is not drawn above" % (where, rest[0]))
            x, y = numbers(rest[1:], 2, where)
            width, height, _, pixels = drawn[rest[0]]
            for py in range(max(0, y), min(current[2], y + height)):
                for px in range(max(0, x), min(current[1], x + width)):
                    if pixels[py - y][px - x] is not None:
                        current[4][py][px] = pixels[py - y][px - x]
        elif word == "DIGITS":
            if len(rest) != 6 or not rest[2].isdigit():
                raise Failure("%s: DIGITS <x> <y> <digits> <r> <g> <b>" % where)
            x, y = numbers(rest[:2], 2, where)
            c = colour(numbers(rest[3:], 3, where), where)
            for index, digit in enumerate(rest[2]):
                for cell, on in enumerate(DIGIT_FACE[digit]):
                    px, py = x + 4 * index + cell % 3, y + cell // 3
                    if on == "1" and 0 <= px < current[1] and 0 <= py < current[2]:
                        current[4][py][px] = c
        elif word == "GRADIENT":
            if len(rest) != 11 or rest[10] not in ("v", "h"):
                raise Failure("%s: GRADIENT <x> <y> <width> <height> <r> <g> <b> <r> <g> <b> <v|h>" % where)
            x, y, w, h, *rgb = numbers(rest[:10], 10, where)
            first, last = colour(rgb[:3], where), colour(rgb[3:], where)
            span = max(1, (h if rest[10] == "v" else w) - 1)
            for py in range(max(0, y), min(current[2], y + h)):
                for px in range(max(0, x), min(current[1], x + w)):
                    step = (py - y) if rest[10] == "v" else (px - x)
                    current[4][py][px] = tuple((a * (span - step) + b * step + span // 2) // span
                                               for a, b in zip(first, last))
        elif word == "THEME":
            if len(rest) != 4:
                raise Failure("%s: THEME <x> <y> <scale> <file>" % where)
            if icons is None:
                raise Failure("%s: the icon theme's folder is not given (--icons)" % where)
            x, y, scale = numbers(rest[:3], 3, where)
            paste_theme(current[4], current[1], current[2], x, y, scale, pathlib.Path(icons) / rest[3], where)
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
    for name, (width, height, bits, pixels) in drawn.items():
        if name not in gathered:
            if bits == 32:
                raise Failure("%s: the 32-bit picture %s is in no icon" % (path, name))
            files[name + ".dib"] = dib(width, height, bits, pixels)
    return files


def packed_gif(width, height, pixels, where):
    """A GIF89a file of one image whose codes are packed by LZW, growing from
    9 to 12 bits, a clear code when the table is full."""
    palette, table = gif_palette([pixels], where)
    indices = [palette[pixel] for row in pixels for pixel in row]
    clear, end = 256, 257
    size, stream, value, count = 9, bytearray(), 0, 0

    def emit(code):
        nonlocal value, count
        value |= code << count
        count += size
        while count >= 8:
            stream.append(value & 0xFF)
            value >>= 8
            count -= 8

    emit(clear)
    codes, following = {}, end + 1
    prefix = indices[0]
    for index in indices[1:]:
        code = codes.get((prefix, index))
        if code is not None:
            prefix = code
            continue
        emit(prefix)
        if following < 4096:
            codes[(prefix, index)] = following
            following += 1
            # The decoder adds its entry one code later.
            if following > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            codes, following, size = {}, end + 1, 9
        prefix = index
    emit(prefix)
    emit(end)
    if count:
        stream.append(value & 0xFF)
    blocks = bytearray()
    for start in range(0, len(stream), 255):
        chunk = stream[start:start + 255]
        blocks += bytes((len(chunk),)) + chunk
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table + b"\x2c" +
            struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08" + bytes(blocks) + b"\x00\x3b")


SHEET_SETS = {"icon": (24, 24), "finishing": (72, 72), "layout": (130, 130), "summary": (61, 42),
              "banner": (581, 67), "swatch": (16, 16)}
INK, FOLD, METAL, HOLE, FRAME = (40, 40, 40), (90, 140, 220), (110, 110, 120), (60, 60, 60), (150, 150, 150)


def sheet(number, set_name, side, marks, where):
    """The pixels of one SHEETS row."""
    if set_name not in SHEET_SETS:
        raise Failure("%s: the set is one of %s" % (where, ", ".join(SHEET_SETS)))
    if side not in ("P", "L", "-"):
        raise Failure("%s: the side is P, L or -" % where)
    width, height = SHEET_SETS[set_name]
    pixels = [[(255, 255, 255)] * width for _ in range(height)]

    def rect(x, y, w, h, c):
        for py in range(max(0, y), min(height, y + h)):
            for px in range(max(0, x), min(width, x + w)):
                pixels[py][px] = c

    def frame(x, y, w, h, c):
        rect(x, y, w, 1, c)
        rect(x, y + h - 1, w, 1, c)
        rect(x, y, 1, h, c)
        rect(x + w - 1, y, 1, h, c)

    if marks == ["empty"]:
        return width, height, pixels
    paper = (255, 255, 255)
    for mark in marks:
        if mark.startswith("colour:"):
            try:
                paper = colour([int(v) for v in mark[7:].split(",")], where)
            except ValueError:
                raise Failure("%s: colour:<r>,<g>,<b>" % where)
    if set_name == "swatch":
        rect(0, 0, width, height, paper)
        frame(0, 0, width, height, INK)
        return width, height, pixels
    # The page: a third narrower than high (portrait) or the other way.
    room_w, room_h = width - 4, height - 4
    if side == "P":
        ph = room_h
        pw = min(room_w, ph * 3 // 4)
    elif side == "L":
        pw = room_w
        ph = min(room_h, pw * 3 // 4)
    else:
        pw, ph = room_w, room_h
    x0, y0 = (width - pw) // 2, 2
    unit = max(1, min(pw, ph) // 12)
    drawn_page = side != "-"
    if "sides:long" in marks or "sides:short" in marks:
        shift = unit
        rect(x0 + shift, y0 + shift, pw - shift, ph - shift, (225, 225, 225))
        frame(x0 + shift, y0 + shift, pw - shift, ph - shift, FRAME)
        pw, ph = pw - shift, ph - shift
    if drawn_page:
        if "clear" in marks:
            frame(x0, y0, pw, ph, FRAME)
        else:
            rect(x0, y0, pw, ph, paper)
            frame(x0, y0, pw, ph, INK)

    def along(edge, count, length_of, thickness, c, spread=True):
        for i in range(count):
            if edge in ("l", "r"):
                step = ph // (count + 1)
                y = y0 + step * (i + 1) - length_of // 2
                x = x0 + unit if edge == "l" else x0 + pw - unit - thickness
                rect(x, y, thickness, length_of, c)
            else:
                step = pw // (count + 1)
                x = x0 + step * (i + 1) - length_of // 2
                y = y0 + unit if edge == "t" else y0 + ph - unit - thickness
                rect(x, y, length_of, thickness, c)

    for mark in marks:
        name, _, argument = mark.partition(":")
        if name in ("colour", "clear", "sides", "-"):
            continue
        if name == "staple" and argument in ("tl", "tr", "bl", "br"):
            length = max(2, unit * 2)
            for i in range(length):
                x = x0 + unit + i if argument[1] == "l" else x0 + pw - unit - 1 - i
                y = y0 + unit + i if argument[0] == "t" else y0 + ph - unit - 1 - i
                rect(x, y, max(1, unit // 2), max(1, unit // 2), METAL)
        elif name == "staples" and argument in ("l", "t", "r", "b"):
            if argument in ("l", "r"):
                along(argument, 2, max(2, unit * 2), max(1, unit // 2), METAL)
            else:
                along(argument, 2, max(2, unit * 2), max(1, unit // 2), METAL)
        elif name == "saddle" and not argument:
            rect(x0 + pw // 2, y0, 1, ph, FOLD)
            for i in (1, 2):
                rect(x0 + pw // 2 - max(1, unit // 4), y0 + ph * i // 3 - unit, max(1, unit // 2), unit * 2, METAL)
        elif name == "holes":
            count, _, edge = argument.partition(":")
            if not count.isdigit() or edge not in ("l", "t", "r", "b"):
                raise Failure("%s: holes:<n>:<l|t|r|b>" % where)
            along(edge, int(count), max(2, unit), max(2, unit), HOLE)
        elif name in ("coil", "bind") and argument in ("l", "t", "r", "b"):
            thickness = max(2, unit) if name == "coil" else max(2, unit * 2)
            if argument in ("l", "r"):
                x = x0 if argument == "l" else x0 + pw - thickness
                for y in range(y0, y0 + ph, 2 if name == "coil" else 1):
                    rect(x, y, thickness, 1, METAL)
            else:
                y = y0 if argument == "t" else y0 + ph - thickness
                for x in range(x0, x0 + pw, 2 if name == "coil" else 1):
                    rect(x, y, 1, thickness, METAL)
        elif name == "fold" and argument in ("v", "h"):
            if argument == "v":
                rect(x0 + pw // 2, y0, 1, ph, FOLD)
            else:
                rect(x0, y0 + ph // 2, pw, 1, FOLD)
        elif name == "trifold" and not argument:
            rect(x0 + pw // 3, y0, 1, ph, FOLD)
            rect(x0 + pw * 2 // 3, y0, 1, ph, FOLD)
        elif name == "zfold" and argument in ("l", "r"):
            short = pw // 4
            at = x0 + short if argument == "l" else x0 + pw - short
            rect(at, y0, 1, ph, FOLD)
            rect(x0 + pw // 2, y0, 1, ph, FOLD)
            for i in range(min(short, ph // 2)):
                px = at - i if argument == "l" else at + i
                rect(px, y0 + i, 1, 1, FOLD)
        elif name == "booklet" and not argument:
            rect(x0 + pw // 2, y0, 1, ph, INK)
            for i in range(1, 4):
                rect(x0 + pw // 2 - i * unit, y0 + ph - i, i * unit * 2, 1, FRAME)
        elif name == "nup":
            grids = {"1": (1, 1), "2": (2, 1), "4": (2, 2), "6": (3, 2), "9": (3, 3), "16": (4, 4)}
            if argument not in grids:
                raise Failure("%s: nup:<1|2|4|6|9|16>" % where)
            columns, rows = grids[argument]
            if side == "P" and argument in ("2", "6"):
                columns, rows = rows, columns
            gap = max(1, unit // 2)
            cw, ch = (pw - gap * (columns + 1)) // columns, (ph - gap * (rows + 1)) // rows
            for r in range(rows):
                for c in range(columns):
                    x, y = x0 + gap + c * (cw + gap), y0 + gap + r * (ch + gap)
                    for line in range(y + gap, y + ch - gap, max(2, gap * 2)):
                        rect(x + gap, line, max(1, cw - 2 * gap), 1, FRAME)
                    if "outline" in marks:
                        frame(x, y, cw, ch, INK)
        elif name == "outline" and not argument:
            continue
        elif name == "tab" and not argument:
            rect(x0 + pw - 1, y0 + ph // 4, max(2, unit), ph // 5, paper)
            frame(x0 + pw - 1, y0 + ph // 4, max(2, unit) + 1, ph // 5, INK)
        elif name == "flap" and not argument:
            for i in range(min(pw // 2, ph // 2)):
                rect(x0 + i, y0 + i, 1, 1, INK)
                rect(x0 + pw - 1 - i, y0 + i, 1, 1, INK)
        else:
            raise Failure("%s: unknown mark %s" % (where, mark))
    return width, height, pixels


def sheets(path, where):
    """The files of a SHEETS table."""
    files = {}
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        at = "%s:%d" % (path, number)
        line = line.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        fields = line.split("\t")
        if len(fields) != 4 or not fields[0].isdigit():
            raise Failure("%s: number, set, side and marks, parted by tabs" % at)
        marks = [] if fields[3].strip() == "-" else fields[3].split()
        width, height, pixels = sheet(int(fields[0]), fields[1], fields[2], marks, at)
        name = ("S%s.dib" if fields[1] == "swatch" else "G%s.gif") % fields[0]
        if name in files:
            raise Failure("%s: picture %s given twice" % (at, fields[0]))
        files[name] = dib(width, height, 24, pixels) if fields[1] == "swatch" else packed_gif(width, height, pixels, at)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the folder for the files")
    parser.add_argument("--check", action="store_true", help="compare the folder's files with the drawings")
    parser.add_argument("--icons", help="the icon theme's folder, for THEME and THEMEICONS")
    parser.add_argument("descriptions", nargs="+")
    args = parser.parse_args()
    try:
        out = pathlib.Path(args.out)
        if not args.check:
            out.mkdir(parents=True, exist_ok=True)
        stale = []
        for description in args.descriptions:
            for name, data in draw(description, args.icons).items():
                target = out / name
                if not target.exists() or target.read_bytes() != data:
                    if args.check:
                        stale.append(str(target))
                    else:
                        target.write_bytes(data)
        if stale:
            raise Failure("not as drawn (run scripts/draw_pictures.py --out %s): %s" % (args.out, ", ".join(stale)))
    except (Failure, OSError) as e:
        sys.exit(str(e))


if __name__ == "__main__":
    main()
