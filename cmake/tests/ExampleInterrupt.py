#!/usr/bin/env python3
"""print_settings ended by a signal at a point of its run, as a user's Ctrl-C
ends it (ExampleFailures.cmake):

  ExampleInterrupt.py <print_settings> <output folder> <point> <signal>

point: "staging" (its staging folder is made), "picture" (the first page
picture is in it) or "settings" (the settings file is in it); signal: INT,
TERM or KILL. The environment is the run's. Fails, saying why, unless the
run ends by the signal (or, when the point comes too late to be caught, by
itself with every document written), the output folder holds its documents
all or none and, for a signal the program can catch, no staging folder is
left and an output folder the run made is gone. Prints what is left.
"""
import os
import signal
import subprocess
import sys
import time

DOCUMENTS = ("settings.zpf", "job-ticket.pjl", "capabilities.xml")
STAGING = ".print_settings-"


def staging_folders(output):
    if not os.path.isdir(output):
        return []
    return sorted(os.path.join(output, name) for name in os.listdir(output) if name.startswith(STAGING))


def reached(output, point):
    for folder in staging_folders(output):
        if point == "staging":
            return True
        try:
            names = os.listdir(folder)
        except OSError:
            continue
        if point == "picture" and any(name.startswith("page-") for name in names):
            return True
        if point == "settings" and "settings.zpf" in names:
            return True
    return False


def main():
    program, output, point, name = sys.argv[1:5]
    number = getattr(signal, "SIG" + name)
    existed = os.path.exists(output)
    child = subprocess.Popen([program, output], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    caught = False
    while child.poll() is None:
        if reached(output, point):
            child.send_signal(number)
            caught = True
            break
        time.sleep(0.001)
    said = child.communicate()[0].decode("utf-8", "replace")
    status = child.returncode
    left = staging_folders(output)
    documents = [d for d in DOCUMENTS if os.path.exists(os.path.join(output, d))]
    print("SIG%s at %s: status %d; staging folders left: %s; documents: %s" %
          (name, point, status, ", ".join(left) or "none", ", ".join(documents) or "none"))
    problems = []
    if status == -number:
        if documents:
            problems.append("a run ended by the signal left documents: " + ", ".join(documents))
    elif status == 0 and (not caught or point == "settings"):
        if len(documents) != len(DOCUMENTS):
            problems.append("a whole run wrote only " + (", ".join(documents) or "nothing"))
    else:
        problems.append("the run %s (status %d), not by the signal" %
                        ("ended before the point" if not caught else "ended otherwise", status))
    if number != signal.SIGKILL and status == -number:
        if left:
            problems.append("the signal left the staging folder " + ", ".join(left))
        if not existed and os.path.exists(output):
            problems.append("the signal left the output folder the run made, " + output)
    if problems:
        sys.stderr.write("%s\n%s\n" % ("; ".join(problems), said))
        sys.exit(1)


if __name__ == "__main__":
    main()
