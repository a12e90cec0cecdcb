#!/usr/bin/env python3
"""Plants sentences in a small tree and checks that check_problem_text.py
finds each one, and lets stand what the rule allows."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_problem_text  # noqa: E402
from planted_tree import printed, write  # noqa: E402

ALLOWED = """# a comment line
engine/report.cpp: Input Data File = 
platform/fonts.cpp: MS UI Gothic
"""

# Files that follow the rule: nothing here may be reported.
GOOD = {
    "src/engine/report.cpp": 'void f(W& w) { w.writeLine("Input Data File = " + path); }\n',
    "src/platform/fonts.cpp": 'const char* kFont = "MS UI Gothic";\n',
    "src/numerics/check.cpp": ('void g(double x) {\n  if (x < 0) throw DomainError("g", "x must not be negative");\n'
                               '  // "a sentence in a comment"\n  /* "and in a block comment" */\n'
                               '  static_assert(sizeof(int) == 4, "an int holds four bytes");\n'
                               "  char q = '\"';\n}\n"),
    "src/sampler/keys.cpp": 'const char* kKey = "acceptance_rate"; const char* kOne = "word";\n',
    "src/cli/messages.cpp": 'std::string m() { return "The front ends word their own messages."; }\n',
}

# (file, its text, the fault the check must name)
PLANTED = [
    ("src/engine/refusal.cpp", 'std::string why() {\n  return "the data block has no cases.";\n}\n',
     'src/engine/refusal.cpp:2: a sentence made below the front ends: "the data block has no cases."'),
    ("src/import/split.cpp", 'auto s = "the quote before "\n         "is not closed";\n',
     'src/import/split.cpp:1: a sentence made below the front ends: "the quote before is not closed"'),
    ("src/platform/reader.cpp", 'const char* k = "\u30d5\u30a1\u30a4\u30eb";\n',
     'src/platform/reader.cpp:1: a sentence made below the front ends: "\u30d5\u30a1\u30a4\u30eb"'),
    ("src/matrix/shard.cpp", 'Problem p{"its checksum does not match"};\n',
     'src/matrix/shard.cpp:1: a sentence made below the front ends: "its checksum does not match"'),
]


def run_check(root):
    saved = sys.argv
    sys.argv = ["check_problem_text.py", root]
    try:
        return printed(check_problem_text.main)
    finally:
        sys.argv = saved


class CheckProblemTextTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def tree(self, extra=None, allowed=ALLOWED):
        """The good files, `extra` and the allow-list, in a fresh folder."""
        root = tempfile.mkdtemp(dir=self.dir.name)
        write(root, GOOD)
        write(root, extra or {})
        write(root, {check_problem_text.ALLOWED_FILE: allowed})
        return root

    def test_a_tree_that_follows_the_rule_passes(self):
        status, out = run_check(self.tree())
        self.assertEqual(status, 0, out)

    def test_each_planted_sentence_is_named_with_its_line(self):
        for rel, text, fault in PLANTED:
            with self.subTest(rel):
                status, out = run_check(self.tree({rel: text}))
                self.assertEqual(status, 1)
                self.assertIn(fault, out.splitlines())

    def test_a_listed_sentence_that_is_gone_fails(self):
        status, out = run_check(self.tree(allowed=ALLOWED + "engine/gone.cpp: no longer here\n"))
        self.assertEqual(status, 1)
        self.assertIn(check_problem_text.ALLOWED_FILE + ": no longer found, remove it: engine/gone.cpp: no longer here",
                      out.splitlines())


if __name__ == "__main__":
    unittest.main()
