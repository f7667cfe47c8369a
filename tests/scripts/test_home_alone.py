#!/usr/bin/env python3
"""Test programs leave the developer's home alone: each command given runs with HOME pointing
at a new empty folder (the XDG folders unset, so that Qt would derive them from HOME), and
passes; afterwards that folder, and the temporary folder the commands ran with, are as empty
as before. A "{out}" in a command is replaced by a folder of its own for what it draws.

Usage: tests/scripts/test_home_alone.py "PROGRAM ARGUMENTS..." ...
"""

import os
import shlex
import subprocess
import sys
import tempfile


def left_in(folder):
    found = []
    for root, dirs, files in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder) for name in dirs + files]
    return sorted(found)


def main(commands):
    if not commands:
        print("home alone: no command given")
        return 2
    failures = []
    with tempfile.TemporaryDirectory(prefix="dod-home-alone-") as scratch:
        home = os.path.join(scratch, "home")
        temporary = os.path.join(scratch, "tmp")
        out = os.path.join(scratch, "out")
        for folder in (home, temporary, out):
            os.mkdir(folder)
        env = {name: value for name, value in os.environ.items() if not name.startswith("XDG_") or name == "XDG_RUNTIME_DIR"}
        env.update(HOME=home, TMPDIR=temporary, QT_QPA_PLATFORM="offscreen")
        for command in commands:
            argv = [part.replace("{out}", out) for part in shlex.split(command)]
            name = os.path.basename(argv[0])
            result = subprocess.run(argv, env=env, capture_output=True, text=True)
            if result.returncode != 0:
                failures.append(f"{name} failed ({result.returncode}):\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
            for where, folder in (("the home", home), ("the temporary folder", temporary)):
                left = left_in(folder)
                if left:
                    failures.append(f"{name} left in {where}: " + ", ".join(left[:20]))
    for failure in failures:
        print(failure)
    print("home alone: " + ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
