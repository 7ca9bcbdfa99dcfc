#!/usr/bin/env python3
"""The public-surface check on small trees: an export whose public member or
declaration names a type a program could use, which no installed header
completes, fails the check; private members, inline bodies, internal
classes and types defined nowhere do not.

Usage: public_surface_test.py <script>
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# The source tree: lib/ is a library; its headers define the types below.
SOURCES = {
    "lib/Api.h": "#pragma once\n#define KQLIB_API __attribute__((visibility(\"default\")))\n",
    "lib/Record.h": "#pragma once\nstruct Record { int code; };\n",
    "lib/Exported.h": "#pragma once\n#include \"lib/Api.h\"\nclass KQLIB_API Exported { public: void Call(); };\n",
    "lib/Internal.h": "#pragma once\nclass Internal { public: void Work(); };\n",
    "lib/Interface.h": "#pragma once\nclass Interface { public: virtual ~Interface(); virtual int Get() = 0; };\n",
}


def front(text):
    """A header of the install set: KQLIB_API's and the forward declarations."""
    return ("#pragma once\n#include \"lib/Api.h\"\nstruct Record;\nclass Exported;\nclass Internal;\n"
            "class Interface;\nstruct HANDLE__;\n" + text)


class PublicSurfaceTest(unittest.TestCase):
    def check(self, installed, *arguments):
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "source")
            include = os.path.join(work, "include")
            for tree, files in ((source, SOURCES), (include, installed)):
                for name, text in files.items():
                    path = os.path.join(tree, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as handle:
                        handle.write(text)
            return subprocess.run([sys.executable, SCRIPT, include, source, *arguments], capture_output=True,
                                  text=True)

    def test_a_named_type_no_installed_header_completes(self):
        cases = [
            ("an exported class's return type", "class KQLIB_API Transaction { public: Record Last(); };",
             "Transaction: a public member names Record"),
            ("a parameter by reference", "class KQLIB_API Group { public: explicit Group(Exported& server); };",
             "Group: a public member names Exported"),
            ("an interface a host calls", "class KQLIB_API Manager { public: Interface* States(); };",
             "Manager: a public member names Interface"),
            ("a public section after a private one",
             "class KQLIB_API Later { int m_value; public: void Take(const Record& record); };",
             "Later: a public member names Record"),
            ("an exported function", "KQLIB_API void Report(Record& out);",
             "Report: the exported declaration names Record"),
        ]
        for name, declaration, said in cases:
            with self.subTest(name):
                result = self.check({"lib/Front.h": front(declaration + "\n"), "lib/Api.h": SOURCES["lib/Api.h"]})
                self.assertEqual(1, result.returncode, result.stdout + result.stderr)
                self.assertIn("lib/Front.h: " + said + ", which no installed header completes", result.stdout)

    def test_what_a_program_cannot_use_or_does_not_see_is_not_asked_for(self):
        cases = [
            ("completed by another installed header", "class KQLIB_API T { public: Record Last(); };",
             {"lib/Record.h": SOURCES["lib/Record.h"]}),
            ("a private member", "class KQLIB_API T { public: void Go(); private: Record m_last; };", {}),
            ("a protected member", "class KQLIB_API T { protected: Record Last(); };", {}),
            ("an inline body", "class KQLIB_API T { public: int Code() const { Record* r = nullptr; return r != nullptr; } };",
             {}),
            ("an internal class", "class KQLIB_API T { public: Internal* Worker(); };", {}),
            ("a type defined nowhere", "class KQLIB_API T { public: HANDLE__* Handle(); };", {}),
            ("a class not exported", "class T { public: Record Last(); };", {}),
        ]
        for name, declaration, more in cases:
            with self.subTest(name):
                installed = {"lib/Front.h": front(declaration + "\n"), "lib/Api.h": SOURCES["lib/Api.h"]}
                installed.update(more)
                result = self.check(installed)
                self.assertEqual(0, result.returncode, result.stdout + result.stderr)

    def test_a_header_left_out_fails_what_it_completed(self):
        installed = {"lib/Front.h": front("class KQLIB_API T { public: Record Last(); };\n"),
                     "lib/Api.h": SOURCES["lib/Api.h"], "lib/Record.h": SOURCES["lib/Record.h"]}
        self.assertEqual(0, self.check(installed).returncode)
        result = self.check(installed, "--without", "lib/Record.h")
        self.assertEqual(1, result.returncode, result.stderr)
        self.assertIn("T: a public member names Record", result.stdout)


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1])
