#!/usr/bin/env python3
"""Keeps the newcomer's pages true: every file that docs/architecture.md names in
backticks exists, and every option that a program's --help lists is in the README.

    tools/docs_check.py BUILD_DIR
"""
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The programs whose options the README documents, by the path under the build folder.
PROGRAMS = ["ballpusher", "ballpusher-sim", "ballpusher_bench", "tools/assetgen"]
PATHLIKE = re.compile(r"`([A-Za-z0-9_./-]+/[A-Za-z0-9_.-]*)`")


def missing_files():
    text = (ROOT / "docs/architecture.md").read_text(encoding="utf-8")
    for name in sorted(set(PATHLIKE.findall(text))):
        if name.startswith("build/"):
            continue  # made by the build
        if not (ROOT / name.rstrip("/")).exists():
            yield f"docs/architecture.md names {name}, which does not exist"


def undocumented_options(build):
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    documented = set(re.findall(r"--[a-z][a-z0-9-]*", readme))
    for program in PROGRAMS:
        exe = build / program
        if not exe.exists():
            continue  # not built in this configuration
        run = subprocess.run([str(exe), "--help"], capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            yield f"{program} --help exits {run.returncode}"
        for option in sorted(set(re.findall(r"--[a-z][a-z0-9-]*", run.stdout))):
            if option not in documented:
                yield f"{program} has {option}, which the README does not mention"
        bogus = subprocess.run([str(exe), "--no-such-option"], capture_output=True, text=True, timeout=60)
        if bogus.returncode != 2:
            yield f"{program} --no-such-option exits {bogus.returncode}, not 2"


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
    problems = list(missing_files()) + list(undocumented_options(build))
    for p in problems:
        print("docs_check:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
