#!/usr/bin/env python3
"""Draws the library's pictures and writes them as GIF files: the two busy
animations (resources 12000 and 12001, type "BINARY"), the about box's
two backgrounds (11364 and 11528, type "GIFS") and the printer-search page's
filter sign (10250, type "GIFS"). Each frame is drawn here and
written as a single-image GIF; gifsicle assembles the animations with their
delays and disposal methods.

    make_gifs.py --output DIR [--gifsicle PATH]

writes Gif12000.gif, Gif12001.gif, Gif11364.gif, Gif11528.gif and
Gif10250.gif into DIR.
The same script gives the same bytes."""
import argparse
import math
import pathlib
import subprocess
import sys
import tempfile


def lzw(indices, min_code_size):
    """The GIF LZW code stream of the indices, packed least significant bit first."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    code_size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {}
    next_code = end + 1
    emit(clear)
    prefix = None
    for value in indices:
        if prefix is None:
            prefix = value
            continue
        key = (prefix, value)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table, next_code, code_size = {}, end + 1, min_code_size + 1
        prefix = value
    if prefix is not None:
        emit(prefix)
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif_bytes(width, height, palette, indices):
    """A GIF89a of one image with a global colour table of up to 256 colours."""
    size_bits = max(1, math.ceil(math.log2(max(2, len(palette)))))
    table = list(palette) + [(0, 0, 0)] * ((1 << size_bits) - len(palette))
    data = bytearray(b"GIF89a")
    data += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    data += bytes((0x80 | (size_bits - 1), 0, 0))
    for r, g, b in table:
        data += bytes((r, g, b))
    data += b"," + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\0"
    min_code = max(2, size_bits)
    stream = lzw(indices, min_code)
    data.append(min_code)
    for start in range(0, len(stream), 255):
        chunk = stream[start:start + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\0;"
    return bytes(data)


def spinner_frame(step, size, steps):
    """A ring of dots, one of them lit, on the dialog face."""
    palette = [(236, 233, 216), (160, 160, 160), (0, 84, 166)]
    pixels = [0] * (size * size)
    centre, radius, dot = (size - 1) / 2.0, size * 0.36, size * 0.11
    for n in range(steps):
        angle = 2 * math.pi * n / steps
        cx, cy = centre + radius * math.sin(angle), centre - radius * math.cos(angle)
        for y in range(size):
            for x in range(size):
                if (x - cx) ** 2 + (y - cy) ** 2 <= dot * dot:
                    pixels[y * size + x] = 2 if n == step else 1
    return palette, pixels


def printer_frame(step, size, steps):
    """A page travelling out of a printer; the last frames hold it."""
    palette = [(255, 255, 255), (70, 70, 80), (130, 130, 145), (250, 250, 250), (0, 84, 166), (200, 200, 200)]
    pixels = [0] * (size * size)

    def rect(x0, y0, w, h, colour):
        for y in range(max(0, y0), min(size, y0 + h)):
            for x in range(max(0, x0), min(size, x0 + w)):
                pixels[y * size + x] = colour

    travel = min(step, steps - 3) / float(steps - 3)
    page_top = int(60 + travel * 150)
    rect(90, page_top, 120, 110, 5)
    rect(92, page_top + 2, 116, 106, 3)
    for line in range(4):
        rect(104, page_top + 16 + line * 18, 92, 6, 4)
    rect(40, 120, 220, 90, 1)
    rect(50, 130, 200, 20, 2)
    rect(220, 180, 20, 12, 4 if step % 2 == 0 else 2)
    return palette, pixels


def about_picture(variant, width, height):
    """A dark gradient with soft bands, so white text reads on it."""
    base = [(10, 40, 90), (60, 20, 70)][variant]
    top = [(40, 110, 180), (150, 60, 120)][variant]
    palette = []
    for n in range(32):
        f = n / 31.0
        palette.append(tuple(int(base[c] + (top[c] - base[c]) * f) for c in range(3)))
    pixels = []
    for y in range(height):
        for x in range(width):
            wave = 0.5 + 0.5 * math.sin((x + 2 * y) / 60.0 + variant)
            level = (1 - y / float(height)) * 0.7 + wave * 0.3
            pixels.append(min(31, int(level * 31)))
    return palette, pixels


def filter_picture(size):
    """A magnifying glass on the dialog face."""
    palette = [(236, 233, 216), (40, 40, 50), (190, 220, 250)]
    pixels = [0] * (size * size)
    centre, radius = size * 0.4, size * 0.3
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x - centre, y - centre)
            if distance <= radius - 1.2:
                pixels[y * size + x] = 2
            elif distance <= radius + 0.4:
                pixels[y * size + x] = 1
            elif x > centre and y > centre and abs((x - centre) - (y - centre)) <= 1.0 and distance < size * 0.95:
                pixels[y * size + x] = 1
    return palette, pixels


def write_frames(folder, name, frames, size):
    paths = []
    for number, (palette, pixels) in enumerate(frames):
        path = folder / ("%s-%02d.gif" % (name, number))
        path.write_bytes(gif_bytes(size, size, palette, pixels))
        paths.append(str(path))
    return paths


def assemble(gifsicle, output, frames):
    """frames: (path, delay, disposal) in order."""
    command = [gifsicle, "--no-warnings", "--loopcount=forever"]
    for path, delay, disposal in frames:
        command += ["--delay", str(delay), "--disposal", disposal, path]
    command += ["--output", str(output)]
    subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", required=True)
    parser.add_argument("--gifsicle", default="gifsicle")
    args = parser.parse_args()
    out = pathlib.Path(args.output)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        spinner = write_frames(folder, "spin", [spinner_frame(n, 21, 6) for n in range(6)], 21)
        assemble(args.gifsicle, out / "Gif12001.gif",
                 [(p, 10, "asis" if n % 2 == 0 else "background") for n, p in enumerate(spinner)])
        printer = write_frames(folder, "print", [printer_frame(n, 300, 10) for n in range(10)], 300)
        assemble(args.gifsicle, out / "Gif12000.gif",
                 [(p, 100 if n >= 8 else 20, "asis") for n, p in enumerate(printer)])
    for variant, number in ((0, 11364), (1, 11528)):
        palette, pixels = about_picture(variant, 660, 392)
        (out / ("Gif%d.gif" % number)).write_bytes(gif_bytes(660, 392, palette, pixels))
    palette, pixels = filter_picture(16)
    (out / "Gif10250.gif").write_bytes(gif_bytes(16, 16, palette, pixels))


if __name__ == "__main__":
    try:
        main()
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit("make_gifs.py: %s" % e)
