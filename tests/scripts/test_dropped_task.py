#!/usr/bin/env python3
"""A QCoro::Task dropped without co_await or toolkit::fireAndForget does not compile, and a
drop the compiler cannot see is named by scripts/check-clang.

Compiles the planted source with the build's own commands for it (compile_commands.json: as a
target with the precompiled headers and as one without, which read toolkit/task_nodiscard.h
each a different way) and requires an error on every line marked "dropped" and on no other.
Compiles the unseen drops the same way, which must pass, and reads them with check-clang's
matchers, which must name every line marked "dropped unseen" and no other.

Usage: tests/scripts/test_dropped_task.py BUILD_DIR PLANTED_SOURCE UNSEEN_SOURCE [unittest arguments]
"""

import importlib.machinery
import importlib.util
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

BUILD_DIR = os.path.abspath(sys.argv.pop(1))
PLANTED = os.path.abspath(sys.argv.pop(1))
UNSEEN = os.path.abspath(sys.argv.pop(1))
SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Compile only: no object, no dependency file (the target is never built, its folders may lack).
DROPPED_OPTIONS = {"-o": 1, "-MF": 1, "-MT": 1, "-MQ": 1, "-MD": 0, "-MMD": 0, "-c": 0}


def compile_commands(source):
    with open(os.path.join(BUILD_DIR, "compile_commands.json"), encoding="utf-8") as listing:
        entries = json.load(listing)
    return [entry for entry in entries if os.path.abspath(os.path.join(entry["directory"], entry["file"])) == source]


def marked(source, mark):
    with open(source, encoding="utf-8") as text:
        return {number for number, line in enumerate(text.read().splitlines(), 1) if line.rstrip().endswith(f"// {mark}")}


def check_clang():
    loader = importlib.machinery.SourceFileLoader("check_clang", os.path.join(SOURCE_DIR, "scripts", "check-clang"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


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
        dropped = marked(PLANTED, "dropped")
        self.assertTrue(dropped)
        entries = compile_commands(PLANTED)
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

    def test_every_drop_the_compiler_cannot_see_is_named_by_the_syntax_tree_check(self):
        dropped = marked(UNSEEN, "dropped unseen")
        self.assertTrue(dropped)
        entries = compile_commands(UNSEEN)
        self.assertEqual(len(entries), 2, "the unseen drops are compiled by two targets of the build")
        for entry in entries:
            result = subprocess.run(syntax_only(entry), cwd=entry["directory"], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
        checker = check_clang()
        relative = os.path.relpath(UNSEEN, SOURCE_DIR)
        text, rule_count = checker.queries(SOURCE_DIR, product=os.path.dirname(relative) + "/")
        with tempfile.NamedTemporaryFile("w", suffix=".query") as query:
            query.write(text)
            query.flush()
            tool = checker.find_tool(("clang-query-14", "clang-query"), "clang-query")
            unit = checker.read_unit(tool, query.name, rule_count, entries[0], SOURCE_DIR)
        self.assertEqual(unit.said, "")
        named = {int(fault.split(":")[1]) for fault in unit.faults.values() if fault.startswith(relative + ":")}
        self.assertEqual(named, dropped, "\n".join(sorted(unit.faults.values())))


if __name__ == "__main__":
    unittest.main(verbosity=2)
