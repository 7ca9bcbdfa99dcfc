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
    END
    PALETTE <letter> <r> <g> <b>    the colour of a letter in the ROW lines
                                that follow (in any picture); "-" instead of
                                the colour leaves the pixel as it is
    ICON <file> <picture>...    <file>.ico with the pictures as its images
    GIF <file> <picture>        <file>.gif of a 24-bit picture
    ANIMATION <file> <ms> <picture> <picture>...
                                <file>.gif looping the 24-bit pictures,
                                each shown for <ms> milliseconds
    BMP <file> <picture>        <file>.bmp, a Windows bitmap file of an 8- or
                                24-bit picture (its file header, then the bitmap)
    CURSOR <file> <x> <y> <picture>   <file>.cur of one 32-bit picture with
                                its hot spot at x, y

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
    for (r, g, b), index in palette.items():
        table[index * 3:index * 3 + 3] = bytes((r, g, b))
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
    """A GIF89a file of one image with a global table of 256 colours."""
    palette, table = gif_palette([pixels], where)
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table +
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


def draw(path):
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
                if any(b != 24 for _, _, b, _ in pictures):
                    raise Failure("%s: a GIF picture has 24 bits" % where)
                if any((w, h) != (width, height) for w, h, _, _ in pictures):
                    raise Failure("%s: the frames of an animation have one size" % where)
                if word == "GIF":
                    files[name] = gif(width, height, pixels, where)
                else:
                    files[name] = animation(width, height, [p for _, _, _, p in pictures], delay, where)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the folder for the files")
    parser.add_argument("--check", action="store_true", help="compare the folder's files with the drawings")
    parser.add_argument("descriptions", nargs="+")
    args = parser.parse_args()
    try:
        out = pathlib.Path(args.out)
        if not args.check:
            out.mkdir(parents=True, exist_ok=True)
        stale = []
        for description in args.descriptions:
            for name, data in draw(description).items():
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
