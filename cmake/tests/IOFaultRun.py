#!/usr/bin/env python3
"""The I/O fault run: the installed examples print_settings and print_dialog
and a silent install, each run again and again with one operation of its
own failing: an open for writing, a write, an fsync, a close or a rename of
a regular file, or a flush or close of a stream (IOFaultShim.c counts them
across the run's processes). A write fails with ENOSPC or EIO or is short
(it takes part of its bytes); any other operation fails with ENOSPC or EIO.

  IOFaultRun.py --build <build dir> --source <source root> --work <scratch>
                --cxx <compiler> --generator <generator> [--cxx-flags <flags>]
                [--installed <folder with prefix/ and example/ built>]
                [--all] [--planted <program>]

By default each program gets a sample of its operations, 50 faulted runs
at most (the mended faults of MENDED besides): the opens, fsyncs, closes and
renames of its own documents and records and the first and last write (and
flush) of each such file (stepped through when they are more than 40), and
the rest of its operations (the machine store's database pages among them)
stepped through in the room left; the ways of failing take turns along the
sample. --all (cmake
-DKQ_IO_FAULTS_ALL=ON, ./test.sh --io-faults-all) faults every operation on
a program's own documents and records (every write of them too) in each of
its ways of failing, and every fourth of the rest.

Each faulted run either succeeds whole (exit 0, every document equal to the
fault-free run's) or exits non-zero with a line on stderr naming the cause
(the installer: its report window), leaving no half-written document, no
output folder it made and, for the installer, nothing of what it reports
not installed (no queue, no driver file); a fault-free run on the same
machine root then succeeds whole.
--planted runs, in place of the examples, a program taking an output folder
(the run's own test plants one that ignores a failed write).
The preloaded library (IOFaultShim.c) is built here, without sanitizers.
Exit 77 when a part cannot run here (the preloaded library, snmpd, a network
namespace; a failure with CI=true); the faults found in the parts that ran
are reported all the same (exit 1).
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
# Faulted runs of one program in the sample.
BUDGET = 50
# The full run (--all): of the operations outside the product's own
# documents and records (the machine store's pages, the cabinets' unpacked
# files but their first and last), every REST_STEP-th.
REST_STEP = 4
# The ways each operation fails: a write also takes part of its bytes.
ERRORS = ("ENOSPC", "EIO")
KINDS = {"write": ("ENOSPC", "EIO", "SHORT")}
# The product's words for each cause.
CAUSE = {
    "ENOSPC": r"There is not enough space on the disk|No space left on device|database or disk is full|"
              r"the disk of [^\n]* is full",
    "EIO": r"A device attached to the system is not functioning|I/O operation initiated by the registry failed|"
           r"I/O device error|Input/output error|disk I/O error",
}
# A short write is the disk filling: a program that does not write the rest
# says the disk is full.
CAUSE["SHORT"] = CAUSE["ENOSPC"]
DRIVERS = "drive_c/Windows/System32/spool/DRIVERS/x64/3"
# The machine store's database files, whose pages are stepped through.
DATABASE = re.compile(r"\.(db|sqlite)(-wal|-shm|-journal)?$")
# Left out: an open of a database's journal or shared-memory file. SQLite,
# refused it, tries it read-only and reports the missing file (ENOENT), so
# the cause of the first refusal is lost inside the library.
DATABASE_SIDE_FILE = re.compile(r"\.(db|sqlite)(-wal|-shm|-journal)$")
# The files of a product cabinet unpacked (by its folder): one code path.
UNPACKED = re.compile(r"^(.*/Product Data/[^/]+)/")
TIMEOUT = 120
# The faults this run found, each at the first operation of its kind on a
# file of that name: what the user then reads on stderr.
MENDED = [
    # The seed's store refused on a full disk: said with the cause, not an
    # error number (SpoolSeed.cpp, RegistrySql.cpp: the commit's cause).
    ("print_settings", "write", r"/registry/machine\.db-wal$", "ENOSPC",
     r"machine seed [^\n]* could not be stored: There is not enough space on the disk; nothing is seeded"),
    # A store file SQLite cannot open for writing: the disk's cause, not
    # "could not be opened" (RegistrySql.cpp).
    ("print_settings", "open", r"/registry/machine\.db$", "EIO",
     r"could not be stored: A device attached to the system is not functioning; nothing is seeded"),
    # A failed sync of the store's journal: the full disk said, not the
    # registry's I/O failure (SQLite's rollback changed errno before the
    # store asked it; RegistrySql.cpp takes it from SQLite's log).
    ("print_dialog", "fsync", r"/registry/machine\.db-journal$", "ENOSPC",
     r"could not be stored: There is not enough space on the disk; nothing is seeded"),
    # A page picture whose close fails: no cut-short picture kept as written,
    # and the cause said (GdiRaster.cpp, GdiWindowDc.cpp, PrintSettings.cpp).
    ("print_settings", "close", r"/page-1-Paper\.png$", "ENOSPC",
     r"cannot write the picture [^\n]*page-1-Paper\.png: There is not enough space on the disk"),
    ("print_settings", "write", r"/page-2-Color\.png$", "EIO",
     r"cannot write the picture [^\n]*page-2-Color\.png: A device attached to the system is not functioning"),
    # A document that cannot be moved into place: its cause, not "Success"
    # (PrintSettings.cpp).
    ("print_settings", "rename", r"/page-4-Layout\.png$", "ENOSPC",
     r"cannot move page-4-Layout\.png into [^\n]*: No space left on device"),
]


def fail(message):
    sys.stderr.write("IOFaultRun: " + message + "\n")
    sys.exit(1)


def skip(message):
    sys.exit(unavailable(message))


def unavailable(message):
    """The status of a part that cannot run here: 77, a failure with CI=true."""
    if os.environ.get("CI") == "true":
        sys.stderr.write("IOFaultRun: " + message + "\n")
        return 1
    print("IOFaultRun: skipped, " + message)
    return SKIPPED


def run(what, command, **options):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **options)
    if result.returncode != 0:
        fail("%s failed (%d):\n%s" % (what, result.returncode, result.stdout))
    return result.stdout


def clean_environment():
    env = {k: v for k, v in os.environ.items() if not k.startswith("KQ_") and k != "HOME"}
    env["KQ_IDENTITY"] = "operator,admin"
    return env


def documents(folder):
    """Every file under folder, by its path there, with its bytes."""
    found = {}
    if not os.path.isdir(folder):
        return found
    for top, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(top, name)
            with open(path, "rb") as data:
                found[os.path.relpath(path, folder)] = data.read()
    return found


class Shim:
    def __init__(self, work, source):
        self.library = os.path.join(work, "iofault.so")
        compiler = shutil.which(os.environ.get("CC", "cc")) or shutil.which("cc") or shutil.which("gcc")
        if compiler is None:
            skip("no C compiler builds the preloaded library")
        result = subprocess.run([compiler, "-shared", "-fPIC", "-O2", "-Wall", "-Wextra", "-Werror", "-o",
                                 self.library, os.path.join(source, "cmake/tests/IOFaultShim.c"), "-ldl",
                                 "-lpthread"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            skip("the preloaded library cannot be built:\n" + result.stdout)

    def environment(self, env, folder, at=0, error="ENOSPC"):
        """env with the library preloaded, counting into folder/counter
        (logging into folder/log when at is 0)."""
        counter = os.path.join(folder, "counter")
        with open(counter, "wb") as out:
            out.write(b"\0" * 8)
        env = dict(env)
        # After the sanitizer runtime, which the programs link statically.
        env["LD_PRELOAD"] = " ".join(filter(None, [env.get("LD_PRELOAD", ""), self.library]))
        env["KQ_IOFAULT_COUNTER"] = counter
        env["KQ_IOFAULT_ERRNO"] = error
        if at:
            env["KQ_IOFAULT_AT"] = str(at)
        else:
            env["KQ_IOFAULT_LOG"] = os.path.join(folder, "log")
        return env

    @staticmethod
    def count(folder):
        with open(os.path.join(folder, "counter"), "rb") as data:
            return int.from_bytes(data.read(8), "little")

    @staticmethod
    def operations(folder):
        path = os.path.join(folder, "log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as log:
            return [line.rstrip("\n").split(" ", 2) for line in log if line.strip()]


class Example:
    """One installed example on a fresh machine root of its own."""

    # A failed run leaves its folder out (print_settings's documents are all
    # or none); print_dialog's saved sets stored before the fault stay.
    def __init__(self, name, program, work, source, cabinet, shim, all_or_none):
        self.name = name
        self.all_or_none = all_or_none
        self.error_line = "error: "
        self.program = program
        self.work = os.path.join(work, name)
        self.seed = os.path.join(source, "examples/machine.txt")
        self.cabinet = cabinet
        self.shim = shim

    def prepare(self, tag):
        folder = os.path.join(self.work, tag)
        shutil.rmtree(folder, ignore_errors=True)
        drivers = os.path.join(folder, "root", DRIVERS)
        os.makedirs(drivers)
        shutil.copy(self.cabinet, drivers)
        return folder

    def execute(self, folder, output, env):
        env = dict(env)
        env["KQ_MACHINE_ROOT"] = os.path.join(folder, "root")
        env["KQ_MACHINE_SEED"] = self.seed
        try:
            result = subprocess.run([self.program, output], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True, errors="replace", timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return None, "", "(timed out after %d s)" % TIMEOUT
        return result.returncode, result.stdout, result.stderr

    def written(self, folder, output):
        return documents(output)

    def left_out(self, path):
        return False

    LEFT_BY_FAILURE = ()

    def left_behind(self, output, written):
        """What a failed run left that it should have taken away."""
        if self.all_or_none and os.path.exists(output):
            return ["left the output folder it made: " + (", ".join(sorted(written)) or "(empty)")]
        return []

    def reference(self):
        folder = self.prepare("reference")
        output = os.path.join(folder, "out")
        status, out, err = self.execute(folder, output, self.shim.environment(clean_environment(), folder))
        if status != 0:
            fail("%s: the fault-free run failed (%s):\n%s%s" % (self.name, status, out, err))
        self.expected = self.written(folder, output)
        if not self.expected:
            fail("%s: the fault-free run wrote nothing into %s" % (self.name, output))
        self.total = self.shim.count(folder)
        self.log = self.shim.operations(folder)
        if self.total == 0 or not self.log:
            skip("%s: the preloaded library counted no write: it did not load (LD_PRELOAD)" % self.name)
        self.output_name = output
        self.root_name = os.path.join(folder, "root")
        return self.total

    def own(self, path):
        """A write to a document or record of the product's own."""
        return not DATABASE.search(path) and (path.startswith(self.output_name) or path.startswith(self.root_name))

    def fault(self, n, error, says=None):
        """Faults at n; the problems found, none when the run held (and
        stderr says what says expects)."""
        folder = self.prepare("%s-%d" % (error, n))
        output = os.path.join(folder, "out")
        status, out, err = self.execute(folder, output, self.shim.environment(clean_environment(), folder, n, error))
        problems = []
        written = self.written(folder, output)
        if status == 0:
            if written != self.expected:
                problems.append("succeeded, but its documents differ from the fault-free run's: " +
                                ", ".join(sorted(k for k in set(written) | set(self.expected)
                                                 if written.get(k) != self.expected.get(k))))
        else:
            said = [line for line in err.splitlines() if line.startswith(self.error_line)]
            if status is None or status < 0 or status > 3:
                problems.append("ended with status %s" % status)
            if not said:
                problems.append("failed without an error line")
            elif not re.search(CAUSE[error], err):
                problems.append("failed without naming the cause: " + said[0])
            if says and not re.search(says, err):
                problems.append("does not say /%s/" % says)
            if "ERROR: AddressSanitizer" in err or "runtime error:" in err:
                problems.append("a sanitizer report")
            problems += self.left_behind(output, written)
            half = sorted(k for k, v in written.items() if self.expected.get(k) != v and k not in self.LEFT_BY_FAILURE)
            if half:
                problems.append("left a half-written file: " + ", ".join(half))
            # Nothing half done: a fault-free run on the same root succeeds whole.
            again = os.path.join(folder, "again")
            status2, out2, err2 = self.execute(folder, again, clean_environment())
            if status2 != 0:
                problems.append("a fault-free run on the same root then fails (%s): %s" % (status2, err2.strip()))
            elif self.written(folder, again) != self.expected:
                problems.append("a fault-free run on the same root then writes other documents")
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)
        return status, (err.strip().splitlines() or [""])[0], problems


