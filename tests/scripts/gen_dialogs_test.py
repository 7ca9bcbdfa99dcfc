#!/usr/bin/env python3
"""The dialog generator's refusals: each names the file, the line and the fault."""
import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]
HEADERS = sys.argv[2:]

CASES = [
    ("DIALOG A 0 0 10 10\nSTYLE WS_POPUP | WS_NOSUCH\nEND\n", ":2: unknown style 'WS_NOSUCH'"),
    ("DIALOG A 0 0 10 10\nCONTROL \"x\" 1 Button WS_CHILD 0 0 99999 10\nEND\n", ":2: 99999 is outside"),
    ("DIALOG A 0 0 10 10\n", ":1: the dialog has no END"),
    ("DIALOG A 0 0 10 10\nEND\nDIALOG A 0 0 10 10\nEND\n", "the dialog A is written twice"),
    ("CAPTION \"x\"\n", ":1: CAPTION outside a dialog"),
    ("DIALOG A 0 0 10 10\nCAPTION \"open\nEND\n", ":2: No closing quotation"),
    ("MENU 128\nPOPUP \"&File\"\nMENUITEM \"&Print\" 57607\nEND\n", ":1: the MENU has no END"),
    ("MENU 128\nMENUITEM \"&Print\" 57607\nEND\n", ":2: cannot read"),
    ("ACCELERATORS 128\nACCEL \"P\" 57607 VIRTKEY CTRL\nEND\n", ":2: unknown accelerator flag 'CTRL'"),
    ("TOOLBAR 128 16 15\nEND\n", ":2: TOOLBAR 128 holds nothing"),
    ("TOOLBAR 128 16\n", ":1: TOOLBAR <number> <width> <height>"),
]

failed = 0
with tempfile.TemporaryDirectory() as folder:
    for number, (text, expected) in enumerate(CASES, 1):
        path = os.path.join(folder, "case%d.dlg" % number)
        with open(path, "w", encoding="utf-8") as template:
            template.write(text)
        command = [sys.executable, GENERATOR, "--stem", "T", "--out", os.path.join(folder, "out.cpp"), path]
        for header in HEADERS:
            command += ["--header", header]
        run = subprocess.run(command, capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stderr or path not in run.stderr:
            print("case %d: expected a refusal with %r, got %d: %s" % (number, expected, run.returncode, run.stderr))
            failed += 1
sys.exit(1 if failed else 0)
