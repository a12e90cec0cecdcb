#!/usr/bin/env python3
"""Plants faults in a small tree of folders and checks that check_includes.py
finds each one, and nothing in the files that follow the rules."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402
from planted_tree import printed, write  # noqa: E402

ARCHITECTURE = """# Architecture

## One namespace per folder

| folder | its namespaces |
|---|---|
| `sampler` | `MyMCMC` |
| `windows` | `windows`, `cmmn` (`pooled_draws.h`); at global scope `Distri_r` |

## Allowed includes

| folder | may include | Qt |
|---|---|---|
| `sampler` | none | none |
| `engine` | `sampler` | none |
| `windows` | `engine`, `sampler` | none |
"""

GOOD = {
    "src/sampler/chain.h": "namespace MyMCMC {\nstruct Chain {};\n}  // namespace MyMCMC\n",
    "src/engine/analysis.h": ('#include "sampler/chain.h"\n'
                              "namespace platform {\nclass ReportWriter;\n}\n"
                              "namespace engine {\nnamespace detail {\nstruct Inner {};\n}\n"
                              "class Analysis {\n  // namespace windows {\n"
                              '  const char* text = "namespace windows {";\n};\n}  // namespace engine\n'),
    "src/engine/analysis.cpp": ('#include "engine/analysis.h"\nnamespace {\nstruct Helper {};\n}\n'
                                "namespace fs = std::filesystem;\nenum class Kind { a };\n"
                                "void engine::run() {}\n"),
    "src/windows/distri_r.h": ('#include "engine/analysis.h"\nclass Distri_r : public QDialog {\n'
                               "  struct Row {};\n};\n"),
    "src/windows/pooled_draws.h": "namespace cmmn {\ninline int n_smpls = 0;\n}\n",
}

PLANTED = {
    # another folder's namespace with code in it
    "src/engine/stray.h": ("engine", "namespace windows {\nint paint();\n}\n",
                           "src/engine/stray.h:1: opens namespace windows"),
    # a class outside any namespace that the table does not name
    "src/windows/matrix_window.h": ("windows", "template <class T>\nclass MatrixWindow : public T {\n};\n",
                                    "src/windows/matrix_window.h:2: defines MatrixWindow outside any namespace"),
    # a nested name opened at file level in the wrong folder
    "src/sampler/tuning.cpp": ("sampler", "\n\nnamespace engine::detail {\nvoid f() {}\n}\n",
                               "src/sampler/tuning.cpp:3: opens namespace engine::detail"),
    # an include the table does not allow
    "src/sampler/upward.h": ("sampler", '#include "engine/analysis.h"\nnamespace MyMCMC {}\n',
                             "src/sampler/upward.h:1: includes engine/analysis.h, but sampler may not include engine"),
}


def run_check(root):
    return printed(check_includes.check, root, os.path.join(root, "no-qt"))


class PlantedFaults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        write(self.root, {"docs/architecture.md": ARCHITECTURE, **GOOD})

    def tearDown(self):
        self.dir.cleanup()

    def test_files_that_follow_the_rules_pass(self):
        status, out = run_check(self.root)
        self.assertEqual(status, 0, out)

    def test_each_planted_fault_is_found_alone(self):
        for path, (_, text, expected) in PLANTED.items():
            with self.subTest(path=path):
                write(self.root, {path: text})
                status, out = run_check(self.root)
                os.remove(os.path.join(self.root, path))
                self.assertEqual(status, 1, out)
                problems = [line for line in out.splitlines() if line.startswith("src/")]
                self.assertEqual(len(problems), 1, out)
                self.assertTrue(problems[0].startswith(expected), out)


if __name__ == "__main__":
    unittest.main()
