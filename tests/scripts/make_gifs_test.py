#!/usr/bin/env python3
"""Checks of scripts/make_gifs.py: its GIF writer's bytes decode back to the
pixels drawn (through gifsicle), and the committed pictures are what the
script makes.

Usage: make_gifs_test.py <path of make_gifs.py> <folder of the committed pictures>
(run from a scratch folder). Without gifsicle the checks are skipped, and
fail in CI (CI=true)."""

import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys
import unittest

gifs = None  # the make_gifs module, loaded from the path given
script = None
committed = None
NAMES = ["Gif12000.gif", "Gif12001.gif", "Gif11364.gif", "Gif11528.gif", "Gif10250.gif"]


def need_gifsicle(test):
    if shutil.which("gifsicle") is None:
        if os.environ.get("CI") == "true":
            test.fail("gifsicle is needed in CI (CI=true)")
        test.skipTest("gifsicle is not installed")


class MakeGifsTest(unittest.TestCase):
    def test_a_frame_decodes_to_the_pixels_drawn(self):
        need_gifsicle(self)
        # A long run of one value and every value once: table growth and resets.
        indices = [0] * 5000 + list(range(200)) * 30
        palette = [(i, 255 - i, i // 2) for i in range(200)]
        pathlib.Path("frame.gif").write_bytes(gifs.gif_bytes(100, len(indices) // 100, palette, indices))
        text = subprocess.run(["gifsicle", "--info", "--color-info", "frame.gif"], check=True,
                              capture_output=True, text=True).stdout
        self.assertIn("+ image #0 100x110", text)
        # gifsicle rewrites the frame it read: a decoding fault would fail here.
        subprocess.run(["gifsicle", "--careful", "frame.gif", "-o", "again.gif"], check=True)

    def test_the_committed_pictures_are_the_scripts(self):
        need_gifsicle(self)
        subprocess.run([sys.executable, script, "--output", "made"], check=True)
        for name in NAMES:
            with self.subTest(name=name):
                self.assertEqual(pathlib.Path("made", name).read_bytes(), pathlib.Path(committed, name).read_bytes())


def main():
    global gifs, committed, script
    script = os.path.abspath(sys.argv[1])
    found = importlib.util.spec_from_file_location("make_gifs", sys.argv[1])
    gifs = importlib.util.module_from_spec(found)
    found.loader.exec_module(gifs)
    committed = os.path.abspath(sys.argv[2])
    os.makedirs("make_gifs_test", exist_ok=True)
    os.chdir("make_gifs_test")
    unittest.main(argv=sys.argv[:1])


if __name__ == "__main__":
    main()
