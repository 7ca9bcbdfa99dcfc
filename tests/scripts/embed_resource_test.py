#!/usr/bin/env python3
"""Checks of the bitmap and dialog modes of scripts/embed_resource.py.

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
    def write(self, data):
        with open("bitmaps.json", "w") as out:
            json.dump(data, out)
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
        for data, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(SystemExit) as raised:
                    embed.bitmaps_source(self.write(data))
                self.assertEqual(str(raised.exception.code), message)


DIALOG = {"style": ["WS_POPUP", "DS_SETFONT"], "x": 0, "y": 0, "cx": 330, "cy": 220, "title": "Ab",
          "font": {"points": 8, "weight": 400, "italic": 0, "charset": 0, "face": "F"}}
BUTTON = {"class": "BUTTON", "id": 2, "x": 275, "y": 202, "cx": 50, "cy": 14, "style": ["BS_DEFPUSHBUTTON"],
          "text": "Go"}


class DialogControlsTest(unittest.TestCase):
    def source(self, controls):
        data = dict(DIALOG, controls=controls)
        with open("dialog.json", "w") as out:
            json.dump(data, out)
        return embed.dialog_source("dialog.json", 113)

    def test_an_item_follows_on_a_dword_boundary_with_its_class_ordinal_and_text(self):
        source = self.source([BUTTON])
        self.assertIn("constexpr DWORD kItemStyle1 = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;", source)
        self.assertIn("alignas(4) const WORD kTemplate[]", source)
        body = source.split("kTemplate[] = {")[1].split("};")[0]
        words = [w.strip() for w in body.replace(chr(10), " ").split(",") if w.strip()]
        self.assertEqual(words[8], "1")  # the item count
        start = words.index("LOWORD(kItemStyle1)") - 4  # help id and extended style before the style
        self.assertEqual(start % 2, 0)
        self.assertEqual(words[start + 10:start + 14], ["2", "0", "0xFFFF", "0x0080"])  # id, the button class
        self.assertEqual(words[start + 14:], ["71", "111", "0", "0"])  # "Go", no creation data

    def test_bad_controls_fail_naming_the_control(self):
        cases = [
            (dict(BUTTON, kind="x"), "dialog.json: control 1: a control needs exactly the keys"),
            (dict(BUTTON, **{"class": "TREE"}), "dialog.json: control 1: class must be one of"),
            (dict(BUTTON, id=70000), "dialog.json: control 1: id must be a number from 0 to 65535"),
            (dict(BUTTON, style=["WS_CHILD; x"]), "dialog.json: control 1: style must list macro names"),
        ]
        for control, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(SystemExit) as raised:
                    self.source([control])
                self.assertTrue(str(raised.exception.code).startswith(message), raised.exception.code)


def main():
    global embed
    found = importlib.util.spec_from_file_location("embed_resource", sys.argv[1])
    embed = importlib.util.module_from_spec(found)
    found.loader.exec_module(embed)
    os.makedirs("embed_resource_test", exist_ok=True)
    os.chdir("embed_resource_test")
    unittest.main(argv=sys.argv[:1])


if __name__ == "__main__":
    main()
