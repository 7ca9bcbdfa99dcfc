#!/usr/bin/env python3
"""The product cabinet ("kq<id>QD.cab") of each controller family's printer
model, from its model mapping (resources/products/<family>.map), its
capability document (<documents>/<family>.xml, by make_product_data.py) and
its printer picture (<documents>/<family>/, by make_printer_pictures.py).

    make_product_cabinets.py <products folder> <documents folder> <output folder>

A cabinet holds "V5.0\\models.map" (the mapping file as committed),
"V5.0\\<FAMPATH>\\zcap.xml" (the document), the path the mapping's "ZCAP"
value names, and each file of the printer picture as
"V5.0\\<FAMPATH>\\<name>", the mimic mapping file "printer.pmm" being the
path the mapping's "PMM" value names; the mapping's "FAMPATH" is the product
id the cabinet is named after. The cabinet is stored uncompressed, every entry dated 2025-01-01
12:00, so that the same inputs give the same bytes, each data block with its
checksum, so that a changed byte is found; an unchanged cabinet is not
written again.

Each product line of resources/products/lines (scripts/product_lines.py)
gets a cabinet of its own, "kq<id>QD.cab": its mapping is its family's with
the line's model name and system object id, its product id as "FAMPATH",
"ZCAP" and "PMM", and the line's own key values; its document and picture
are the line's (<documents>/<family>-<id>.xml and <documents>/<family>-<id>/).
"""

import array
import functools
import operator
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from product_lines import lines  # noqa: E402

BLOCK = 32768
DOS_DATE = ((2025 - 1980) << 9) | (1 << 5) | 1
DOS_TIME = 12 << 11
ATTRIBUTE_ARCHIVE = 0x20


def mapping(path, data=None):
    """The mapping file's bytes (read from path unless given) and its FAMPATH value, checked."""
    if data is None:
        with open(path, "rb") as f:
            data = f.read()
    values = {}
    for number, line in enumerate(data.decode("ascii").split("\r\n"), 1):
        if not line or line.startswith("comment;"):
            continue
        key, colon, value = line.partition(":")
        if not colon or not key.strip() or not value.strip():
            raise SystemExit("%s:%d: a line is \"key:value\" or \"comment;...\"" % (path, number))
        if "\n" in line:
            raise SystemExit("%s:%d: lines end in CR LF" % (path, number))
        values.setdefault(key.strip(), value.strip())
    for key in ("Model", "FAMPATH", "ZCAP"):
        if key not in values:
            raise SystemExit("%s: no %s line" % (path, key))
    product = values["FAMPATH"]
    if not (3 <= len(product) <= 4 and product.isalnum()):
        raise SystemExit("%s: FAMPATH %s is not a product id of 3 or 4 letters and digits" % (path, product))
    if values["ZCAP"] != product + "\\zcap.xml":
        raise SystemExit("%s: ZCAP is %s, not %s\\zcap.xml" % (path, values["ZCAP"], product))
    if values.get("PMM") != product + "\\printer.pmm":
        raise SystemExit("%s: PMM is %s, not %s\\printer.pmm" % (path, values.get("PMM"), product))
    return data, product


def line_mapping(family_map, line):
    """A line's mapping file: its family's, with the line's model, product id and key values."""
    with open(family_map, "rb") as f:
        text = f.read().decode("ascii")
    keys = dict(line.keys)
    keys.update({"FAMPATH": line.id, "ZCAP": line.id + "\\zcap.xml", "PMM": line.id + "\\printer.pmm"})
    out = ["comment; The %s line's model mapping in its product cabinet (scripts/make_product_cabinets.py)," % line.id,
           "comment; made from the %s family's mapping: the model name and SNMP system object id," % line.family,
           "comment; then its product data."]
    for entry in text.split("\r\n"):
        if not entry or entry.startswith("comment;"):
            continue
        key, _, value = entry.partition(":")
        if key == "Model":
            out.append("Model:%s, %s" % (line.model, line.object_id))
        elif key in keys:
            out.append("%s:%s" % (key, keys.pop(key)))
        else:
            out.append(entry)
    for key in ("FAMPATH", "ZCAP", "PMM"):
        keys.pop(key, None)
    out.extend("%s:%s" % pair for pair in keys.items())
    return ("\r\n".join(out) + "\r\n").encode("ascii")


