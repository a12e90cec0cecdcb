#!/usr/bin/env python3
"""Checks that every #include between the folders of src/ is an allowed edge,
and that each folder's code lives in its own namespace.

The allowed edges, and the Qt modules each folder may use, are the table
under "## Allowed includes" in docs/architecture.md: one row per folder of
src/, its folders in backticks. A quoted include ("engine/analysis.h") names
the folder it comes from; an angle include of a Qt class (<QWidget>,
<QtGui/QImage>) is looked up in the Qt include directory to find its module.

The namespaces are the table under "## One namespace per folder" in the same
page: a folder's files open only its namespaces at file level (a folder
without a row: the folder's name), apart from blocks that only forward-declare
another folder's classes, and define at global scope only the classes its row
names after "at global scope".

Usage: check_includes.py [REPO] [QT_INCLUDE_DIR]
Prints each include or namespace that breaks a table, with its file and line,
and exits 1; exits 0 with a one-line count when all are allowed.
"""
import os
import re
import sys

QUOTED = re.compile(r'\s*#\s*include\s+"([^"]+)"')
ANGLED_QT = re.compile(r'\s*#\s*include\s+<(Qt[A-Za-z]*/)?(Q[A-Za-z0-9_]*)>')
TABLE_HEADING = "## Allowed includes"
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
NAMESPACE_HEADING = "## One namespace per folder"
STATEMENT_END = re.compile(r"[;{}]")
NAMESPACE_HEAD = re.compile(r"^\s*(?:inline\s+)?namespace\s*([A-Za-z_][\w:]*)?\s*$")
CLASS_HEAD = re.compile(r"(?<!enum )\b(?:class|struct|union)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^{]*)?$")
FORWARD_DECLARATIONS = re.compile(r"^\s*(?:(?:class|struct)\s+\w+\s*;\s*)*$")
LITERAL_OR_COMMENT = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
PREPROCESSOR_LINE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)


def table_rows(architecture_path, heading):
    """The cells of each row under `heading` whose first cell is a `folder`."""
    inside = False
    with open(architecture_path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("## "):
                inside = line.strip() == heading
            elif inside and line.startswith("| `"):
                yield [cell.strip() for cell in line.strip().strip("|").split("|")]


def read_table(architecture_path):
    """{folder: (set of folders it may include, set of Qt modules)}."""
    allowed = {}
    for cells in table_rows(architecture_path, TABLE_HEADING):
        if len(cells) >= 3:
            allowed[cells[0].strip("`")] = (set(re.findall(r"`([^`]+)`", cells[1])),
                                            set(re.findall(r"Qt[A-Za-z]+", cells[2])))
    return allowed


def read_namespace_table(architecture_path):
    """{folder: (namespaces its files may open, classes it may define at global scope)}."""
    table = {}
    for cells in table_rows(architecture_path, NAMESPACE_HEADING):
        if len(cells) >= 2:
            namespaces, _, global_part = cells[1].partition("at global scope")
            table[cells[0].strip("`")] = ({n for n in re.findall(r"`([^`]+)`", namespaces) if "." not in n},
                                          set(re.findall(r"`([^`]+)`", global_part)))
    return table


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked, lines kept."""
    return PREPROCESSOR_LINE.sub(blank, LITERAL_OR_COMMENT.sub(blank, text))


def namespace_problems(shown, folder, text, table):
    """Namespaces a file opens at file level that are not its folder's, and
    classes it defines outside any namespace that the table does not name."""
    namespaces, global_classes = table.get(folder, ({folder}, set()))
    code = code_only(text)
    problems = []
    head_start = 0
    opened = []  # (kind, name, where its body starts) of each open brace
    for match in STATEMENT_END.finditer(code):
        brace = match.group(0)
        head = code[head_start:match.start()]
        head_start = match.end()
        if brace == "{":
            kind, name = "other", None
            namespace = NAMESPACE_HEAD.match(head)
            if namespace:
                kind, name = "namespace", namespace.group(1)
            elif not opened and CLASS_HEAD.search(head.strip()):
                kind, name = "class", CLASS_HEAD.search(head.strip()).group(1)
            if not opened and kind == "class" and name not in global_classes:
                line = code.count("\n", 0, match.start()) + 1
                problems.append(f"{shown}:{line}: defines {name} outside any namespace; "
                                f"code in src/{folder}/ lives in {', '.join(sorted(namespaces))}")
            opened.append((kind, name, match.end()))
        elif brace == "}" and opened:
            kind, name, body_start = opened.pop()
            if not opened and kind == "namespace" and name:
                first = name.split("::")[0]
                body = code[body_start:match.start()]
                if first not in namespaces and not FORWARD_DECLARATIONS.match(body):
                    line = code.count("\n", 0, body_start) + 1
                    problems.append(f"{shown}:{line}: opens namespace {name}, but code in src/{folder}/ "
                                    f"lives in {', '.join(sorted(namespaces))}")
    return problems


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
    namespaces = read_namespace_table(os.path.join(repo, "docs", "architecture.md"))
    modules = sorted(m for m in os.listdir(qt_include_dir) if m.startswith("Qt")) if os.path.isdir(qt_include_dir) else []
    problems = []
    namespace_faults = []
    edges = 0
    for path in source_files(src):
        shown = os.path.relpath(path, repo)
        folder = os.path.relpath(os.path.dirname(path), src)
        if folder not in allowed:
            problems.append(f"{shown}: the folder {folder} has no row in the table of allowed includes")
            continue
        folders, qt_modules = allowed[folder]
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        namespace_faults += namespace_problems(shown, folder, text, namespaces)
        for number, line in enumerate(text.split("\n"), 1):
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
    for problem in problems + namespace_faults:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the table under '{TABLE_HEADING}' in docs/architecture.md;"
              " change the code, or the table and its picture if the new edge is meant")
    if namespace_faults:
        print(f"{len(namespace_faults)} namespace(s) break the rule under '{NAMESPACE_HEADING}' in"
              " docs/architecture.md; move the code into its folder's namespace")
    if problems or namespace_faults:
        return 1
    print(f"all {edges} includes between folders are allowed edges, and every folder's code is in its namespace")
    return 0


if __name__ == "__main__":
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    qt = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    sys.exit(check(os.path.abspath(repo), qt))
