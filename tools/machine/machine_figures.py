#!/usr/bin/env python3
"""Measures the machine over long runs and writes the figures a player may read:
docs/machine-figures.md and resources/FairPlay/machine_report.json.

  tools/machine/machine_figures.py [--sim PATH] [--scene PATH] [--seeds 1-6] [--seconds 1800]
                                   [--trials 200] [--jobs 6] [--keep DIR] [--from DIR]

Runs one automatic-fire run (level 7) per seed and 200 trials of every debug source,
at most --jobs processes at once, each with --json; --keep stores the runs' reports,
--from reads stored reports instead of running. The result is the sum over the runs:
the return is all that was paid (get areas, and chance wins at their value) over all
balls shot.
"""
import json
import os
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCES = ["JPC", "SJPC", "SJPCStep2", "EXJPC"]
# Results in the order a player meets them, with the words the fair-play view shows.
RESULTS = [
    ("JPC_Keep", "Keep (50, one chance wall closes)"), ("JPC_Win100", "100"), ("JPC_JP", "JP"),
    ("SJP_Win200", "SJPC 200"), ("SJP_Win300", "SJPC 300"), ("SJP_Win400", "SJPC 400"), ("SJP_Win500", "SJPC 500"),
    ("SJPC_SJP", "SJP"), ("EXJPC_Win1000", "EXJPC 1000"), ("EXJPC_Win2000", "EXJPC 2000"), ("EXJPC_EXJP", "EXJP"),
]
# Holes that carry the chance on to the next wheel.
ONWARD = [("JPC_SJPC", "on to the SJPC"), ("SJP_Step2", "on to SJPC step 2"), ("SJP_EXJPC", "on to the EXJPC")]
WHEELS = {"JPC": "JPC wheel", "SJPC": "SJPC step 1", "SJPCStep2": "SJPC step 2", "EXJPC": "EXJPC wheels"}


def parse_seeds(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def run_all(jobs, limit, keep):
    """jobs: (name, argv). Returns {name: report}."""
    pending, running, done = list(jobs), [], {}
    while pending or running:
        while pending and len(running) < limit:
            name, argv = pending.pop(0)
            running.append((name, subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)))
        time.sleep(1.0)
        for item in list(running):
            name, proc = item
            if proc.poll() is None:
                continue
            running.remove(item)
            text = proc.stdout.read()
            if proc.returncode != 0:
                sys.exit("%s failed (exit %d)" % (name, proc.returncode))
            done[name] = json.loads(text)
            if keep:
                with open(os.path.join(keep, name + ".json"), "w") as f:
                    f.write(text)
    return done


def load_dir(path):
    out = {}
    for fn in sorted(os.listdir(path)):
        if fn.endswith(".json"):
            with open(os.path.join(path, fn)) as f:
                out[fn[:-5]] = json.load(f)
    return out


def summarise(reports, command):
    runs = [r for n, r in sorted(reports.items()) if n.startswith("run_")]
    shots = sum(r["shots"] for r in runs)
    paid = sum(r["paid"] for r in runs)
    wins = sum(r["chance_win_value"] for r in runs)
    chances = sum(r["chances"] for r in runs)
    results = {}
    for r in runs:
        for tag, n in r["chance_results"].items():
            results[tag] = results.get(tag, 0) + n
    sources = {}
    for s in SOURCES:
        r = reports.get("debug_" + s)
        if r:
            sources[s] = {"trials": r["trials"], "reached": r["reached"], "holes": dict(sorted(r["holes"].items())),
                          "seconds_to_result_max": r["seconds_to_result_max"]}
    faults = {k: sum(r[k] for r in runs) + sum(reports["debug_" + s][k] for s in sources) for k in
              ("escaped", "stuck", "passed")}
    minutes = runs[0]["simulated_seconds"] / 60.0 if runs else 0.0
    return {
        "return_to_player": round((paid + wins) / shots, 4) if shots else 0.0,
        "shots_per_chance": round(shots / chances, 1) if chances else 0.0,
        "runs": len(runs),
        "simulated_minutes": round(minutes, 1),
        "simulated_minutes_total": round(minutes * len(runs), 1),
        "balls_shot": shots,
        "balls_paid_get_areas": paid,
        "balls_paid_chance_wins": wins,
        "chances": chances,
        "chance_results": dict(sorted(results.items())),
        "debug_sources": {s: v["holes"] for s, v in sources.items()},
        "debug_trials": {s: {"trials": v["trials"], "reached": v["reached"]} for s, v in sources.items()},
        "faults": faults,
        "per_run": [{"seed": r["seed"], "shots": r["shots"], "return_to_player": round(r["return_to_player"], 3),
                     "chances": r["chances"], "chance_results": r["chance_results"]} for r in runs],
        "command": command,
    }


