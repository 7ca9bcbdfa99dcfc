#!/usr/bin/env python3
"""The documents name only what exists.

Reads README.md, docs/*.md, bench/README.md and every folder's README.md and
fails, naming the document and line, when a path, file, class, function,
setting or test name written there in backticks is not in the tree:

- a path (it has a '/' or a file ending) whose first folder is one of the
  tree's, of the document's folder or of its parent must exist; '<name>' and '*' stand for
  any name and must match at least one;
- a bare file name with a source ending must be somewhere in the tree, or be
  a file the build generates (named in a CMakeLists.txt, .cmake, .json or .py);
- a name (`UIManager`, `UIManager::runAsPropertySheet`, `KQ_MACHINE_ROOT`,
  `DeviceListTest.KqcomsExportsEveryBoundOperation`, `PlatformResetMachineRoot()`)
  must occur as a word in a source, build or script file.

Text in quotes, commands with options and code blocks are not checked.

    documents_test.py <source root>      check the tree's documents
    documents_test.py --self-test        the checker on planted wrong names
"""

import fnmatch
import os
import re
import sys
import tempfile

SKIPPED_FOLDERS = {".git", "node_modules", "__pycache__", "dist"}
# The endings of the tree's own files; a bare name with another ending (an
# output such as `capabilities.xml` or `libkqgui.so`) is not looked for.
SOURCE_ENDINGS = (".h", ".cpp", ".inc", ".def", ".py", ".sh", ".cmake", ".json", ".tsv", ".dlg", ".md")
# Where the public headers are, as the sources include them ("platform/WinGdi.h").
INCLUDE_ROOTS = ("platform/include",)
WORD_FILE_ENDINGS = (".h", ".cpp", ".inc", ".def", ".in", ".py", ".sh", ".cmake", ".json", ".tsv",
                     ".txt", ".dlg", ".xml", ".supp")
SPAN = re.compile(r"`([^`\n]+)`")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
NAME = re.compile(r"^~?[A-Za-z_][A-Za-z0-9_]*(?:(?:::|\.)~?[A-Za-z_][A-Za-z0-9_]*)*(?:\(\))?$")
GENERATED = re.compile(r"[A-Za-z0-9_]+\.(?:h|cpp)\b")
PATH = re.compile(r"^[A-Za-z0-9_.\-<>*/+]+$")


def is_build_folder(name):
    return name.startswith("build") or name.startswith("cmake-build")


def walk(root):
    """Every file of the tree below root, as paths relative to it."""
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative
        subfolders[:] = sorted(s for s in subfolders
                               if s not in SKIPPED_FOLDERS and not is_build_folder(s))
        for name in files:
            yield os.path.join(relative, name) if relative else name


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = set()
        self.folders = set()
        self.names = set()
        self.words = set()
        self.generated = set()  # the files the build writes, named by its scripts
        for path in walk(root):
            self.files.add(path)
            self.names.add(os.path.basename(path))
            parent = os.path.dirname(path)
            while parent and parent not in self.folders:
                self.folders.add(parent)
                parent = os.path.dirname(parent)
            if path.endswith(WORD_FILE_ENDINGS) or os.path.basename(path) == "CMakeLists.txt" \
                    or ("." not in os.path.basename(path) and os.path.dirname(path) in ("", "scripts", ".ci")):
                try:
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    self.words.update(IDENTIFIER.findall(text))
                    if path.endswith((".json", ".cmake", ".py")) or os.path.basename(path) == "CMakeLists.txt":
                        self.generated.update(GENERATED.findall(text))
                except OSError:
                    pass
        self.top = {p.split("/", 1)[0] for p in self.files | self.folders}

    def exists(self, path):
        path = path.rstrip("/")
        if "<" in path or "*" in path:
            pattern = re.sub(r"<[^>]*>", "*", path)
            return any(fnmatch.fnmatchcase(p, pattern) for p in self.files | self.folders)
        return path in self.files or path in self.folders


def documents(tree):
    """The documents to check: the top README, docs/, every README.md."""
    for path in sorted(tree.files):
        name = os.path.basename(path)
        if name == "README.md" or (path.startswith("docs/") and path.endswith(".md")):
            yield path


