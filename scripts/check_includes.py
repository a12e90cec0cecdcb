#!/usr/bin/env python3
"""Checks that every #include between the folders of src/ is an allowed edge.

The allowed edges, and the Qt modules each folder may use, are the table
under "## Allowed includes" in docs/architecture.md: one row per folder of
src/, its folders in backticks. A quoted include ("engine/analysis.h") names
the folder it comes from; an angle include of a Qt class (<QWidget>,
<QtGui/QImage>) is looked up in the Qt include directory to find its module.

Usage: check_includes.py [REPO] [QT_INCLUDE_DIR]
Prints each include that breaks the table, with its file and line, and exits 1;
exits 0 with a one-line count when all are allowed.
"""
import os
import re
import sys

QUOTED = re.compile(r'\s*#\s*include\s+"([^"]+)"')
ANGLED_QT = re.compile(r'\s*#\s*include\s+<(Qt[A-Za-z]*/)?(Q[A-Za-z0-9_]*)>')
TABLE_HEADING = "## Allowed includes"
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def read_table(architecture_path):
    """{folder: (set of folders it may include, set of Qt modules)}."""
    allowed = {}
    inside = False
    with open(architecture_path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("## "):
                inside = line.strip() == TABLE_HEADING
                continue
            if not inside or not line.startswith("| `"):
                continue
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) < 3:
                continue
            folder = cells[0].strip("`")
            folders = set(re.findall(r"`([^`]+)`", cells[1]))
            modules = set(re.findall(r"Qt[A-Za-z]+", cells[2]))
            allowed[folder] = (folders, modules)
    return allowed


def qt_module_of(header, named_module, qt_include_dir, modules):
    if named_module:
        return named_module.rstrip("/")
    for module in modules:
        if os.path.exists(os.path.join(qt_include_dir, module, header)):
            return module
    return None


def source_files(src):
    for directory, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(directory, name)


def check(repo, qt_include_dir):
    src = os.path.join(repo, "src")
    allowed = read_table(os.path.join(repo, "docs", "architecture.md"))
    modules = sorted(m for m in os.listdir(qt_include_dir) if m.startswith("Qt")) if os.path.isdir(qt_include_dir) else []
    problems = []
    edges = 0
    for path in source_files(src):
        shown = os.path.relpath(path, repo)
        folder = os.path.relpath(os.path.dirname(path), src)
        if folder not in allowed:
            problems.append(f"{shown}: the folder {folder} has no row in the table of allowed includes")
            continue
        folders, qt_modules = allowed[folder]
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                quoted = QUOTED.match(line)
                if quoted:
                    target = quoted.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a header beside the file or from a library
                    to = os.path.dirname(target)
                    if to == folder:
                        continue
                    edges += 1
                    if to not in folders:
                        problems.append(f"{shown}:{number}: includes {target}, but {folder} may not include {to}")
                    continue
                angled = ANGLED_QT.match(line)
                if angled and modules:
                    module = qt_module_of(angled.group(2), angled.group(1), qt_include_dir, modules)
                    if module and module not in qt_modules:
                        problems.append(f"{shown}:{number}: includes <{angled.group(2)}> of {module}, "
                                        f"which {folder} may not use")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the table under '{TABLE_HEADING}' in docs/architecture.md;"
              " change the code, or the table and its picture if the new edge is meant")
        return 1
    print(f"all {edges} includes between folders are allowed edges")
    return 0


if __name__ == "__main__":
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    qt = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    sys.exit(check(os.path.abspath(repo), qt))
