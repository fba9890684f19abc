#!/usr/bin/env python3
"""Runs debug-source trials with --trace and prints the paths of the slow or lost ones:
tools/machine/trace_trials.py BUILD_DIR SOURCE TRIALS [SLOW_SECONDS]"""
import subprocess
import sys

build, source, trials = sys.argv[1], sys.argv[2], sys.argv[3]
slow = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0
run = subprocess.run([build + "/ballpusher-sim", "--scene", "scenes/machine.json", "--debug-source", source, "--trials",
                      trials, "--trace"], capture_output=True, text=True)
paths = {}
for line in run.stderr.splitlines():
    if not line.startswith("trial "):
        continue
    p = line.split()
    t = float(p[2][2:])
    xyz = line[line.index("(") + 1:line.index(")")]
    paths.setdefault(int(p[1]), []).append((t, xyz))
for k, path in sorted(paths.items()):
    if path[-1][0] < slow:
        continue
    print("trial %d: %.1f s" % (k, path[-1][0]))
    last = None
    for t, xyz in path:
        if last is None or t - last >= 2.0:
            print("   %5.1f  %s" % (t, xyz))
            last = t
