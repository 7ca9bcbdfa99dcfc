#!/usr/bin/env python3
"""Writes damaged forms of a good cabinet file, one file each, into a folder:

  empty.cab           no bytes
  cut-header.cab      cut inside the 36-byte header
  cut-entries.cab     cut inside the file entries
  cut-data.cab        cut inside the first data block
  random-bytes.cab    as many bytes, none of them a cabinet's (a fixed seed)
  lying-header.cab    the header's offset of the file entries beyond the end
  wrong-checksum.cab  the first data block's checksum changed

  damaged_cabinets.py <good cabinet> <folder>

Prints the names written, one a line.
"""
import os
import random
import struct
import sys

HEADER = 36  # signature .. set number, no reserved area


def damaged(good):
    if good[:4] != b"MSCF" or len(good) < HEADER + 8:
        raise ValueError("not a cabinet file")
    flags = struct.unpack_from("<H", good, 30)[0]
    if flags & 0x0004:
        raise ValueError("a cabinet with a reserved area")
    entries = struct.unpack_from("<I", good, 16)[0]
    data = struct.unpack_from("<I", good, HEADER)[0]  # the first folder's first data block
    if not HEADER < entries < data < len(good) - 8:
        raise ValueError("a cabinet laid out other than header, folders, entries, data")
    lying = bytearray(good)
    struct.pack_into("<I", lying, 16, len(good) + 4096)
    checksum = bytearray(good)
    stored = struct.unpack_from("<I", good, data)[0]
    struct.pack_into("<I", checksum, data, (stored ^ 0x5A5A5A5A) or 0x12345678)
    noise = bytes(random.Random(4500).getrandbits(8) for _ in range(len(good)))
    return [
        ("empty.cab", b""),
        ("cut-header.cab", good[:HEADER // 2]),
        ("cut-entries.cab", good[:(entries + data) // 2]),
        ("cut-data.cab", good[:data + 8 + (len(good) - data - 8) // 2]),
        ("random-bytes.cab", noise if noise[:4] != b"MSCF" else b"X" + noise[1:]),
        ("lying-header.cab", bytes(lying)),
        ("wrong-checksum.cab", bytes(checksum)),
    ]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as handle:
        good = handle.read()
    try:
        forms = damaged(good)
    except ValueError as error:
        print("damaged_cabinets.py: %s: %s" % (sys.argv[1], error), file=sys.stderr)
        return 1
    os.makedirs(sys.argv[2], exist_ok=True)
    for name, data in forms:
        with open(os.path.join(sys.argv[2], name), "wb") as handle:
            handle.write(data)
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