def markdown(s):
    lines = ["# Machine figures", "",
             "Every result of this machine comes from the physics of the balls alone: which hole a ball drops "
             "through decides it. These figures were measured by letting the machine play itself.", "",
             "| | |", "|---|---|",
             "| Runs | %d runs of %g minutes of automatic fire (fastest level) |" % (s["runs"], s["simulated_minutes"]),
             "| Balls shot | %d |" % s["balls_shot"],
             "| Balls paid back | %d (%d from the get areas, %d from chance wins) |" % (
                 s["balls_paid_get_areas"] + s["balls_paid_chance_wins"], s["balls_paid_get_areas"],
                 s["balls_paid_chance_wins"]),
             "| Return to player | %.1f %% of the balls shot |" % (100.0 * s["return_to_player"]),
             "| Jackpot chances | %d, one every %.0f balls shot |" % (s["chances"], s["shots_per_chance"]),
             "| One run on its own | returned between %.1f %% and %.1f %% |" % (
                 100.0 * min(r["return_to_player"] for r in s["per_run"]),
                 100.0 * max(r["return_to_player"] for r in s["per_run"])),
             "", "## Jackpot chance results", "",
             "How the chances of these runs ended. A chance that goes on to the SJPC or the EXJPC is counted once, "
             "at its final result.", "", "| Result | Times | Share |", "|---|---|---|"]
    total = sum(s["chance_results"].values())
    for tag, words in RESULTS:
        n = s["chance_results"].get(tag, 0)
        lines.append("| %s | %d | %s |" % (words, n, "%.1f %%" % (100.0 * n / total) if total else "-"))
    lines += ["", "## Each chance wheel on its own", "",
              "One ball at a time into an otherwise quiet machine, %d balls per wheel, each followed until it "
              "dropped into a hole of that wheel." % max([v["trials"] for v in s["debug_trials"].values()] or [0]), "",
              "| Wheel | Reached a hole within 60 s | Holes |", "|---|---|---|"]
    words = dict(RESULTS + ONWARD)
    for src, holes in s["debug_sources"].items():
        t = s["debug_trials"][src]
        order = [tag for tag, _ in RESULTS + ONWARD if tag in holes]
        lines.append("| %s | %d of %d | %s |" % (WHEELS.get(src, src), t["reached"], t["trials"],
                                                ", ".join("%s: %d" % (words[h], holes[h]) for h in order)))
    f = s["faults"]
    lines += ["", "Balls that left the machine: %d. Balls stuck for more than a minute: %d. Balls that went through "
              "a solid part: %d." % (f["escaped"], f["stuck"], f["passed"]), "",
              "Measured with: `%s`" % s["command"], ""]
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    opts = {"--sim": os.path.join(ROOT, "build", "ballpusher-sim"),
            "--scene": os.path.join(ROOT, "scenes", "machine.json"), "--seeds": "1-6", "--seconds": "1800",
            "--trials": "200", "--jobs": "6", "--keep": "", "--from": ""}
    while args:
        k = args.pop(0)
        if k not in opts or not args:
            sys.exit(__doc__)
        opts[k] = args.pop(0)
    command = "tools/machine/machine_figures.py --seeds %s --seconds %s --trials %s" % (
        opts["--seeds"], opts["--seconds"], opts["--trials"])
    if opts["--from"]:
        reports = load_dir(opts["--from"])
        # The command that makes these reports again.
        runs = [r for n, r in sorted(reports.items()) if n.startswith("run_")]
        seeds = sorted(r["seed"] for r in runs)
        seed_text = "%d-%d" % (seeds[0], seeds[-1]) if seeds == list(range(seeds[0], seeds[-1] + 1)) else ",".join(
            str(x) for x in seeds)
        trials = max([r["trials"] for n, r in reports.items() if n.startswith("debug_")] or [0])
        command = "tools/machine/machine_figures.py --seeds %s --seconds %d --trials %d" % (
            seed_text, round(runs[0]["simulated_seconds"]), trials)
    else:
        base = [opts["--sim"], "--scene", opts["--scene"], "--json"]
        jobs = [("run_%03d" % seed, base + ["--seconds", opts["--seconds"], "--auto", "7", "--seed", str(seed)])
                for seed in parse_seeds(opts["--seeds"])]
        jobs += [("debug_" + s, base + ["--debug-source", s, "--trials", opts["--trials"], "--seed", "1"])
                 for s in SOURCES]
        if opts["--keep"]:
            os.makedirs(opts["--keep"], exist_ok=True)
        reports = run_all(jobs, int(opts["--jobs"]), opts["--keep"])
    s = summarise(reports, command)
    with open(os.path.join(ROOT, "resources", "FairPlay", "machine_report.json"), "w") as f:
        json.dump(s, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(ROOT, "docs", "machine-figures.md"), "w") as f:
        f.write(markdown(s))
    print(json.dumps({k: s[k] for k in ("return_to_player", "shots_per_chance", "chance_results", "faults")}))


if __name__ == "__main__":
    main()
