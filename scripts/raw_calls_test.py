#!/usr/bin/python3
"""Tests of raw_calls.py: /usr/bin/python3 -m unittest scripts/raw_calls_test.py"""

import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import raw_calls  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class PlantedCalls(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return [(path, line, name) for path, line, name in raw_calls.raw_calls(root)]

    def test_what_is_found(self):
        cases = [
            # (file, text, calls expected)
            ("frontend/a.cc", 'int f() { return open("x", 0); }\n', [("open", 1)]),
            ("tools/b.h", "x\n  if (::stat(p, &s) != 0 && std::getenv(\"A\")) {}\n",
             [("stat", 2), ("getenv", 2)]),
            ("updater/c.cc", "kill (pid, SIGKILL);\n", [("kill", 1)]),
            # what only looks like a call
            ("frontend/d.cc", "file.open(name); p->stat(); x::access(y); Open(z);\n", []),
            ("frontend/e.cc", '// open(x) would block\nauto s = "kill(1)";\n', []),
            ("frontend/f.cc", "/* a block\n   unlink(path) here\n*/ int y;\n", []),
            ("frontend/g.cc", "reopen(x); statistics(y);\n", []),
            # where the system may be called
            ("platform/h.cc", "open(x);\n", []),
            ("frontend/i_test.cc", "setenv(a, b, 1);\n", []),
            ("frontend/j_fuzzer.cc", "mkdtemp(p);\n", []),
            ("platform/testing/k.cc", "fork();\n", []),
            ("frontend/l.py", "open(x)\n", []),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                found = self.check({path: text})
                self.assertEqual([(name, line) for _, line, name in found], expected)
                self.assertTrue(all(p == path for p, _, _ in found))

    def test_an_allowed_file_is_skipped_but_its_neighbour_is_not(self):
        allowed = "engine/lexicon/allowed.cc"
        neighbour = os.path.join(os.path.dirname(allowed), "neighbour.cc")
        with mock.patch.dict(raw_calls.ALLOWED, {allowed: "to move: a test's own file"}):
            found = self.check({allowed: "fstat(fd, &s);\n", neighbour: "fstat(fd, &s);\n"})
        self.assertEqual(found, [(neighbour, 1, "fstat")])

    def test_every_allowance_says_why_and_names_a_file_that_exists(self):
        for path, reason in raw_calls.ALLOWED.items():
            with self.subTest(path=path):
                self.assertTrue(reason.startswith("to move: "), reason)
                self.assertTrue(os.path.isfile(os.path.join(ROOT, path)))

    def test_the_tree_has_no_call_outside_the_platform(self):
        self.assertEqual(raw_calls.raw_calls(ROOT), [])

    def test_main_fails_on_a_planted_call(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "frontend"))
            with open(os.path.join(root, "frontend", "m.cc"), "w") as f:
                f.write("int main() { return isatty(2); }\n")
            with open(os.devnull, "w") as quiet:
                saved = sys.stdout, sys.stderr
                sys.stdout = sys.stderr = quiet
                try:
                    code = raw_calls.main(["raw_calls.py", root])
                    missing = raw_calls.main(["raw_calls.py", os.path.join(root, "missing")])
                finally:
                    sys.stdout, sys.stderr = saved
            self.assertEqual(code, 1)
            self.assertEqual(missing, 2, "a wrong root must not pass as a clean tree")


if __name__ == "__main__":
    unittest.main()