class SilentInstall(Example):
    """The installer's silent run from a medium on drive D: of a fresh
    machine root (examples/installer), against the simulated printer at
    127.0.0.1; what it leaves is the root's driver folder and its queues."""

    def __init__(self, work, source, prefix, shim):
        Example.__init__(self, "silent_install", os.path.join(prefix, "bin/ZDriverInstaller"), work, source,
                         os.path.join(prefix, "lib/Zelor/Product Data/kqOBYCQD.cab"), shim, True)
        self.prefix = prefix
        self.source = source
        self.error_line = ("report: ", "ZDriverInstaller: ")
        self.show_queues = os.path.join(work, "example/show_queues")

    def prepare(self, tag):
        folder = os.path.join(self.work, tag)
        shutil.rmtree(folder, ignore_errors=True)
        medium = os.path.join(folder, "root/drive_d")
        installer = os.path.join(medium, "Windows Utilities/Installer64")
        velora = os.path.join(medium, "Drivers/Velora")
        texts = os.path.join(medium, "Windows Utilities/LanguageFiles/en-us")
        for made in (installer, velora, texts):
            os.makedirs(made)
        here = os.path.join(self.source, "examples/installer")
        os.link(self.program, os.path.join(installer, "ZDriverInstaller.exe"))
        shutil.copy(os.path.join(here, "ZDriverInstaller.xml"), installer)
        shutil.copy(os.path.join(self.prefix, "lib/Zelor/Language Data/V5.0/en-us/kqtxt.txt"),
                    os.path.join(texts, "kqtxt.dll"))
        shutil.copy(os.path.join(here, "velora.inf"), velora)
        for name in ("unidrv.dll", "unidrvui.dll", "zOBYCxqd.gpd"):
            with open(os.path.join(velora, name), "w") as out:
                out.write("example driver file\n")
        shutil.copy(self.cabinet, velora)
        shutil.copy(self.cabinet, os.path.join(installer, "ProductData.cab"))
        for library in ("libkqutil.so", "libkqcore.so", "libkqgui.so"):
            os.link(os.path.join(self.prefix, "lib", library), os.path.join(velora, library))
        return folder

    def execute(self, folder, output, env):
        env = dict(env)
        env["KQ_MACHINE_ROOT"] = os.path.join(folder, "root")
        # A failed install shows its report: the user reads it (here: the
        # report's text is taken, then the marker file made) and closes it.
        script = os.path.join(folder, "user-script.txt")
        marker = os.path.join(folder, "root/drive_c/report-read")
        with open(script, "w") as out:
            out.write("window Installation Report\nfile C:\\report-read\nclick 1036\n")
        env["KQ_USER_SCRIPT"] = script
        env["KQ_USER_WAIT_SECONDS"] = "5"
        program = os.path.join(folder, "root/drive_d/Windows Utilities/Installer64/ZDriverInstaller.exe")
        with open(os.path.join(folder, "stdout"), "w+") as out, open(os.path.join(folder, "stderr"), "w+") as err:
            child = subprocess.Popen([program], env=env, cwd=folder, stdout=out, stderr=err)
            started = time.monotonic()
            report = ""
            while child.poll() is None and time.monotonic() - started < TIMEOUT:
                time.sleep(0.05)
                if os.path.exists(marker):
                    continue
                pages = glob.glob(os.path.join(folder, "root/drive_c/Users/*/AppData/Local/Temp/*/*/HTML/status.htm"))
                if pages or time.monotonic() - started > 8:
                    time.sleep(0.2)
                    for page in pages:
                        with open(page, encoding="utf-8", errors="replace") as html:
                            report = re.sub(r"<[^>]*>", " ", html.read())
                    open(marker, "w").close()
            if child.poll() is None:
                child.kill()
                child.wait()
                return None, "", "(timed out after %d s)" % TIMEOUT
            out.seek(0)
            err.seek(0)
            said = err.read()
            if child.returncode != 0:
                # The report window is where the installer says why.
                said += "".join("report: %s\n" % " ".join(line.split()) for line in report.splitlines()
                                if line.strip())
            return child.returncode, out.read(), said

    def written(self, folder, output):
        root = os.path.join(folder, "root")
        found = {os.path.join("DRIVERS", k): v for k, v in documents(os.path.join(root, DRIVERS)).items()}
        env = clean_environment()
        env["KQ_MACHINE_ROOT"] = root
        queues = subprocess.run([self.show_queues], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, errors="replace")
        if queues.returncode == 0:
            found["(queues)"] = queues.stdout.encode()
        return found

    def own(self, path):
        return not DATABASE.search(path) and path.startswith(self.root_name)

    # Left out, a fault not mended: the medium's product data unpacked for
    # the silent run, whose failure is passed over so that the printer is
    # not identified and the page asking for the model opens (it blames the
    # model, not the disk).
    LEFT_OUT = re.compile(r"/Installer2/V5\.0/")
    def left_out(self, path):
        return bool(self.LEFT_OUT.search(path))

    def left_behind(self, output, written):
        """A failed install reports its one printer not installed: no queue
        of it and no driver file it copied stays."""
        left = [name for name in sorted(written) if name != "(queues)"]
        if "(queues)" in written:
            left.append("the queue list: " + written["(queues)"].decode(errors="replace").strip())
        return ["left what it reports not installed: " + "; ".join(left)] if left else []


