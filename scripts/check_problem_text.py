#!/usr/bin/env python3
"""Checks that the layers below the front ends make no sentence for a user.

Problems there carry a kind, values and a place; src/texts/ words them
(platform/failure.h). This reads every string literal of src/engine,
src/import, src/numerics, src/sampler, src/platform, src/matrix,
src/diagnostics, src/joint and src/pictures, outside comments, and takes as
a sentence one that holds two words with a blank between them (or any
Japanese text). A sentence fails the check unless it is

  - the text of an exception being constructed (throw ..., or a class named
    ...Error / std::logic_error / invalid_argument / length_error): a
    developer's words that never reach a user, since no what() is shown;
  - the message of a static_assert, which only a compiler shows;
  - listed in scripts/problem_text_allowed.txt by its file and its text: the
    report's own lines (its format, made where the report is written), the
    keys and values of the matrix's files (their format), the pictures' own
    labels (their format) and names such as fonts.

An entry of that list that no longer matches fails too, so the list holds
only what stands. Usage: check_problem_text.py [REPO]
"""
import os
import re
import sys

FOLDERS = ("engine", "import", "numerics", "sampler", "platform", "matrix", "diagnostics", "joint", "pictures")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
SENTENCE = re.compile(r"[A-Za-z]{2,}[ ]+[A-Za-z(\"']{2,}|[\u3040-\u30ff\u4e00-\u9fff\uff01-\uff5e]")
EXCEPTION = re.compile(r"\bthrow\b|\bstatic_assert\s*\(|\b(?:std::)?(?:logic_error|invalid_argument|length_error|out_of_range|runtime_error)\s*\(|[A-Za-z]+Error\s*\(")
ALLOWED_FILE = "scripts/problem_text_allowed.txt"


def literals(text):
    """(line number, literal's text, the statement's text before it) for each
    string literal outside comments; adjacent literals count as one."""
    out = []
    i, n, line = 0, len(text), 1
    statement_start = 0
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c in ";{}":
            statement_start = i + 1
            i += 1
        elif c == "'":
            # a character literal: skip it whole ('"', '\'')
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"' and not (i > 0 and (text[i - 1].isalnum() and text[i - 1] == "R")):
            start_line = line
            value = []
            while True:
                j = i + 1
                while j < n and text[j] != '"':
                    if text[j] == "\\":
                        value.append(text[j:j + 2])
                        j += 2
                    else:
                        value.append(text[j])
                        j += 1
                i = j + 1
                # the next literal of a concatenation, after blanks only
                k = i
                while k < n and text[k] in " \t\r\n":
                    k += 1
                if k < n and text[k] == '"':
                    line += text.count("\n", i, k)
                    i = k
                    continue
                break
            out.append((start_line, "".join(value), text[statement_start:i]))
        else:
            i += 1
    return out


def read_allowed(path):
    """{(file, literal)} from lines "file: literal"; # starts a comment line."""
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for raw in f:
            entry = raw.rstrip("\n")
            if not entry.strip() or entry.lstrip().startswith("#"):
                continue
            name, _, literal = entry.partition(": ")
            allowed.add((name.strip(), literal))
    return allowed


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    allowed = read_allowed(os.path.join(repo, ALLOWED_FILE))
    seen = set()
    faults = []
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(repo, "src", folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, os.path.join(repo, "src")).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for line, literal, statement in literals(text):
                    if not SENTENCE.search(literal) or literal.startswith("#include"):
                        continue
                    if EXCEPTION.search(statement):
                        continue
                    if (rel, literal) in allowed:
                        seen.add((rel, literal))
                        continue
                    faults.append(f"src/{rel}:{line}: a sentence made below the front ends: \"{literal}\"")
    for rel, literal in sorted(allowed - seen):
        faults.append(f"{ALLOWED_FILE}: no longer found, remove it: {rel}: {literal}")
    if faults:
        print("\n".join(faults))
        print("Word problems in src/texts/ from a kind and values (platform/failure.h); "
              "a report line or a name goes in " + ALLOWED_FILE + ".")
        return 1
    print(f"no sentence below the front ends outside the {len(allowed)} listed in {ALLOWED_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
