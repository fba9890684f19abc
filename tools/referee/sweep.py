#!/usr/bin/env python3
"""Plays whole games headless under the referee and sums up what it found.

Every game is one run of build/ballpusher-sim --scene game with its own data folder,
for the given seeds and fire levels: level 0 is a player tapping 1 to 2 times a second
(taps.py), levels 1 to 7 the automatic fire. Runs go side by side (--jobs) under nice.
Exit status 1 when any game broke a rule or failed to run.

    tools/referee/sweep.py --seeds 1-20 --levels 0,3,7 --seconds 1800 --jobs 4 --out /tmp/sweep
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import taps as tapgen  # noqa: E402


def seeds_of(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out.extend(range(int(lo), int(hi or lo) + 1))
    return out


def play(sim, out, seed, level, seconds, extra, debug=None):
    name = f"seed{seed}-auto{level}" + (f"-debug{debug}" if debug else "")
    folder = out / name
    folder.mkdir(parents=True, exist_ok=True)
    cmd = ["nice", "-n", "10", str(sim), "--scene", "game", "--data-dir", str(folder / "data"),
           "--seconds", str(seconds), "--seed", str(seed), "--auto", str(level), "--json", *extra]
    if debug:
        cmd += ["--debug-source", debug, "--trials", "2"]
    if level == 0 and not debug:
        tap_file = folder / "taps.txt"
        with open(tap_file, "w") as f:
            for t, x, y in tapgen.taps(seconds, seed, 1.0, 2.0):
                f.write(f"{t:.3f} {x:.0f} {y:.0f}\n")
        cmd += ["--taps", str(tap_file)]
    started = time.monotonic()
    run = subprocess.run(cmd, capture_output=True, text=True)
    (folder / "report.json").write_text(run.stdout)
    result = {"game": name, "exit": run.returncode, "wall": round(time.monotonic() - started, 1)}
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError:
        result["error"] = run.stderr.strip()[-400:]
        return result
    referee = report.get("referee", {})
    result.update({
        "violations": referee.get("violations", {}),
        "first": referee.get("first", [])[:3],
        "shots": referee.get("shots"), "paid": referee.get("paid"),
        "chances": report.get("states_entered", {}).get("JPC", 0),
        "donuts": report.get("states_entered", {}).get("DONUT_UP", 0),
        "splashes": report.get("states_entered", {}).get("SPLASH_UP", 0),
        "longest": referee.get("longest_stay_seconds", {}),
        "state": report.get("game_state"),
    })
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", default="1-3", help="seeds, as 1-20 or 1,5,9")
    parser.add_argument("--levels", default="0,3,7", help="fire levels; 0 taps like a player")
    parser.add_argument("--seconds", type=float, default=120.0)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--debug", default="", help="also play debug chances of these sources (JPC, SJPC, ...), "
                        "two each, at every seed and level")
    parser.add_argument("--out", help="folder for the reports (default: a temporary one)")
    parser.add_argument("--sim", default=str(ROOT / "build" / "ballpusher-sim"))
    parser.add_argument("--extra", default="", help="more runner options, space separated")
    parser.add_argument("--tolerate", default="", help="violation kinds, comma separated, that are listed but fail no game")
    args = parser.parse_args()
    out = pathlib.Path(args.out or tempfile.mkdtemp(prefix="referee-sweep-"))
    out.mkdir(parents=True, exist_ok=True)
    tolerated = set(filter(None, args.tolerate.split(",")))
    games = [(s, int(l), None) for l in args.levels.split(",") for s in seeds_of(args.seeds)]
    games += [(s, int(l), d) for d in filter(None, args.debug.split(",")) for l in args.levels.split(",")
              for s in seeds_of(args.seeds)]
    totals, failed, results = {}, 0, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.sim, out, s, l, args.seconds, args.extra.split(), d) for s, l, d in games]
        for future in concurrent.futures.as_completed(futures):
            r = future.result()
            results.append(r)
            for kind, n in r.get("violations", {}).items():
                totals[kind] = totals.get(kind, 0) + n
            left = {k: n for k, n in r.get("violations", {}).items() if k not in tolerated}
            bad = r["exit"] not in (0, 4) or "error" in r or bool(left)
            failed += bad
            print(f"{'FAIL' if bad else 'ok  '} {r['game']:16} exit {r['exit']} {r['wall']:7.1f} s wall"
                  f"  chances {r.get('chances', '?')} donut {r.get('donuts', '?')} splash {r.get('splashes', '?')}"
                  f"  {json.dumps(r.get('violations', r.get('error')))}", flush=True)
            for v in r.get("first", []):
                print(f"     {v['time']:8.1f} s {v['state']:14} {v['kind']}: {v['detail']}", flush=True)
    longest = {}
    for r in results:
        for state, s in r.get("longest", {}).items():
            longest[state] = max(longest.get(state, 0.0), s)
    summary = {"games": len(results), "failed": failed, "seconds_each": args.seconds, "violations": totals,
               "longest_stay_seconds": dict(sorted(longest.items(), key=lambda kv: -kv[1])), "results": results}
    (out / "summary.json").write_text(json.dumps(summary, indent=1))
    print(f"{len(results)} games of {args.seconds:g} s, {failed} with violations or errors: {json.dumps(totals)}"
          + (f" (tolerated: {', '.join(sorted(tolerated))})" if tolerated else ""))
    print(f"longest stays: {json.dumps(summary['longest_stay_seconds'])}")
    print(f"reports in {out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
