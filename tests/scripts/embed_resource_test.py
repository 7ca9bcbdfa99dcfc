#!/usr/bin/env python3
"""Checks of the bitmap mode of scripts/embed_resource.py.

Usage: embed_resource_test.py <path of embed_resource.py>   (run from a scratch folder)
"""

import importlib.util
import json
import os
import sys
import unittest

embed = None  # the embed_resource module, loaded from the path given

PALETTE = {".": [0, 128, 0], "r": [200, 0, 0], "b": [0, 0, 255]}


class BitmapBytesTest(unittest.TestCase):
    def test_rows_are_written_bottom_up_in_blue_green_red_and_padded_to_four_bytes(self):
        data = embed.bitmap_bytes("here", ["r.b", "bbr"], PALETTE)
        header = data[:40]
        self.assertEqual(int.from_bytes(header[0:4], "little"), 40)
        self.assertEqual(int.from_bytes(header[4:8], "little"), 3)
        self.assertEqual(int.from_bytes(header[8:12], "little"), 2)  # positive: bottom row first
        self.assertEqual(int.from_bytes(header[12:14], "little"), 1)
        self.assertEqual(int.from_bytes(header[14:16], "little"), 24)
        self.assertEqual(header[16:40], bytes(24))
        rows = data[40:]
        self.assertEqual(len(rows), 2 * 12)  # 9 bytes a row, padded to 12
        self.assertEqual(rows[0:12], bytes([255, 0, 0, 255, 0, 0, 0, 0, 200, 0, 0, 0]))
        self.assertEqual(rows[12:24], bytes([0, 0, 200, 0, 128, 0, 255, 0, 0, 0, 0, 0]))

    def test_bad_drawings_fail_naming_the_bitmap_and_row(self):
        cases = [
            (["r.", "r"], "here: row 2 must be 2 letters like the first"),
            (["r.", "rx"], "here: row 2: 'x' is not in the palette"),
            ([], "here: a bitmap needs 1 to 256 rows of 1 to 256 letters"),
        ]
        for rows, message in cases:
            with self.subTest(rows=rows):
                with self.assertRaises(SystemExit) as raised:
                    embed.bitmap_bytes("here", rows, PALETTE)
                self.assertEqual(str(raised.exception.code), message)


class BitmapsSourceTest(unittest.TestCase):
    def write(self, spec):
        with open("bitmaps.json", "w") as out:
            json.dump(spec, out)
        return "bitmaps.json"

    def test_every_bitmap_is_registered_under_its_number(self):
        source = embed.bitmaps_source(self.write({"palette": PALETTE, "bitmaps": {"7": ["rb"], "300": ["b."]}}))
        self.assertIn("MAKEINTRESOURCEW(7), RT_BITMAP, kBitmap7, sizeof kBitmap7", source)
        self.assertIn("MAKEINTRESOURCEW(300), RT_BITMAP, kBitmap300, sizeof kBitmap300", source)
        self.assertIn("PlatformUnregisterResources", source)

    def test_bad_descriptions_fail_naming_the_file(self):
        cases = [
            ({"palette": PALETTE}, "bitmaps.json: bitmaps need exactly the keys bitmaps, palette"),
            ({"palette": {"rr": [1, 2, 3]}, "bitmaps": {"1": ["r"]}},
             "bitmaps.json: palette 'rr': one letter for a colour of three numbers 0 to 255"),
            ({"palette": {"r": [1, 2, 300]}, "bitmaps": {"1": ["r"]}},
             "bitmaps.json: palette 'r': one letter for a colour of three numbers 0 to 255"),
            ({"palette": PALETTE, "bitmaps": {"x": ["r"]}},
             "bitmaps.json: bitmap 'x': a resource number 1 to 65535 with a list of rows"),
            ({"palette": PALETTE, "bitmaps": {}}, "bitmaps.json: no bitmaps"),
            ({"palette": PALETTE, "bitmaps": [["r"]]}, "bitmaps.json: palette and bitmaps must be objects"),
        ]
        for spec, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(SystemExit) as raised:
                    embed.bitmaps_source(self.write(spec))
                self.assertEqual(str(raised.exception.code), message)


def main():
    global embed
    spec = importlib.util.spec_from_file_location("embed_resource", sys.argv[1])
    embed = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(embed)
    os.makedirs("embed_resource_test", exist_ok=True)
    os.chdir("embed_resource_test")
    unittest.main(argv=sys.argv[:1])


if __name__ == "__main__":
    main()