def checksum(data, seed=0):
    """The cabinet format's checksum: the little-endian 32-bit words XORed
    into the seed, the last one to three bytes taken big-end first."""
    whole = len(data) - len(data) % 4
    words = array.array("I", data[:whole])
    if sys.byteorder != "little":
        words.byteswap()
    total = functools.reduce(operator.xor, words, seed)
    last = 0
    for byte in data[whole:]:
        last = (last << 8) | byte
    return total ^ last


def data_block(block):
    """A CFDATA block of stored bytes, its checksum over its sizes and bytes."""
    sizes = struct.pack("<HH", len(block), len(block))
    return struct.pack("<I", checksum(sizes, checksum(block))) + sizes + block


def cabinet(entries):
    """An uncompressed cabinet of one folder holding entries [(name, bytes)],
    each data block with its checksum."""
    payload = b"".join(data for _, data in entries)
    blocks = [payload[i:i + BLOCK] for i in range(0, len(payload), BLOCK)] or [b""]
    files = b""
    offset = 0
    for name, data in entries:
        files += struct.pack("<IIHHHH", len(data), offset, 0, DOS_DATE, DOS_TIME, ATTRIBUTE_ARCHIVE)
        files += name.encode("ascii") + b"\0"
        offset += len(data)
    header_size, folder_size = 36, 8
    files_at = header_size + folder_size
    data_at = files_at + len(files)
    body = b"".join(data_block(block) for block in blocks)
    total = data_at + len(body)
    header = b"MSCF" + struct.pack("<IIIIIBBHHHHH", 0, total, 0, files_at, 0, 3, 1, 1, len(entries), 0, 0, 0)
    folder = struct.pack("<IHH", data_at, len(blocks), 0)
    return header + folder + files + body


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__)
    products, documents, out = argv[1:]
    os.makedirs(out, exist_ok=True)
    shipped = []  # (mapping path, mapping bytes, product name)
    for name in sorted(os.listdir(products)):
        if name.endswith(".map"):
            shipped.append((name, None, name[:-4]))
    for line in lines(products):
        family_map = os.path.join(products, line.family + ".map")
        if not os.path.exists(family_map):
            raise SystemExit("%s: no family mapping %s.map" % (line.where, line.family))
        shipped.append((line.where, line_mapping(family_map, line), line.name))
    seen = set()
    for name, text, family in shipped:
        data, product = mapping(os.path.join(products, name) if text is None else name, text)
        if product in seen:
            raise SystemExit("%s: a second cabinet of the product id %s" % (name, product))
        seen.add(product)
        document_path = os.path.join(documents, family + ".xml")
        if not os.path.exists(document_path):
            raise SystemExit("%s: no capability document %s" % (name, document_path))
        with open(document_path, "rb") as f:
            document = f.read()
        pictures = os.path.join(documents, family)
        if not os.path.exists(os.path.join(pictures, "printer.pmm")):
            raise SystemExit("%s: no printer picture in %s" % (name, pictures))
        entries = [("V5.0\\models.map", data), ("V5.0\\%s\\zcap.xml" % product, document)]
        for picture in sorted(os.listdir(pictures)):
            with open(os.path.join(pictures, picture), "rb") as f:
                entries.append(("V5.0\\%s\\%s" % (product, picture), f.read()))
        cab = cabinet(entries)
        target = os.path.join(out, "kq%sQD.cab" % product)
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == cab:
                    continue
        with open(target, "wb") as f:
            f.write(cab)


if __name__ == "__main__":
    main(sys.argv)
