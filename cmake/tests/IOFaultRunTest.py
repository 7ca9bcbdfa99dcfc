#!/usr/bin/env python3
"""The I/O fault run's own test: planted programs (IOFaultPlanted.c) in
place of the examples. A careful one holds; one that passes over a failed
write fails the run; and with snmpd hidden from PATH (the silent install
cannot run) that fault is still reported, not skipped.

  IOFaultRunTest.py --source <source root> --work <scratch>
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def build(work, name, flags):
    compiler = shutil.which(os.environ.get("CC", "cc")) or shutil.which("cc") or shutil.which("gcc")
    if compiler is None:
        print("IOFaultRunTest: skipped, no C compiler")
        sys.exit(77)
    program = os.path.join(work, name)
    subprocess.run([compiler, "-O1", "-Wall", "-Wextra", "-Werror", *flags, "-o", program,
                    os.path.join(HERE, "IOFaultPlanted.c")], check=True)
    return program


def without(tool, work):
    """A PATH of every program of PATH but tool."""
    folder = os.path.join(work, "path-without-" + tool)
    os.makedirs(folder)
    for top in os.environ.get("PATH", "").split(os.pathsep):
        if not os.path.isdir(top):
            continue
        for name in os.listdir(top):
            target = os.path.join(folder, name)
            if name != tool and not os.path.lexists(target):
                os.symlink(os.path.join(top, name), target)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    work = arguments.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    careful = build(work, "careful", [])
    ignoring = build(work, "ignoring", ["-DIGNORES_WRITE_FAILURES"])
    hidden = without("snmpd", work)
    # (case, program, only the planted part, PATH, status, what the run says)
    cases = [
        ("a careful program", careful, True, None, 0, "IOFaultRun: ok"),
        ("a program passing over a failed write", ignoring, True, None, 1,
         "succeeded, but its documents differ from the fault-free run's: report.txt"),
        ("the same with snmpd hidden", ignoring, False, hidden, 1,
         "succeeded, but its documents differ from the fault-free run's: report.txt"),
    ]
    problems = []
    for case, program, alone, path, status, says in cases:
        env = dict(os.environ)
        if path:
            env["PATH"] = path
        command = [sys.executable, os.path.join(HERE, "IOFaultRun.py"), "--build", work, "--source",
                   arguments.source, "--work", os.path.join(work, "run"), "--cxx", "c++", "--generator", "Ninja",
                   "--planted", program, "--all"] + (["--only", "planted"] if alone else [])
        result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        said = result.stdout
        if result.returncode != status or says not in said:
            problems.append("%s: exit %d (expected %d), saying /%s/?\n%s" % (case, result.returncode, status, says,
                                                                           said))
        if path and "the silent install needs snmpd" not in said:
            problems.append("%s: does not say the silent install needs snmpd:\n%s" % (case, said))
        if not alone and result.returncode == 0:
            problems.append("%s: passed" % case)
    if problems:
        sys.stderr.write("IOFaultRunTest:\n" + "\n".join(problems) + "\n")
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)
    print("IOFaultRunTest: ok (%d cases)" % len(cases))


if __name__ == "__main__":
    main()
