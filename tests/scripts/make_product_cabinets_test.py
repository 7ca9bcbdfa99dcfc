#!/usr/bin/env python3
"""Checks of scripts/make_product_cabinets.py: each committed family mapping
makes a cabinet named after its product id that cabextract reads back to
the mapping file, the family's capability document and its printer picture
(the mimic mapping file the mapping's "PMM" names, and its pictures), byte
for byte; each product line's cabinet carries its family's mapping with
the line's model and keys, and the line's own document and picture; an
unchanged cabinet is left alone, and a faulty mapping is refused with its
cause.

Usage: make_product_cabinets_test.py <make_product_cabinets.py> <make_product_data.py> <rows folder> <products folder>
"""

import importlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

cabinets = data = pictures = product_lines = None  # the generator modules, loaded from the paths given
ROWS = PRODUCTS = None
FAMILIES = {"caldris": "VSJG", "fennic": "PUKL", "ostrel": "DG48", "quenta": "OBYC", "quillsp": "XALU"}


def load(name, path):
    folder = os.path.dirname(os.path.abspath(path))
    if folder not in sys.path:
        sys.path.insert(0, folder)
    return importlib.import_module(name)


def documents(out):
    data.main(["make_product_data.py", ROWS, PRODUCTS, out])
    pictures.main(["make_printer_pictures.py", PRODUCTS, out])


class CommittedMappingsTest(unittest.TestCase):
    def test_every_family_has_a_cabinet_with_its_mapping_and_document(self):
        with tempfile.TemporaryDirectory() as docs, tempfile.TemporaryDirectory() as out:
            documents(docs)
            cabinets.main(["make_product_cabinets.py", PRODUCTS, docs, out])
            lines = product_lines.lines(PRODUCTS)
            self.assertEqual(sorted(os.listdir(out)),
                             sorted(["kq%sQD.cab" % p for p in FAMILIES.values()] + ["kq%sQD.cab" % l.id for l in lines]))
            if shutil.which("cabextract") is None:
                self.skipTest("cabextract is not installed")
            for family, product in FAMILIES.items():
                with self.subTest(family=family), tempfile.TemporaryDirectory() as unpacked:
                    cab = os.path.join(out, "kq%sQD.cab" % product)
                    subprocess.run(["cabextract", "-q", "-d", unpacked, cab], check=True)
                    found = sorted(os.path.relpath(os.path.join(d, f), unpacked)
                                   for d, _, files in os.walk(unpacked) for f in files)
                    drawn = sorted(os.listdir(os.path.join(docs, family)))
                    self.assertIn("printer.pmm", drawn)
                    self.assertIn("printer.gif", drawn)
                    self.assertEqual(found, sorted(["V5.0/models.map", "V5.0/%s/zcap.xml" % product] +
                                                   ["V5.0/%s/%s" % (product, name) for name in drawn]))
                    for name in drawn:
                        with open(os.path.join(unpacked, "V5.0", product, name), "rb") as f:
                            carried = f.read()
                        with open(os.path.join(docs, family, name), "rb") as f:
                            self.assertEqual(carried, f.read(), name)
                    with open(os.path.join(unpacked, "V5.0", "models.map"), "rb") as f:
                        mapping = f.read()
                    with open(os.path.join(PRODUCTS, family + ".map"), "rb") as f:
                        self.assertEqual(mapping, f.read())
                    self.assertIn(b"FAMPATH:%s\r\n" % product.encode(), mapping)
                    self.assertIn(b"PMM:%s\\printer.pmm\r\n" % product.encode(), mapping)
                    with open(os.path.join(unpacked, "V5.0", product, "zcap.xml"), "rb") as f:
                        document = f.read()
                    with open(os.path.join(docs, family + ".xml"), "rb") as f:
                        self.assertEqual(document, f.read())

    def test_every_line_has_a_cabinet_with_its_model_and_offer(self):
        if shutil.which("cabextract") is None:
            self.skipTest("cabextract is not installed")
        with tempfile.TemporaryDirectory() as docs, tempfile.TemporaryDirectory() as out:
            documents(docs)
            cabinets.main(["make_product_cabinets.py", PRODUCTS, docs, out])
            for line in product_lines.lines(PRODUCTS):
                with self.subTest(line=line.id), tempfile.TemporaryDirectory() as unpacked:
                    subprocess.run(["cabextract", "-q", "-d", unpacked, os.path.join(out, "kq%sQD.cab" % line.id)],
                                   check=True)
                    with open(os.path.join(unpacked, "V5.0", "models.map"), "rb") as f:
                        mapping = f.read().decode("ascii").split("\r\n")
                    with open(os.path.join(PRODUCTS, line.family + ".map"), "rb") as f:
                        family = f.read().decode("ascii").split("\r\n")
                    self.assertIn("Model:%s, %s" % (line.model, line.object_id), mapping)
                    for key in ("FAMPATH:%s" % line.id, "ZCAP:%s\\zcap.xml" % line.id, "PMM:%s\\printer.pmm" % line.id):
                        self.assertIn(key, mapping)
                    # The family's other keys, but for the line's own values.
                    own = dict(line.keys)
                    for entry in family:
                        key = entry.partition(":")[0]
                        if entry and not entry.startswith("comment;") and key not in (
                                "Model", "FAMPATH", "ZCAP", "PMM") and key not in own:
                            self.assertIn(entry, mapping)
                    for key, value in line.keys:
                        self.assertIn("%s:%s" % (key, value), mapping)
                    with open(os.path.join(unpacked, "V5.0", line.id, "zcap.xml"), "rb") as f:
                        carried = f.read()
                    with open(os.path.join(docs, line.name + ".xml"), "rb") as f:
                        self.assertEqual(carried, f.read())
                    self.assertEqual(sorted(os.listdir(os.path.join(unpacked, "V5.0", line.id))),
                                     sorted(os.listdir(os.path.join(docs, line.name)) + ["zcap.xml"]))

    def test_every_cabinet_carries_its_checksums_and_a_changed_byte_is_found(self):
        tools = [tool for tool in ("cabextract", "gcab") if shutil.which(tool)]
        if len(tools) < 2:
            if os.environ.get("CI") == "true":
                self.fail("cabextract and gcab are not both installed")
            self.skipTest("cabextract and gcab are not both installed")
        with tempfile.TemporaryDirectory() as docs, tempfile.TemporaryDirectory() as out:
            documents(docs)
            cabinets.main(["make_product_cabinets.py", PRODUCTS, docs, out])

            def accepted(cab):
                with tempfile.TemporaryDirectory() as unpacked:
                    tested = subprocess.run(["cabextract", "-q", "-t", cab], capture_output=True)
                    extracted = subprocess.run(["gcab", "-x", "-C", unpacked, cab], capture_output=True)
                    return tested.returncode == 0 and extracted.returncode == 0, tested.stderr + extracted.stderr

            names = sorted(os.listdir(out))
            self.assertGreater(len(names), len(FAMILIES))
            for name in names:
                with self.subTest(cabinet=name):
                    ok, said = accepted(os.path.join(out, name))
                    self.assertTrue(ok, said)
            # One byte of a document changed (its last block's last byte).
            path = os.path.join(out, "kqOBYCQD.cab")
            with open(path, "rb") as f:
                damaged = bytearray(f.read())
            damaged[-1] ^= 0x20
            with open(path, "wb") as f:
                f.write(damaged)
            ok, said = accepted(path)
            self.assertFalse(ok)
            self.assertIn(b"checksum", said.lower())

    def test_an_unchanged_cabinet_is_not_written_again(self):
        with tempfile.TemporaryDirectory() as docs, tempfile.TemporaryDirectory() as out:
            documents(docs)
            cabinets.main(["make_product_cabinets.py", PRODUCTS, docs, out])
            path = os.path.join(out, "kqOBYCQD.cab")
            os.utime(path, (1, 1))
            cabinets.main(["make_product_cabinets.py", PRODUCTS, docs, out])
            self.assertEqual(os.stat(path).st_mtime, 1)