def problem_of(span, document, tree):
    """What is wrong with one backticked span of a document, or None."""
    text = span.strip()
    if not text or any(c in text for c in "\"'=$@%\\") or text.startswith(("-", ".", "~/", "<")) \
            and not text.startswith("./"):
        return None  # a quoted text, an option, a path below a root of outside the tree
    parts = text.split()
    if len(parts) > 1:
        # A command: its program, when it is a path of the tree.
        if "/" not in parts[0]:
            return None
        text = parts[0]
    if text.startswith("./"):
        text = text[2:]
    if text.startswith("<"):
        return None
    if "/" in text or text.endswith(SOURCE_ENDINGS):
        if not PATH.match(text):
            return None
        if "/" not in text.rstrip("/"):
            name = text.rstrip("/")
            if "<" in name or "*" in name or is_build_folder(name):
                return None
            if text.endswith("/"):
                # A folder: beside a folder's README, one of its own.
                folder = os.path.dirname(document)
                if tree.exists(os.path.join(folder, name)) or tree.exists(name) \
                        or tree.exists(os.path.join(os.path.dirname(folder), name)):
                    return None  # its own, a sibling or a top folder
                if folder and not folder.startswith("docs"):
                    return "no folder %s beside %s" % (text, document)
                return None  # the top documents' folders of dist/ and the build tree
            if name in tree.names or name in tree.generated:
                return None
            return "no file named %s in the tree" % text
        folder = os.path.dirname(document)
        first = text.split("/", 1)[0]
        candidates = []
        for base in (folder, os.path.dirname(folder)) if folder else ():
            if tree.exists(os.path.join(base, first)):
                candidates.append(os.path.join(base, text))
        if first in tree.top:
            candidates.append(text)
        candidates += [os.path.join(r, text) for r in INCLUDE_ROOTS if tree.exists(os.path.join(r, first))]
        if not candidates:
            return None  # a path of something else: dist/, the build tree, a medium
        if any(tree.exists(c) for c in candidates):
            return None
        return "no %s" % text
    if NAME.match(text) and not text.startswith("_") and not text.endswith("_"):
        if "." in text and re.search(r"\.[a-z0-9]+$", text):
            return None  # a file name with an ending of outside the tree
        for word in re.split(r"::|\.|\(\)|~", text):
            if word and word not in tree.words:
                return "no %s in the sources" % word
    return None


def check(root):
    tree = Tree(root)
    problems = []
    count = 0
    for document in documents(tree):
        with open(os.path.join(root, document), encoding="utf-8") as f:
            lines = f.read().split("\n")
        fenced = False
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith("```"):
                fenced = not fenced
                continue
            if fenced or line.startswith("    ") and not line.lstrip().startswith(("-", "|", "`")):
                continue
            for match in SPAN.finditer(line):
                count += 1
                problem = problem_of(match.group(1), document, tree)
                if problem:
                    problems.append("%s:%d: `%s`: %s" % (document, number, match.group(1), problem))
    return problems, count


def self_test():
    """Planted wrong names fail; the right ones pass."""
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        write("platform/src/gdi/GdiText.cpp", "void GdiTextOut() {}\nclass PrintedPage {};\n")
        write("tests/platform/gdi/GdiTest.cpp", "TEST(GdiTest, DrawsText) {}\n")
        write("CMakeLists.txt", "set(KQ_MACHINE_ROOT x)\nset(out FeatureIds.h)\n")
        write("platform/include/platform/WinGdi.h", "\n")
        good = ("`platform/src/gdi/GdiText.cpp`, `gdi/`, `GdiText.cpp`, `PrintedPage`, `GdiTextOut()`,\n"
                "`GdiTest.DrawsText`, `KQ_MACHINE_ROOT`, `tests/<library>/<area>/`, `lib/cmake/kq/`,\n"
                "`platform/src/gdi/GdiText.cpp -x`, `FeatureIds.h`, `<root>/spool/`, `LVM_`, `capabilities.xml`, `platform/WinGdi.h`;\n"
                "`\"any text\"`, `a command with words`\n")
        write("platform/src/README.md", good)
        problems, _ = check(root)
        assert not problems, problems
        planted = [("`platform/src/gdi/GdiWrong.cpp`", "no platform/src/gdi/GdiWrong.cpp"),
                   ("`gdi/GdiWrong.h`", "no gdi/GdiWrong.h"),
                   ("`wrong/`", "no folder wrong/"),
                   ("`gdi/wrong/`", "no gdi/wrong/"),
                   ("`GdiWrong.cpp`", "no file named GdiWrong.cpp"),
                   ("`NoSuchClass`", "no NoSuchClass in the sources"),
                   ("`PrintedPage::noSuchMember`", "no noSuchMember in the sources"),
                   ("`GdiTest.NoSuchTest`", "no NoSuchTest in the sources"),
                   ("`tests/<library>/nosuch/`", "no tests/<library>/nosuch/"),
                   ("`platform/WinWrong.h`", "no platform/WinWrong.h"),
                   ("`./run.sh`", "no file named run.sh")]
        for span, expected in planted:
            write("platform/src/README.md", good + "A line with %s in it.\n" % span)
            problems, _ = check(root)
            assert len(problems) == 1 and expected in problems[0] \
                and problems[0].startswith("platform/src/README.md:5:"), (span, problems)
    print("documents check: the planted wrong names are found")


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems, count = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print("%d of the %d names the documents give in backticks do not exist" % (len(problems), count))
        return 1
    print("documents check: %d names in backticks, all in the tree" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
