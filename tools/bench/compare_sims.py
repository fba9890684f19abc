#!/usr/bin/env python3
"""Compares the speed of two builds of the headless runner on the same run, side by side.

  tools/bench/compare_sims.py OLD_SIM NEW_SIM [--rounds 3] [--cores 3,5] [-- RUNNER OPTIONS]

Each round starts both runners at once, each pinned to its own core, and swaps the
cores from one round to the next, so that both see the same neighbours. Every run
plays on a fresh data folder. Runner options default to normal play:
--scene game --seconds 600 --auto 7. Prints each round's steps per wall second and
the ratio NEW/OLD, then the median ratio.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile

DEFAULT_RUN = ["--scene", "game", "--seconds", "600", "--auto", "7"]


def start(sim, core, options, data_dir):
    # Scenes are found from the runner's own source tree: its build folder's parent.
    cwd = os.path.dirname(os.path.dirname(os.path.abspath(sim)))
    argv = ["taskset", "-c", str(core), os.path.abspath(sim), *options, "--data-dir", data_dir, "--json"]
    return subprocess.Popen(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def speed(proc):
    out, _ = proc.communicate()
    if proc.returncode != 0:
        raise SystemExit("a runner failed (exit %d)" % proc.returncode)
    return json.loads(out)["steps_per_wall_second"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--cores", default="3,5", help="two cores, swapped every round")
    ap.add_argument("options", nargs="*", help="runner options after --")
    args = ap.parse_args()
    cores = args.cores.split(",")
    options = args.options or DEFAULT_RUN
    ratios = []
    print("runner options:", " ".join(options))
    print("round  old steps/s  new steps/s  new/old")
    for r in range(args.rounds):
        a, b = (cores[0], cores[1]) if r % 2 == 0 else (cores[1], cores[0])
        with tempfile.TemporaryDirectory() as old_dir, tempfile.TemporaryDirectory() as new_dir:
            old_proc = start(args.old, a, options, old_dir)
            new_proc = start(args.new, b, options, new_dir)
            old, new = speed(old_proc), speed(new_proc)
        ratios.append(new / old)
        print("%5d  %11.1f  %11.1f  %7.2f" % (r + 1, old, new, new / old))
    print("median new/old: %.2f" % statistics.median(ratios))


if __name__ == "__main__":
    main()