class RefusalsTest(unittest.TestCase):
    def refused(self, text, words, document=True, picture=False):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as out:
            with open(os.path.join(folder, "family.map"), "wb") as f:
                f.write(text.encode("ascii"))
            if document:
                with open(os.path.join(folder, "family.xml"), "wb") as f:
                    f.write(b"<zcap/>")
            if picture:
                os.makedirs(os.path.join(folder, "family"))
                with open(os.path.join(folder, "family", "printer.gif"), "wb") as f:
                    f.write(b"GIF89a")
            with self.assertRaises(SystemExit) as caught:
                cabinets.main(["make_product_cabinets.py", folder, folder, out])
            for word in words:
                self.assertIn(word, str(caught.exception))
            self.assertEqual(os.listdir(out), [])

    def test_faults_are_named(self):
        good = "Model:Zelor X\r\nFAMPATH:ABCD\r\nZCAP:ABCD\\zcap.xml\r\nPMM:ABCD\\printer.pmm\r\n"
        cases = [
            ("Model:Zelor X\r\nZCAP:ABCD\\zcap.xml\r\n", ["no FAMPATH"], True),
            ("Model:Zelor X\r\nFAMPATH:ABCD\r\nZCAP:EFGH\\zcap.xml\r\n", ["ZCAP is EFGH\\zcap.xml"], True),
            ("Model:Zelor X\r\nFAMPATH:ABCDEF\r\nZCAP:ABCDEF\\zcap.xml\r\n", ["FAMPATH ABCDEF"], True),
            ("Model:Zelor X\r\n; a comment\r\n", ["family.map:2", "comment;"], True),
            ("Model:Zelor X\nFAMPATH:ABCD\r\n", ["CR LF"], True),
            ("Model:Zelor X\r\nFAMPATH:ABCD\r\nZCAP:ABCD\\zcap.xml\r\n", ["PMM is None"], True),
            ("Model:Zelor X\r\nFAMPATH:ABCD\r\nZCAP:ABCD\\zcap.xml\r\nPMM:ABCD\\mimic.txt\r\n",
             ["PMM is ABCD\\mimic.txt"], True),
            (good, ["no capability document"], False),
            (good, ["no printer picture"], True),
        ]
        for text, words, document in cases:
            with self.subTest(text=text):
                self.refused(text, words, document)
        self.refused(good, ["no printer picture"], True, True)


if __name__ == "__main__":
    cabinets = load("make_product_cabinets", sys.argv[1])
    data = load("make_product_data", sys.argv[2])
    product_lines = load("product_lines", sys.argv[1])
    pictures = load("make_printer_pictures", os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])),
                                                          "make_printer_pictures.py"))
    ROWS, PRODUCTS = sys.argv[3], sys.argv[4]
    unittest.main(argv=sys.argv[:1])
