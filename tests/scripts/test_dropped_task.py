#!/usr/bin/env python3
"""A QCoro::Task dropped without co_await or toolkit::fireAndForget does not compile.

Compiles the planted source with the build's own commands for it (compile_commands.json: as a
target with the precompiled headers and as one without, which read toolkit/task_nodiscard.h
each a different way) and requires an error on every line marked "dropped" and on no other.

Usage: tests/scripts/test_dropped_task.py BUILD_DIR PLANTED_SOURCE [unittest arguments]
"""

import json
import os
import re
import shlex
import subprocess
import sys
import unittest

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
PLANTED = os.path.abspath(sys.argv.pop(1))
# Compile only: no object, no dependency file (the target is never built, its folders may lack).
DROPPED_OPTIONS = {"-o": 1, "-MF": 1, "-MT": 1, "-MQ": 1, "-MD": 0, "-MMD": 0, "-c": 0}


def compile_commands():
    with open(os.path.join(BUILD_DIR, "compile_commands.json"), encoding="utf-8") as listing:
        entries = json.load(listing)
    return [entry for entry in entries if os.path.abspath(os.path.join(entry["directory"], entry["file"])) == PLANTED]


def syntax_only(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(words[0]) == "ccache":
        words = words[1:]
    kept, skip = [], 0
    for word in words:
        if skip:
            skip -= 1
        elif word in DROPPED_OPTIONS:
            skip = DROPPED_OPTIONS[word]
        else:
            kept.append(word)
    return kept + ["-fsyntax-only"]


class DroppedTask(unittest.TestCase):
    def test_every_dropped_task_and_no_kept_one_fails_to_compile(self):
        with open(PLANTED, encoding="utf-8") as source:
            lines = source.read().splitlines()
        dropped = {number for number, line in enumerate(lines, 1) if line.rstrip().endswith("// dropped")}
        self.assertTrue(dropped)
        entries = compile_commands()
        self.assertEqual(len(entries), 2, "the planted source is compiled by two targets of the build")
        name = re.escape(os.path.basename(PLANTED))
        for entry in entries:
            with self.subTest(entry.get("output", entry["command"])):
                result = subprocess.run(syntax_only(entry), cwd=entry["directory"], capture_output=True, text=True)
                # A task left unused, a task in a variable never named again, and a coroutine
                # as a slot (the error is in Qt's header, under the planted line's "required
                # from here").
                found = re.findall(rf"{name}:(\d+):\d+: error: ignoring returned value of type .QCoro::Task<"
                                   rf"|{name}:(\d+):\d+: error: unused variable"
                                   rf"|{name}:(\d+):\d+:   required from here\n[^\n]*error: use of deleted function "
                                   rf"[^\n]*operator,\(QCoro::Task<", result.stderr)
                errors = {int(next(number for number in groups if number)) for groups in found}
                self.assertNotEqual(result.returncode, 0, result.stderr)
                self.assertEqual(errors, dropped, result.stderr)
                self.assertEqual(len(re.findall(r"\berror:", result.stderr)), len(dropped), result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
