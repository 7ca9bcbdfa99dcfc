#!/usr/bin/env python3
"""Writes damaged forms of a good cabinet file, one file each, into a folder:

  empty.cab           no bytes
  cut-header.cab      cut inside the 36-byte header
  cut-entries.cab     cut inside the file entries
  cut-data.cab        cut inside the first data block
  random-bytes.cab    as many bytes, none of them a cabinet's (a fixed seed)
  lying-header.cab    the header's offset of the file entries beyond the end
  wrong-checksum.cab  the first data block's checksum changed
  changed-byte.cab    one byte in the middle of the first data block's bytes
                      changed, its checksum left as it was

  damaged_cabinets.py <good cabinet> <folder>

With --document, only this form is written (a cabinet that unpacks whole,
so readers of the damaged forms above do not meet it):

  changed-document.cab  one byte of the stored capability document
                        ("...\\zcap.xml") changed to a character no XML
                        document holds, its data block's checksum made
                        right again

  damaged_cabinets.py --document <good cabinet> <folder>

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
    changed = bytearray(good)
    packed = struct.unpack_from("<H", good, data + 4)[0]
    changed[data + 8 + packed // 2] ^= 0x20
    noise = bytes(random.Random(4500).getrandbits(8) for _ in range(len(good)))
    return [
        ("empty.cab", b""),
        ("cut-header.cab", good[:HEADER // 2]),
        ("cut-entries.cab", good[:(entries + data) // 2]),
        ("cut-data.cab", good[:data + 8 + (len(good) - data - 8) // 2]),
        ("random-bytes.cab", noise if noise[:4] != b"MSCF" else b"X" + noise[1:]),
        ("lying-header.cab", bytes(lying)),
        ("wrong-checksum.cab", bytes(checksum)),
        ("changed-byte.cab", bytes(changed)),
    ]


def checksum(data, seed=0):
    """The cabinet format's checksum of data, from seed."""
    value = seed
    whole = len(data) // 4 * 4
    for at in range(0, whole, 4):
        value ^= struct.unpack_from("<I", data, at)[0]
    rest = 0
    for byte in data[whole:]:
        rest = (rest << 8) | byte
    return value ^ rest


def changed_document(good):
    """The good cabinet with one byte of its capability document changed."""
    if good[:4] != b"MSCF" or len(good) < HEADER + 8:
        raise ValueError("not a cabinet file")
    if struct.unpack_from("<H", good, 30)[0] & 0x0004:
        raise ValueError("a cabinet with a reserved area")
    if struct.unpack_from("<H", good, 26)[0] != 1:
        raise ValueError("a cabinet of more than one folder")
    data, blocks, compression = struct.unpack_from("<IHH", good, HEADER)
    if compression & 0x000F != 0:
        raise ValueError("a compressed cabinet: its document cannot be changed in place")
    entries = struct.unpack_from("<I", good, 16)[0]
    count = struct.unpack_from("<H", good, 28)[0]
    document = None
    at = entries
    for _ in range(count):
        size, offset = struct.unpack_from("<II", good, at)
        end = good.index(b"\0", at + 16)
        if good[at + 16:end].lower().endswith(b"\\zcap.xml"):
            document = (offset, size)
        at = end + 1
    if document is None or document[1] < 2:
        raise ValueError("no capability document (...\\zcap.xml)")
    target = document[0] + document[1] // 2  # in the folder's stored bytes
    changed = bytearray(good)
    at, start = data, 0
    for _ in range(blocks):
        stored, length = struct.unpack_from("<IH", good, at)[0:2]
        if start <= target < start + length:
            changed[at + 8 + target - start] = 0x01
            if stored != 0:
                block = bytes(changed[at + 8:at + 8 + length])
                struct.pack_into("<I", changed, at, checksum(bytes(changed[at + 4:at + 8]), checksum(block)))
            return bytes(changed)
        start += length
        at += 8 + length
    raise ValueError("the capability document lies beyond the data blocks")


def main():
    arguments = sys.argv[1:]
    document = arguments[:1] == ["--document"]
    if document:
        arguments = arguments[1:]
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(arguments[0], "rb") as handle:
        good = handle.read()
    try:
        forms = [("changed-document.cab", changed_document(good))] if document else damaged(good)
    except ValueError as error:
        print("damaged_cabinets.py: %s: %s" % (arguments[0], error), file=sys.stderr)
        return 1
    os.makedirs(arguments[1], exist_ok=True)
    for name, data in forms:
        with open(os.path.join(arguments[1], name), "wb") as handle:
            handle.write(data)
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
