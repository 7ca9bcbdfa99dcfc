#!/usr/bin/env python3
"""The export-marker script on a small tree: a header another deliverable
includes or binds by mangled name keeps its marker, the others lose it, and
--check fails on a marker no other deliverable uses. With a source root, also
checks that kqgui, kqcoms, kqcore and kqutil (their several folders, with
their lists of kept headers) mark only what other deliverables use.

Usage: export_markers_test.py <script> [<source root>]
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
ROOT = None


def write(root, name, text):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def read(root, name):
    with open(os.path.join(root, name), encoding="utf-8") as handle:
        return handle.read()


def run(root, *arguments, folders=("lib",)):
    return subprocess.run([sys.executable, SCRIPT, root, "LIB_API", *folders, *arguments],
                          capture_output=True, text=True)


class SmallTreeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "lib/LibApi.h", "#pragma once\n#define LIB_API __attribute__((visibility(\"default\")))\n")
        write(self.root, "lib/Used.h", "#pragma once\nclass LIB_API Used {};\nLIB_API extern const int kUsed;\n")
        write(self.root, "lib/Bound.h", "#pragma once\nclass LIB_API Bound { public: void Call(); };\n")
        write(self.root, "lib/Inner.h", "#pragma once\nclass LIB_API Inner {};\nLIB_API int Helper();\n")
        write(self.root, "lib/Kept.h", "#pragma once\nstruct LIB_API Kept {};\n")
        write(self.root, "lib/Inner.cpp", "#include \"lib/Inner.h\"\n#include \"lib/Used.h\"\n")
        write(self.root, "program/Main.cpp",
              "#include \"lib/Used.h\"\nconst char* kName = \"_ZN5Bound4CallEv\";\n")
        # Neither the tests nor an installed copy are deliverables.
        write(self.root, "tests/InnerTest.cpp", "#include \"lib/Inner.h\"\n")
        write(self.root, "dist/include/Copy.cpp", "#include \"lib/Inner.h\"\n")

    def tearDown(self):
        self.folder.cleanup()

    def test_check_names_the_headers_marked_without_a_user(self):
        result = run(self.root, "--check")
        self.assertEqual(1, result.returncode, result.stderr)
        self.assertIn("lib/Inner.h", result.stderr)
        self.assertIn("lib/Kept.h", result.stderr)
        self.assertNotIn("lib/Used.h", result.stderr.split("uses:")[-1])

    def test_apply_keeps_the_used_bound_and_kept_headers_only(self):
        result = run(self.root, "--keep", "lib/Kept.h", "--apply")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["lib/Bound.h", "lib/Kept.h", "lib/Used.h"], result.stdout.split())
        self.assertIn("LIB_API: 4 marked headers, 3 keep the marker", result.stderr)
        cases = [
            ("lib/Used.h", "#pragma once\nclass LIB_API Used {};\nLIB_API extern const int kUsed;\n"),
            ("lib/Bound.h", "#pragma once\nclass LIB_API Bound { public: void Call(); };\n"),
            ("lib/Inner.h", "#pragma once\nclass Inner {};\nint Helper();\n"),
            ("lib/Kept.h", "#pragma once\nstruct LIB_API Kept {};\n"),
            ("lib/LibApi.h", "#pragma once\n#define LIB_API __attribute__((visibility(\"default\")))\n"),
        ]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(expected, read(self.root, name))
        self.assertEqual(0, run(self.root, "--keep", "lib/Kept.h", "--check").returncode)

    def test_keep_list_names_kept_headers_with_comments(self):
        write(self.root, "lib/Kept.txt", "# kept for the tests above\nlib/Kept.h  # reached inline\n\n")
        result = run(self.root, "--keep-list", "lib/Kept.txt", "--apply")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["lib/Bound.h", "lib/Kept.h", "lib/Used.h"], result.stdout.split())
        self.assertEqual("#pragma once\nstruct LIB_API Kept {};\n", read(self.root, "lib/Kept.h"))
        self.assertEqual(0, run(self.root, "--keep-list", "lib/Kept.txt", "--check").returncode)

    def test_a_library_of_several_folders_is_one_deliverable(self):
        # A second folder of the library includes Inner.h: not another
        # deliverable, so Inner.h still has no user.
        write(self.root, "libmore/More.h", "#pragma once\n#include \"lib/Inner.h\"\nclass LIB_API More {};\n")
        write(self.root, "program/Other.cpp", "#include \"libmore/More.h\"\n")
        result = run(self.root, "--check", folders=("lib", "libmore"))
        self.assertEqual(1, result.returncode, result.stderr)
        unused = result.stderr.split("uses:")[-1]
        self.assertIn("lib/Inner.h", unused)
        self.assertNotIn("libmore/More.h", unused)
        self.assertIn("LIB_API: 5 marked headers, 3 keep the marker", result.stderr)
        # Alone, lib sees libmore as another deliverable that includes Inner.h.
        self.assertNotIn("lib/Inner.h", run(self.root, "--check").stderr.split("uses:")[-1])


class ProductTreeTest(unittest.TestCase):
    def setUp(self):
        if ROOT is None:
            self.skipTest("no source root given")

    def test_libraries_mark_only_what_other_deliverables_use(self):
        libraries = [
            ("KQGUI_API", ["uicomponent"]),
            ("KQCOMS_API", ["communications"]),
            ("KQCORE_API", ["datamodel", "constraintengine", "deviceinterface", "lanfax",
                            "--keep-list", "datamodel/ExportMarkersKept.txt", "--keep-list", "cmake/HostHeaders.txt"]),
            ("KQUTIL_API", ["utilities", "environment", "watermark",
                            "--keep-list", "utilities/ExportMarkersKept.txt", "--keep-list", "cmake/HostHeaders.txt"]),
        ]
        for marker, arguments in libraries:
            with self.subTest(marker=marker):
                result = subprocess.run([sys.executable, SCRIPT, ROOT, marker, *arguments, "--check"],
                                        capture_output=True, text=True)
                self.assertEqual(0, result.returncode, result.stderr)


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        ROOT = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
