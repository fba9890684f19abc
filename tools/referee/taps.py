#!/usr/bin/env python3
"""Writes a taps file for the headless runner: a player tapping the field at 1 to 2
taps a second, at points spread over the shooter's target (screen pixels from the
lower left of 720 x 1280).

    tools/referee/taps.py --seconds 1800 --seed 3 > taps.txt
    build/ballpusher-sim --scene game --taps taps.txt --seconds 1800 --auto 0
"""
import argparse
import random
import sys

# Where a tap on the 720 x 1280 screen lands on the shooter's target.
X_RANGE = (100.0, 620.0)
Y_RANGE = (650.0, 950.0)


def taps(seconds, seed, low_rate, high_rate):
    rng = random.Random(seed)
    t = 1.0
    while t < seconds:
        yield t, rng.uniform(*X_RANGE), rng.uniform(*Y_RANGE)
        t += 1.0 / rng.uniform(low_rate, high_rate)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=1800.0, help="simulated seconds to cover")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rate", type=float, nargs=2, default=(1.0, 2.0), metavar=("LOW", "HIGH"),
                        help="taps per second, drawn anew for every gap")
    args = parser.parse_args()
    out = sys.stdout
    out.write(f"# {args.rate[0]:g} to {args.rate[1]:g} taps a second, seed {args.seed}\n")
    for t, x, y in taps(args.seconds, args.seed, *args.rate):
        out.write(f"{t:.3f} {x:.0f} {y:.0f}\n")


if __name__ == "__main__":
    main()