def in_network_namespace(arguments):
    """Runs the silent install's fault run in a network namespace of its own
    with the simulated printer (snmpd) at 127.0.0.1."""
    for tool in ("snmpd", "unshare", "ip"):
        if shutil.which(tool) is None:
            return unavailable("the silent install needs %s" % tool)
    namespace = ["unshare", "--net"] if os.getuid() == 0 else ["unshare", "--user", "--map-root-user", "--net"]
    if subprocess.run(namespace + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        return unavailable("no network namespace can be made here (%s)" % " ".join(namespace))
    command = namespace + [sys.executable, os.path.abspath(__file__), "--inside", "--build", arguments.build,
                           "--source", arguments.source, "--work", arguments.work, "--cxx", arguments.cxx,
                           "--generator", arguments.generator] + (["--all"] if arguments.all else [])
    return subprocess.run(command).returncode


def simulated_printer(work, source):
    run("loopback", ["ip", "link", "set", "lo", "up"])
    agent = os.path.join(work, "agent")
    os.makedirs(agent, exist_ok=True)
    env = clean_environment()
    env["SNMP_PERSISTENT_DIR"] = agent
    env["MIBS"] = ""
    conf = os.path.join(source, "examples/installer/snmpd.conf")
    log = os.path.join(agent, "snmpd.log")
    daemon = subprocess.Popen(["snmpd", "-f", "-C", "-c", conf, "-Lf", log, "-M", agent, "-m", "",
                               "-I", "-hr_device,hr_system,hr_storage,hr_swrun,hr_swinst,hr_disk,hr_partition,"
                               "hr_network,hr_print,hr_proc,hr_filesys,hr_other"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(log) and "NET-SNMP version" in open(log, errors="replace").read():
            return daemon
        time.sleep(0.05)
    daemon.kill()
    fail("the simulated printer (snmpd) did not start")


def chosen(example, budget, every=False):
    """The n to fault, each with its way of failing. every: each operation
    on the product's own documents and records (every write of them among
    them) in each of its ways, the rest stepped through (every REST_STEP-th,
    the ways taking turns). Else a sample within the budget: for every file of
    the product's own documents and records, its opens, fsyncs, closes and
    renames and the first and last of its writes (of a product cabinet
    unpacked, its first and last file so), stepped through when they are
    more than four fifths of the budget; the database pages and the rest
    stepped through in what is left; the ways of failing of each kind of
    operation take turns."""
    own, rest, groups, unpacked = set(), [], {}, {}
    operations = {}
    for entry in example.log:
        number, operation, path = (entry + ["", ""])[:3]
        if not number.isdigit() or int(number) > example.total:
            continue
        path = re.sub(r" \(fails: [A-Z]+\)$", "", path)
        if (operation == "open" and DATABASE_SIDE_FILE.search(path)) or example.left_out(path):
            continue
        operations[int(number)] = operation
        if not example.own(path):
            rest.append(int(number))
        elif UNPACKED.search(path):
            unpacked.setdefault(UNPACKED.search(path).group(1), {}).setdefault(path, []).append(int(number))
        elif operation in ("write", "flush"):
            # The staging folder's random name is no part of the file.
            groups.setdefault(re.sub(r"/\.[a-z_]+-[A-Za-z0-9]{6}/", "/", path), []).append(int(number))
        else:
            own.add(int(number))
    for numbers in groups.values():
        own.update(numbers if every else (numbers[0], numbers[-1]))
    for files in unpacked.values():
        names = list(files)
        for name in names[1:-1]:
            rest.extend(files[name])
        for name in {names[0], names[-1]}:
            own.update((files[name][0], files[name][-1]))
    rest.sort()
    own = sorted(own)
    if every:
        faults = [(n, kind) for n in own for kind in KINDS.get(operations[n], ERRORS)]
        turns = {}
        for n in rest[::REST_STEP]:
            kinds = KINDS.get(operations[n], ERRORS)
            turn = turns.get(kinds, 0)
            turns[kinds] = turn + 1
            faults.append((n, kinds[turn % len(kinds)]))
        return sorted(faults), len(own), REST_STEP
    # More of its own than the budget holds: those stepped through too, a
    # fifth of the budget left for the rest.
    if len(own) > budget - (budget // 5 if rest else 0):
        room = budget - (budget // 5 if rest else 0)
        own = [own[i * len(own) // room] for i in range(room)]
    step = max(1, -(-len(rest) // max(1, budget - len(own))))
    picked = sorted(set(own) | set(rest[::step]))
    turns = {}
    faults = []
    for n in picked:
        kinds = KINDS.get(operations[n], ERRORS)
        turn = turns.get(kinds, 0)
        turns[kinds] = turn + 1
        faults.append((n, kinds[turn % len(kinds)]))
    return faults, len(own), step


def fault_run(example, workers, report, every):
    started = time.monotonic()
    example.reference()
    faults, own, step = chosen(example, BUDGET, every)
    kinds = ", ".join("%d %s" % (sum(1 for _, k in faults if k == kind), kind) for kind in ("ENOSPC", "EIO", "SHORT"))
    if every:
        report.append("%s: %d operations; %d faulted runs (each of the %d on its documents and records in each "
                      "way, the rest every %d: %s)" % (example.name, example.total, len(faults), own, step, kinds))
    else:
        report.append("%s: %d operations; %d faulted runs (%d on its documents and records, the rest every %d; "
                      "%s)" % (example.name, example.total, len(faults), own, step, kinds))
    failures = []
    for name, operation, pattern, error, says in MENDED:
        if name != example.name:
            continue
        n = next((int(e[0]) for e in example.log if len(e) > 2 and e[1] == operation and re.search(pattern, e[2])),
                 None)
        if n is None:
            failures.append("%s: no %s of a file matching %s" % (name, operation, pattern))
            continue
        status, said, problems = example.fault(n, error, says)
        if status == 0 or problems:
            failures.append("%s: %s at the %s of %s (%d): %s\n    stderr: %s" %
                            (name, error, operation, pattern, n, "; ".join(problems) or "succeeded", said))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        jobs = {pool.submit(example.fault, n, error): (n, error) for n, error in faults}
        for job in concurrent.futures.as_completed(jobs):
            n, error = jobs[job]
            status, line, problems = job.result()
            if problems:
                operation = next((" ".join(e[1:]) for e in example.log if e[0] == str(n)), "?")
                failures.append("%s: %s at operation %d (%s): %s\n    stderr: %s" %
                                (example.name, error, n, operation, "; ".join(problems), line))
    report.append("%s: %.0f s" % (example.name, time.monotonic() - started))
    return failures


def install(arguments, work, prefix):
    """The build installed into prefix and the examples built against it."""
    run("installing", ["cmake", "--install", arguments.build, "--prefix", prefix])
    configure = ["cmake", "-S", os.path.join(arguments.source, "examples"), "-B", os.path.join(work, "example"),
                 "-G", arguments.generator, "-DCMAKE_CXX_COMPILER=" + arguments.cxx,
                 "-DCMAKE_CXX_FLAGS=" + arguments.cxx_flags, "-DCMAKE_PREFIX_PATH=" + prefix,
                 "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"]
    if shutil.which("ccache"):
        configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    run("configuring the examples", configure)
    run("building the examples", ["cmake", "--build", os.path.join(work, "example")])


def main():
    parser = argparse.ArgumentParser()
    for option in ("--build", "--source", "--work", "--cxx", "--generator"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cxx-flags", default="")
    parser.add_argument("--only", default="")
    parser.add_argument("--installed", default="")
    parser.add_argument("--inside", action="store_true")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--planted", default="")
    arguments = parser.parse_args()
    work = arguments.work
    workers = max(1, int(os.environ.get("KQ_IOFAULT_JOBS", "0")) or min(4, os.cpu_count() or 2))
    if arguments.inside:
        shim = Shim(work, arguments.source)
        daemon = simulated_printer(work, arguments.source)
        report = []
        try:
            failures = fault_run(SilentInstall(work, arguments.source, os.path.join(work, "prefix"), shim),
                                 workers, report, arguments.all)
        finally:
            daemon.kill()
        print("\n".join(report))
        if failures:
            fail("%d faulted runs did not hold:\n%s" % (len(failures), "\n".join(sorted(failures))))
        return
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    prefix = os.path.join(work, "prefix")
    if arguments.installed:
        # PackageInstalled's prefix and examples.
        for made in ("prefix", "example"):
            if not os.path.isdir(os.path.join(arguments.installed, made)):
                fail("%s/%s is not there: PackageInstalled makes it" % (arguments.installed, made))
            os.symlink(os.path.join(arguments.installed, made), os.path.join(work, made))
    elif not arguments.planted:
        install(arguments, work, prefix)
    shim = Shim(work, arguments.source)
    cabinet = os.path.join(prefix, "lib/Zelor/Product Data/kqOBYCQD.cab")
    if arguments.planted:
        cabinet = os.path.abspath(__file__)
        examples = [Example("planted", arguments.planted, work, arguments.source, cabinet, shim, True)]
    else:
        examples = [Example(name, os.path.join(work, "example", name), work, arguments.source, cabinet, shim, whole)
                    for name, whole in (("print_settings", True), ("print_dialog", False))]
    report, failures = [], []
    for example in examples:
        if arguments.only and example.name != arguments.only:
            continue
        failures += fault_run(example, workers, report, arguments.all)
    print("\n".join(report))
    installed = 0
    if not arguments.only or arguments.only == "silent_install":
        # The faults found so far are reported whether or not this part runs.
        installed = in_network_namespace(arguments)
    if failures:
        fail("%d faulted runs did not hold:\n%s%s" % (len(failures), "\n".join(sorted(failures)),
                                                       "" if installed == 0 else
                                                       "\n(the silent install's part did not pass or run: %d)" %
                                                       installed))
    if installed != 0:
        sys.exit(installed)
    shutil.rmtree(work, ignore_errors=True)
    print("IOFaultRun: ok")


if __name__ == "__main__":
    main()
